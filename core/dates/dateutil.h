#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QString>

// Calendar arithmetic on one shared Gregorian calendar in the local time zone.
// Each user makes its own DateUtil; all compute alike, and none holds state.
//
// Day counts and day moves are calendar-day arithmetic: a move by n days keeps
// the wall-clock time across a daylight-saving change, and "tomorrow" is always
// one day away, even after a 23-hour night.
class DateUtil
{
public:
    static const QCalendar &getCalendar();
    static const QCalendar &calendar() { return getCalendar(); }

    // Rebuilds a local date from the six fields; out-of-range fields roll over
    // into the next larger one (hour 24 is 00:00 of the next day, month 13 is
    // January of the next year, day 31 of a 30-day month the 1st of the next).
    static QDateTime dateFromComponents(int year, int month, int day, int hour, int minute, int second);

    QDateTime getDateNoSecFromDate(const QDateTime &date) const;
    QDateTime getDateNoTimeFromDate(const QDateTime &date) const;

    // Calendar days from today to date: today 0, tomorrow 1, yesterday -1.
    int diffDay(const QDateTime &date) const;
    // (date - now) in whole seconds, truncated toward zero.
    qint64 diffSec(const QDateTime &date) const;
    // The same from a given now.
    static qint64 diffSec(const QDateTime &date, const QDateTime &now);

    bool isToday(const QDateTime &date) const;
    bool isSame(const QDateTime &a, const QDateTime &b) const;
    bool isTomorrow(const QDateTime &date) const;

    QDateTime dateByAddingDay(const QDateTime &date, int days) const;
    // A day that the target month lacks becomes its last day; time kept.
    QDateTime dateByAddingMonth(const QDateTime &date, int months) const;
    QDateTime dateByAddingHour(const QDateTime &date, int hours) const;
    QDateTime dateByAddingMinute(const QDateTime &date, int minutes) const;

    QDateTime dateSetHourMinuteSecond(const QDateTime &date, int hour, int minute, int second) const;
    QDateTime dateSetMonthDay(const QDateTime &date, int month, int day) const;
    QDateTime dateSetDay(const QDateTime &date, int day) const;

    // The 1st of the month after the current month (January of next year when
    // now is in December), at the time of day of date. months is not used.
    QDateTime date1StByAddingMonth(const QDateTime &date, int months) const;

    // The next full hour (23:xx gives 00:00 of the next day).
    QDateTime hourUnitFromDate(const QDateTime &date) const;
    // The calendar day of day at the hour, minute and second of time.
    QDateTime mixDateTimeDate(const QDateTime &day, const QDateTime &time) const;
    // Today at hour:minute:00.
    QDateTime dateWithHourMin(int hour, int minute) const;

    int getMonthAtDate(const QDateTime &date) const;
    int getDayAtDate(const QDateTime &date) const;
    int getHourAtDate(const QDateTime &date) const;
    int getMintAtDate(const QDateTime &date) const;
    // 1 Sunday ... 7 Saturday.
    int getWeekdayAtDate(const QDateTime &date) const;
    // Minutes after midnight.
    int minUnitValFromDate(const QDateTime &date) const;

    // Texts for equality tests only (fields padded with blanks, never stored).
    QString getStrYMAtDate(const QDateTime &date) const;
    QString getStrYMDAtDate(const QDateTime &date) const;
};
