#include "core/dates/commondateformtools.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/moves/commoneventtools.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"

#include <gtest/gtest.h>

namespace {

class PostponeMemoTest : public EnvironmentTest
{
protected:
    PostponeMemoTest()
    {
        clock->set(at(2024, 5, 15, 12));
        store.addCalendar("home", "Home");
    }

    void SetUp() override
    {
        EnvironmentTest::SetUp();
        setMemo(1);
    }

    static void setMemo(int value)
    {
        UserDefManager::sharedManager()->userDefault()->setValue("USERDEF_SETTINGS_ENKI_MEMO", value);
    }

    // The event moved by a day and given to the memo, as a save would.
    QString notesAfterMove(CalendarEvent event)
    {
        event.setStartDate(event.startDate().addDays(1));
        event.setEndDate(event.endDate().addDays(1));
        CommonEventTools::determineDateChangeWithEvent(event, store);
        return event.notes();
    }

    FakeEventStore store;
};

} // namespace

TEST_F(PostponeMemoTest, AppendsWhereTheEventCameFrom)
{
    CalendarEvent timed = store.addEvent("home", "Dentist", at(2024, 5, 15, 10), at(2024, 5, 15, 11));
    EXPECT_EQ(notesAfterMove(timed), "[Change date] from 5/15\n10:00");

    timed.setNotes("Bring the card");
    EXPECT_EQ(notesAfterMove(timed), "Bring the card\n[Change date] from 5/15\n10:00");

    const CalendarEvent allDay = store.addEvent("home", "Holiday", at(2024, 5, 3), at(2024, 5, 3, 23, 59, 59), true);
    EXPECT_EQ(notesAfterMove(allDay), "[Change date] from 5/3");

    const CalendarEvent repeating = store.addEvent(
        "home", "Walk", at(2024, 5, 13, 7), at(2024, 5, 13, 8), false,
        {RecurrenceRule(RecurrenceRule::Daily, 1, RecurrenceEnd::recurrenceEndWithOccurrenceCount(5))});
    // The third occurrence alone moves; the memo names the repeating schedule.
    const QList<CalendarEvent> day = store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(at(2024, 5, 15, 6), at(2024, 5, 15, 8), std::nullopt));
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day.first().title(), repeating.title());
    EXPECT_TRUE(CommonEventTools::isRepeatEvent(day.first()));
    EXPECT_EQ(notesAfterMove(day.first()), "[Change date] moved from its repeating schedule");
}

TEST_F(PostponeMemoTest, NothingWhenOffUnmovedOrUnknown)
{
    const CalendarEvent event = store.addEvent("home", "Dentist", at(2024, 5, 15, 10), at(2024, 5, 15, 11));
    setMemo(0);
    EXPECT_TRUE(notesAfterMove(event).isEmpty());
    setMemo(1);
    CalendarEvent unmoved = event;
    unmoved.setTitle("Dentist (new)");
    CommonEventTools::determineDateChangeWithEvent(unmoved, store);
    EXPECT_TRUE(unmoved.notes().isEmpty());
    CalendarEvent unsaved = CalendarEvent::eventWithEventStore(store);
    unsaved.setStartDate(at(2024, 5, 15, 10));
    CommonEventTools::determineDateChangeWithEvent(unsaved, store);
    EXPECT_TRUE(unsaved.notes().isEmpty());
}

TEST_F(PostponeMemoTest, JapaneseForm)
{
    setLanguage("ja-JP");
    const CalendarEvent event = store.addEvent("home", "歯医者", at(2024, 5, 15, 10), at(2024, 5, 15, 11));
    const QString notes = notesAfterMove(event);
    EXPECT_TRUE(notes.startsWith("[日付変更]")) << notes.toStdString();
    EXPECT_TRUE(notes.endsWith("から")) << notes.toStdString();
}

TEST(CommonEventTools, RepeatingMeansSavedWithRulesAndNotDetached)
{
    FakeEventStore store;
    store.addCalendar("home", "Home");
    const QList<RecurrenceRule> daily{RecurrenceRule(RecurrenceRule::Daily, 1, RecurrenceEnd())};
    CalendarEvent unsaved = CalendarEvent::eventWithEventStore(store);
    unsaved.setRecurrenceRules(daily);
    EXPECT_FALSE(CommonEventTools::isRepeatEvent(unsaved));
    const CalendarEvent single = store.addEvent("home", "one", at(2024, 5, 15, 10), at(2024, 5, 15, 11));
    EXPECT_FALSE(CommonEventTools::isRepeatEvent(single));
    CalendarEvent series = store.addEvent("home", "walk", at(2024, 5, 15, 7), at(2024, 5, 15, 8), false, daily);
    EXPECT_TRUE(CommonEventTools::isRepeatEvent(series));
    series.setTitle("walk alone");
    ASSERT_TRUE(store.saveEvent(series, EventSpan::ThisEvent, true));
    EXPECT_TRUE(series.isDetached());
    EXPECT_FALSE(CommonEventTools::isRepeatEvent(series));
}
