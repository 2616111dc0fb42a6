#include "core/foundation/serialqueue.h"

#include "core/foundation/mainthread.h"

#include <QThread>

#include <chrono>

namespace {

class BlockOperation final : public QueueOperation
{
public:
    explicit BlockOperation(std::function<void()> block) : m_block(std::move(block)) {}
    void run() override
    {
        if (!isCancelled())
            m_block();
    }

private:
    std::function<void()> m_block;
};

} // namespace

SerialQueue::SerialQueue(const QString &name, QObject *parent)
    : QObject(parent), m_name(name), m_worker([this] { workerLoop(); })
{
}

SerialQueue::~SerialQueue()
{
    cancelAll();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The running operation may wait for the main thread: serve it while joining.
    if (MainThread::isCurrent())
        waitUntilDrained();
    m_worker.join();
}

void SerialQueue::addOperation(std::shared_ptr<QueueOperation> operation)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_waiting.push_back(std::move(operation));
    }
    m_wake.notify_one();
}

std::shared_ptr<QueueOperation> SerialQueue::addBlock(std::function<void()> block)
{
    auto operation = std::make_shared<BlockOperation>(std::move(block));
    addOperation(operation);
    return operation;
}

int SerialQueue::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_waiting.size()) + (m_running ? 1 : 0);
}

void SerialQueue::cancelAll()
{
    std::lock_guard lock(m_mutex);
    for (auto &operation : m_waiting)
        operation->cancel();
    if (m_running)
        m_running->cancel();
}

bool SerialQueue::waitUntilDrained(int timeoutMs)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    const bool onMain = MainThread::isCurrent();
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_waiting.empty() && !m_running)
            return true;
        if (timeoutMs >= 0 && clock::now() >= deadline)
            return false;
        if (onMain) {
            lock.unlock();
            MainThread::processBlockingRequests();
            lock.lock();
            m_idle.wait_for(lock, std::chrono::milliseconds(2));
        } else {
            m_idle.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
}

bool SerialQueue::isWorkerThread() const
{
    return std::this_thread::get_id() == m_worker.get_id();
}

void SerialQueue::workerLoop()
{
    QThread::currentThread()->setObjectName(m_name);
    for (;;) {
        std::shared_ptr<QueueOperation> operation;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_waiting.empty())
                return;
            operation = m_waiting.front();
            m_waiting.pop_front();
            m_running = operation;
        }

        operation->run();

        bool nowIdle;
        {
            std::lock_guard lock(m_mutex);
            m_running.reset();
            nowIdle = m_waiting.empty();
        }
        m_idle.notify_all();
        if (nowIdle) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (pendingCount() == 0)
                        emit drained();
                },
                Qt::QueuedConnection);
        }
    }
}
