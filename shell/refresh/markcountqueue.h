#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <mutex>

class PlovikAppDelegateDelegate;
class QueueOperation;
class SerialQueue;

// The days waiting for a mini-calendar mark count, and the steps on the
// load queue that take them one at a time: a step takes the first waiting
// day, queues its count and a next step behind it. A step still queued
// takes a day added meanwhile; with none, a day starts at once when the
// queue is idle, else a step is queued behind what the queue holds.
//
// The owner owns this and is what each count reports to; every step holds
// the owner while it runs, so a step that finds the owner gone does
// nothing. Safe to use from any thread.
class MarkCountQueue
{
public:
    // Makes the mark-count operation of one day, reporting to delegate.
    using Factory =
        std::function<std::shared_ptr<QueueOperation>(int dayOffset, std::weak_ptr<PlovikAppDelegateDelegate> delegate)>;

    MarkCountQueue(SerialQueue &queue, std::function<std::weak_ptr<PlovikAppDelegateDelegate>()> owner,
                   Factory factory);

    void setFactory(Factory factory);
    // Adds the day to the waiting days.
    void add(int dayOffset);
    void clear();
    // Queues the count of the first waiting day and the next step.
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
