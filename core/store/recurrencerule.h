#pragma once

#include <QDateTime>
#include <QList>

// One day of the week in a rule: 1 Sunday ... 7 Saturday, with an optional
// position in the month or year (1 first, -1 last, 0 every).
struct RecurrenceDayOfWeek
{
    int dayOfTheWeek = 1;
    int weekNumber = 0;

    bool operator==(const RecurrenceDayOfWeek &other) const = default;
};

// The end of a rule: an inclusive end date, a number of occurrences, or none.
class RecurrenceEnd
{
public:
    RecurrenceEnd() = default;
    static RecurrenceEnd recurrenceEndWithEndDate(const QDateTime &endDate);
    static RecurrenceEnd recurrenceEndWithOccurrenceCount(int count);

    bool isNone() const { return !m_endDate.isValid() && m_occurrenceCount == 0; }
    QDateTime endDate() const { return m_endDate; }
    int occurrenceCount() const { return m_occurrenceCount; }

    bool operator==(const RecurrenceEnd &other) const = default;

private:
    QDateTime m_endDate;
    int m_occurrenceCount = 0;
};

// A repetition rule of an event. A plain value: copying it copies the rule.
// The list fields refine the frequency as in iCalendar (BYDAY, BYMONTHDAY, ...).
class RecurrenceRule
{
public:
    enum Frequency { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3, Hourly = 4, Minutely = 5, Secondly = 6 };

    RecurrenceRule() = default;
    RecurrenceRule(Frequency frequency, int interval, const RecurrenceEnd &end = {})
        : frequency(frequency), interval(interval), recurrenceEnd(end) {}

    Frequency frequency = Daily;
    int interval = 1;
    // 0 when not given (Monday by the iCalendar default); else 1 Sunday ... 7 Saturday.
    int firstDayOfTheWeek = 0;
    QList<RecurrenceDayOfWeek> daysOfTheWeek;
    QList<int> daysOfTheMonth;
    QList<int> daysOfTheYear;
    QList<int> weeksOfTheYear;
    QList<int> monthsOfTheYear;
    QList<int> setPositions;
    RecurrenceEnd recurrenceEnd;

    bool operator==(const RecurrenceRule &other) const = default;
};
