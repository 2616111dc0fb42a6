/*
 * Checks EventRenewOperation, which runs on an operation queue and reads one day's events. It
 * sorts them, splits them into all-day and timed lists, and also keeps versions of those lists
 * without ticked events. It counts the red events and names the red and yellow timed titles, then
 * hands the operation to its delegate on the main thread. RecordingReceiver copies everything
 * during that hand-over, because the operation empties its lists afterwards. operationFor prepares
 * an operation without running it, so that it can be cancelled first; load runs it to the end.
 */
#include "core/dayquery/dayquery.h"
#include "core/dayquery/eventrenewoperation.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/plovikappdelegatedelegate.h"
#include "tests/core/dayquery/daysnapshotsupport.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/testenvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QStringList titles(const QList<CalendarEvent> &events)
{
    QStringList out;
    for (const CalendarEvent &e : events)
        out << e.title();
    return out;
}

// Records what the loader delivers, while the delivery lasts.
class RecordingReceiver : public PlovikAppDelegateDelegate
{
public:
    // The operation calls this when it delivers. The receiver records the delivering thread, the
    // cancel flag and each list while they are still filled.
    void finishRefreshArrayData(EventRenewOperation &operation) override
    {
        ++deliveries;
        onMainThread = MainThread::isCurrent();
        cancelled = operation.wasCancelled();
        all = titles(operation.arEventLists());
        allDay = titles(operation.arAlldayEventLists());
        timed = titles(operation.arNoAlldayEventLists());
        allDayNoCheck = titles(operation.arAlldayEventLists_NoCheck());
        timedNoCheck = titles(operation.arNoAlldayEventLists_NoCheck());
    }

    // This counter accumulates across loads in one test, so later checks expect 2 after a second
    // delivery.
    std::atomic_int deliveries{0};
    bool onMainThread = false;
    bool cancelled = false;
    QStringList all, allDay, timed, allDayNoCheck, timedNoCheck;
};

class EventRenewOperationTest : public QueueDayTest
{
protected:
    std::shared_ptr<EventRenewOperation> operationFor(int dayOffset)
    {
        auto operation = std::make_shared<EventRenewOperation>();
        operation->setFlgDayOffset(dayOffset);
        operation->setDelegate(receiver);
        return readingTheseDays(operation);
    }

    std::shared_ptr<EventRenewOperation> load(int dayOffset) { return run(operationFor(dayOffset)); }

    // The receiver is held by shared_ptr. AGoneReceiverIsSkipped resets it before the run to see
    // what happens when no receiver is left.
    std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
};

} // namespace

TEST_F(EventRenewOperationTest, DeliversSortedSplitListsOnTheMainThread)
{
    store.addEvent("work", "A", at(2024, 5, 15), at(2024, 5, 15, 23, 59, 59), true);
    store.addEvent("home", "Z", at(2024, 5, 15), at(2024, 5, 15, 23, 59, 59), true);
    store.addEvent("home", "lunch", at(2024, 5, 15, 12), at(2024, 5, 15, 13));
    store.addEvent("home", "b call", at(2024, 5, 15, 9), at(2024, 5, 15, 9, 30));
    store.addEvent("home", "a call", at(2024, 5, 15, 9), at(2024, 5, 15, 9, 30));
    store.addEvent("home", "tomorrow", at(2024, 5, 16, 9), at(2024, 5, 16, 10));

    // The titles in ColoursAndTicksOfToday imply the fixture clock reads 15:00. All three timed
    // events here have begun by then and count as red; all-day events of today do not.
    const auto operation = load(0);
    ASSERT_EQ(receiver->deliveries, 1);
    EXPECT_TRUE(receiver->onMainThread);
    EXPECT_FALSE(receiver->cancelled);
    // All-day events come before timed ones. "Z" comes before "A" because its calendar, Home,
    // sorts before Work. The two 09:00 calls are ordered by title. The next day's event is left
    // out.
    EXPECT_EQ(receiver->all, (QStringList{"Z", "A", "a call", "b call", "lunch"}));
    EXPECT_EQ(receiver->allDay, (QStringList{"Z", "A"}));
    EXPECT_EQ(receiver->timed, (QStringList{"a call", "b call", "lunch"}));
    EXPECT_EQ(receiver->allDayNoCheck, receiver->allDay);
    EXPECT_EQ(receiver->timedNoCheck, receiver->timed);
    // Only the three timed events are red. The all-day events are not counted.
    EXPECT_EQ(operation->redEventCount(), 3);
    EXPECT_EQ(operation->arRedEventTitles(), (QStringList{"a call", "b call", "lunch"}));

    // After the hand-over the event lists are gone; the counts stay.
    EXPECT_TRUE(operation->arEventLists().isEmpty());
    EXPECT_TRUE(operation->arNoAlldayEventLists_NoCheck().isEmpty());
    EXPECT_EQ(operation->redEventCount(), 3);
}

TEST_F(EventRenewOperationTest, PastDayCountsEveryUntickedEventAsOverdue)
{
    store.addEvent("home", "all day", at(2024, 5, 14), at(2024, 5, 14, 23, 59, 59), true);
    store.addEvent("home", "late", at(2024, 5, 14, 22), at(2024, 5, 14, 23));
    store.addEvent("home", "early", at(2024, 5, 14, 8), at(2024, 5, 14, 9));
    const auto operation = load(-1);
    EXPECT_EQ(operation->redEventCount(), 3);
    EXPECT_EQ(operation->arRedEventTitles(), (QStringList{"early", "late"}));
    EXPECT_TRUE(operation->arYellowEventTitles().isEmpty());
}

TEST_F(EventRenewOperationTest, ColoursAndTicksOfToday)
{
    store.addEvent("home", "in 59 minutes", at(2024, 5, 15, 15, 59), at(2024, 5, 15, 16, 30));
    store.addEvent("home", "in 60 minutes", at(2024, 5, 15, 16), at(2024, 5, 15, 17));
    store.addEvent("home", "a minute ago", at(2024, 5, 15, 14, 59), at(2024, 5, 15, 15, 30));
    store.addEvent("home", "running", at(2024, 5, 15, 9), at(2024, 5, 15, 18));
    store.addEvent("home", "all day", at(2024, 5, 15), at(2024, 5, 15, 23, 59, 59), true);
    // Events ticked for the day are dropped from both NoCheck lists and from the red count,
    // whatever their timing.
    const CalendarEvent done = store.addEvent("home", "done soon", at(2024, 5, 15, 15, 10), at(2024, 5, 15, 15, 20));
    const CalendarEvent doneAllDay = store.addEvent("work", "done all day", at(2024, 5, 15), at(2024, 5, 15, 23, 59, 59), true);
    tick(done, at(2024, 5, 15));
    tick(doneAllDay, at(2024, 5, 15));
    // Ticked on another day: not ticked today.
    const CalendarEvent other = store.addEvent("work", "ticked yesterday", at(2024, 5, 14, 20), at(2024, 5, 15, 20, 30));
    // The tick is keyed to the 14th. On the 15th this event is therefore unticked; it starts first
    // and counts as red.
    tick(other, at(2024, 5, 14));

    const auto operation = load(0);
    EXPECT_EQ(receiver->allDayNoCheck, QStringList{"all day"});
    // The NoCheck lists are ordered by start instant. The event from the 14th at 20:00 leads, then
    // 09:00, 14:59, 15:59 and 16:00.
    EXPECT_EQ(receiver->timedNoCheck,
              (QStringList{"ticked yesterday", "running", "a minute ago", "in 59 minutes", "in 60 minutes"}));
    EXPECT_EQ(operation->arRedEventTitles(), (QStringList{"ticked yesterday", "running", "a minute ago"}));
    EXPECT_EQ(operation->arYellowEventTitles(), QStringList{"in 59 minutes"});
    EXPECT_EQ(operation->redEventCount(), 3);
}

TEST_F(EventRenewOperationTest, TickOfASpanningEventCountsForTheDayItWasTickedOn)
{
    const CalendarEvent night = store.addEvent("home", "night", at(2024, 5, 14, 22), at(2024, 5, 15, 16));
    // The event began the day before, so its tick for the 15th is keyed at that day's 00:00, not
    // at its own start.
    tick(night, at(2024, 5, 15)); // key of the 15th at 00:00:00
    const auto operation = load(0);
    EXPECT_EQ(receiver->timed, QStringList{"night"});
    EXPECT_TRUE(receiver->timedNoCheck.isEmpty());
    EXPECT_EQ(operation->redEventCount(), 0);
    // A load reassigns every list in the receiver. On the 14th the event's key is its own start,
    // which was never ticked, so it is listed again.
    load(-1);
    EXPECT_EQ(receiver->timedNoCheck, QStringList{"night"});
}

TEST_F(EventRenewOperationTest, LaterDaysAndUntitledEvents)
{
    // At 23:30 the next day's 00:10 event is 40 minutes ahead, which is inside the hour, so it is
    // yellow. "began today" started before now, so it is red. The all-day holiday and the 09:00
    // event stay plain.
    clock->set(at(2024, 5, 15, 23, 30));
    store.addEvent("home", "began today", at(2024, 5, 15, 22), at(2024, 5, 16, 1));
    store.addEvent("home", "", at(2024, 5, 16, 0, 10), at(2024, 5, 16, 0, 20));
    store.addEvent("home", "morning", at(2024, 5, 16, 9), at(2024, 5, 16, 10));
    store.addEvent("home", "holiday", at(2024, 5, 16), at(2024, 5, 16, 23, 59, 59), true);
    const auto operation = load(1);
    EXPECT_EQ(operation->arRedEventTitles(), QStringList{"began today"});
    // An event without a title is still named, as an empty string.
    EXPECT_EQ(operation->arYellowEventTitles(), QStringList{""});
    EXPECT_EQ(operation->redEventCount(), 1);
}

TEST_F(EventRenewOperationTest, CancelledLoadIsDeliveredFlaggedOnTheMainThread)
{
    store.addEvent("home", "one", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    store.addEvent("home", "two", at(2024, 5, 15, 11), at(2024, 5, 15, 12));

    // Cancelled while it reads the day.
    auto operation = operationFor(0);
    // If the operation is cancelled mid-read, it still delivers what it had read and is flagged as
    // cancelled. Tick filtering and colouring are skipped: the NoCheck lists are empty and the red
    // count is 0.
    cancelWhileReading(operation);
    queue.addOperation(operation);
    // The hang guard makes the test fail rather than wait forever if delivery never comes.
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_EQ(receiver->deliveries, 1);
    EXPECT_TRUE(receiver->onMainThread);
    EXPECT_TRUE(receiver->cancelled);
    EXPECT_EQ(receiver->all, (QStringList{"one", "two"}));
    EXPECT_TRUE(receiver->timedNoCheck.isEmpty());
    EXPECT_EQ(operation->redEventCount(), 0);

    // Cancelled before its turn.
    auto early = operationFor(0);
    // An operation cancelled before it is queued is still delivered once on the main thread, with
    // every list empty.
    early->cancel();
    queue.addOperation(early);
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_EQ(receiver->deliveries, 2);
    EXPECT_TRUE(receiver->cancelled);
    EXPECT_TRUE(receiver->onMainThread);
    // It never read the day: nothing of it was delivered.
    EXPECT_TRUE(receiver->all.isEmpty());
    EXPECT_TRUE(receiver->allDay.isEmpty());
    EXPECT_TRUE(receiver->timed.isEmpty());
    EXPECT_TRUE(receiver->timedNoCheck.isEmpty());
    EXPECT_EQ(early->redEventCount(), 0);
}

TEST_F(EventRenewOperationTest, AGoneReceiverIsSkipped)
{
    store.addEvent("home", "one", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    auto operation = operationFor(0);
    receiver.reset();
    queue.addOperation(operation);
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_TRUE(operation->arEventLists().isEmpty());
    // With no receiver, nothing is handed over, yet the lists are still cleared and the count is
    // still computed.
    EXPECT_EQ(operation->redEventCount(), 1);
}

TEST_F(EventRenewOperationTest, StartsOrderAsInstantsAlsoOnDaylightSavingDays)
{
    clock->set(at(2024, 10, 27, 12));
    const QDateTime firstHalfPastTwo = at(2024, 10, 27, 2, 30); // summer time, the first 02:30
    // 45 minutes after the summer-time 02:30 is the winter-time 02:15. It sorts after 02:30
    // although its wall time is earlier.
    const QDateTime quarterPastTwoAgain = QDateTime::fromSecsSinceEpoch(firstHalfPastTwo.toSecsSinceEpoch() + 2700);
    store.addEvent("home", "second 02:15", quarterPastTwoAgain, quarterPastTwoAgain.addSecs(600));
    store.addEvent("home", "first 02:30", firstHalfPastTwo, firstHalfPastTwo.addSecs(600));
    // This event starts on the day before, so it sorts first.
    store.addEvent("home", "since yesterday", at(2024, 10, 26, 23), at(2024, 10, 27, 1));
    store.addEvent("home", "noon", at(2024, 10, 27, 12, 30), at(2024, 10, 27, 13));
    load(0);
    EXPECT_EQ(receiver->timed, (QStringList{"since yesterday", "first 02:30", "second 02:15", "noon"}));

    clock->set(at(2024, 5, 15, 12));
    // The store keeps the earlier events, but they lie on another day, so the second load sees
    // only these two.
    store.addEvent("work", "late yesterday", at(2024, 5, 14, 23, 30), at(2024, 5, 15, 0, 30));
    store.addEvent("work", "midnight", at(2024, 5, 15), at(2024, 5, 15, 0, 10));
    load(0);
    EXPECT_EQ(receiver->timed, (QStringList{"late yesterday", "midnight"}));
}

TEST_F(EventRenewOperationTest, ColoursAfterTheClockChangeOfTheDay)
{
    // Everything from instants: local wall times of these days are not all unique.
    const auto utc = [](int mo, int d, int h, int mi) {
        return QDateTime(QDate(2024, mo, d), QTime(h, mi), QTimeZone::utc()).toLocalTime();
    };
    const struct
    {
        const char *what;
        QDateTime now, start;
        const char *colour; // "red", "yellow" or "plain"
    } cases[] = {
        // 31 March: 02:00 CET becomes 03:00 CEST; now is 12:00 CEST.
        {"11:30 CEST, half an hour ago", utc(3, 31, 10, 0), utc(3, 31, 9, 30), "red"},
        {"12:45 CEST, in 45 minutes", utc(3, 31, 10, 0), utc(3, 31, 10, 45), "yellow"},
        // 27 October: 03:00 CEST becomes 02:00 CET; now is 12:00 CET.
        {"12:30 CET, in half an hour", utc(10, 27, 11, 0), utc(10, 27, 11, 30), "yellow"},
        {"13:30 CET, in an hour and a half", utc(10, 27, 11, 0), utc(10, 27, 12, 30), "plain"},
        {"11:45 CET, a quarter of an hour ago", utc(10, 27, 11, 0), utc(10, 27, 10, 45), "red"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clock->set(c.now);
        const CalendarEvent event = store.addEvent("home", c.what, c.start, c.start.addSecs(600));
        const auto operation = load(0);
        const QString title = QString::fromLatin1(c.what);
        // An event's colour is taken from the title list that holds it: red first, then yellow,
        // otherwise plain.
        const QString colour = operation->arRedEventTitles().contains(title)      ? QStringLiteral("red")
                               : operation->arYellowEventTitles().contains(title) ? QStringLiteral("yellow")
                                                                                  : QStringLiteral("plain");
        EXPECT_EQ(colour.toStdString(), c.colour);
        // This check ensures that an event missing from the day is not mistaken for plain.
        ASSERT_TRUE(receiver->timed.contains(title));
        // Each case removes its event, so the next load sees only its own.
        ASSERT_TRUE(store.removeEvent(event, EventSpan::ThisEvent));
    }
}
