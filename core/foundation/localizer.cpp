#include "core/foundation/localizer.h"

#include "core/foundation/commonlangtools.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <mutex>
#include <optional>

Q_LOGGING_CATEGORY(lcLocalizer, "plovik.localizer")

namespace {

QHash<QString, QString> loadTable(const QString &resource)
{
    QHash<QString, QString> table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLocalizer) << "missing text table" << resource;
        return table;
    }
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

struct Tables
{
    std::mutex mutex;
    std::optional<QHash<QString, QString>> current;
};

Tables &tables()
{
    static Tables t;
    return t;
}

const QHash<QString, QString> &currentTable()
{
    auto &t = tables();
    if (!t.current) {
        const QString resource = CommonLangTools::isJa() ? QStringLiteral(":/i18n/ja.json")
                                                         : QStringLiteral(":/i18n/en.json");
        t.current = loadTable(resource);
    }
    return *t.current;
}

} // namespace

QString Localizer::text(const QString &key)
{
    std::lock_guard lock(tables().mutex);
    return currentTable().value(key, key);
}

bool Localizer::hasKey(const QString &key)
{
    std::lock_guard lock(tables().mutex);
    return currentTable().contains(key);
}

QString Localizer::textInLanguage(const QString &key, const QString &language)
{
    static const QHash<QString, QString> english = loadTable(QStringLiteral(":/i18n/en.json"));
    static const QHash<QString, QString> japanese = loadTable(QStringLiteral(":/i18n/ja.json"));
    return (language == QStringLiteral("ja") ? japanese : english).value(key, key);
}

void Localizer::reset()
{
    std::lock_guard lock(tables().mutex);
    tables().current.reset();
}
