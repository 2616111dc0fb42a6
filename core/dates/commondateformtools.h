#pragma once

#include <QDateTime>
#include <QString>

// The application's date texts.
//
// Stored or compared texts (the day text of keys, the save time stamp) always
// use the Gregorian calendar and ASCII digits, whatever the locale. Display
// texts follow the region's locale (CommonLangTools::regionLocale) as it was
// when each kind of text was first asked for; a later change of region
// reaches them only at the next start (or after resetCache() in tests).
class CommonDateFormTools
{
public:
    // "yyyyMMdd": names a calendar day in keys and comparisons.
    static QString getBaseDateFormat(const QDateTime &date);
    // "yyyyMMdd HH:mm:ss": the time stamp of the last save of ticks and stars.
    static QString formatStringFromDateTimeFull(const QDateTime &date);

    static QString formatStringFromDate1(const QDateTime &date);      // "HH:mm"
    static QString formatStringFromDate1s(const QDateTime &date);     // month/day, line break, time
    static QString formatStringFromDate2s(const QDateTime &date);     // month/day
    static QString formatStringFromTimeShort(const QDateTime &date);  // short time
    static QString formatStringFromDateFull(const QDateTime &date);   // full (Japan) or long date
    static QString formatStringFromDateLong(const QDateTime &date);   // long date, no weekday
    static QString formatStringFromDateDAY(const QDateTime &date);    // day number
    static QString formatStringFromDateWeekDAY(const QDateTime &date);
    static QString formatStringFromDateWeekDAY_US(const QDateTime &date);
    static QString formatStringFromDateYearMonth(const QDateTime &date);
    static QString formatStringFromDateYearMonth_US(const QDateTime &date);

    // Start or end of an event in the editor; uses the region of the moment.
    static QString formatstringEventStartEnd(const QDateTime &date, bool allDay);
    // The time of day in those texts, as a pattern of QDateTime and the time
    // fields beside them: the 24-hour clock on a Japanese device, else the
    // 12-hour clock, whose hours run 12, 1 ... 11 (half past noon is 12:30 PM).
    static QString eventTimePattern();

    // The locale's own order of month and day ("M/d", "d.M.", ...).
    static QString monthDayPattern(const QLocale &locale);

    static void resetCache();
};
