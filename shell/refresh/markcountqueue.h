#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <mutex>

class PlovikAppDelegateDelegate;
class QueueOperation;
class SerialQueue;

// The days waiting for a mini-calendar mark count, and the steps on the
// load queue that take them: a step takes every waiting day, queues one
// count of them (handed over to the main thread at once) and a next step
// behind it. A step still queued takes days added meanwhile; with none,
// the days start at once when the queue is idle, else a step is queued
// behind what the queue holds.
//
// The owner owns this and is what each count reports to; every step holds
// the owner while it runs, so a step that finds the owner gone does
// nothing. Safe to use from any thread.
class MarkCountQueue
{
public:
    // Makes the mark-count operation of the days (in their order), reporting to delegate.
    using Factory = std::function<std::shared_ptr<QueueOperation>(QList<int> dayOffsets,
                                                                  std::weak_ptr<PlovikAppDelegateDelegate> delegate)>;

    MarkCountQueue(SerialQueue &queue, std::function<std::weak_ptr<PlovikAppDelegateDelegate>()> owner,
                   Factory factory);

    void setFactory(Factory factory);
    // Adds the days to the waiting days.
    void add(const QList<int> &dayOffsets);
    // Days a cancelled count did not finish: first in line again, for the
    // next step (no step is queued for them).
    void putBack(const QList<int> &dayOffsets);
    void clear();
    // Queues the count of every waiting day and the next step.
    void takeNext();
    // Queues a step behind what the queue holds now.
    void queueStep();
    QList<int> waitingDays() const;

private:
    class StepOperation;

    SerialQueue &m_queue;
    std::function<std::weak_ptr<PlovikAppDelegateDelegate>()> m_owner;

    mutable std::mutex m_mutex;
    QList<int> m_waiting;
    // Steps queued and not yet run: a day added meanwhile is taken by one of them.
    int m_pendingSteps = 0;
    Factory m_factory;
};
