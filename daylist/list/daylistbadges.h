#pragma once

#include <QString>

#include <optional>

// What a day list's counts put on its tab badge and on the application's
// badge, by the badge settings.
class DayListBadges
{
public:
    // USERDEF_BADGEMODE 0: the unticked events, 1: the overdue ones; "" (no
    // badge) for a count of 0; nullopt (leave the badge alone) for other modes.
    static std::optional<QString> tabBadge(qint64 badgeMode, int unCompTaskCnt, int redEventCount);
    // USERDEF_APP_BADGE 0: 0, 1: the unticked events, 2: the overdue ones;
    // nullopt (leave it alone) for other values.
    static std::optional<int> applicationBadge(qint64 appBadge, int unCompTaskCnt, int redEventCount);
};
