// Loads, locks, refresh orders and mark counts with recording lists and the
// real day loader on the fake store.
#include "core/reminders/localnotifmanager.h"
#include "tests/shell/shellfixture.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

// A store whose day queries take a little while and that notes how many run at once.
class OverlapProbeStore : public FakeEventStore
{
public:
    OverlapProbeStore(std::shared_ptr<FakeCalendarDisk> disk, std::shared_ptr<std::atomic_int> maxInFlight)
        : FakeEventStore(std::move(disk)), m_maxInFlight(std::move(maxInFlight))
    {
    }

    QList<CalendarEvent> eventsMatchingPredicate(const EventPredicate &predicate) const override
    {
        const int now = ++m_inFlight;
        int seen = m_maxInFlight->load();
        while (now > seen && !m_maxInFlight->compare_exchange_weak(seen, now)) {
        }
        QThread::msleep(3);
        auto events = FakeEventStore::eventsMatchingPredicate(predicate);
        --m_inFlight;
        return events;
    }

private:
    mutable std::atomic_int m_inFlight{0};
    std::shared_ptr<std::atomic_int> m_maxInFlight;
};

class RefreshMachineryTest : public ShellTest
{
protected:
    void TearDown() override
    {
        LocalNotifManager::sharedManager()->setTomBudgeNumber(0);
        ShellTest::TearDown();
    }

    // Cancels on a worker thread, as entering the background does, and waits
    // on the main thread (serving it) until the queue is drained.
    void cancelAllAndWait()
    {
        bool done = false;
        machinery->cancelAllInBackground([&done] { done = true; });
        ASSERT_TRUE(testenv::pumpUntil([&done] { return done; }));
    }
};

} // namespace

TEST_F(RefreshMachineryTest, DaysLoadOneAtATimeAndReachTheModalListThenTheTabList)
{
    auto maxInFlight = std::make_shared<std::atomic_int>(0);
    standIns.storeFactory = [disk = disk, maxInFlight] {
        return EventStore::adopt(new OverlapProbeStore(disk, maxInFlight));
    };
    relaunch();
    addEvent("yesterday walk", at(2024, 3, 19, 7), at(2024, 3, 19, 8));
    addEvent("dentist", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    addEvent("fair", at(2024, 3, 20), at(2024, 3, 20, 23, 59, 59), true);
    addEvent("tomorrow lunch", at(2024, 3, 21, 12), at(2024, 3, 21, 13));

    FakeDayList *yesterday = addTab("yesterday", -1);
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    FakeDayList *modal = makeList("modal", 0);
    host.setModal(modal);

    // As at start: every list asks at once; the modal list of today asks
    // first, so the today tab finds the day's lock taken and the queue idle.
    modal->refresh1();
    for (FakeDayList *list : {yesterday, today, tomorrow})
        list->refresh1();
    EXPECT_EQ(today->droppedRequests, 1);
    settle();

    EXPECT_EQ(maxInFlight->load(), 1);
    EXPECT_EQ(yesterday->lastTitles(), QStringList{"yesterday walk"});
    EXPECT_EQ(tomorrow->lastTitles(), QStringList{"tomorrow lunch"});
    EXPECT_EQ(modal->lastTitles(), (QStringList{"fair", "dentist"}));
    // Today's lists reach the modal list, then the first tab list of the day.
    EXPECT_EQ(log.matching("apply:"),
              (QStringList{"apply:modal:0:fair,dentist", "apply:today:0:fair,dentist",
                           "apply:yesterday:-1:yesterday walk", "apply:tomorrow:1:tomorrow lunch"}));
    for (FakeDayList *list : {yesterday, today, tomorrow, modal})
        EXPECT_EQ(list->offThreadCalls, 0);
    EXPECT_FALSE(machinery->hasAnyLock());
}

// A list reaches the loads only while subscribed: one that left (it went)
// and a modal list closed before it goes get nothing, and the next tab list
// of the day is the first one served.
TEST_F(RefreshMachineryTest, ADayReachesOnlyTheListsStillSubscribed)
{
    addEvent("dentist", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    FakeDayList *gone = addTab("gone", 0);
    FakeDayList *today = addTab("today", 0);
    FakeDayList *closed = makeList("closed", 0);
    host.setModal(closed);

    machinery->leave(*gone);
    host.closeListView();
    machinery->startRefreshArrayDataWithOffset(0);
    settle();

    EXPECT_EQ(log.matching("apply:"), QStringList{"apply:today:0:dentist"});
    EXPECT_TRUE(gone->applied.empty());
    EXPECT_TRUE(closed->applied.empty());
    EXPECT_EQ(today->lastTitles(), QStringList{"dentist"});
}

TEST_F(RefreshMachineryTest, TwoOrdersForOneDayGiveExactlyOneMoreReload)
{
    addEvent("dentist", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    FakeDayList *today = addTab("today", 0);

    machinery->refreshOrder(0);
    machinery->refreshOrder(0);
    EXPECT_EQ(machinery->arRefreshOrderList(), QList<int>{0});
    settle();

    EXPECT_EQ(today->applied.size(), 2u);
    EXPECT_EQ(log.matching("ask:").size(), 2);
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());
    EXPECT_FALSE(machinery->hasAnyLock());
}

TEST_F(RefreshMachineryTest, OrdersStandOnceAndLast)
{
    addTab("today", 0);
    addTab("tomorrow", 1);
    auto gate = holdQueue(machinery->queue());
    machinery->refreshOrder(1);
    machinery->refreshOrder(0);
    machinery->refreshOrder(1);
    EXPECT_EQ(machinery->arRefreshOrderList(), (QList<int>{0, 1}));
    gate->open();
    settle();
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());
}

TEST_F(RefreshMachineryTest, AnOrderForADayNoListShowsCompletesAtOnce)
{
    FakeDayList *today = addTab("today", 0);
    machinery->refreshOrder(5);
    settle();
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());
    EXPECT_EQ(today->refresh1Calls, 0);
}

// The search screen's result list: it only counts the times it was asked to search again.
class FakeResultList final : public DayListView
{
public:
    int flgDayOffset() const override { return 0; }
    bool flgNeedReload() const override { return false; }
    void setFlgNeedReload(bool) override {}
    void refresh1() override { ++searches; }
    void setLoadedDay(const LoadedDay &) override { ++loadsTaken; }
    void refresh2() override {}
    QString strToday() const override { return {}; }
    QDateTime nextScheduleDate() const override { return {}; }
    void setNextScheduleDate(const QDateTime &) override {}
    void searchNextSchedule() override {}
    int preMatiHour() const override { return 0; }
    int preMatiMinut() const override { return 0; }
    void setPreMatiHour(int) override {}
    void setPreMatiMinut(int) override {}
    void reloadHeader1() override {}
    void resetStyle() override {}

    int searches = 0;
    int loadsTaken = 0;
};

TEST_F(RefreshMachineryTest, TheSearchResultListSearchesAgainWheneverDayListsReload)
{
    addEvent("dentist", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    FakeDayList *today = addTab("today", 0);
    addTab("tomorrow", 1);
    loadAll();
    FakeResultList results;
    host.setResults(&results);

    // A refresh order for any day, every list at once, a change of the calendars.
    machinery->refreshOrder(1);
    settle();
    EXPECT_EQ(results.searches, 1);
    lists->allEventReload();
    settle();
    EXPECT_EQ(results.searches, 2);
    changes->eventStoreChanged();
    settle();
    EXPECT_EQ(results.searches, 3);
    EXPECT_EQ(results.loadsTaken, 0) << "a day's load is never handed to it";
    EXPECT_EQ(today->applied.size(), 3u);
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty()) << "it completes no order and holds none up";
    host.setResults(nullptr);
}

// Nothing would ever complete an order that the background cancelled, and
// whoever waits for the orders to be done would wait on.
TEST_F(RefreshMachineryTest, AnOrderCancelledBeforeItsTurnIsVoid)
{
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    holdQueue(machinery->queue());
    machinery->refreshOrder(1);
    cancelAllAndWait();
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());
    EXPECT_EQ(tomorrow->refresh1Calls, 0);
}

TEST_F(RefreshMachineryTest, ARequestWhileTheLockIsHeldAndTheQueueIdleIsDropped)
{
    FakeDayList *today = addTab("today", 0);
    machinery->setLockR1_atOffset(0);
    today->refresh1();
    EXPECT_EQ(today->droppedRequests, 1);
    EXPECT_FALSE(today->flgNeedReload());
    settle();
    EXPECT_TRUE(today->applied.empty());
    machinery->removeLockR1_atOffset(0);
}

TEST_F(RefreshMachineryTest, MarkCountsRunAfterTheLoadsQueuedBeforeThem)
{
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    host.ensureMiniCalendar();
    today->refresh1();
    tomorrow->refresh1();
    // Let the lists queue their loads, but not hand them over yet.
    ASSERT_TRUE(testenv::pumpUntil([&] { return today->pendingStarts == 0 && tomorrow->pendingStarts == 0; }));
    machinery->startCheckDotWithOffset(5);
    machinery->startCheckDotWithOffset(6);
    settle();

    const QStringList order = log.entries().filter(QRegularExpression("^(apply|count):"));
    EXPECT_EQ(order, (QStringList{"apply:today:0:", "apply:tomorrow:1:", "count:5", "count:6"}));
    EXPECT_EQ(host.dots.at(5), std::make_pair(5, 0));
    EXPECT_EQ(host.dots.at(6), std::make_pair(6, 0));
    EXPECT_TRUE(machinery->arOpeDotBox().isEmpty());
}

TEST_F(RefreshMachineryTest, AMarkCountWhileTheQueueIsIdleStartsAtOnce)
{
    host.ensureMiniCalendar();
    machinery->startCheckDotWithOffset(3);
    EXPECT_TRUE(machinery->arOpeDotBox().isEmpty());
    EXPECT_TRUE(machinery->isEventLoading());
    settle();
    EXPECT_EQ(host.dots.at(3), std::make_pair(3, 0));
}

// A queue that holds no load (here a header reload) still runs the count
// after what it holds; the day does not wait for some later load.
TEST_F(RefreshMachineryTest, AMarkCountBehindAQueueWithoutLoadsStillRuns)
{
    addTab("today", 0);
    host.ensureMiniCalendar();
    auto gate = holdQueue(machinery->queue());
    machinery->startCheckDotWithOffset(4);
    EXPECT_EQ(machinery->arOpeDotBox(), QList<int>{4});
    gate->open();
    settle();
    EXPECT_EQ(host.dots.count(4), 1u);
}

TEST_F(RefreshMachineryTest, MiniCalendarRecountAsksForEveryDayOfTheGrid)
{
    settings()->setInteger(0, "USERDEF_SETTINGS_WEEKSTART");  // Sunday: Wednesday's grid starts at -3
    settings()->setInteger(1, "USERDEF_SETTINGS_NUMBEROFWEEKS"); // stored choice 1: two weeks
    machinery->refreshMiniCalDot();
    EXPECT_TRUE(host.hasMiniCalendar);
    settle();
    std::vector<int> counted;
    for (const auto &[day, counts] : host.dots)
        counted.push_back(day);
    std::vector<int> expected;
    for (int day = -3; day < 11; ++day)
        expected.push_back(day);
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(log.matching("count:").first(), "count:-3");
}

// The grid's days go to one count, whose counts reach the screen in one
// hand-over; a cancelled count puts its days back for a full recount.
TEST_F(RefreshMachineryTest, TheGridIsCountedInOneOperationAndACancelPutsItsDaysBack)
{
    settings()->setInteger(0, "USERDEF_SETTINGS_WEEKSTART");
    settings()->setInteger(1, "USERDEF_SETTINGS_NUMBEROFWEEKS"); // two weeks from -3
    QList<QList<int>> operations;
    machinery->setMarkCountFactory([&](QList<int> days, std::weak_ptr<PlovikAppDelegateDelegate> delegate) {
        operations.append(days);
        return std::make_shared<FakeMarkCount>(std::move(days), std::move(delegate), log);
    });
    machinery->refreshMiniCalDot();
    settle();
    QList<int> grid;
    for (int day = -3; day < 11; ++day)
        grid.append(day);
    EXPECT_EQ(operations, QList<QList<int>>{grid});
    EXPECT_EQ(host.dots.size(), 14u);

    // Cancelled while it counts: it puts its days back.
    host.dots.clear();
    class CountUntilCancelled final : public QueueOperation
    {
    public:
        CountUntilCancelled(QList<int> days, std::weak_ptr<PlovikAppDelegateDelegate> delegate)
            : m_days(std::move(days)), m_delegate(std::move(delegate))
        {
        }
        void run() override
        {
            running = true;
            for (int waited = 0; !isCancelled() && waited < 60000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (const auto delegate = m_delegate.lock())
                delegate->returnCalDots(m_days);
        }
        std::atomic_bool running{false};

    private:
        QList<int> m_days;
        std::weak_ptr<PlovikAppDelegateDelegate> m_delegate;
    };
    std::shared_ptr<CountUntilCancelled> counting;
    machinery->setMarkCountFactory([&](QList<int> days, std::weak_ptr<PlovikAppDelegateDelegate> delegate) {
        counting = std::make_shared<CountUntilCancelled>(std::move(days), std::move(delegate));
        return counting;
    });
    machinery->refreshMiniCalDot();
    ASSERT_TRUE(counting);
    ASSERT_TRUE(testenv::pumpUntil([&] { return counting->running.load(); }, 20000));
    EXPECT_TRUE(machinery->arOpeDotBox().isEmpty());
    bool done = false;
    machinery->cancelAllInBackground([&done] { done = true; });
    ASSERT_TRUE(testenv::pumpUntil([&done] { return done; }, 60000));
    EXPECT_EQ(machinery->arOpeDotBox(), grid);
    EXPECT_TRUE(testenv::pumpUntil([&] { return host.miniCalendarNeedsReload; }));
    EXPECT_TRUE(host.dots.empty());
}

TEST_F(RefreshMachineryTest, MiniCalendarRecountNeverGoesBeyondEightWeeks)
{
    settings()->setInteger(1, "USERDEF_SETTINGS_WEEKSTART");    // Monday: Wednesday's grid starts at -2
    settings()->setInteger(40, "USERDEF_SETTINGS_NUMBEROFWEEKS"); // no such choice
    machinery->refreshMiniCalDot();
    settle();
    ASSERT_EQ(host.dots.size(), 56u);
    EXPECT_EQ(host.dots.begin()->first, -2);
    EXPECT_EQ(host.dots.rbegin()->first, 53);
}

// Without a factory of its own the machinery counts with the day mark
// counter over the wrapper: the selected calendars and the tick table.
TEST_F(RefreshMachineryTest, TheMachineryCountsMarksWithTheDayMarkCounter)
{
    auto counting = RefreshMachinery::create(host);
    const CalendarEvent done = addEvent("done", at(2024, 3, 21, 9), at(2024, 3, 21, 10));
    addEvent("open", at(2024, 3, 21, 11), at(2024, 3, 21, 12));
    addEvent("alone", at(2024, 3, 22, 11), at(2024, 3, 22, 12));
    manager()->setCheckWithEvent(done, at(2024, 3, 21));
    const CalendarEvent single = findEvent("alone", at(2024, 3, 22, 11));
    manager()->setCheckWithEvent(single, at(2024, 3, 22));
    host.ensureMiniCalendar();
    for (int day : {0, 1, 2})
        counting->startCheckDotWithOffset(day);
    ASSERT_TRUE(testenv::pumpUntil([&] { return !counting->isEventLoading(); }));
    EXPECT_EQ(host.dots.at(0), std::make_pair(0, 0));
    EXPECT_EQ(host.dots.at(1), std::make_pair(2, 1));
    EXPECT_EQ(host.dots.at(2), std::make_pair(1, 0));
    EXPECT_TRUE(log.matching("count:").isEmpty()) << "the test's own counter took no part";
}

// Qt converts and scales images on its shared thread pool while the main
// thread waits; a drain waiting there for a step that waits for the main
// thread would stop the application (two cores: two cancels fill the pool).
TEST_F(RefreshMachineryTest, ACancelInTheBackgroundLeavesQtsSharedPoolFree)
{
    QThreadPool &shared = *QThreadPool::globalInstance();
    const int threadsBefore = shared.maxThreadCount();
    const auto restore = qScopeGuard([&] { shared.setMaxThreadCount(threadsBefore); });
    shared.setMaxThreadCount(1);

    // A step that needs the main thread, as a load hands its day over.
    struct NeedsTheMainThread : QueueOperation
    {
        void run() override
        {
            entered.release();
            MainThread::runBlocking([] {});
        }
        QSemaphore entered;
    };
    auto step = std::make_shared<NeedsTheMainThread>();
    machinery->queue().addOperation(step);
    ASSERT_TRUE(step->entered.tryAcquire(1, testenv::kHangGuardMs));

    bool done = false;
    machinery->cancelAllInBackground([&done] { done = true; });
    // The main thread waits for the shared pool, as an image conversion does.
    QSemaphore ran;
    shared.start([&ran] { ran.release(); });
    EXPECT_TRUE(ran.tryAcquire(1, testenv::kHangGuardMs)) << "the shared pool is held by the drain";
    EXPECT_TRUE(testenv::pumpUntil([&done] { return done; }));
    shared.waitForDone(testenv::kHangGuardMs);
}

TEST_F(RefreshMachineryTest, CancellingInTheBackgroundNeverBlocksTheMainThread)
{
    addEvent("dentist", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    FakeDayList *today = addTab("today", 0);
    host.ensureMiniCalendar();
    auto gate = holdQueue(machinery->queue());
    today->refresh1();
    ASSERT_TRUE(testenv::pumpUntil([&] { return today->pendingStarts == 0; }));
    machinery->refreshOrder(0);
    machinery->startCheckDotWithOffset(7);
    machinery->startCheckDotWithOffset(8);

    bool done = false;
    machinery->cancelAllInBackground([&done] { done = true; });
    EXPECT_FALSE(done); // the call came back at once
    ASSERT_TRUE(testenv::pumpUntil([&done] { return done; }));

    // The load cancelled before its turn still reached the list, on the main
    // thread, and freed its locks; the order is void; the waiting counts stay
    // for a full recount.
    ASSERT_EQ(today->applied.size(), 1u);
    EXPECT_TRUE(today->applied.front().cancelled);
    EXPECT_EQ(today->offThreadCalls, 0);
    EXPECT_FALSE(machinery->hasAnyLock());
    EXPECT_TRUE(machinery->arRefreshOrderList().isEmpty());
    EXPECT_EQ(machinery->arOpeDotBox(), (QList<int>{7, 8}));
    EXPECT_TRUE(testenv::pumpUntil([&] { return host.miniCalendarNeedsReload; }));
    EXPECT_TRUE(host.dots.empty());

    // The next load's step takes them.
    machinery->startRefreshArrayDataWithOffset(0);
    settle();
    EXPECT_EQ(host.dots.count(7), 1u);
    EXPECT_EQ(host.dots.count(8), 1u);
}

TEST_F(RefreshMachineryTest, TomorrowFeedsTheBadgeNumberWithOrWithoutATab)
{
    const CalendarEvent walk = addEvent("walk", at(2024, 3, 21, 7), at(2024, 3, 21, 8));
    addEvent("fair", at(2024, 3, 21), at(2024, 3, 21, 23, 59, 59), true);
    addEvent("lunch", at(2024, 3, 21, 12), at(2024, 3, 21, 13));
    manager()->setCheckWithEvent(walk, walk.startDate());
    auto notifications = LocalNotifManager::sharedManager();

    addTab("today", 0);
    machinery->tomorrowAutoLoad();
    EXPECT_TRUE(machinery->isEventLoading());
    settle();
    EXPECT_EQ(notifications->tomBudgeNumber(), 2);

    // With a tab of tomorrow its own load does it; tomorrowAutoLoad is idle.
    notifications->setTomBudgeNumber(0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    machinery->tomorrowAutoLoad();
    EXPECT_FALSE(machinery->isEventLoading());
    tomorrow->refresh1();
    settle();
    EXPECT_EQ(notifications->tomBudgeNumber(), 2);
    EXPECT_EQ(tomorrow->lastTitles(), (QStringList{"fair", "walk", "lunch"}));
}

TEST_F(RefreshMachineryTest, ACancelledLoadOfTomorrowSetsNoBadgeNumber)
{
    addEvent("lunch", at(2024, 3, 21, 12), at(2024, 3, 21, 13));
    auto notifications = LocalNotifManager::sharedManager();
    notifications->setTomBudgeNumber(42);
    holdQueue(machinery->queue());
    machinery->tomorrowAutoLoad();
    cancelAllAndWait();
    EXPECT_EQ(notifications->tomBudgeNumber(), 42);
}

TEST_F(RefreshMachineryTest, HeaderReloadReachesTodaysListsOnTheMainThreadAfterQueuedLoads)
{
    FakeDayList *today = addTab("today", 0);
    FakeDayList *tomorrow = addTab("tomorrow", 1);
    host.setModal(makeList("modal", 0));
    tomorrow->refresh1();
    ASSERT_TRUE(testenv::pumpUntil([&] { return tomorrow->pendingStarts == 0; }));
    machinery->queueHeaderReload();
    settle();
    EXPECT_EQ(today->headerReloads, 1);
    EXPECT_EQ(static_cast<FakeDayList *>(host.modal)->headerReloads, 1);
    EXPECT_EQ(tomorrow->headerReloads, 0);
    EXPECT_EQ(log.entries().filter(QRegularExpression("^(apply|header):")),
              (QStringList{"apply:tomorrow:1:", "header:today", "header:modal"}));
    EXPECT_EQ(today->offThreadCalls, 0);
}

TEST_F(RefreshMachineryTest, ForegroundClearsEveryLock)
{
    machinery->setLockR1_atOffset(2);
    machinery->setLockR2_atOffset(-1);
    EXPECT_TRUE(machinery->isLockR1_atOffset(2));
    EXPECT_TRUE(machinery->isLockR2_atOffset(-1));
    EXPECT_FALSE(machinery->isLockR1_atOffset(-1));
    machinery->removeLockR_ALL();
    EXPECT_FALSE(machinery->hasAnyLock());
}

// A mark step holds the machinery while it takes a day; when its owner let
// go meanwhile, the machinery ends on the queue's own thread, which cannot
// wait for itself.
TEST_F(RefreshMachineryTest, TheOwnerMayLetGoWhileAMarkStepHoldsTheMachinery)
{
    host.ensureMiniCalendar();
    std::mutex mutex;
    std::condition_variable changed;
    bool counting = false;
    bool release = false;
    machinery->setMarkCountFactory([&](QList<int>, std::weak_ptr<PlovikAppDelegateDelegate>) {
        std::unique_lock lock(mutex);
        counting = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        return std::shared_ptr<QueueOperation>();
    });
    auto gate = holdQueue(machinery->queue());
    machinery->startCheckDotWithOffset(4);
    gate->open();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return counting; }));
    }

    // Nothing else may reach the machinery once it is gone.
    timer.reset();
    changes.reset();
    std::weak_ptr<RefreshMachinery> weak = machinery;
    QPointer<SerialQueue> queue(&machinery->queue());
    machinery.reset();
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    EXPECT_TRUE(testenv::pumpUntil([&] { return weak.expired(); }));
    // The main thread ends the queue and its thread.
    EXPECT_TRUE(testenv::pumpUntil([&] { return queue.isNull(); }));
}
