#include "core/foundation/randomsource.h"
#include "core/moves/movetargets.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

EventTimes timed(const QDateTime &start, const QDateTime &end)
{
    return EventTimes{start, end, false};
}

// An all-day event as the store gives it: 00:00 of the first day to 23:59:59 of the last.
EventTimes allDay(const QDate &first, int days = 1)
{
    return EventTimes{at(first.year(), first.month(), first.day()),
                      QDateTime(first.addDays(days - 1), QTime(23, 59, 59), Qt::LocalTime), true};
}

std::string text(const EventTimes &t)
{
    return (t.start.toString(Qt::ISODate) + " - " + t.end.toString(Qt::ISODate) +
            (t.allDay ? " all-day" : ""))
        .toStdString();
}

} // namespace

using MoveTargetsTest = EnvironmentTest;

TEST_F(MoveTargetsTest, DayMovesCountCalendarDaysFromToday)
{
    const struct
    {
        const char *what;
        QDateTime now;
        EventTimes event;
        int days;
        EventTimes expected;
    } cases[] = {
        {"an event of three days ago lands on tomorrow", at(2024, 5, 15, 14), timed(at(2024, 5, 12, 10), at(2024, 5, 12, 11, 30)), 1,
         timed(at(2024, 5, 16, 10), at(2024, 5, 16, 11, 30))},
        {"a future event comes to today", at(2024, 5, 15, 14), timed(at(2024, 6, 1, 8), at(2024, 6, 1, 9)), 0,
         timed(at(2024, 5, 15, 8), at(2024, 5, 15, 9))},
        {"back to yesterday", at(2024, 5, 15, 14), timed(at(2024, 5, 15, 18), at(2024, 5, 15, 19)), -1,
         timed(at(2024, 5, 14, 18), at(2024, 5, 14, 19))},
        {"over the spring-forward night the time of day stays", at(2024, 3, 30, 12), timed(at(2024, 3, 28, 9, 15), at(2024, 3, 28, 10, 15)), 1,
         timed(at(2024, 3, 31, 9, 15), at(2024, 3, 31, 10, 15))},
        {"over the fall-back night the time of day stays", at(2024, 10, 26, 12), timed(at(2024, 10, 1, 9), at(2024, 10, 1, 9, 45)), 1,
         timed(at(2024, 10, 27, 9), at(2024, 10, 27, 9, 45))},
        {"a wall time missing on the target day moves past the gap", at(2024, 3, 30, 12), timed(at(2024, 3, 1, 2, 30), at(2024, 3, 1, 3, 30)), 1,
         timed(at(2024, 3, 31, 3, 30), at(2024, 3, 31, 4, 30))},
        {"seconds of the start are kept", at(2024, 5, 15, 14), timed(at(2024, 5, 10, 7, 5, 9), at(2024, 5, 10, 7, 6, 9)), 7,
         timed(at(2024, 5, 22, 7, 5, 9), at(2024, 5, 22, 7, 6, 9))},
        {"to the leap day", at(2024, 2, 28, 10), timed(at(2024, 2, 1, 10), at(2024, 2, 1, 11)), 1,
         timed(at(2024, 2, 29, 10), at(2024, 2, 29, 11))},
        {"over the year end", at(2024, 12, 31, 22), timed(at(2024, 12, 31, 23, 30), at(2025, 1, 1, 0, 30)), 1,
         timed(at(2025, 1, 1, 23, 30), at(2025, 1, 2, 0, 30))},
        {"an all-day event stays on its day over a 23-hour night", at(2024, 3, 30, 12), allDay(QDate(2024, 3, 20)), 1,
         allDay(QDate(2024, 3, 31))},
        {"a three-day all-day event keeps its days", at(2024, 10, 25, 8), allDay(QDate(2024, 10, 1), 3), 1,
         allDay(QDate(2024, 10, 26), 3)},
    };
    for (const auto &c : cases) {
        clock->set(c.now);
        const EventTimes moved = MoveTargets::dayOffset(c.event, c.days);
        EXPECT_EQ(moved, c.expected) << c.what << ": " << text(moved);
    }
}

TEST_F(MoveTargetsTest, WeekdayMovesGoToTheNextSuchDay)
{
    const EventTimes event = timed(at(2024, 5, 1, 10), at(2024, 5, 1, 11));
    // 13 May 2024 is a Monday.
    const struct
    {
        QDateTime now;
        int weekday, offset;
        QDate expected;
    } cases[] = {
        {at(2024, 5, 13, 9), 2, 0, QDate(2024, 5, 20)}, // Monday to Monday: a week
        {at(2024, 5, 19, 9), 2, 0, QDate(2024, 5, 20)}, // Sunday to Monday: the next day
        {at(2024, 5, 15, 9), 2, 0, QDate(2024, 5, 20)}, // Wednesday to the coming Monday
        {at(2024, 5, 15, 9), 7, 0, QDate(2024, 5, 18)}, // Wednesday to Saturday
        {at(2024, 5, 18, 9), 1, 0, QDate(2024, 5, 19)}, // Saturday to Sunday
        {at(2024, 5, 15, 9), 2, 6, QDate(2024, 5, 26)}, // the Sunday after the coming Monday
        {at(2024, 3, 29, 9), 2, 0, QDate(2024, 4, 1)},  // over the spring-forward night
    };
    for (const auto &c : cases) {
        clock->set(c.now);
        const EventTimes moved = MoveTargets::weekdayOffset(event, c.weekday, c.offset);
        EXPECT_EQ(moved, timed(QDateTime(c.expected, QTime(10, 0), Qt::LocalTime),
                               QDateTime(c.expected, QTime(11, 0), Qt::LocalTime)))
            << c.now.toString().toStdString() << " w=" << c.weekday << ": " << text(moved);
    }
    clock->set(at(2024, 5, 15, 9));
    EXPECT_EQ(MoveTargets::weekday(allDay(QDate(2024, 5, 2)), 6), allDay(QDate(2024, 5, 17)));
}

TEST_F(MoveTargetsTest, MonthMoves)
{
    clock->set(at(2024, 12, 10, 9));
    EXPECT_EQ(MoveTargets::firstOfNextMonth(timed(at(2024, 12, 10, 9, 30), at(2024, 12, 10, 10))),
              timed(at(2025, 1, 1, 9, 30), at(2025, 1, 1, 10)));
    // Relative to the current month, also for an event of another year.
    EXPECT_EQ(MoveTargets::firstOfNextMonth(timed(at(2023, 6, 5, 18), at(2023, 6, 5, 19))),
              timed(at(2025, 1, 1, 18), at(2025, 1, 1, 19)));
    EXPECT_EQ(MoveTargets::firstOfNextMonth(allDay(QDate(2024, 12, 20), 2)), allDay(QDate(2025, 1, 1), 2));

    const struct
    {
        EventTimes event;
        EventTimes expected;
    } nextMonth[] = {
        {timed(at(2023, 1, 31, 10, 20), at(2023, 1, 31, 11)), timed(at(2023, 2, 28, 10, 20), at(2023, 2, 28, 11))},
        {timed(at(2024, 1, 31, 10, 20), at(2024, 1, 31, 11)), timed(at(2024, 2, 29, 10, 20), at(2024, 2, 29, 11))},
        {timed(at(2024, 2, 29, 23), at(2024, 3, 1, 1)), timed(at(2024, 3, 29, 23), at(2024, 3, 30, 1))},
        {timed(at(2024, 12, 31, 8), at(2024, 12, 31, 9)), timed(at(2025, 1, 31, 8), at(2025, 1, 31, 9))},
        // 3 March 09:00 CET to 3 April 09:00 CEST: wall time kept.
        {timed(at(2024, 3, 3, 9), at(2024, 3, 3, 10)), timed(at(2024, 4, 3, 9), at(2024, 4, 3, 10))},
        {allDay(QDate(2024, 1, 31)), allDay(QDate(2024, 2, 29))},
        {allDay(QDate(2024, 3, 10)), allDay(QDate(2024, 4, 10))},
    };
    for (const auto &c : nextMonth) {
        const EventTimes moved = MoveTargets::nextMonth(c.event);
        EXPECT_EQ(moved, c.expected) << text(moved);
    }
}

TEST_F(MoveTargetsTest, RandomTargetsStayInTheirRangesAndReachBothEnds)
{
    const EventTimes event = timed(at(2024, 5, 1, 10), at(2024, 5, 1, 11));
    const struct
    {
        const char *what;
        QDateTime now;
        EventTimes (*move)(const EventTimes &);
        QDate first, last;
    } cases[] = {
        {"1 to 7 days", at(2024, 5, 15, 9), &MoveTargets::around7Days, QDate(2024, 5, 16), QDate(2024, 5, 22)},
        // A Wednesday: the coming Monday is 5 days ahead, the Sunday after it 11.
        {"the coming week", at(2024, 5, 15, 9), &MoveTargets::aroundNextWeek, QDate(2024, 5, 20), QDate(2024, 5, 26)},
        {"the coming week from a Monday", at(2024, 5, 13, 9), &MoveTargets::aroundNextWeek, QDate(2024, 5, 20), QDate(2024, 5, 26)},
        {"the next month's first 28 days", at(2024, 12, 10, 9), &MoveTargets::aroundNextMonth, QDate(2025, 1, 1), QDate(2025, 1, 28)},
        {"into February", at(2024, 1, 31, 9), &MoveTargets::aroundNextMonth, QDate(2024, 2, 1), QDate(2024, 2, 28)},
    };
    for (const auto &c : cases) {
        clock->set(c.now);
        RandomSource::seed(7);
        std::set<QDate> seen;
        for (int i = 0; i < 400; ++i) {
            const EventTimes moved = c.move(event);
            ASSERT_EQ(moved.start.time(), QTime(10, 0)) << c.what;
            ASSERT_EQ(moved.start.secsTo(moved.end), 3600) << c.what;
            seen.insert(moved.start.date());
        }
        EXPECT_EQ(*seen.begin(), c.first) << c.what;
        EXPECT_EQ(*seen.rbegin(), c.last) << c.what;
        EXPECT_EQ(qint64(seen.size()), c.first.daysTo(c.last) + 1) << c.what;
    }
    // The same seed gives the same target.
    clock->set(at(2024, 5, 15, 9));
    RandomSource::seed(42);
    const EventTimes a = MoveTargets::around7Days(event);
    RandomSource::seed(42);
    EXPECT_EQ(MoveTargets::around7Days(event), a);
}

TEST_F(MoveTargetsTest, DayCodesPickTheirTargets)
{
    clock->set(at(2024, 5, 15, 9)); // a Wednesday
    const EventTimes event = timed(at(2024, 5, 31, 10), at(2024, 5, 31, 11));
    const auto day = [](int y, int m, int d) { return timed(at(y, m, d, 10), at(y, m, d, 11)); };
    EXPECT_EQ(MoveTargets::forDayCode(event, 0), day(2024, 5, 15));
    EXPECT_EQ(MoveTargets::forDayCode(event, 1), day(2024, 5, 16));
    EXPECT_EQ(MoveTargets::forDayCode(event, 7), day(2024, 5, 22));
    EXPECT_EQ(MoveTargets::forDayCode(event, 3), day(2024, 5, 18));
    EXPECT_EQ(MoveTargets::forDayCode(event, 30), day(2024, 6, 14));
    EXPECT_EQ(MoveTargets::forDayCode(event, 17), day(2024, 6, 30));
    EXPECT_EQ(MoveTargets::forDayCode(event, 18), day(2024, 6, 1));
    const struct
    {
        int code;
        QDate first, last;
    } random[] = {{15, QDate(2024, 5, 16), QDate(2024, 5, 22)},
                  {16, QDate(2024, 5, 20), QDate(2024, 5, 26)},
                  {19, QDate(2024, 6, 1), QDate(2024, 6, 28)}};
    for (const auto &c : random) {
        for (int i = 0; i < 50; ++i) {
            const QDate date = MoveTargets::forDayCode(event, c.code).start.date();
            EXPECT_GE(date, c.first) << c.code;
            EXPECT_LE(date, c.last) << c.code;
        }
    }
}

TEST_F(MoveTargetsTest, TimeMovesMakeAllDayEventsTimed)
{
    clock->set(at(2024, 5, 15, 14, 20, 0).addMSecs(350));
    const EventTimes day = allDay(QDate(2024, 5, 15));
    const EventTimes meeting = timed(at(2024, 5, 15, 9), at(2024, 5, 15, 10, 30));
    const struct
    {
        const char *what;
        EventTimes moved;
        EventTimes expected;
    } cases[] = {
        {"all-day, an hour from now, default length 60", MoveTargets::hourOffset(day, 1, 60),
         timed(at(2024, 5, 15, 15, 20), at(2024, 5, 15, 16, 20))},
        {"all-day default length gives one minute", MoveTargets::hourOffset(day, 1, -1),
         timed(at(2024, 5, 15, 15, 20), at(2024, 5, 15, 15, 21))},
        {"a default length of 0 gives one minute", MoveTargets::minuteOffset(day, 0, true, 0),
         timed(at(2024, 5, 15, 14, 20), at(2024, 5, 15, 14, 21))},
        {"timed, 3 hours from now", MoveTargets::hourOffset(meeting, 3, 60),
         timed(at(2024, 5, 15, 17, 20), at(2024, 5, 15, 18, 50))},
        {"0 minutes is now whatever the mode", MoveTargets::minuteOffset(meeting, 0, true, 60),
         timed(at(2024, 5, 15, 14, 20), at(2024, 5, 15, 15, 50))},
        {"30 minutes from the start", MoveTargets::minuteOffset(meeting, 30, true, 60),
         timed(at(2024, 5, 15, 9, 30), at(2024, 5, 15, 11))},
        {"30 minutes from now", MoveTargets::minuteOffset(meeting, 30, false, 60),
         timed(at(2024, 5, 15, 14, 50), at(2024, 5, 15, 16, 20))},
        {"a day of minutes from the start", MoveTargets::minuteOffset(meeting, 1440, true, 60),
         timed(at(2024, 5, 16, 9), at(2024, 5, 16, 10, 30))},
        {"all-day from its start plus 90 minutes", MoveTargets::minuteOffset(day, 90, true, 45),
         timed(at(2024, 5, 15, 1, 30), at(2024, 5, 15, 2, 15))},
        {"set to 07:45 on its day", MoveTargets::setHourMinute(meeting, 7, 45, 60),
         timed(at(2024, 5, 15, 7, 45), at(2024, 5, 15, 9, 15))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.moved, c.expected) << c.what << ": " << text(c.moved);
}

TEST_F(MoveTargetsTest, BandsAreTodayUntilTheirTimeHasPassed)
{
    const EventTimes event = timed(at(2024, 5, 10, 20), at(2024, 5, 10, 20, 30));
    const struct
    {
        QDateTime now;
        int minutes;
        QDateTime expected;
        bool tomorrow;
    } cases[] = {
        {at(2024, 5, 15, 9), 16 * 30, at(2024, 5, 16, 8), true},
        {at(2024, 5, 15, 7), 16 * 30, at(2024, 5, 15, 8), false},
        {at(2024, 5, 15, 8), 16 * 30, at(2024, 5, 15, 8), false}, // exactly now is not past
        {at(2024, 5, 15, 7), 0, at(2024, 5, 16, 0), true},         // an unset night band
        {at(2024, 5, 31, 23), 18 * 30, at(2024, 6, 1, 9), true},
        {at(2024, 3, 30, 23), 5 * 30, at(2024, 3, 31, 3, 30), true}, // 02:30 is in the gap
    };
    for (const auto &c : cases) {
        clock->set(c.now);
        const MoveTargets::BandTarget target = MoveTargets::bandTarget(c.minutes);
        EXPECT_EQ(target.date, c.expected) << c.now.toString().toStdString();
        EXPECT_EQ(target.tomorrow, c.tomorrow) << c.now.toString().toStdString();
        EXPECT_EQ(MoveTargets::band(event, c.minutes, 60), timed(c.expected, c.expected.addSecs(1800)));
    }
    clock->set(at(2024, 5, 15, 7));
    EXPECT_EQ(MoveTargets::band(allDay(QDate(2024, 5, 20)), 16 * 30, 120),
              timed(at(2024, 5, 15, 8), at(2024, 5, 15, 10)));
}

TEST_F(MoveTargetsTest, MoveToAGivenDate)
{
    clock->set(at(2024, 5, 15, 7));
    EXPECT_EQ(MoveTargets::atDate(timed(at(2024, 5, 1, 10), at(2024, 5, 2, 1)), at(2024, 2, 29, 23)),
              timed(at(2024, 2, 29, 23), at(2024, 3, 1, 14)));
    // An all-day event stays all-day and starts on the day of the date given.
    EXPECT_EQ(MoveTargets::atDate(allDay(QDate(2024, 5, 1), 2), at(2024, 10, 26, 15, 40)),
              allDay(QDate(2024, 10, 26), 2));
    EXPECT_EQ(MoveTargets::today(allDay(QDate(2024, 4, 30))), allDay(QDate(2024, 5, 15)));
}
