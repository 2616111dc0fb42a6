#pragma once

// Days for the queue's operations in tests: a snapshot of one day from a
// store and a tick table, ticks written as the wrapper writes them, and a
// fixture that runs one day's operation on a serial queue.

#include "core/checks/keyutil.h"
#include "core/dayquery/calendardotsoperation.h"
#include "core/dayquery/dayquery.h"
#include "core/dayquery/daysnapshot.h"
#include "core/foundation/serialqueue.h"
#include "core/store/eventstore.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace daytest {

// The tick of an occurrence as seen on viewedDay.
inline void tick(KeyTable &checks, const CalendarEvent &event, const QDateTime &viewedDay)
{
    checks.insert(KeyUtil::getKeyWithEventIdentifier(event.eventIdentifier(),
                                                     KeyUtil::getTargetDate(viewedDay, event.startDate())),
                  QStringLiteral("*"));
}

// The day's events over the calendars under the spanning setting, with the ticks.
inline DaySnapshot snapshotOf(const EventStore &store, const QList<EventCalendar> &calendars, int dayOffset,
                              int overDayUse, const KeyTable &checks)
{
    return {DayQuery::eventsOfDay(store, calendars, dayOffset, [overDayUse] { return overDayUse; }), checks};
}

// The same day's occurrences without their events, as a count reads them.
inline DayOccurrences occurrencesOf(const EventStore &store, const QList<EventCalendar> &calendars, int dayOffset,
                                    int overDayUse, const KeyTable &checks)
{
    return {DayQuery::occurrencesOfDay(store, calendars, dayOffset, [overDayUse] { return overDayUse; }), checks};
}

// The day as the operation reads it: occurrences for a count, events for a load.
template <class Operation>
auto dayOf(const EventStore &store, const QList<EventCalendar> &calendars, int dayOffset, int overDayUse,
           const KeyTable &checks)
{
    if constexpr (std::is_same_v<Operation, CalendarDotsOperation>)
        return occurrencesOf(store, calendars, dayOffset, overDayUse, checks);
    else
        return snapshotOf(store, calendars, dayOffset, overDayUse, checks);
}

} // namespace daytest

// Calendars "home" and "work" on a fake store, a tick table, the spanning
// setting and a serial queue, with the clock at Wednesday 15 May 2024, 15:00.
class QueueDayTest : public EnvironmentTest
{
protected:
    QueueDayTest()
    {
        clock->set(at(2024, 5, 15, 15));
        home = store.addCalendar("home", "Home");
        work = store.addCalendar("work", "Work");
    }

    // Runs the operation on the queue, as the application does, and waits.
    template <class Operation>
    std::shared_ptr<Operation> run(std::shared_ptr<Operation> operation)
    {
        queue.addOperation(operation);
        EXPECT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
        return operation;
    }

    // The operation reads this fixture's days: both calendars, the ticks.
    template <class Operation>
    std::shared_ptr<Operation> readingTheseDays(std::shared_ptr<Operation> operation)
    {
        operation->setSnapshotSource([this](int offset) {
            return daytest::dayOf<Operation>(store, {home, work}, offset, overDayUse, checks);
        });
        return operation;
    }

    // The operation cancels itself while it reads the day (home's events, no ticks).
    template <class Operation>
    void cancelWhileReading(const std::shared_ptr<Operation> &operation)
    {
        std::weak_ptr<Operation> self = operation;
        operation->setSnapshotSource([this, self](int offset) {
            if (const auto op = self.lock())
                op->cancel();
            return daytest::dayOf<Operation>(store, {home}, offset, 2, {});
        });
    }

    void tick(const CalendarEvent &event, const QDateTime &viewedDay) { daytest::tick(checks, event, viewedDay); }

    FakeEventStore store;
    EventCalendar home, work;
    KeyTable checks;
    int overDayUse = 2;
    SerialQueue queue{"loader"};
};
