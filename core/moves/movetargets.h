#pragma once

#include <QDateTime>

// Start, end and all-day flag of one event occurrence: what a move changes.
struct EventTimes
{
    QDateTime start;
    QDateTime end;
    bool allDay = false;

    bool operator==(const EventTimes &other) const = default;
};

// Where each postpone target puts an occurrence. Pure arithmetic on the shared
// calendar: no store, no tables. Days are calendar days in the local zone, so
// a day move keeps the time of day across a daylight-saving change and an
// all-day event keeps covering whole days. Every move keeps the length: a
// timed event its exact seconds, an all-day event its number of days.
class MoveTargets
{
public:
    // Today at the hour, minute and second of date (whole seconds).
    static QDateTime moveToday(const QDateTime &date);

    // An all-day event becomes timed: it keeps its start (00:00 of its day) and
    // lasts defaultLengthMinutes, at least one minute. Timed events pass as they are.
    static EventTimes alldayOff(const EventTimes &times, int defaultLengthMinutes);

    // The occurrence moved so that it starts at date. An all-day event stays
    // all-day and starts on the day of date.
    static EventTimes atDate(const EventTimes &times, const QDateTime &date);

    // Today at the event's own time of day, plus days calendar days.
    static EventTimes dayOffset(const EventTimes &times, int days);
    static EventTimes today(const EventTimes &times) { return dayOffset(times, 0); }
    // 1 to 7 days from today, drawn from RandomSource.
    static EventTimes around7Days(const EventTimes &times);

    // Today at the event's own time of day plus d days, d = offset + weekday - t
    // (t today's weekday), plus 7 unless t < weekday. Weekdays 1 Sunday to 7 Saturday.
    static EventTimes weekdayOffset(const EventTimes &times, int weekday, int offset);
    // The next day of that weekday, a week ahead when today is that weekday.
    static EventTimes weekday(const EventTimes &times, int weekday) { return weekdayOffset(times, weekday, 0); }
    // A random day of the coming Monday-to-Sunday week.
    static EventTimes aroundNextWeek(const EventTimes &times);

    // The start plus one calendar month (a missing day becomes the month's last).
    static EventTimes nextMonth(const EventTimes &times);
    // The 1st of the month after the current one, at the start's time of day.
    static EventTimes firstOfNextMonth(const EventTimes &times);
    // That 1st plus 0 to 27 days, drawn from RandomSource.
    static EventTimes aroundNextMonth(const EventTimes &times);

    // Timed moves: an all-day event is converted first (alldayOff).
    // Now plus hours.
    static EventTimes hourOffset(const EventTimes &times, int hours, int defaultLengthMinutes);
    // Base plus minutes; the base is the event's start when minutes is not 0
    // and fromEventStart holds, else now.
    static EventTimes minuteOffset(const EventTimes &times, int minutes, bool fromEventStart,
                                   int defaultLengthMinutes);
    // The calendar day of the start at hour:minute:00.
    static EventTimes setHourMinute(const EventTimes &times, int hour, int minute,
                                    int defaultLengthMinutes);

    // Today at minutesAfterMidnight, or tomorrow at that time once it has passed.
    struct BandTarget
    {
        QDateTime date;
        bool tomorrow = false;
    };
    static BandTarget bandTarget(int minutesAfterMidnight);
    static EventTimes band(const EventTimes &times, int minutesAfterMidnight, int defaultLengthMinutes);

    // The target of a stored day code: 15 to 19 are the random and month
    // targets, any other n is n days from today.
    static EventTimes forDayCode(const EventTimes &times, int dayCode);
};
