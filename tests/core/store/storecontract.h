/*
 * Parameterized GoogleTest suites hold any EventStore implementation to one behaviour:
 * StoreContract runs each case on a store opened from a StoreHarness, and RecurrenceContract runs
 * each row of a recurrence table against the same kind of harness. Each StoreContract case gets a
 * fresh harness and store in SetUp, adds events through add or walk, and reads results through
 * dayText and week, which render the store's view of days as text so a whole week compares in one
 * assertion. A second instance from harness->open() stands for another reader of the same data,
 * which is how staged and committed state are told apart. The macro at the end instantiates both
 * suites for one store kind.
 */
#pragma once

// The calendar store's contract: the cases every store keeps (the in-memory
// fake of the core tests and the folder store of the application alike).
// Include this file in exactly one source file of a test executable and run
// the cases there with PLOVIK_STORE_CONTRACT(name, maker of a StoreHarness).
//
// The process zone is Europe/Berlin; 2 March 2026 is a Monday.

#include "core/foundation/notificationcenter.h"
#include "core/store/eventidentifier.h"
#include "tests/support/dates.h"
#include "tests/support/newevent.h"
#include "tests/support/qtprinters.h"
#include "tests/support/storeharness.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QUrl>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

// GoogleTest uses this to print occurrences in failed comparisons, for example the lean/expected
// check in the occurrence test. It prints the identifier, the ISO start and end, " all-day" when
// set, and the calendar index.
inline void PrintTo(const EventOccurrence &o, std::ostream *out)
{
    *out << o.eventIdentifier.toStdString() << ' ' << o.startDate.toString(Qt::ISODate).toStdString() << '-'
         << o.endDate.toString(Qt::ISODate).toStdString() << (o.allDay ? " all-day" : "") << " calendar "
         << o.calendarIndex;
}

namespace storecontract {

// The base day of the week helpers; cases reach the other weekdays through addDays, 0 being Monday
// and 6 Sunday.
inline const QDate kMonday(2026, 3, 2);

// The parameter is a StoreKind whose make builds the harness, so every case below runs once per
// instantiated store kind.
class StoreContract : public ::testing::TestWithParam<StoreKind>
{
protected:
    // The harness is built first because the store under test is opened from it. Every other
    // instance a case opens comes from the same harness and so sees the same data.
    void SetUp() override
    {
        harness = GetParam().make();
        store = harness->open();
    }

    // Removes any observer registered with this fixture as its key (the change-signal case adds
    // one), then releases the store before the harness that opened it, in reverse order of
    // creation.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        store.reset();
        harness.reset();
        // Stores dropped on their way out are deleted on the main thread.
        testenv::pumpTurns();
    }

    // Linear search of the event calendars by title, returning the first match. On a miss it
    // records a non-fatal failure and returns a default calendar, so the case goes on and fails at
    // its later checks.
    static EventCalendar calendar(const EventStore &on, const QString &title)
    {
        for (const EventCalendar &c : on.calendarsForEntityType(EventStore::EntityTypeEvent)) {
            if (c.title() == title)
                return c;
        }
        ADD_FAILURE() << "no calendar " << title.toStdString();
        return {};
    }

    // A new event saved and committed, as the store gives it back.
    CalendarEvent add(const QString &title, const QDateTime &start, const QDateTime &end, bool allDay = false,
                      const QList<RecurrenceRule> &rules = {}, const QString &calendarTitle = QStringLiteral("Home"))
    {
        // Saved with FutureEvents and commit true, so other instances see it at once. A failed
        // save is recorded with the error text but does not stop the case. The returned copy
        // carries the identifiers that saveEvent filled in.
        CalendarEvent event = newEvent(*store, calendar(*store, calendarTitle), title, start, end, allDay, rules);
        StoreError error;
        EXPECT_TRUE(store->saveEvent(event, EventSpan::FutureEvents, true, &error))
            << title.toStdString() << ": " << error.localizedDescription().toStdString();
        return event;
    }

    // A daily walk at 09:00-10:00 from Monday, count occurrences.
    CalendarEvent walk(int count = 5)
    {
        // A count of 5 gives Monday through Friday at 09:00, which is the week shown in the series
        // case.
        return add(QStringLiteral("Walk"), at(2026, 3, 2, 9), at(2026, 3, 2, 10), false,
                   {RecurrenceRule(RecurrenceRule::Daily, 1, RecurrenceEnd::recurrenceEndWithOccurrenceCount(count))});
    }

    // The occurrences overlapping a local day, by start and title.
    static QList<CalendarEvent> eventsOn(const EventStore &on, const QDate &day)
    {
        // The window runs from 00:00 to 23:59:59 of the day, with nullopt for all calendars.
        // Overlap is enough, so an event that runs past midnight appears on both days. Sorting by
        // start and then by title makes equal starts compare in a fixed order.
        QList<CalendarEvent> events = on.eventsMatchingPredicate(
            on.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt));
        std::sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
            const int order = a.compareStartDateWithEvent(b);
            return order != 0 ? order < 0 : a.title() < b.title();
        });
        return events;
    }

    // "HH:mm-HH:mm title" per occurrence of a day.
    static QStringList dayText(const EventStore &on, const QDate &day)
    {
        // Only clock times are printed, so an event from 23:00 to 01:00 next day reads
        // "23:00-01:00" on both days, and an all-day event ending at 23:59:59 reads "00:00-23:59".
        QStringList lines;
        for (const CalendarEvent &e : eventsOn(on, day))
            lines.append(e.startDate().toString(QStringLiteral("HH:mm-")) + e.endDate().toString(QStringLiteral("HH:mm "))
                         + e.title());
        return lines;
    }

    // One line per day of the week from Monday: "0:09:00-10:00 Walk", "5:".
    static QStringList week(const EventStore &on)
    {
        // Seven lines, each the day offset, a colon and that day's dayText lines joined by commas.
        // An empty day gives just "5:".
        QStringList lines;
        for (int i = 0; i < 7; ++i)
            lines.append(QString::number(i) + QLatin1Char(':') + dayText(on, kMonday.addDays(i)).join(QLatin1Char(',')));
        return lines;
    }

    // The earliest event of the day in eventsOn order. On an empty day it records a failure and
    // returns a null event.
    static CalendarEvent first(const EventStore &on, const QDate &day)
    {
        const QList<CalendarEvent> events = eventsOn(on, day);
        if (events.isEmpty()) {
            ADD_FAILURE() << "nothing on " << day.toString(Qt::ISODate).toStdString();
            return {};
        }
        return events.constFirst();
    }

    // The harness outlives the store it opened; TearDown releases them in the opposite order.
    std::unique_ptr<StoreHarness> harness;
    std::unique_ptr<EventStore> store;
};

TEST_P(StoreContract, CalendarsKeepTheirFieldsAndNoReadOnlyOneIsProposed)
{
    // The harness must offer exactly three event calendars, and only the one titled Holidays is
    // read-only. Identifiers must contain no colon because event identifiers join calendar and
    // item with one.
    const QList<EventCalendar> calendars = store->calendarsForEntityType(EventStore::EntityTypeEvent);
    ASSERT_EQ(calendars.size(), 3);
    for (const EventCalendar &c : calendars) {
        EXPECT_FALSE(c.calendarIdentifier().isEmpty());
        EXPECT_FALSE(c.calendarIdentifier().contains(QLatin1Char(':'))) << c.calendarIdentifier().toStdString();
        EXPECT_EQ(c.allowsContentModifications(), c.title() != QStringLiteral("Holidays"));
    }
    EXPECT_TRUE(store->defaultCalendarForNewEvents().allowsContentModifications());
    // The same identifiers in another store instance.
    EXPECT_EQ(calendar(*harness->open(), QStringLiteral("Work")).calendarIdentifier(),
              calendar(*store, QStringLiteral("Work")).calendarIdentifier());
}

TEST_P(StoreContract, NewEventsAreNamedByCalendarAndUid)
{
    // A new unsaved event has an empty identifier; saving is what names it.
    CalendarEvent unsaved = CalendarEvent::eventWithEventStore(*store);
    EXPECT_TRUE(unsaved.eventIdentifier().isEmpty());

    const CalendarEvent dentist = add(QStringLiteral("Dentist"), at(2026, 3, 2, 11), at(2026, 3, 2, 12));
    const QString home = calendar(*store, QStringLiteral("Home")).calendarIdentifier();
    EXPECT_FALSE(dentist.calendarItemIdentifier().isEmpty());
    // The identifier is the calendar identifier, a colon, then the calendar item identifier, so it
    // is readable from any instance. A known calendar with an unknown uid, or a string without a
    // colon, finds nothing.
    EXPECT_EQ(dentist.eventIdentifier(), home + QLatin1Char(':') + dentist.calendarItemIdentifier());
    EXPECT_FALSE(dentist.isDetached());
    EXPECT_EQ(store->eventWithIdentifier(dentist.eventIdentifier()).title(), QStringLiteral("Dentist"));
    EXPECT_EQ(harness->open()->eventWithIdentifier(dentist.eventIdentifier()).startDate(), at(2026, 3, 2, 11));
    EXPECT_TRUE(store->eventWithIdentifier(home + QStringLiteral(":no-such-uid")).isNull());
    EXPECT_TRUE(store->eventWithIdentifier(QStringLiteral("no colon")).isNull());
}

TEST_P(StoreContract, ASeriesGivesOneEventPerOccurrenceUnderTheSeriesIdentifier)
{
    const CalendarEvent series = walk(5);
    EXPECT_EQ(week(*store), (QStringList{"0:09:00-10:00 Walk", "1:09:00-10:00 Walk", "2:09:00-10:00 Walk",
                                         "3:09:00-10:00 Walk", "4:09:00-10:00 Walk", "5:", "6:"}));
    for (int i = 0; i < 5; ++i) {
        const CalendarEvent occurrence = first(*store, kMonday.addDays(i));
        // Every occurrence shares the series identifier. occurrenceDate is the occurrence's own
        // start, Monday plus i days at 09:00.
        EXPECT_EQ(occurrence.eventIdentifier(), series.eventIdentifier());
        EXPECT_EQ(occurrence.occurrenceDate(), at(2026, 3, 2 + i, 9));
        EXPECT_TRUE(occurrence.hasRecurrenceRules());
        EXPECT_FALSE(occurrence.isDetached());
    }
    // The series itself is its first occurrence.
    EXPECT_EQ(store->eventWithIdentifier(series.eventIdentifier()).startDate(), at(2026, 3, 2, 9));
}

TEST_P(StoreContract, AnAllDayEventRunsFromMidnightToTheLastSecondOfItsLastDay)
{
    // All-day means midnight of the first day to 23:59:59 of the last day. Here that is Tuesday
    // and Wednesday, which are entries 1 and 2 of week.
    const CalendarEvent trip = add(QStringLiteral("Trip"), at(2026, 3, 3), at(2026, 3, 4, 23, 59, 59), true);
    EXPECT_TRUE(trip.isAllDay());
    const QList<QString> expected = {"1:00:00-23:59 Trip", "2:00:00-23:59 Trip"};
    EXPECT_EQ(week(*store).mid(1, 2), expected);
    const CalendarEvent read = first(*harness->open(), kMonday.addDays(1));
    EXPECT_TRUE(read.isAllDay());
    EXPECT_EQ(read.startDate(), at(2026, 3, 3));
    EXPECT_EQ(read.endDate(), at(2026, 3, 4, 23, 59, 59));
}

TEST_P(StoreContract, ThisOccurrenceSaveDetachesItReadsSeeItAndOnlyTheCommitWritesIt)
{
    const CalendarEvent series = walk(5);
    CalendarEvent third = first(*store, kMonday.addDays(2));
    third.setTitle(QStringLiteral("Run"));
    third.setStartDate(at(2026, 3, 4, 17));
    third.setEndDate(at(2026, 3, 4, 18));
    StoreError error;
    // Commit false stages the change: this store shows Run at once, while another instance still
    // reads Walk until commit is called.
    ASSERT_TRUE(store->saveEvent(third, EventSpan::ThisEvent, false, &error))
        << error.localizedDescription().toStdString();
    EXPECT_TRUE(third.isDetached());
    // Named by the series and the occurrence's own start.
    EXPECT_EQ(third.eventIdentifier(), series.eventIdentifier() + QStringLiteral("/RID=20260304T090000"));
    EXPECT_EQ(third.occurrenceDate(), at(2026, 3, 4, 9));

    EXPECT_EQ(dayText(*store, kMonday.addDays(2)), QStringList{"17:00-18:00 Run"});
    EXPECT_EQ(dayText(*harness->open(), kMonday.addDays(2)), QStringList{"09:00-10:00 Walk"});
    ASSERT_TRUE(store->commit(&error));
    const auto fresh = harness->open();
    EXPECT_EQ(week(*fresh), (QStringList{"0:09:00-10:00 Walk", "1:09:00-10:00 Walk", "2:17:00-18:00 Run",
                                         "3:09:00-10:00 Walk", "4:09:00-10:00 Walk", "5:", "6:"}));
    const CalendarEvent reread = fresh->eventWithIdentifier(third.eventIdentifier());
    EXPECT_EQ(reread.title(), QStringLiteral("Run"));
    EXPECT_TRUE(reread.isDetached());
    EXPECT_EQ(first(*fresh, kMonday.addDays(2)).eventIdentifier(), third.eventIdentifier());
}

TEST_P(StoreContract, TheFirstOccurrenceDetachesAloneAndAllDayOccurrencesAreNamedByTheirDate)
{
    const CalendarEvent series = walk(3);
    CalendarEvent monday = first(*store, kMonday);
    monday.setTitle(QStringLiteral("Late walk"));
    monday.setStartDate(at(2026, 3, 2, 19));
    monday.setEndDate(at(2026, 3, 2, 20));
    // With ThisEvent even the first occurrence detaches alone: Tuesday and Wednesday keep the
    // series' 09:00 Walk.
    ASSERT_TRUE(store->saveEvent(monday, EventSpan::ThisEvent, true));
    EXPECT_EQ(monday.eventIdentifier(), series.eventIdentifier() + QStringLiteral("/RID=20260302T090000"));
    EXPECT_EQ(week(*harness->open()), (QStringList{"0:19:00-20:00 Late walk", "1:09:00-10:00 Walk",
                                                   "2:09:00-10:00 Walk", "3:", "4:", "5:", "6:"}));

    const CalendarEvent days = add(QStringLiteral("Holiday"), at(2026, 3, 2), at(2026, 3, 2, 23, 59, 59), true,
                                   {RecurrenceRule(RecurrenceRule::Daily, 1, RecurrenceEnd::recurrenceEndWithOccurrenceCount(3))});
    CalendarEvent second;
    // Tuesday also holds a Walk occurrence, so the Holiday occurrence is picked out by title.
    for (const CalendarEvent &e : eventsOn(*store, kMonday.addDays(1))) {
        if (e.title() == QStringLiteral("Holiday"))
            second = e;
    }
    ASSERT_FALSE(second.isNull());
    second.setTitle(QStringLiteral("Day off"));
    ASSERT_TRUE(store->saveEvent(second, EventSpan::ThisEvent, true));
    // For an all-day series the suffix is the date alone, with no time part.
    EXPECT_EQ(second.eventIdentifier(), days.eventIdentifier() + QStringLiteral("/RID=20260303"));
    EXPECT_TRUE(second.isAllDay());
    EXPECT_EQ(harness->open()->eventWithIdentifier(second.eventIdentifier()).title(), QStringLiteral("Day off"));
}

TEST_P(StoreContract, StagedSavesAreForgottenOnReset)
{
    walk(2);
    CalendarEvent monday = first(*store, kMonday);
    monday.setTitle(QStringLiteral("Never"));
    // Staged only (commit false), so reset has something to drop. The commit after reset writes
    // nothing, and a fresh instance still reads Walk.
    ASSERT_TRUE(store->saveEvent(monday, EventSpan::ThisEvent, false));
    EXPECT_EQ(dayText(*store, kMonday), QStringList{"09:00-10:00 Never"});
    store->reset();
    EXPECT_EQ(dayText(*store, kMonday), QStringList{"09:00-10:00 Walk"});
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(dayText(*harness->open(), kMonday), QStringList{"09:00-10:00 Walk"});
}

TEST_P(StoreContract, QueriesListWhatOverlapsTheRangeInTheAskedCalendars)
{
    // Night spans midnight, so it shows on Monday and on Tuesday. On Tuesday it sorts before the
    // 10:00 Meeting because its start is earlier.
    add(QStringLiteral("Night"), at(2026, 3, 2, 23), at(2026, 3, 3, 1));
    add(QStringLiteral("Meeting"), at(2026, 3, 3, 10), at(2026, 3, 3, 11), false, {}, QStringLiteral("Work"));
    EXPECT_EQ(dayText(*store, kMonday), QStringList{"23:00-01:00 Night"});
    EXPECT_EQ(dayText(*store, kMonday.addDays(1)), (QStringList{"23:00-01:00 Night", "10:00-11:00 Meeting"}));
    const EventCalendar work = calendar(*store, QStringLiteral("Work"));
    // A list holding only Work returns only the meeting. The empty list below returns nothing at
    // all, unlike nullopt, which means every calendar.
    const QList<CalendarEvent> onlyWork = store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(
        kMonday.startOfDay(), at(2026, 3, 8, 23, 59, 59), QList<EventCalendar>{work}));
    ASSERT_EQ(onlyWork.size(), 1);
    EXPECT_EQ(onlyWork.first().title(), QStringLiteral("Meeting"));
    EXPECT_TRUE(store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(
                                                   kMonday.startOfDay(), at(2026, 3, 8, 23, 59, 59),
                                                   QList<EventCalendar>{}))
                    .isEmpty());
}

TEST_P(StoreContract, OccurrencesWithoutEventsAreTheQuerysOccurrencesInItsOrder)
{
    walk(5);
    add(QStringLiteral("Night"), at(2026, 3, 2, 23), at(2026, 3, 3, 1));
    add(QStringLiteral("Fair"), at(2026, 3, 3), at(2026, 3, 4, 23, 59, 59), true);
    add(QStringLiteral("Meeting"), at(2026, 3, 4, 10), at(2026, 3, 4, 11), false, {}, QStringLiteral("Work"));
    // A detached occurrence on another day, and one left out.
    CalendarEvent thursday = first(*store, kMonday.addDays(3));
    thursday.setTitle(QStringLiteral("Run"));
    thursday.setStartDate(at(2026, 3, 7, 17));
    thursday.setEndDate(at(2026, 3, 7, 18));
    ASSERT_TRUE(store->saveEvent(thursday, EventSpan::ThisEvent, true));
    // Thursday's occurrence is moved to Saturday and Friday's is removed, so the lean query must
    // carry both a detached occurrence and an exception.
    ASSERT_TRUE(store->removeEvent(first(*store, kMonday.addDays(4)), EventSpan::ThisEvent));

    const EventCalendar home = calendar(*store, QStringLiteral("Home"));
    const EventCalendar work = calendar(*store, QStringLiteral("Work"));
    const struct
    {
        QDateTime from;
        QDateTime to;
        std::optional<QList<EventCalendar>> calendars;
    } queries[] = {
        {kMonday.startOfDay(), at(2026, 3, 8, 23, 59, 59), std::nullopt},
        {kMonday.addDays(1).startOfDay(), at(2026, 3, 3, 23, 59, 59), QList<EventCalendar>{home, work}},
        {kMonday.startOfDay(), at(2026, 3, 8, 23, 59, 59), QList<EventCalendar>{work}},
        {kMonday.startOfDay(), at(2026, 3, 8, 23, 59, 59), QList<EventCalendar>{}},
    };
    // A store that has handed out no event yet, then one that has.
    for (const auto &reader : {harness->open(), harness->open()}) {
        const QList<EventCalendar> calendars = reader->calendarsForEntityType(EventStore::EntityTypeEvent);
        for (const auto &q : queries) {
            const EventPredicate predicate = reader->predicateForEventsWithStartDate(q.from, q.to, q.calendars);
            // The lean query runs before eventsMatchingPredicate on the same predicate. It must
            // give exactly what EventOccurrence::of derives from each full event, in the same
            // order.
            const QList<EventOccurrence> lean = reader->occurrencesMatchingPredicate(predicate);
            QList<EventOccurrence> expected;
            for (const CalendarEvent &event : reader->eventsMatchingPredicate(predicate))
                expected.append(EventOccurrence::of(event, calendars));
            EXPECT_EQ(lean, expected) << q.from.toString(Qt::ISODate).toStdString();
        }
    }
    // What the second day holds, field by field.
    const auto fresh = harness->open();
    const QList<EventCalendar> calendars = fresh->calendarsForEntityType(EventStore::EntityTypeEvent);
    // calendarIndex is a position in the reader's calendarsForEntityType list, so Home is
    // identified by its index in that list.
    const int homeIndex = int(calendars.indexOf(home));
    QStringList tuesday;
    for (const EventOccurrence &o : fresh->occurrencesMatchingPredicate(
             fresh->predicateForEventsWithStartDate(kMonday.addDays(1).startOfDay(), at(2026, 3, 3, 23, 59, 59), std::nullopt)))
        tuesday.append(o.startDate.toString(QStringLiteral("HH:mm-")) + o.endDate.toString(QStringLiteral("HH:mm "))
                       + (o.allDay ? QStringLiteral("all-day ") : QString())
                       + (o.calendarIndex == homeIndex ? QStringLiteral("home") : QStringLiteral("?")));
    // Sorted because the comparison is about content, not order. The all-day Fair sorts first with
    // "00:00". Tuesday holds the Fair, the 09:00 Walk and the Night that started Monday.
    tuesday.sort();
    EXPECT_EQ(tuesday, (QStringList{"00:00-23:59 all-day home", "09:00-10:00 home", "23:00-01:00 home"}));
    QStringList saturday;
    for (const EventOccurrence &o : fresh->occurrencesMatchingPredicate(
             fresh->predicateForEventsWithStartDate(at(2026, 3, 7), at(2026, 3, 7, 23, 59, 59), std::nullopt)))
        saturday.append(o.eventIdentifier);
    // Saturday holds only the moved Thursday occurrence, under its detached identifier.
    EXPECT_EQ(saturday, QStringList{thursday.eventIdentifier()});
}

TEST_P(StoreContract, TheFieldsTheApplicationWritesComeBack)
{
    CalendarEvent event = CalendarEvent::eventWithEventStore(*store);
    event.setCalendar(calendar(*store, QStringLiteral("Home")));
    event.setTitle(QStringLiteral("Dentist 歯医者"));
    event.setNotes(QStringLiteral("Bring the card\nSecond line"));
    event.setLocation(QStringLiteral("Main street 1"));
    event.setUrl(QUrl(QStringLiteral("https://example.org/visit")));
    event.setStartDate(at(2026, 3, 2, 11));
    event.setEndDate(at(2026, 3, 2, 12, 30));
    // One alarm 900 seconds, fifteen minutes, before the start. With a non-recurring event,
    // ThisEvent and commit true write it directly.
    event.setAlarms({EventAlarm::alarmWithRelativeOffset(-900)});
    ASSERT_TRUE(store->saveEvent(event, EventSpan::ThisEvent, true));
    // Read back through another instance, so every field must survive the write and not just stay
    // in the saving store's memory.
    const CalendarEvent read = harness->open()->eventWithIdentifier(event.eventIdentifier());
    EXPECT_EQ(read.title(), event.title());
    EXPECT_EQ(read.notes(), event.notes());
    EXPECT_EQ(read.location(), event.location());
    EXPECT_EQ(read.url(), event.url());
    EXPECT_EQ(read.startDate(), event.startDate());
    EXPECT_EQ(read.endDate(), event.endDate());
    EXPECT_FALSE(read.isAllDay());
    EXPECT_EQ(read.alarms(), event.alarms());
    EXPECT_EQ(read.calendar().title(), QStringLiteral("Home"));
}

TEST_P(StoreContract, AnOccurrenceMovedToAnotherDayShowsThereOnly)
{
    walk(5);
    CalendarEvent second = first(*store, kMonday.addDays(1));
    second.setStartDate(at(2026, 3, 8, 12));
    second.setEndDate(at(2026, 3, 8, 13));
    // The Tuesday occurrence moves to Sunday noon: Tuesday becomes empty and Sunday shows it, and
    // the other days keep their 09:00 Walk.
    ASSERT_TRUE(store->saveEvent(second, EventSpan::ThisEvent, true));
    const auto fresh = harness->open();
    EXPECT_EQ(week(*fresh), (QStringList{"0:09:00-10:00 Walk", "1:", "2:09:00-10:00 Walk", "3:09:00-10:00 Walk",
                                         "4:09:00-10:00 Walk", "5:", "6:12:00-13:00 Walk"}));
    // Removing the moved occurrence leaves the rest.
    ASSERT_TRUE(fresh->removeEvent(first(*fresh, kMonday.addDays(6)), EventSpan::ThisEvent));
    EXPECT_EQ(week(*harness->open()), (QStringList{"0:09:00-10:00 Walk", "1:", "2:09:00-10:00 Walk",
                                                   "3:09:00-10:00 Walk", "4:09:00-10:00 Walk", "5:", "6:"}));
}

TEST_P(StoreContract, NoOccurrenceMovesOntoTheDayOfAnotherOfItsSeries)
{
    walk(5);
    CalendarEvent fourth = first(*store, kMonday.addDays(3));
    fourth.setStartDate(at(2026, 3, 3, 20));
    fourth.setEndDate(at(2026, 3, 3, 21));
    StoreError error;
    // Thursday's occurrence may not land on Tuesday, which already holds that series' own
    // occurrence. The save fails and nothing is staged, so the event is read again below.
    EXPECT_FALSE(store->saveEvent(fourth, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::OccurrenceCollision);
    // Later the same day is no collision.
    CalendarEvent again = first(*store, kMonday.addDays(3));
    again.setStartDate(at(2026, 3, 5, 20));
    again.setEndDate(at(2026, 3, 5, 21));
    EXPECT_TRUE(store->saveEvent(again, EventSpan::ThisEvent, true, &error));
}

TEST_P(StoreContract, AFutureSaveOnTheFirstOccurrenceChangesTheWholeSeries)
{
    const CalendarEvent series = walk(3);
    CalendarEvent monday = first(*store, kMonday);
    monday.setTitle(QStringLiteral("Stroll"));
    monday.setStartDate(at(2026, 3, 2, 8));
    monday.setEndDate(at(2026, 3, 2, 8, 30));
    // FutureEvents on the first occurrence edits the series in place: the identifier stays the
    // series' own, and all three days change title and time.
    ASSERT_TRUE(store->saveEvent(monday, EventSpan::FutureEvents, true));
    EXPECT_EQ(monday.eventIdentifier(), series.eventIdentifier());
    EXPECT_EQ(week(*harness->open()), (QStringList{"0:08:00-08:30 Stroll", "1:08:00-08:30 Stroll",
                                                   "2:08:00-08:30 Stroll", "3:", "4:", "5:", "6:"}));
}

TEST_P(StoreContract, MovingTheWholeSeriesTakesItsExceptionsAndOverridesAlong)
{
    walk(5);
    // Tuesday is removed and Wednesday detached before the series moves.
    ASSERT_TRUE(store->removeEvent(first(*store, kMonday.addDays(1)), EventSpan::ThisEvent));
    CalendarEvent third = first(*store, kMonday.addDays(2));
    third.setTitle(QStringLiteral("Run"));
    ASSERT_TRUE(store->saveEvent(third, EventSpan::ThisEvent, true));
    CalendarEvent monday = first(*store, kMonday);
    monday.setStartDate(at(2026, 3, 2, 10));
    monday.setEndDate(at(2026, 3, 2, 11));
    ASSERT_TRUE(store->saveEvent(monday, EventSpan::FutureEvents, true));
    // After the series moves to 10:00, Tuesday stays removed and the detached Wednesday keeps its
    // own 09:00 time and title.
    EXPECT_EQ(week(*harness->open()), (QStringList{"0:10:00-11:00 Walk", "1:", "2:09:00-10:00 Run",
                                                   "3:10:00-11:00 Walk", "4:10:00-11:00 Walk", "5:", "6:"}));
}

TEST_P(StoreContract, AFutureSaveOnALaterOccurrenceSplitsTheSeries)
{
    const CalendarEvent series = walk(5);
    CalendarEvent fourth = first(*store, kMonday.addDays(3));
    fourth.setTitle(QStringLiteral("Run"));
    fourth.setStartDate(at(2026, 3, 5, 7));
    fourth.setEndDate(at(2026, 3, 5, 7, 30));
    // FutureEvents on Thursday splits the series. Monday to Wednesday keep the old series;
    // Thursday and Friday, the rest of the count of five, become a new series with a new item
    // identifier.
    ASSERT_TRUE(store->saveEvent(fourth, EventSpan::FutureEvents, true));
    EXPECT_NE(fourth.calendarItemIdentifier(), series.calendarItemIdentifier());
    const auto fresh = harness->open();
    EXPECT_EQ(week(*fresh), (QStringList{"0:09:00-10:00 Walk", "1:09:00-10:00 Walk", "2:09:00-10:00 Walk",
                                         "3:07:00-07:30 Run", "4:07:00-07:30 Run", "5:", "6:"}));
    EXPECT_EQ(first(*fresh, kMonday.addDays(4)).eventIdentifier(), fourth.eventIdentifier());
    EXPECT_EQ(first(*fresh, kMonday).eventIdentifier(), series.eventIdentifier());
}

TEST_P(StoreContract, RemovalsTakeOneOccurrenceOrItAndItsFuture)
{
    const CalendarEvent series = walk(5);
    ASSERT_TRUE(store->removeEvent(first(*store, kMonday.addDays(1)), EventSpan::ThisEvent));
    // ThisEvent removes only Tuesday. FutureEvents from Thursday removes Thursday and Friday.
    ASSERT_TRUE(store->removeEvent(first(*store, kMonday.addDays(3)), EventSpan::FutureEvents));
    const auto fresh = harness->open();
    EXPECT_EQ(week(*fresh), (QStringList{"0:09:00-10:00 Walk", "1:", "2:09:00-10:00 Walk", "3:", "4:", "5:", "6:"}));

    // From the first occurrence on: the whole series.
    ASSERT_TRUE(fresh->removeEvent(first(*fresh, kMonday), EventSpan::FutureEvents));
    EXPECT_EQ(week(*harness->open()), (QStringList{"0:", "1:", "2:", "3:", "4:", "5:", "6:"}));
    // FutureEvents from the first occurrence deletes the whole series, so its identifier no longer
    // resolves.
    EXPECT_TRUE(harness->open()->eventWithIdentifier(series.eventIdentifier()).isNull());
}

TEST_P(StoreContract, RemovingASingleEventRemovesIt)
{
    const CalendarEvent dentist = add(QStringLiteral("Dentist"), at(2026, 3, 2, 11), at(2026, 3, 2, 12));
    // A single event removed with ThisEvent is gone from this store at once and from a new
    // instance too, so the removal was written.
    ASSERT_TRUE(store->removeEvent(first(*store, kMonday), EventSpan::ThisEvent));
    EXPECT_TRUE(dayText(*store, kMonday).isEmpty());
    EXPECT_TRUE(harness->open()->eventWithIdentifier(dentist.eventIdentifier()).isNull());
}

TEST_P(StoreContract, EventsMoveBetweenCalendarsWithTheirWholeSeries)
{
    walk(3);
    CalendarEvent tuesday = first(*store, kMonday.addDays(1));
    tuesday.setCalendar(calendar(*store, QStringLiteral("Work")));
    // Changing the calendar of one occurrence, even with ThisEvent, moves the whole series. The
    // event identifier's prefix becomes the Work calendar's identifier.
    ASSERT_TRUE(store->saveEvent(tuesday, EventSpan::ThisEvent, true));
    const auto fresh = harness->open();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(first(*fresh, kMonday.addDays(i)).calendar().title(), QStringLiteral("Work")) << i;
    EXPECT_TRUE(tuesday.eventIdentifier().startsWith(calendar(*fresh, QStringLiteral("Work")).calendarIdentifier()
                                                     + QLatin1Char(':')));
}

// One refused save: a label for the trace, the calendar to use, the dates, and the StoreError code
// expected.
struct SaveErrorCase
{
    const char *what;
    const char *calendarTitle; // "" for none, "?" for a calendar that does not exist
    QDateTime start;
    QDateTime end;
    int code;
};

TEST_P(StoreContract, SavesThatCannotBeKeptAreRefusedWithTheirCodes)
{
    // Each case leaves a different required field unusable. The "?" case uses a calendar that the
    // store never listed.
    const SaveErrorCase cases[] = {
        {"no calendar", "", at(2026, 3, 2, 9), at(2026, 3, 2, 10), StoreError::NoCalendar},
        {"an unknown calendar", "?", at(2026, 3, 2, 9), at(2026, 3, 2, 10), StoreError::NoCalendar},
        {"the end before the start", "Home", at(2026, 3, 2, 10), at(2026, 3, 2, 9), StoreError::DatesInverted},
        {"a read-only calendar", "Holidays", at(2026, 3, 2, 9), at(2026, 3, 2, 10), StoreError::CalendarReadOnly},
    };
    for (const SaveErrorCase &c : cases) {
        SCOPED_TRACE(c.what);
        CalendarEvent event = CalendarEvent::eventWithEventStore(*store);
        const QString title = QString::fromLatin1(c.calendarTitle);
        if (title == QStringLiteral("?"))
            event.setCalendar(EventCalendar(QStringLiteral("gone"), QStringLiteral("Gone"), true));
        else if (!title.isEmpty())
            event.setCalendar(calendar(*store, title));
        event.setTitle(QStringLiteral("Plan"));
        event.setStartDate(c.start);
        event.setEndDate(c.end);
        StoreError error;
        // A refused save must give a code and a description and leave the event unnamed. The
        // commit below then proves nothing was staged.
        EXPECT_FALSE(store->saveEvent(event, EventSpan::ThisEvent, false, &error));
        EXPECT_EQ(error.code(), c.code);
        EXPECT_FALSE(error.localizedDescription().isEmpty());
        EXPECT_TRUE(event.eventIdentifier().isEmpty());
    }
    // Nothing was staged.
    ASSERT_TRUE(store->commit());
    EXPECT_TRUE(dayText(*harness->open(), kMonday).isEmpty());

    // Nothing to remove: an event never saved, or no event at all.
    CalendarEvent unsaved = CalendarEvent::eventWithEventStore(*store);
    unsaved.setCalendar(calendar(*store, QStringLiteral("Home")));
    StoreError error;
    // An unsaved event, even with a calendar, and a default-constructed event both fail removal
    // with NoCalendar. Saving a null event only has to report some error.
    EXPECT_FALSE(store->removeEvent(unsaved, EventSpan::ThisEvent, &error));
    EXPECT_EQ(error.code(), StoreError::NoCalendar);
    error = {};
    EXPECT_FALSE(store->removeEvent(CalendarEvent(), EventSpan::ThisEvent, &error));
    EXPECT_EQ(error.code(), StoreError::NoCalendar);
    CalendarEvent null;
    error = {};
    EXPECT_FALSE(store->saveEvent(null, EventSpan::ThisEvent, false, &error));
    EXPECT_TRUE(error.isError());
}

TEST_P(StoreContract, AReadOnlyCalendarRefusesSavesRemovalsAndMovesOut)
{
    // Writability is set on the harness and takes effect for stores opened afterwards, so the
    // store is reopened after each change.
    harness->setWritable(QStringLiteral("Holidays"), true);
    store = harness->open();
    add(QStringLiteral("Easter"), at(2026, 4, 5), at(2026, 4, 5, 23, 59, 59), true, {}, QStringLiteral("Holidays"));
    harness->setWritable(QStringLiteral("Holidays"), false);
    store = harness->open();
    ASSERT_FALSE(calendar(*store, QStringLiteral("Holidays")).allowsContentModifications());

    StoreError error;
    CalendarEvent easter = first(*store, QDate(2026, 4, 5));
    easter.setTitle(QStringLiteral("Eggs"));
    // Editing, moving to another calendar and removing an event of a read-only calendar are all
    // refused with CalendarReadOnly. A new instance still reads Easter unchanged.
    EXPECT_FALSE(store->saveEvent(easter, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::CalendarReadOnly);
    CalendarEvent moved = first(*store, QDate(2026, 4, 5));
    moved.setCalendar(calendar(*store, QStringLiteral("Home")));
    EXPECT_FALSE(store->saveEvent(moved, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::CalendarReadOnly);
    error = {};
    EXPECT_FALSE(store->removeEvent(first(*store, QDate(2026, 4, 5)), EventSpan::ThisEvent, &error));
    EXPECT_EQ(error.code(), StoreError::CalendarReadOnly);
    EXPECT_EQ(dayText(*harness->open(), QDate(2026, 4, 5)), QStringList{"00:00-23:59 Easter"});
}

TEST_P(StoreContract, StaleDataIsRefusedWithCode11)
{
    walk(1);
    // Another program changes the event between our save and our commit.
    CalendarEvent mine = first(*store, kMonday);
    mine.setTitle(QStringLiteral("Mine"));
    // Staged only. The other instance commits its own change first, so this commit must fail and
    // the other program's title stays.
    ASSERT_TRUE(store->saveEvent(mine, EventSpan::FutureEvents, false));
    const auto other = harness->open();
    CalendarEvent theirs = first(*other, kMonday);
    theirs.setTitle(QStringLiteral("Theirs"));
    ASSERT_TRUE(other->saveEvent(theirs, EventSpan::FutureEvents, true));
    StoreError error;
    EXPECT_FALSE(store->commit(&error));
    EXPECT_EQ(error.code(), StoreError::StaleData);
    EXPECT_EQ(dayText(*harness->open(), kMonday), QStringList{"09:00-10:00 Theirs"});

    // An event of another store instance.
    const auto later = harness->open();
    CalendarEvent foreign = theirs;
    // theirs was handed out by another instance, so later refuses it as stale.
    EXPECT_FALSE(later->saveEvent(foreign, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);

    // An event read before another program changed it.
    CalendarEvent read = first(*later, kMonday);
    CalendarEvent again = first(*other, kMonday);
    again.setTitle(QStringLiteral("Again"));
    ASSERT_TRUE(other->saveEvent(again, EventSpan::FutureEvents, true));
    // The edit below is refused because later has reloaded its sources since read was taken, and
    // the data changed in between.
    ASSERT_TRUE(testenv::refreshSources(*later));
    read.setTitle(QStringLiteral("Mine"));
    error = {};
    EXPECT_FALSE(later->saveEvent(read, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);

    // An event another program removed meanwhile.
    CalendarEvent gone = first(*later, kMonday);
    // The series is removed elsewhere and later reloads. Saving or removing the event it handed
    // out before is then refused as stale.
    ASSERT_TRUE(other->removeEvent(first(*other, kMonday), EventSpan::FutureEvents));
    ASSERT_TRUE(testenv::refreshSources(*later));
    gone.setTitle(QStringLiteral("Mine"));
    error = {};
    EXPECT_FALSE(later->saveEvent(gone, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);
    error = {};
    EXPECT_FALSE(later->removeEvent(gone, EventSpan::ThisEvent, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);
}

TEST_P(StoreContract, OneChangeSignalOnTheMainThreadForOwnCommitsAndForOthers)
{
    // Each change signal with what the store shows then of Tuesday and
    // Wednesday: a change of another program that shows at a signal tells
    // that every signal of what came before it has come too.
    std::vector<QStringList> signalled;
    std::atomic_int posts{0};
    std::atomic_bool offMain{false};
    // Each signal records whether it came off the main thread, plus a snapshot of Tuesday and
    // Wednesday. The default NotificationCenter observer counts the change notifications
    // separately.
    QObject::connect(store.get(), &EventStore::storeChanged, [&] {
        offMain = offMain || QThread::currentThread() != QCoreApplication::instance()->thread();
        signalled.push_back(dayText(*store, kMonday.addDays(1)) + dayText(*store, kMonday.addDays(2)));
    });
    NotificationCenter::defaultCenter().addObserver(this, EventStore::changedNotification(),
                                                    [&](const QVariantMap &) { ++posts; });
    const auto signalledWith = [&](const QString &line) {
        return !signalled.empty() && signalled.back().contains(line);
    };
    // walk(2) commits, so the first signal must come once events are pumped.
    walk(2);
    ASSERT_TRUE(testenv::pumpUntil([&] { return !signalled.empty(); }));

    CalendarEvent event = first(*store, kMonday);
    event.setTitle(QStringLiteral("Mine"));
    ASSERT_TRUE(store->saveEvent(event, EventSpan::ThisEvent, true));
    // Right after the commit returns there is still one signal, because signals are delivered
    // through the event loop. Pumping then brings the second.
    EXPECT_EQ(signalled.size(), 1u) << "announced later, never inside the commit";
    ASSERT_TRUE(testenv::pumpUntil([&] { return signalled.size() >= 2; }));
    EXPECT_GE(posts, 2);

    // Another program's change, which shows only after every signal of the
    // commit before it.
    const auto other = harness->open();
    CalendarEvent theirs = first(*other, kMonday.addDays(1));
    theirs.setTitle(QStringLiteral("Theirs"));
    ASSERT_TRUE(other->saveEvent(theirs, EventSpan::ThisEvent, true));
    ASSERT_TRUE(testenv::pumpUntil([&] { return signalledWith(QStringLiteral("09:00-10:00 Theirs")); }));
    // The expected counts run 1, 2, 3 and then 4: the walk, the own save, the other program's
    // Tuesday change, and the other program's Wednesday Sentinel.
    EXPECT_EQ(signalled.size(), 3u) << "one signal for the own commit, one for the other program's";

    // And one more of the other program's, after every signal of the first.
    StoreError error;
    CalendarEvent sentinel = newEvent(*other, calendar(*other, QStringLiteral("Home")), QStringLiteral("Sentinel"),
                                      at(2026, 3, 4, 9), at(2026, 3, 4, 10));
    ASSERT_TRUE(other->saveEvent(sentinel, EventSpan::FutureEvents, true, &error))
        << error.localizedDescription().toStdString();
    ASSERT_TRUE(testenv::pumpUntil([&] { return signalledWith(QStringLiteral("09:00-10:00 Sentinel")); }));
    EXPECT_EQ(signalled.size(), 4u) << "one signal for the other program's change";
    EXPECT_FALSE(offMain);
    EXPECT_EQ(dayText(*store, kMonday.addDays(1)), QStringList{"09:00-10:00 Theirs"});
}

TEST_P(StoreContract, QueriesFromAnotherThreadWhileTheMainThreadSaves)
{
    walk(5);
    std::atomic_bool stop{false};
    std::atomic_int queries{0};
    std::atomic_int wrong{0};
    std::thread loader([&] {
        while (!stop) {
            // The loader asks for each weekday in turn; every day of the five-day walk must always
            // return exactly one event, even while the main thread is saving.
            if (eventsOn(*store, kMonday.addDays(queries % 5)).size() != 1)
                ++wrong;
            ++queries;
        }
    });
    // Twenty committed saves go round Monday to Friday, retitling one occurrence each, on the main
    // thread while the loader queries.
    for (int i = 0; i < 20; ++i) {
        CalendarEvent event = first(*store, kMonday.addDays(i % 5));
        event.setTitle(QStringLiteral("Walk %1").arg(i));
        ASSERT_TRUE(store->saveEvent(event, EventSpan::ThisEvent, true));
    }
    // At least 20 queries must run before stopping, so the loader overlaps the saves and is not
    // stopped before it starts.
    while (queries < 20)
        QThread::msleep(1);
    stop = true;
    loader.join();
    EXPECT_EQ(wrong, 0);
}

// --- Recurrence: each rule a case of its own ---------------------------------

struct RecurrenceCase
{
    // Used as the GoogleTest name of the case.
    const char *name; // the case's test name
    QDateTime start;
    qint64 lengthSeconds; // -1: all-day, one day
    RecurrenceRule rule;
    // The window runs from the start of this day through 23:59:59 of the day days-1 later.
    QDate from;
    int days;
    QStringList expected; // "yyyy-MM-dd HH:mm" starts in the window, in order
};

// The end defaults to a default-constructed RecurrenceEnd. The cases without an end, such as every
// other day, list every start within their window.
inline RecurrenceRule rule(RecurrenceRule::Frequency frequency, int interval, RecurrenceEnd end = {})
{
    return RecurrenceRule(frequency, interval, end);
}

// Weekdays are numbered 1 for Sunday to 7 for Saturday. Position 0 means every such weekday of
// each week.
inline RecurrenceRule weeklyOn(std::initializer_list<int> weekdays, int interval = 1)
{
    RecurrenceRule r(RecurrenceRule::Weekly, interval);
    for (int day : weekdays)
        r.daysOfTheWeek.append(RecurrenceDayOfWeek{day, 0});
    return r;
}

// A negative day counts from the month's end, so -1 is the last day: 28 in February and 31 in
// March.
inline RecurrenceRule monthlyOnDays(std::initializer_list<int> days)
{
    RecurrenceRule r(RecurrenceRule::Monthly, 1);
    r.daysOfTheMonth = days;
    return r;
}

// Monthly on the position-th weekday of the month (-1: the last).
inline RecurrenceRule monthlyOn(int weekday, int position)
{
    RecurrenceRule r(RecurrenceRule::Monthly, 1);
    r.daysOfTheWeek.append(RecurrenceDayOfWeek{weekday, position});
    return r;
}

// r is taken by value, so the builder's rule is copied and only the copy gets the end.
inline RecurrenceRule withEnd(RecurrenceRule r, const RecurrenceEnd &end)
{
    r.recurrenceEnd = end;
    return r;
}

inline RecurrenceEnd count(int n)
{
    return RecurrenceEnd::recurrenceEndWithOccurrenceCount(n);
}

inline RecurrenceEnd until(const QDateTime &last)
{
    return RecurrenceEnd::recurrenceEndWithEndDate(last);
}

// The table is built once, as a function-local static. Every other week from Monday 6 Jan 2020 is
// 2247 days, or 321 weeks, before 2 March 2026, an odd count, so that week is off and only 9 and
// 11 March fall in. The window from 27 Feb 2027 for 369 days ends on 29 Feb 2028, the only match.
// A count of 3 on two weekdays gives Monday, Thursday and then the next Monday.
inline const QList<RecurrenceCase> &recurrenceCases()
{
    // 1 Sunday ... 7 Saturday.
    static const QList<RecurrenceCase> cases = {
        {"DailyWithACount", at(2026, 3, 2, 9), 3600, rule(RecurrenceRule::Daily, 1, count(3)), QDate(2026, 3, 1), 7,
         {"2026-03-02 09:00", "2026-03-03 09:00", "2026-03-04 09:00"}},
        {"EveryOtherDay", at(2026, 3, 2, 9), 3600, rule(RecurrenceRule::Daily, 2), QDate(2026, 3, 1), 7,
         {"2026-03-02 09:00", "2026-03-04 09:00", "2026-03-06 09:00"}},
        {"UntilIsInclusive", at(2026, 3, 2, 9), 3600, rule(RecurrenceRule::Daily, 1, until(at(2026, 3, 4, 9))),
         QDate(2026, 3, 1), 7, {"2026-03-02 09:00", "2026-03-03 09:00", "2026-03-04 09:00"}},
        {"DailyKeepsItsWallTimeOverTheSpringChange", at(2026, 3, 28, 9), 3600, rule(RecurrenceRule::Daily, 1, count(3)),
         QDate(2026, 3, 28), 3, {"2026-03-28 09:00", "2026-03-29 09:00", "2026-03-30 09:00"}},
        {"WeeklyOnTheStartDay", at(2026, 3, 4, 18), 1800, rule(RecurrenceRule::Weekly, 1), QDate(2026, 3, 1), 21,
         {"2026-03-04 18:00", "2026-03-11 18:00", "2026-03-18 18:00"}},
        {"WeeklyOnMondayAndThursday", at(2026, 3, 2, 7), 1800, weeklyOn({2, 5}), QDate(2026, 3, 1), 14,
         {"2026-03-02 07:00", "2026-03-05 07:00", "2026-03-09 07:00", "2026-03-12 07:00"}},
        {"EveryOtherWeekFarFromTheStart", at(2020, 1, 6, 9), 3600, weeklyOn({2, 4}, 2), QDate(2026, 3, 2), 14,
         {"2026-03-09 09:00", "2026-03-11 09:00"}},
        {"MonthlyOnTheStartDayYearsLater", at(2019, 4, 15, 12), 3600, rule(RecurrenceRule::Monthly, 1),
         QDate(2026, 3, 1), 61, {"2026-03-15 12:00", "2026-04-15 12:00"}},
        {"MonthlyOnThe31stSkipsShortMonths", at(2026, 1, 31, 10), 3600, rule(RecurrenceRule::Monthly, 1),
         QDate(2026, 2, 1), 89, {"2026-03-31 10:00"}},
        {"MonthlyOnTwoDaysOfTheMonth", at(2026, 3, 1, 8), 3600, monthlyOnDays({1, 15}), QDate(2026, 3, 1), 46,
         {"2026-03-01 08:00", "2026-03-15 08:00", "2026-04-01 08:00", "2026-04-15 08:00"}},
        {"MonthlyOnTheLastDay", at(2026, 1, 31, 8), 3600, monthlyOnDays({-1}), QDate(2026, 2, 1), 59,
         {"2026-02-28 08:00", "2026-03-31 08:00"}},
        {"MonthlyOnTheSecondTuesday", at(2026, 1, 13, 8), 3600, monthlyOn(3, 2), QDate(2026, 2, 1), 59,
         {"2026-02-10 08:00", "2026-03-10 08:00"}},
        {"MonthlyOnTheLastFriday", at(2026, 1, 30, 8), 3600, monthlyOn(6, -1), QDate(2026, 2, 1), 59,
         {"2026-02-27 08:00", "2026-03-27 08:00"}},
        {"WeeklyOnTwoDaysCountsEachDay", at(2026, 3, 2, 7), 1800, withEnd(weeklyOn({2, 5}), count(3)),
         QDate(2026, 3, 1), 21, {"2026-03-02 07:00", "2026-03-05 07:00", "2026-03-09 07:00"}},
        {"AllDayUntilIsInclusive", at(2026, 3, 2), -1, rule(RecurrenceRule::Daily, 1, until(at(2026, 3, 4))),
         QDate(2026, 3, 1), 7, {"2026-03-02 00:00", "2026-03-03 00:00", "2026-03-04 00:00"}},
        {"DailyKeepsItsWallTimeOverTheAutumnChange", at(2026, 10, 24, 9), 3600,
         rule(RecurrenceRule::Daily, 1, count(3)), QDate(2026, 10, 24), 3,
         {"2026-10-24 09:00", "2026-10-25 09:00", "2026-10-26 09:00"}},
        {"YearlyOn29FebruaryOnlyInLeapYears", at(2024, 2, 29), -1, rule(RecurrenceRule::Yearly, 1), QDate(2027, 2, 27),
         369, {"2028-02-29 00:00"}},
        {"AllDayDailyWithACount", at(2026, 3, 2), -1, rule(RecurrenceRule::Daily, 1, count(2)), QDate(2026, 3, 1), 7,
         {"2026-03-02 00:00", "2026-03-03 00:00"}},
    };
    return cases;
}

// One store kind paired with one recurrence case, so each instantiated test has both.
struct RecurrenceParam
{
    StoreKind kind;
    RecurrenceCase recurrence;
};

// Names each parameter by store kind and case in GoogleTest output.
inline void PrintTo(const RecurrenceParam &param, std::ostream *out)
{
    *out << param.kind.name << ' ' << param.recurrence.name;
}

// Has no per-test state; each test builds its own harness from its parameter.
class RecurrenceContract : public ::testing::TestWithParam<RecurrenceParam>
{
};

TEST_P(RecurrenceContract, ListsTheOccurrencesOfTheRule)
{
    const RecurrenceCase &c = GetParam().recurrence;
    const auto harness = GetParam().kind.make();
    const auto store = harness->open();
    // Stays a default calendar if the harness offers no Home.
    EventCalendar home;
    for (const EventCalendar &calendar : store->calendarsForEntityType(EventStore::EntityTypeEvent)) {
        if (calendar.title() == QStringLiteral("Home"))
            home = calendar;
    }
    // A negative length means all-day, ending at 23:59:59 of the start day. A positive length is
    // added in seconds to the start.
    const bool allDay = c.lengthSeconds < 0;
    CalendarEvent event = newEvent(*store, home, QStringLiteral("Case"), c.start,
                                   allDay ? QDateTime(c.start.date(), QTime(23, 59, 59)) : c.start.addSecs(c.lengthSeconds),
                                   allDay, {c.rule});
    StoreError error;
    ASSERT_TRUE(store->saveEvent(event, EventSpan::FutureEvents, true, &error))
        << error.localizedDescription().toStdString();
    const auto fresh = harness->open();
    // Both the store that saved and a newly opened one must list the same starts. They are sorted
    // because the query's order is not under test.
    for (const EventStore *reader : {static_cast<const EventStore *>(store.get()), static_cast<const EventStore *>(fresh.get())}) {
        QStringList starts;
        for (const CalendarEvent &occurrence : reader->eventsMatchingPredicate(reader->predicateForEventsWithStartDate(
                 c.from.startOfDay(), QDateTime(c.from.addDays(c.days - 1), QTime(23, 59, 59)), std::nullopt)))
            starts.append(occurrence.startDate().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        starts.sort();
        EXPECT_EQ(starts, c.expected);
    }
}

// One parameter per table row, all for the given kind; the macro turns these into one test each.
inline std::vector<RecurrenceParam> recurrenceParams(const StoreKind &kind)
{
    std::vector<RecurrenceParam> params;
    for (const RecurrenceCase &c : recurrenceCases())
        params.push_back({kind, c});
    return params;
}

} // namespace storecontract

// Runs every case of the contract on the store that maker makes, under storeName.
#define PLOVIK_STORE_CONTRACT(storeName, maker)                                                                             \
    namespace storecontract {                                                                                          \
    INSTANTIATE_TEST_SUITE_P(storeName, StoreContract, ::testing::Values(StoreKind{#storeName, maker}),                          \
                             [](const auto &info) { return std::string(info.param.name); });                          \
    INSTANTIATE_TEST_SUITE_P(storeName, RecurrenceContract,                                                            \
                             ::testing::ValuesIn(recurrenceParams(StoreKind{#storeName, maker})),                     \
                             [](const auto &info) { return std::string(info.param.recurrence.name); });               \
    }
