#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// One unit of work for a SerialQueue.
class QueueOperation
{
public:
    virtual ~QueueOperation() = default;

    // Runs on the queue's worker thread. A cancelled operation still gets its
    // turn so that it can report (for example hand back a partial result);
    // it checks isCancelled() and returns early.
    virtual void run() = 0;

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

private:
    std::atomic_bool m_cancelled{false};
};

// One dedicated worker thread running operations one at a time, first in first
// out. Not a thread pool: order is part of the behaviour (refresh orders queue
// behind the loads before them). Lives on the main thread, where drained() is
// emitted.
class SerialQueue : public QObject
{
    Q_OBJECT
public:
    explicit SerialQueue(const QString &name, QObject *parent = nullptr);
    // Cancels everything and waits for the running operation.
    ~SerialQueue() override;

    void addOperation(std::shared_ptr<QueueOperation> operation);
    // A block that is skipped when cancelled before its turn.
    std::shared_ptr<QueueOperation> addBlock(std::function<void()> block);

    // Operations waiting plus the one running.
    int pendingCount() const;
    void cancelAll();

    // Waits until nothing is pending. On the main thread it keeps serving the
    // workers' blocking requests meanwhile. Returns false on timeout.
    bool waitUntilDrained(int timeoutMs = -1);

    bool isWorkerThread() const;

signals:
    void drained();

private:
    void workerLoop();

    QString m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<QueueOperation>> m_waiting;
    std::shared_ptr<QueueOperation> m_running;
    bool m_stopping = false;
    std::thread m_worker;
};
