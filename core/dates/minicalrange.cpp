#include "core/dates/minicalrange.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <algorithm>

namespace {

int weekStartSetting()
{
    return int(UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SETTINGS_WEEKSTART));
}

// The grid shows 1 to 8 weeks; a damaged setting must not widen the searches
// that this range bounds.
int weeksSetting()
{
    const qint64 weeks =
        UserDefManager::sharedManager()->getIntResultValueForKey(SettingsKeys::USERDEF_SETTINGS_NUMBEROFWEEKS);
    return int(std::clamp<qint64>(weeks, MiniCalRange::kMinWeeks, MiniCalRange::kMaxWeeks));
}

int weekdayOfToday()
{
    return DateUtil().getWeekdayAtDate(Clock::now());
}

} // namespace

int MiniCalRange::getThisSunday()
{
    return 1 - weekdayOfToday();
}

int MiniCalRange::getThisMonday()
{
    const int weekday = weekdayOfToday();
    return weekday == 1 ? -6 : 2 - weekday;
}

int MiniCalRange::getStartWeekOffset(int weekStart)
{
    return weekStart == 0 ? getThisSunday() : getThisMonday();
}

int MiniCalRange::minOffset(int weekStart)
{
    return getStartWeekOffset(weekStart) - 1;
}

int MiniCalRange::maxOffset(int weekStart, int weeks)
{
    return weeks * 7 + getStartWeekOffset(weekStart) - 1;
}

bool MiniCalRange::weeksFromSunday()
{
    return weekStartSetting() == 0;
}

int MiniCalRange::numberOfWeeks()
{
    return weeksSetting();
}

int MiniCalRange::getStartWeekOffset()
{
    return getStartWeekOffset(weekStartSetting());
}

int MiniCalRange::minOffset()
{
    return minOffset(weekStartSetting());
}

int MiniCalRange::maxOffset()
{
    return maxOffset(weekStartSetting(), weeksSetting());
}
