#include "daylist/header/nextcountdown.h"

#include "core/foundation/localizer.h"
#include "toolkit/style/stylemanager.h"

#include <cmath>

std::optional<NextCountdown> NextCountdown::to(const QDateTime &next, const QDateTime &now)
{
    if (!next.isValid())
        return std::nullopt;
    const double t = double(now.msecsTo(next)) / 1000.0 + 30.0;
    if (t < 0)
        return std::nullopt;
    const int hours = int(std::floor(t / 3600.0));
    const int minutes = int(std::floor((t - 3600.0 * hours) / 60.0));
    return NextCountdown{hours, minutes};
}

QString NextCountdown::text() const
{
    const QString title = StyleManager::sharedManager().sectionHeaderString();
    if (hours + minutes < 1)
        return QStringLiteral("%1 %2").arg(title, L(QStringLiteral("Lessthan60seconds")));
    return QStringLiteral("%1 %2:%3")
        .arg(title)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'));
}
