#include "core/texts/utilzurasistrchange.h"

#include "core/foundation/localizer.h"

QString UtilZurasiStrChange::day(int code)
{
    switch (code) {
    case 0: return L(QStringLiteral("today"));
    case 1: return L(QStringLiteral("nextday"));
    case 7: return L(QStringLiteral("nextweek"));
    case 15: return L(QStringLiteral("r_7Days"));
    case 16: return L(QStringLiteral("r_nextweek"));
    case 17: return L(QStringLiteral("nextmonth"));
    case 18: return L(QStringLiteral("nextmonth1st"));
    case 19: return L(QStringLiteral("r_nextmonth"));
    default: return L(QStringLiteral("xxDays")).arg(code);
    }
}

QString UtilZurasiStrChange::timezone(int halfHours)
{
    const int hours = halfHours / 2;
    const int minutes = halfHours * 30 - hours * 60;
    return QString::asprintf("%02d:%02d", hours, minutes);
}

QString UtilZurasiStrChange::time(int halfHours)
{
    if (halfHours == 0)
        return L(QStringLiteral("now"));
    if (halfHours == 1)
        return L(QStringLiteral("30min"));
    if (halfHours % 2 != 0)
        return L(QStringLiteral("xfHours")).arg(halfHours * 30 / 60.0, 0, 'f', 1);
    return L(QStringLiteral("xdHours")).arg(halfHours * 30 / 60);
}
