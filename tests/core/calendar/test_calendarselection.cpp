/*
 * Tests CalendarSelection::select. It maps stored identifiers and titles onto a list of calendars
 * and returns three things: the indices it picked, in the list's order; the titles it matched by
 * title; and the titles it could not place anywhere. The last argument turns the title recheck on.
 */
#include "core/calendar/calendarselection.h"

#include <gtest/gtest.h>

namespace {

using Calendar = CalendarSelection::Calendar;

// Store order is home, work2, club. work2 has the title Work, which the stored identifier work1
// below also carries.
const QList<Calendar> kCalendars = {
    {QStringLiteral("home"), QStringLiteral("Home")},
    {QStringLiteral("work2"), QStringLiteral("Work")},
    {QStringLiteral("club"), QStringLiteral("Club")},
};

TEST(CalendarSelection, ChosenIdentifiersInStoreOrder)
{
    const auto result = CalendarSelection::select(kCalendars, {QStringLiteral("club"), QStringLiteral("home")},
                                                  {QStringLiteral("Club"), QStringLiteral("Home")}, true);
    // The indices come back in store order (0, then 2), although the choice lists club first.
    EXPECT_EQ(result.selected, QList<int>({0, 2}));
    EXPECT_TRUE(result.takenByTitle.isEmpty());
    EXPECT_TRUE(result.missingTitles.isEmpty());
}

TEST(CalendarSelection, NothingChosenSelectsNothing)
{
    // Empty choice lists select nothing.
    EXPECT_TRUE(CalendarSelection::select(kCalendars, {}, {}, true).selected.isEmpty());
}

TEST(CalendarSelection, RecreatedCalendarIsTakenByTitleOnlyWhenRechecking)
{
    const QStringList ids = {QStringLiteral("home"), QStringLiteral("work1")};
    const QStringList titles = {QStringLiteral("Home"), QStringLiteral("Work")};
    const auto rechecked = CalendarSelection::select(kCalendars, ids, titles, true);
    EXPECT_EQ(rechecked.selected, QList<int>({0, 1}));
    EXPECT_EQ(rechecked.takenByTitle, QStringList{QStringLiteral("Work")});
    EXPECT_TRUE(rechecked.missingTitles.isEmpty());

    // Without the recheck, work1 matches no identifier and is dropped without being reported.
    const auto plain = CalendarSelection::select(kCalendars, ids, titles, false);
    EXPECT_EQ(plain.selected, QList<int>{0});
    EXPECT_TRUE(plain.takenByTitle.isEmpty());
    EXPECT_TRUE(plain.missingTitles.isEmpty());
}

TEST(CalendarSelection, CalendarGoneEntirelyIsReportedByTitle)
{
    const auto result = CalendarSelection::select(kCalendars, {QStringLiteral("home"), QStringLiteral("old")},
                                                  {QStringLiteral("Home"), QStringLiteral("Old")}, true);
    // The old identifier matches neither an identifier nor a title, so its stored title Old is
    // reported.
    EXPECT_EQ(result.selected, QList<int>{0});
    EXPECT_EQ(result.missingTitles, QStringList{QStringLiteral("Old")});
}

} // namespace
