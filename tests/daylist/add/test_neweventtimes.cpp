// Where a new event of a day list lies, for each kind of start asked for.

#include "daylist/add/neweventtimes.h"

#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

class NewEventTimesTest : public EnvironmentTest
{
};

TEST_F(NewEventTimesTest, StartEndAndAllDayByTheStartAskedFor)
{
    struct Case
    {
        const char *what;
        QuickAddTime time;
        int dayOffset;
        QDateTime now;
        int length;
        QDateTime start;
        QDateTime end;
        bool allDay;
    };
    const QList<Case> cases = {
        {"quick bar 9:00, two days on", QuickAddTime::minutes(540), 2, at(2024, 3, 20, 14, 20), 60,
         at(2024, 3, 22, 9), at(2024, 3, 22, 10), false},
        {"quick bar all-day, two days on", QuickAddTime::allDay(), 2, at(2024, 3, 20, 14, 20), 60,
         at(2024, 3, 22, 15), at(2024, 3, 22, 16), true},
        {"pull-down on today's list", QuickAddTime::defaultStart(), 0, at(2024, 3, 20, 14, 20), 45,
         at(2024, 3, 20, 15), at(2024, 3, 20, 15, 45), false},
        {"pull-down on tomorrow's list", QuickAddTime::defaultStart(), 1, at(2024, 3, 20, 14, 20), 45,
         at(2024, 3, 21, 9), at(2024, 3, 21, 9, 45), false},
        {"URL on yesterday's list", QuickAddTime::urlCommand("t", "n"), -1, at(2024, 3, 20, 14, 20), 30,
         at(2024, 3, 19, 9), at(2024, 3, 19, 9, 30), false},
        {"all-day default: a number is still timed", QuickAddTime::minutes(600), 0, at(2024, 3, 20, 8), -1,
         at(2024, 3, 20, 10), at(2024, 3, 20, 11), false},
        {"all-day default: the pull-down adds all-day", QuickAddTime::defaultStart(), 1, at(2024, 3, 20, 8), -1,
         at(2024, 3, 21, 9), at(2024, 3, 21, 10), true},
        {"+90 at 23:00 is not capped", QuickAddTime::minutes(1470), 0, at(2024, 3, 20, 23), 60,
         at(2024, 3, 21, 0, 30), at(2024, 3, 21, 1, 30), false},
        // After 23:00 the next full hour is tomorrow's: an all-day event stays on the list's day.
        {"all-day at 23:30", QuickAddTime::allDay(), 0, at(2024, 3, 20, 23, 30), 60,
         at(2024, 3, 20, 0), at(2024, 3, 20, 1), true},
        {"all-day at 23:30 on tomorrow's list", QuickAddTime::allDay(), 1, at(2024, 3, 20, 23, 30), 60,
         at(2024, 3, 21, 0), at(2024, 3, 21, 1), true},
        {"all-day default at 23:30", QuickAddTime::defaultStart(), 0, at(2024, 3, 20, 23, 30), -1,
         at(2024, 3, 20, 0), at(2024, 3, 20, 1), true},
        {"timed default at 23:30 starts at midnight", QuickAddTime::defaultStart(), 0, at(2024, 3, 20, 23, 30), 60,
         at(2024, 3, 21, 0), at(2024, 3, 21, 1), false},
        // A day of 23 hours (Europe/Berlin, 31 March 2024): the wall time is kept.
        {"over the change to summer time", QuickAddTime::minutes(600), 2, at(2024, 3, 30, 8), 60,
         at(2024, 4, 1, 10), at(2024, 4, 1, 11), false},
        {"2:00 of tomorrow's list on the day that has none", QuickAddTime::minutes(120), 1, at(2024, 3, 31, 10), 60,
         at(2024, 4, 1, 2), at(2024, 4, 1, 3), false},
    };
    for (const Case &c : cases) {
        const NewEventTimes times = NewEventTimes::forAdd(c.time, c.dayOffset, c.now, c.length);
        EXPECT_EQ(times.start, c.start) << c.what;
        EXPECT_EQ(times.end, c.end) << c.what;
        EXPECT_EQ(times.allDay, c.allDay) << c.what;
    }
}

} // namespace
