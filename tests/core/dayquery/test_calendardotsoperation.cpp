#include "core/dayquery/calendardotsoperation.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/plovikappdelegatedelegate.h"
#include "tests/core/dayquery/daysnapshotsupport.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// Records each count handed over, and on which thread.
class RecordingReceiver : public PlovikAppDelegateDelegate
{
public:
    void finishRefreshArrayData(EventRenewOperation &) override {}
    void finishRefreshCalDot(int dayOffset, int tontalCnt, int uncompCnt) override
    {
        ++deliveries;
        onMainThread = MainThread::isCurrent();
        last = {dayOffset, tontalCnt, uncompCnt};
        all.push_back(last);
    }
    void returnCalDots(const QList<int> &dayOffsets) override { returned += dayOffsets; }

    std::atomic_int deliveries{0};
    std::vector<std::tuple<int, int, int>> all;
    QList<int> returned;
    bool onMainThread = false;
    std::tuple<int, int, int> last{-99, -1, -1};
};

class CalendarDotsOperationTest : public QueueDayTest
{
protected:
    std::shared_ptr<CalendarDotsOperation> operationFor(int dayOffset)
    {
        return readingTheseDays(
            std::static_pointer_cast<CalendarDotsOperation>(CalendarDotsOperation::forDays({dayOffset}, receiver)));
    }

    std::shared_ptr<CalendarDotsOperation> count(int dayOffset) { return run(operationFor(dayOffset)); }

    // The days counted together; reading a day notes how many counts had
    // reached the receiver by then, and read runs first.
    std::shared_ptr<CalendarDotsOperation> countTogether(const QList<int> &days,
                                                         std::function<void(int dayOffset)> read = {})
    {
        auto operation =
            std::static_pointer_cast<CalendarDotsOperation>(CalendarDotsOperation::forDays(days, receiver));
        operation->setSnapshotSource([this, read](int offset) {
            if (read)
                read(offset);
            deliveredBeforeRead.push_back(receiver->deliveries);
            return daytest::dayOf<CalendarDotsOperation>(store, {home, work}, offset, overDayUse, checks);
        });
        return run(operation);
    }

    std::vector<int> deliveredBeforeRead;

    std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
};

} // namespace

TEST_F(CalendarDotsOperationTest, ADayWithoutEventsIsHandedOverAsNoneAndNone)
{
    store.addEvent("home", "tomorrow", at(2024, 5, 16, 9), at(2024, 5, 16, 10));
    count(0);
    ASSERT_EQ(receiver->deliveries, 1);
    EXPECT_TRUE(receiver->onMainThread);
    EXPECT_EQ(receiver->last, std::make_tuple(0, 0, 0));
}

TEST_F(CalendarDotsOperationTest, CountsTheDaysEventsAndThoseNotTickedOnThatDay)
{
    const CalendarEvent done = store.addEvent("home", "done", at(2024, 5, 17, 9), at(2024, 5, 17, 10));
    const CalendarEvent open = store.addEvent("work", "open", at(2024, 5, 17, 11), at(2024, 5, 17, 12));
    const CalendarEvent elsewhere = store.addEvent("home", "all day", at(2024, 5, 17), at(2024, 5, 17, 23, 59, 59), true);
    tick(done, at(2024, 5, 17));
    // A key of another day does not tick the event here.
    tick(elsewhere, at(2024, 5, 16));

    const auto operation = count(2);
    EXPECT_EQ(receiver->last, std::make_tuple(2, 3, 2));
    EXPECT_EQ(operation->tontalCnt(), 3);
    EXPECT_EQ(operation->uncompCnt(), 2);

    tick(elsewhere, at(2024, 5, 17));
    tick(open, at(2024, 5, 17));
    count(2);
    EXPECT_EQ(receiver->last, std::make_tuple(2, 3, 0)) << "every event ticked: the hollow mark's counts";
}

TEST_F(CalendarDotsOperationTest, SpanningSettingDecidesOnWhichDaysAnEventCounts)
{
    // Thursday to Saturday, all day.
    const CalendarEvent trip = store.addEvent("home", "trip", at(2024, 5, 16), at(2024, 5, 18, 23, 59, 59), true);
    struct Case
    {
        int setting;
        int days[3]; // events counted on the 16th, 17th and 18th
    };
    const Case cases[] = {{0, {1, 0, 0}}, {1, {1, 1, 1}}, {2, {1, 1, 1}}};
    for (const Case &c : cases) {
        overDayUse = c.setting;
        for (int i = 0; i < 3; ++i) {
            count(1 + i);
            EXPECT_EQ(std::get<1>(receiver->last), c.days[i]) << "setting " << c.setting << ", day " << i;
        }
    }
    // Ticked on the middle day only.
    tick(trip, at(2024, 5, 17));
    overDayUse = 2;
    count(2);
    EXPECT_EQ(receiver->last, std::make_tuple(2, 1, 0));
    count(3);
    EXPECT_EQ(receiver->last, std::make_tuple(3, 1, 1));
}

TEST_F(CalendarDotsOperationTest, ACancelledCountNeverReachesTheDelegate)
{
    store.addEvent("home", "one", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    store.addEvent("home", "two", at(2024, 5, 15, 11), at(2024, 5, 15, 12));

    // Cancelled before its turn: nothing is read or handed over.
    auto early = operationFor(0);
    bool read = false;
    early->setSnapshotSource([&read](int) {
        read = true;
        return DayOccurrences{};
    });
    early->cancel();
    queue.addOperation(early);
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_FALSE(read);

    // Cancelled after reading the day, before the first event is examined.
    auto operation = operationFor(0);
    cancelWhileReading(operation);
    queue.addOperation(operation);
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_EQ(receiver->deliveries, 0);
    EXPECT_EQ(operation->uncompCnt(), 0);
}

TEST_F(CalendarDotsOperationTest, AGoneReceiverIsSkipped)
{
    store.addEvent("home", "one", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    auto operation = operationFor(0);
    receiver.reset();
    queue.addOperation(operation);
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_EQ(operation->tontalCnt(), 1);
    EXPECT_EQ(operation->uncompCnt(), 1);
}

// The grid's days are all counted before the first reaches the receiver: one
// wait for the main thread, not one a day. A change of events or ticks shows
// at the next count.
TEST_F(CalendarDotsOperationTest, DaysCountedTogetherReachTheReceiverInOneHandOver)
{
    const CalendarEvent first = store.addEvent("home", "one", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    store.addEvent("work", "two", at(2024, 5, 15, 11), at(2024, 5, 15, 12));
    store.addEvent("home", "three", at(2024, 5, 17, 9), at(2024, 5, 17, 10));
    tick(first, at(2024, 5, 15));

    countTogether({0, 1, 2});
    EXPECT_EQ(deliveredBeforeRead, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(receiver->onMainThread);
    using Counts = std::vector<std::tuple<int, int, int>>;
    EXPECT_EQ(receiver->all, (Counts{{0, 2, 1}, {1, 0, 0}, {2, 1, 1}}));

    store.addEvent("work", "added", at(2024, 5, 16, 8), at(2024, 5, 16, 9));
    ASSERT_TRUE(store.removeEvent(first, EventSpan::ThisEvent));
    receiver->all.clear();
    countTogether({0, 1, 2});
    EXPECT_EQ(receiver->all, (Counts{{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}));
    EXPECT_TRUE(receiver->returned.isEmpty());
}

// A cancel met on the way hands over the days already counted and gives the
// others back, to be counted again; cancelled before its turn, all of them.
TEST_F(CalendarDotsOperationTest, ACancelledCountOfSeveralDaysGivesBackTheDaysItDidNotFinish)
{
    store.addEvent("home", "one", at(2024, 5, 15, 9), at(2024, 5, 15, 10));
    store.addEvent("home", "two", at(2024, 5, 16, 9), at(2024, 5, 16, 10));
    auto operation = std::static_pointer_cast<CalendarDotsOperation>(CalendarDotsOperation::forDays({0, 1, 2}, receiver));
    std::weak_ptr<CalendarDotsOperation> weak = operation;
    operation->setSnapshotSource([this, weak](int offset) {
        if (offset == 1)
            weak.lock()->cancel();
        return daytest::dayOf<CalendarDotsOperation>(store, {home, work}, offset, overDayUse, checks);
    });
    run(operation);
    EXPECT_EQ(receiver->all, (std::vector<std::tuple<int, int, int>>{{0, 1, 1}}));
    EXPECT_EQ(receiver->returned, (QList<int>{1, 2}));

    auto early = std::static_pointer_cast<CalendarDotsOperation>(CalendarDotsOperation::forDays({3, 4}, receiver));
    early->cancel();
    run(early);
    EXPECT_EQ(receiver->deliveries, 1);
    EXPECT_EQ(receiver->returned, (QList<int>{1, 2, 3, 4}));
}
