/*
 * Checks DayQuery, which reads a day's events from an event store. The day is given as an offset
 * from the fixture clock, the events are filtered to the selected calendars, and a spanning
 * setting is read through a callback. It also checks the bounds of a day and a title search over a
 * range of day offsets. The fixture sets the clock to noon and creates two calendars. titlesOfDay
 * sorts the titles, so the expectations do not depend on store order.
 */
#include "core/dayquery/dayquery.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"

#include <gtest/gtest.h>

namespace {

class DayQueryTest : public EnvironmentTest
{
protected:
    DayQueryTest()
    {
        clock->set(at(2024, 5, 15, 12));
        home = store.addCalendar(QStringLiteral("home"), QStringLiteral("Home"));
        work = store.addCalendar(QStringLiteral("work"), QStringLiteral("Work"));
    }

    // An empty optional is replaced by both calendars. An explicit std::nullopt therefore cannot
    // reach eventsOfDay through this helper, which is why the nullopt case calls DayQuery
    // directly.
    QStringList titlesOfDay(int dayOffset, int overDayUse,
                            std::optional<QList<EventCalendar>> selected = std::nullopt)
    {
        if (!selected)
            selected = QList<EventCalendar>{home, work};
        QStringList titles;
        // The setting is captured by value. The query gets it by calling the lambda, not as a
        // plain argument.
        for (const CalendarEvent &e : DayQuery::eventsOfDay(store, selected, dayOffset, [=] { return overDayUse; }))
            titles << e.title();
        titles.sort();
        return titles;
    }

    FakeEventStore store;
    EventCalendar home;
    EventCalendar work;
};

} // namespace

TEST_F(DayQueryTest, SpanningSettingDecidesOnWhichDaysAnEventIsListed)
{
    store.addEvent("home", "trip", at(2024, 5, 15), at(2024, 5, 17, 23, 59, 59), true);
    store.addEvent("home", "night", at(2024, 5, 15, 22), at(2024, 5, 16, 2));
    store.addEvent("work", "until midnight", at(2024, 5, 15, 20), at(2024, 5, 16));
    store.addEvent("work", "point at midnight", at(2024, 5, 16), at(2024, 5, 16));
    // Setting 0 lists an event only on the day it starts. Setting 1 also lists the all-day "trip"
    // on the days it covers, but not the timed "night". Setting 2 also lists "night" on the day it
    // ends. "until midnight", which ends at exactly 00:00, never shows on the next day. "point at
    // midnight" belongs only to the next day. Offsets outside the events' days give nothing.
    const struct
    {
        int overDayUse;
        int dayOffset;
        QStringList expected;
    } cases[] = {
        {0, 0, {"night", "trip", "until midnight"}},
        {0, 1, {"point at midnight"}},
        {0, 2, {}},
        {1, 0, {"night", "trip", "until midnight"}},
        {1, 1, {"point at midnight", "trip"}},
        {1, 2, {"trip"}},
        {2, 0, {"night", "trip", "until midnight"}},
        {2, 1, {"night", "point at midnight", "trip"}},
        {2, 2, {"trip"}},
        {7, 1, {"night", "point at midnight", "trip"}}, // any other value spans like 2
        {2, 3, {}},
        {2, -1, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(titlesOfDay(c.dayOffset, c.overDayUse), c.expected)
            << "setting " << c.overDayUse << ", offset " << c.dayOffset;
}

TEST_F(DayQueryTest, OnlySelectedCalendarsAndNoneWhenNothingIsSelected)
{
    store.addEvent("home", "at home", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    store.addEvent("work", "at work", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    // Only the work calendar is selected, so the home event at the same hour is left out.
    EXPECT_EQ(titlesOfDay(0, 2, QList<EventCalendar>{work}), QStringList{"at work"});
    // Both no selection and an empty selection give no events at all, rather than every calendar.
    EXPECT_TRUE(DayQuery::eventsOfDay(store, std::nullopt, 0, [] { return 2; }).isEmpty());
    EXPECT_TRUE(DayQuery::eventsOfDay(store, QList<EventCalendar>{}, 0, [] { return 2; }).isEmpty());
    // Once store access is refused, the same query that found events before returns nothing.
    store.setAccessGranted(false);
    EXPECT_TRUE(titlesOfDay(0, 2).isEmpty());
}

TEST_F(DayQueryTest, DayBoundsFollowCalendarDays)
{
    EXPECT_EQ(DayQuery::dayStart(-1), at(2024, 5, 14));
    EXPECT_EQ(DayQuery::dayEnd(-1), at(2024, 5, 14, 23, 59, 59));
    clock->set(at(2024, 3, 30, 23, 30));
    // The clock is set to 23:30 on the evening before the spring-forward day. Offset 1 is then
    // that day, which has 23 hours: 23 * 3600 - 1 seconds from start to end.
    EXPECT_EQ(DayQuery::dayStart(1).secsTo(DayQuery::dayEnd(1)), 23 * 3600 - 1);
    clock->set(at(2024, 10, 27, 0, 30));
    // The fall-back day has 25 hours. A bound of start + 24 h would end at 23:00 and miss "late".
    EXPECT_EQ(DayQuery::dayStart(0).secsTo(DayQuery::dayEnd(0)), 25 * 3600 - 1);
    // The events of the 25-hour day include one at its last hour.
    store.addEvent("home", "late", at(2024, 10, 27, 23, 30), at(2024, 10, 27, 23, 45));
    // This event begins exactly at the next day's 00:00, so it must stay outside the 25-hour day.
    store.addEvent("home", "next day", at(2024, 10, 28, 0, 0), at(2024, 10, 28, 0, 30));
    EXPECT_EQ(titlesOfDay(0, 0), QStringList{"late"});
}

TEST_F(DayQueryTest, SearchIsLiteralCaseSensitiveAndBoundedByTheRange)
{
    store.addEvent("home", "Buy milk", at(2024, 5, 10, 9), at(2024, 5, 10, 10));
    store.addEvent("home", "buy bread", at(2024, 5, 20, 9), at(2024, 5, 20, 10));
    store.addEvent("work", "Buy (a.*) gift", at(2024, 5, 21), at(2024, 5, 21, 23, 59, 59), true);
    store.addEvent("work", "Buy early", at(2024, 5, 1, 9), at(2024, 5, 1, 10));
    store.addEvent("work", "Buy late", at(2024, 6, 30, 9), at(2024, 6, 30, 10));
    store.addEvent("work", "Buy before, ending inside", at(2024, 5, 8, 22), at(2024, 5, 9, 1));
    // The range runs from offset -6 to offset 20 of the 15th, which is the 9th of May to the 4th
    // of June. "Buy early" and "Buy late" fall outside it. The event that starts on the 8th and
    // ends on the 9th overlaps the range, so it is found.
    const QList<EventCalendar> both{home, work};
    const auto search = [&](const QString &word) {
        QStringList titles;
        for (const CalendarEvent &e : DayQuery::eventsWithTitleContaining(store, both, word, -6, 20))
            titles << e.title();
        titles.sort();
        return titles;
    };
    EXPECT_EQ(search("Buy"), (QStringList{"Buy (a.*) gift", "Buy before, ending inside", "Buy milk"}));
    // The match is case-sensitive: "buy" finds only "buy bread", and "Buy" does not find it.
    EXPECT_EQ(search("buy"), QStringList{"buy bread"});
    // Regex characters are matched literally, so "(a.*)" matches only the title that contains
    // those exact characters.
    EXPECT_EQ(search("(a.*)"), QStringList{"Buy (a.*) gift"});
    // An empty word finds nothing, rather than matching every title.
    EXPECT_TRUE(search("").isEmpty());
    EXPECT_TRUE(DayQuery::eventsWithTitleContaining(store, std::nullopt, "Buy", -6, 20).isEmpty());
}
