#include "editing/dates/alldayoff.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"

namespace AllDayOff {

QDateTime timedStartOnDay(const QDateTime &day, const QDateTime &now)
{
    const DateUtil util;
    const QDateTime atNow = util.mixDateTimeDate(day, now);
    const QDateTime next = util.hourUnitFromDate(atNow);
    // The event stays on its own day.
    if (next.date() != atNow.date())
        return util.getDateNoTimeFromDate(atNow);
    return next;
}

int defaultLengthMinutes()
{
    const int length = EventManager::sharedManager()->getDefaultEventLength();
    return length < 0 ? 60 : length;
}

} // namespace AllDayOff
