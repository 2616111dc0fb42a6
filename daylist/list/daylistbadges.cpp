#include "daylist/list/daylistbadges.h"

#include <algorithm>

std::optional<QString> DayListBadges::tabBadge(qint64 badgeMode, int unCompTaskCnt, int redEventCount)
{
    int count = 0;
    switch (badgeMode) {
    case 0:
        count = unCompTaskCnt;
        break;
    case 1:
        count = redEventCount;
        break;
    default:
        return std::nullopt;
    }
    return count > 0 ? QString::number(count) : QString();
}

std::optional<int> DayListBadges::applicationBadge(qint64 appBadge, int unCompTaskCnt, int redEventCount)
{
    switch (appBadge) {
    case 0:
        return 0;
    case 1:
        return std::max(0, unCompTaskCnt);
    case 2:
        return std::max(0, redEventCount);
    default:
        return std::nullopt;
    }
}
