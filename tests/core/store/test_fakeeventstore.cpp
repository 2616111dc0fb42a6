#include "tests/support/fakeeventstore.h"
#include "tests/support/testenvironment.h"

#include "core/foundation/notificationcenter.h"
#include "core/store/eventidentifier.h"
#include "tests/support/dates.h"

#include <gtest/gtest.h>

namespace {

QList<CalendarEvent> day(const EventStore &store, int y, int m, int d)
{
    const QDate date(y, m, d);
    return store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(date.startOfDay(), QDateTime(date, QTime(23, 59, 59)), std::nullopt));
}

class FakeEventStoreTest : public ::testing::Test
{
protected:
    FakeEventStoreTest()
    {
        store.addCalendar(QStringLiteral("home"), QStringLiteral("Home"));
        store.addCalendar(QStringLiteral("work"), QStringLiteral("Work"));
        store.addCalendar(QStringLiteral("holidays"), QStringLiteral("Holidays"), false);
    }

    CalendarEvent dailySeries(int count = 5)
    {
        return store.addEvent(QStringLiteral("home"), QStringLiteral("Walk"), at(2026, 3, 2, 9), at(2026, 3, 2, 10),
                              false,
                              {RecurrenceRule(RecurrenceRule::Daily, 1,
                                              RecurrenceEnd::recurrenceEndWithOccurrenceCount(count))});
    }

    FakeEventStore store;
};

TEST_F(FakeEventStoreTest, NewEventGetsIdentifierFromCalendarAndUid)
{
    CalendarEvent event = CalendarEvent::eventWithEventStore(store);
    EXPECT_TRUE(event.eventIdentifier().isEmpty());
    event.setTitle(QStringLiteral("Dentist"));
    event.setStartDate(at(2026, 3, 2, 9));
    event.setEndDate(at(2026, 3, 2, 10));
    event.setCalendar(store.defaultCalendarForNewEvents());
    ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent, true));
    EXPECT_EQ(event.eventIdentifier(), QStringLiteral("home:") + event.calendarItemIdentifier());
    EXPECT_EQ(store.eventWithIdentifier(event.eventIdentifier()).title(), QStringLiteral("Dentist"));
}

TEST_F(FakeEventStoreTest, SaveErrorsCarryTheirCodes)
{
    struct Case { const char *calendar; QDateTime start, end; int code; };
    const Case cases[] = {
        {"", at(2026, 3, 2, 9), at(2026, 3, 2, 10), StoreError::NoCalendar},
        {"gone", at(2026, 3, 2, 9), at(2026, 3, 2, 10), StoreError::NoCalendar},
        {"holidays", at(2026, 3, 2, 9), at(2026, 3, 2, 10), StoreError::CalendarReadOnly},
        {"home", at(2026, 3, 2, 10), at(2026, 3, 2, 9), StoreError::DatesInverted},
    };
    for (const Case &c : cases) {
        CalendarEvent event = CalendarEvent::eventWithEventStore(store);
        event.setCalendar(EventCalendar(QString::fromLatin1(c.calendar), {}, true));
        event.setStartDate(c.start);
        event.setEndDate(c.end);
        StoreError error;
        EXPECT_FALSE(store.saveEvent(event, EventSpan::ThisEvent, false, &error)) << c.calendar;
        EXPECT_EQ(error.code(), c.code) << c.calendar;
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
    EXPECT_FALSE(store.hasStagedChanges());
}

TEST_F(FakeEventStoreTest, SpanZeroSaveDetachesOneOccurrence)
{
    dailySeries();
    CalendarEvent third = day(store, 2026, 3, 4).constFirst();
    third.setTitle(QStringLiteral("Walk later"));
    third.setStartDate(at(2026, 3, 4, 18));
    third.setEndDate(at(2026, 3, 4, 19));
    ASSERT_TRUE(store.saveEvent(third, EventSpan::ThisEvent, false));
    EXPECT_TRUE(third.isDetached());
    EXPECT_TRUE(third.eventIdentifier().contains(QStringLiteral("/RID=")));

    const QList<CalendarEvent> onFourth = day(store, 2026, 3, 4);
    ASSERT_EQ(onFourth.size(), 1);
    EXPECT_EQ(onFourth[0].title(), QStringLiteral("Walk later"));
    EXPECT_EQ(onFourth[0].startDate(), at(2026, 3, 4, 18));
    EXPECT_EQ(day(store, 2026, 3, 5).constFirst().title(), QStringLiteral("Walk"));

    // Onto the day of another occurrence of the series: refused.
    CalendarEvent fifth = day(store, 2026, 3, 5).constFirst();
    fifth.setStartDate(at(2026, 3, 3, 12));
    fifth.setEndDate(at(2026, 3, 3, 13));
    StoreError error;
    EXPECT_FALSE(store.saveEvent(fifth, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::OccurrenceCollision);
}

TEST_F(FakeEventStoreTest, SpanOneOnLaterOccurrenceSplitsTheSeries)
{
    const CalendarEvent first = dailySeries();
    CalendarEvent fourth = day(store, 2026, 3, 5).constFirst();
    fourth.setTitle(QStringLiteral("Run"));
    ASSERT_TRUE(store.saveEvent(fourth, EventSpan::FutureEvents, true));
    EXPECT_NE(fourth.calendarItemIdentifier(), first.calendarItemIdentifier());

    EXPECT_EQ(day(store, 2026, 3, 4).constFirst().title(), QStringLiteral("Walk"));
    EXPECT_EQ(day(store, 2026, 3, 5).constFirst().title(), QStringLiteral("Run"));
    EXPECT_EQ(day(store, 2026, 3, 6).constFirst().title(), QStringLiteral("Run"));
    EXPECT_TRUE(day(store, 2026, 3, 7).isEmpty());
}

TEST_F(FakeEventStoreTest, RemovalsBySpan)
{
    dailySeries();
    ASSERT_TRUE(store.removeEvent(day(store, 2026, 3, 3).constFirst(), EventSpan::ThisEvent));
    EXPECT_TRUE(day(store, 2026, 3, 3).isEmpty());
    EXPECT_EQ(day(store, 2026, 3, 4).size(), 1);
    ASSERT_TRUE(store.removeEvent(day(store, 2026, 3, 5).constFirst(), EventSpan::FutureEvents));
    EXPECT_EQ(day(store, 2026, 3, 4).size(), 1);
    EXPECT_TRUE(day(store, 2026, 3, 5).isEmpty());
    EXPECT_TRUE(day(store, 2026, 3, 6).isEmpty());
}

TEST_F(FakeEventStoreTest, StagedUntilCommitAndStaleAfterForeignChange)
{
    const CalendarEvent saved = dailySeries(1);
    FakeEventStore other(store.disk());
    CalendarEvent mine = store.eventWithIdentifier(saved.eventIdentifier());
    mine.setTitle(QStringLiteral("Mine"));
    ASSERT_TRUE(store.saveEvent(mine, EventSpan::ThisEvent, false));
    EXPECT_EQ(other.eventWithIdentifier(saved.eventIdentifier()).title(), QStringLiteral("Walk"));

    CalendarEvent theirs = other.eventWithIdentifier(saved.eventIdentifier());
    theirs.setTitle(QStringLiteral("Theirs"));
    ASSERT_TRUE(other.saveEvent(theirs, EventSpan::ThisEvent, true));

    StoreError error;
    EXPECT_FALSE(store.commit(&error));
    EXPECT_EQ(error.code(), StoreError::StaleData);

    // An event of another store instance is stale too.
    EXPECT_FALSE(store.saveEvent(theirs, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);
}

TEST_F(FakeEventStoreTest, OneChangeAnnouncementOnTheMainThread)
{
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(this, EventStore::changedNotification(),
                                                    [&](const QVariantMap &) { ++posts; });
    dailySeries();
    CalendarEvent event = day(store, 2026, 3, 2).constFirst();
    event.setTitle(QStringLiteral("Again"));
    ASSERT_TRUE(store.saveEvent(event, EventSpan::ThisEvent, true));
    EXPECT_EQ(posts, 0);
    testenv::pumpFor(20);
    EXPECT_EQ(posts, 1);
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST(EventIdentifierTest, ParsesMasterAndDetachedForms)
{
    EventIdentifier id;
    ASSERT_TRUE(EventIdentifier::parse(QStringLiteral("cal1:ABC-1/RID=20260302T090000Z"), &id));
    EXPECT_EQ(id.calendarIdentifier, QStringLiteral("cal1"));
    EXPECT_EQ(id.uid, QStringLiteral("ABC-1"));
    EXPECT_EQ(id.recurrenceId, QStringLiteral("20260302T090000Z"));
    EXPECT_EQ(id.toString(), QStringLiteral("cal1:ABC-1/RID=20260302T090000Z"));
    EXPECT_FALSE(EventIdentifier::parse(QStringLiteral("no-colon"), &id));
    EXPECT_FALSE(EventIdentifier::parse(QStringLiteral("cal:"), &id));
}

} // namespace
