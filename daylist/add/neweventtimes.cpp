#include "daylist/add/neweventtimes.h"

#include "core/dates/dateutil.h"

NewEventTimes NewEventTimes::forAdd(const QuickAddTime &time, int dayOffset, const QDateTime &now, int defaultLength)
{
    const DateUtil dates;
    NewEventTimes times;
    int length = defaultLength;
    if (length < 0) {
        times.allDay = true;
        length = 60;
    }
    switch (time.kind()) {
    case QuickAddTime::Kind::Minutes: {
        const qint64 m = time.minutes();
        const int hour = int(m / 60);
        times.allDay = false;
        // The time is set on the list's own day: today may lack that hour (the change to summer time).
        times.start = dates.dateSetHourMinuteSecond(dates.dateByAddingDay(now, dayOffset), hour, int(m - 60 * hour), 0);
        break;
    }
    case QuickAddTime::Kind::AllDay:
        times.start = dates.dateByAddingDay(dates.hourUnitFromDate(now), dayOffset);
        times.allDay = true;
        break;
    case QuickAddTime::Kind::DefaultStart:
    case QuickAddTime::Kind::UrlCommand:
        times.start = dayOffset == 0 ? dates.hourUnitFromDate(now)
                                     : dates.dateByAddingDay(dates.dateSetHourMinuteSecond(now, 9, 0, 0), dayOffset);
        break;
    }
    // After 23:00 the next full hour is tomorrow's; an all-day event stays on the list's day.
    const QDateTime listDay = dates.dateByAddingDay(now, dayOffset);
    if (times.allDay && times.start.date() != listDay.date())
        times.start = dates.dateSetHourMinuteSecond(listDay, 0, 0, 0);
    times.end = dates.dateByAddingMinute(times.start, length);
    return times;
}
