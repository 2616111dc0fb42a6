#pragma once

#include <QDateTime>

// The times an all-day event takes when it is switched to timed, in the
// editor and in the date editor alike: on its own calendar day at the next
// full hour after the time of day now, and 00:00 of that day when that hour
// would fall on the next day (after 23:00).
namespace AllDayOff {

QDateTime timedStartOnDay(const QDateTime &day, const QDateTime &now);
// The default event length in minutes; 60 when it is all-day.
int defaultLengthMinutes();

} // namespace AllDayOff
