#include "core/foundation/delayedblock.h"
#include "core/foundation/mainthread.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using testenv::pumpUntil;

TEST(MainThread, RunBlockingIsInlineOnTheMainThread)
{
    bool ran = false;
    EXPECT_TRUE(MainThread::runBlocking([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(MainThread, RunBlockingFromAWorkerWaitsForTheMainThread)
{
    std::atomic_bool workerDone{false};
    QThread *ranOn = nullptr;
    bool valueSeenByWorker = false;
    std::thread worker([&] {
        bool value = false;
        MainThread::runBlocking([&] {
            ranOn = QThread::currentThread();
            value = true;
        });
        valueSeenByWorker = value;
        workerDone = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(valueSeenByWorker);
}

TEST(MainThread, ShutdownReleasesAWaitingWorkerWithoutRunningIt)
{
    std::atomic_bool started{false};
    std::atomic_bool returned{false};
    bool ran = false;
    bool result = true;
    std::thread worker([&] {
        started = true;
        result = MainThread::runBlocking([&] { ran = true; });
        returned = true;
    });
    while (!started)
        std::this_thread::yield();
    QThread::msleep(20);
    MainThread::beginShutdown();
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(result);
    EXPECT_FALSE(ran);
    // Nothing runs once shutdown began.
    EXPECT_FALSE(MainThread::runBlocking([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(MainThread, ShutdownAtTheMomentOfARequestNeverLeavesItWaiting)
{
    // Shutdown begins while the request is being made (here: while its block
    // is copied), and the main thread serves no more requests after that.
    struct Window
    {
        std::atomic_bool armed{false};
        std::atomic_bool inside{false};
        std::atomic_bool shutdownBegun{false};
    } window;
    struct Block
    {
        Window *window;
        Block(Window *w) : window(w) {}
        Block(const Block &other) : window(other.window)
        {
            if (!window->armed.exchange(false))
                return;
            window->inside = true;
            while (!window->shutdownBegun)
                std::this_thread::yield();
        }
        void operator()() const {}
    };

    std::atomic_bool returned{false};
    std::thread worker([&] {
        const std::function<void()> block = Block(&window);
        window.armed = true;
        MainThread::runBlocking(block);
        returned = true;
    });
    while (!window.inside)
        std::this_thread::yield();
    MainThread::beginShutdown();
    window.shutdownBegun = true;
    // The main thread serves nothing meanwhile: the shutdown alone lets the worker go.
    const bool released = testenv::waitUntil([&] { return returned.load(); }, [] {});
    if (!released)
        MainThread::processBlockingRequests(); // let the worker go before failing
    worker.join();
    EXPECT_TRUE(released);
}

TEST(MainThread, LaterFromAWorkerRunsOnTheMainThread)
{
    QThread *ranOn = nullptr;
    std::thread worker([&] { MainThread::later([&] { ranOn = QThread::currentThread(); }, 5); });
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

// An update request stands for a paint (Qt posts those at low priority);
// the paint arms a zero timer, as the start's timing does.
TEST(MainThread, AfterPendingPaintsRunsBehindThePaintsAskedForAndWhatTheySetOff)
{
    QStringList order;
    class Recorder : public QObject
    {
    public:
        explicit Recorder(QStringList &order) : m_order(order) {}
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::UpdateRequest) {
                m_order.append(QStringLiteral("paint"));
                QTimer::singleShot(0, this, [this] { m_order.append(QStringLiteral("after the paint")); });
                return true;
            }
            if (event->type() == QEvent::User) {
                m_order.append(QStringLiteral("posted"));
                return true;
            }
            return QObject::event(event);
        }

    private:
        QStringList &m_order;
    } recorder(order);
    QCoreApplication::postEvent(&recorder, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    MainThread::afterPendingPaints([&] { order.append(QStringLiteral("deferred")); });
    QCoreApplication::postEvent(&recorder, new QEvent(QEvent::User));
    EXPECT_TRUE(order.isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return order.contains(QStringLiteral("deferred")); }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("posted"), QStringLiteral("paint"), QStringLiteral("after the paint"),
                                  QStringLiteral("deferred")}));
}

TEST(DelayedBlock, RunsInDelayOrderAndNeverInline)
{
    QStringList order;
    performBlock([&] { order << "slow"; }, 0.05);
    performBlock([&] { order << "fast"; }, 0.02);
    performBlock([&] { order << "zero"; }, 0);
    EXPECT_TRUE(order.isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{"zero", "fast", "slow"}));
}

TEST(DelayedBlock, RequestFromAThreadWithoutEventLoopRunsOnTheMainThread)
{
    QThread *ranOn = nullptr;
    std::thread worker([&] { performBlock([&] { ranOn = QThread::currentThread(); }, 0.01); });
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

using DelayedBlockOnTheClock = EnvironmentTest;

TEST_F(DelayedBlockOnTheClock, MainThreadDelaysRunWhenTheProjectClockPassesThem)
{
    QStringList order;
    QThread *ranOn = nullptr;
    performBlock([&] { order << "three seconds"; }, 3.0);
    std::thread worker([&] {
        performBlock([&] {
            order << "half a second";
            ranOn = QThread::currentThread();
        }, 0.5);
    });
    worker.join();
    EXPECT_EQ(clock->waitingWork(), 2);
    testenv::pumpTurns();
    EXPECT_TRUE(order.isEmpty());

    clock->advanceMSecs(2999);
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 1; }));
    EXPECT_EQ(order, QStringList{"half a second"});
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());

    clock->advanceMSecs(1);
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(clock->waitingWork(), 0);
}

TEST(DelayedBlock, ReceiverGoneMeansSkipped)
{
    bool ran = false;
    auto *receiver = new QObject;
    performBlock(receiver, [&] { ran = true; }, 0);
    delete receiver;
    // A block asked for after it runs after it.
    bool after = false;
    performBlock([&] { after = true; }, 0);
    ASSERT_TRUE(pumpUntil([&] { return after; }));
    EXPECT_FALSE(ran);
}
