#include "core/foundation/mainthread.h"
#include "core/foundation/serialqueue.h"
#include "tests/support/testenvironment.h"

#include <QThread>


#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using testenv::pumpUntil;

namespace {

// Blocks its turn until released, so tests can look at the queue meanwhile.
class GateOperation : public QueueOperation
{
public:
    void run() override
    {
        started = true;
        while (!released)
            std::this_thread::yield();
        sawCancel = isCancelled();
        finished = true;
    }
    std::atomic_bool started{false}, released{false}, finished{false}, sawCancel{false};
};

} // namespace

TEST(SerialQueue, RunsOneAtATimeInOrderOnOneWorkerThread)
{
    SerialQueue queue("test");
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::atomic_int concurrent{0}, maxConcurrent{0};
    for (int i = 0; i < 20; ++i) {
        queue.addBlock([&, i] {
            const int now = ++concurrent;
            maxConcurrent = std::max(maxConcurrent.load(), now);
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            }
            --concurrent;
        });
    }
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_EQ(maxConcurrent.load(), 1);
    for (auto id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(SerialQueue, CountsWaitingPlusRunningAndCancels)
{
    SerialQueue queue("test");
    auto gate = std::make_shared<GateOperation>();
    queue.addOperation(gate);
    bool blockRan = false;
    auto block = queue.addBlock([&] { blockRan = true; });
    ASSERT_TRUE(pumpUntil([&] { return gate->started.load(); }));
    EXPECT_EQ(queue.pendingCount(), 2);

    block->cancel();
    gate->released = true;
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_FALSE(blockRan);
    EXPECT_FALSE(gate->sawCancel);
    EXPECT_EQ(queue.pendingCount(), 0);
}

TEST(SerialQueue, CancelAllReachesTheRunningAndTheWaiting)
{
    SerialQueue queue("test");
    auto gate = std::make_shared<GateOperation>();
    auto waiting = std::make_shared<GateOperation>();
    waiting->released = true;
    queue.addOperation(gate);
    queue.addOperation(waiting);
    ASSERT_TRUE(pumpUntil([&] { return gate->started.load(); }));
    queue.cancelAll();
    gate->released = true;
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    EXPECT_TRUE(gate->sawCancel);
    // A cancelled operation still gets its turn so that it can report.
    EXPECT_TRUE(waiting->finished);
    EXPECT_TRUE(waiting->sawCancel);
}

TEST(SerialQueue, DrainedIsEmittedOnTheMainThread)
{
    SerialQueue queue("test");
    QThread *emittedOn = nullptr;
    QObject::connect(&queue, &SerialQueue::drained, [&] { emittedOn = QThread::currentThread(); });
    queue.addBlock([] {});
    ASSERT_TRUE(pumpUntil([&] { return emittedOn != nullptr; }));
    EXPECT_EQ(emittedOn, QThread::currentThread());
}

TEST(SerialQueue, OperationWaitingForTheMainThreadDoesNotDeadlockDestruction)
{
    struct AsksMainThread : QueueOperation
    {
        std::atomic_bool started{false}, ranOnMain{false};
        void run() override
        {
            started = true;
            QThread::msleep(20);
            MainThread::runBlocking([this] { ranOnMain = true; });
        }
    };
    auto operation = std::make_shared<AsksMainThread>();
    {
        SerialQueue queue("test");
        queue.addOperation(operation);
        while (!operation->started)
            std::this_thread::yield();
        // The destructor waits for the worker while serving its request.
    }
    EXPECT_TRUE(operation->ranOnMain);
}
