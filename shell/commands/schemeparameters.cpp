#include "shell/commands/schemeparameters.h"

#include <array>
#include <utility>

SchemeAddParameters SchemeAddParameters::scan(const QStringList &pieces, QChar separator)
{
    SchemeAddParameters found;
    const std::array<std::pair<QLatin1StringView, QString *>, 5> keys = {{
        {QLatin1StringView("title="), &found.title},
        {QLatin1StringView("notes="), &found.notes},
        {QLatin1StringView("callback="), &found.successUrl},
        {QLatin1StringView("x-success="), &found.successUrl},
        {QLatin1StringView("x-error="), &found.errorUrl},
    }};

    QString *continued = nullptr;
    for (const QString &piece : pieces) {
        bool isKey = false;
        for (const auto &[key, value] : keys) {
            if (!piece.startsWith(key))
                continue;
            isKey = true;
            continued = value->isEmpty() ? value : nullptr;
            if (continued)
                *continued = piece.mid(key.size());
            break;
        }
        if (!isKey && continued)
            *continued += separator + piece;
    }
    return found;
}
