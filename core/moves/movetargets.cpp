#include "core/moves/movetargets.h"

#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/randomsource.h"

namespace {

QDateTime nowInWholeSeconds()
{
    const QDateTime now = Clock::now();
    return now.addMSecs(-now.time().msec());
}

} // namespace

QDateTime MoveTargets::moveToday(const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    return DateUtil().dateSetHourMinuteSecond(Clock::now(), time.hour(), time.minute(), time.second());
}

EventTimes MoveTargets::alldayOff(const EventTimes &times, int defaultLengthMinutes)
{
    if (!times.allDay)
        return times;
    const int minutes = defaultLengthMinutes > 1 ? defaultLengthMinutes : 1;
    return EventTimes{times.start, times.start.addSecs(qint64(minutes) * 60), false};
}

EventTimes MoveTargets::atDate(const EventTimes &times, const QDateTime &date)
{
    if (!times.allDay)
        return EventTimes{date, date.addMSecs(times.start.msecsTo(times.end)), false};
    // Whole days: the end keeps its day distance and its time (23:59:59).
    const DateUtil du;
    const QDate newDay = date.toLocalTime().date();
    const qint64 days = times.start.toLocalTime().date().daysTo(newDay);
    const QDateTime start = du.getDateNoTimeFromDate(date);
    const QDateTime end = du.dateByAddingDay(times.end, int(days));
    return EventTimes{start, end < start ? start : end, true};
}

EventTimes MoveTargets::dayOffset(const EventTimes &times, int days)
{
    return atDate(times, DateUtil().dateByAddingDay(moveToday(times.start), days));
}

EventTimes MoveTargets::around7Days(const EventTimes &times)
{
    return dayOffset(times, 1 + RandomSource::bounded(0, 6));
}

EventTimes MoveTargets::weekdayOffset(const EventTimes &times, int weekday, int offset)
{
    const DateUtil du;
    const int today = du.getWeekdayAtDate(Clock::now());
    int days = offset - today + weekday;
    if (today >= weekday)
        days += 7;
    return atDate(times, du.dateByAddingDay(moveToday(times.start), days));
}

EventTimes MoveTargets::aroundNextWeek(const EventTimes &times)
{
    return weekdayOffset(times, 2, RandomSource::bounded(0, 6));
}

EventTimes MoveTargets::nextMonth(const EventTimes &times)
{
    return atDate(times, DateUtil().dateByAddingMonth(times.start, 1));
}

EventTimes MoveTargets::firstOfNextMonth(const EventTimes &times)
{
    return atDate(times, DateUtil().date1StByAddingMonth(times.start, 1));
}

EventTimes MoveTargets::aroundNextMonth(const EventTimes &times)
{
    const DateUtil du;
    const QDateTime first = du.date1StByAddingMonth(times.start, 1);
    return atDate(times, du.dateByAddingDay(first, RandomSource::bounded(0, 27)));
}

EventTimes MoveTargets::hourOffset(const EventTimes &times, int hours, int defaultLengthMinutes)
{
    return atDate(alldayOff(times, defaultLengthMinutes), nowInWholeSeconds().addSecs(qint64(hours) * 3600));
}

EventTimes MoveTargets::minuteOffset(const EventTimes &times, int minutes, bool fromEventStart,
                                     int defaultLengthMinutes)
{
    const EventTimes timed = alldayOff(times, defaultLengthMinutes);
    const QDateTime base = (minutes != 0 && fromEventStart) ? timed.start : nowInWholeSeconds();
    return atDate(timed, base.addSecs(qint64(minutes) * 60));
}

EventTimes MoveTargets::setHourMinute(const EventTimes &times, int hour, int minute,
                                      int defaultLengthMinutes)
{
    const EventTimes timed = alldayOff(times, defaultLengthMinutes);
    return atDate(timed, DateUtil().dateSetHourMinuteSecond(timed.start, hour, minute, 0));
}

MoveTargets::BandTarget MoveTargets::bandTarget(int minutesAfterMidnight)
{
    const DateUtil du;
    QDateTime target = du.dateWithHourMin(minutesAfterMidnight / 60, minutesAfterMidnight % 60);
    if (target >= Clock::now())
        return BandTarget{target, false};
    return BandTarget{du.dateByAddingDay(target, 1), true};
}

EventTimes MoveTargets::band(const EventTimes &times, int minutesAfterMidnight, int defaultLengthMinutes)
{
    return atDate(alldayOff(times, defaultLengthMinutes), bandTarget(minutesAfterMidnight).date);
}

EventTimes MoveTargets::forDayCode(const EventTimes &times, int dayCode)
{
    switch (dayCode) {
    case 15: return around7Days(times);
    case 16: return aroundNextWeek(times);
    case 17: return nextMonth(times);
    case 18: return firstOfNextMonth(times);
    case 19: return aroundNextMonth(times);
    default: return dayOffset(times, dayCode);
    }
}
