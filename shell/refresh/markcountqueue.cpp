#include "shell/refresh/markcountqueue.h"

#include "core/foundation/serialqueue.h"
#include "core/interfaces/plovikappdelegatedelegate.h"

// One step of the mark-count queue. It runs also when cancelled, to take
// itself off the count of pending steps; a cancelled step takes no day, so
// the waiting days stay for the next step.
class MarkCountQueue::StepOperation final : public QueueOperation
{
public:
    StepOperation(std::weak_ptr<PlovikAppDelegateDelegate> owner, MarkCountQueue &counts)
        : m_owner(std::move(owner)), m_counts(counts)
    {
    }

    void run() override
    {
        // Held while the step runs: the counts live as long as their owner.
        const auto owner = m_owner.lock();
        if (!owner)
            return;
        {
            std::lock_guard lock(m_counts.m_mutex);
            --m_counts.m_pendingSteps;
        }
        if (!isCancelled())
            m_counts.takeNext();
    }

private:
    std::weak_ptr<PlovikAppDelegateDelegate> m_owner;
    MarkCountQueue &m_counts;
};

MarkCountQueue::MarkCountQueue(SerialQueue &queue, std::function<std::weak_ptr<PlovikAppDelegateDelegate>()> owner,
                               Factory factory)
    : m_queue(queue), m_owner(std::move(owner)), m_factory(std::move(factory))
{
}

void MarkCountQueue::setFactory(Factory factory)
{
    std::lock_guard lock(m_mutex);
    m_factory = std::move(factory);
}

void MarkCountQueue::add(const QList<int> &dayOffsets)
{
    if (dayOffsets.isEmpty())
        return;
    bool countNow = false;
    bool queueStep = false;
    {
        std::lock_guard lock(m_mutex);
        m_waiting.append(dayOffsets);
        // A step still queued takes the day. Otherwise start now when the
        // queue is idle, or queue a step behind what it holds, so that the
        // day cannot wait behind a queue that is about to run dry.
        if (m_pendingSteps == 0) {
            if (m_queue.pendingCount() == 0) {
                countNow = true;
            } else {
                queueStep = true;
                ++m_pendingSteps;
            }
        }
    }
    if (countNow)
        takeNext();
    else if (queueStep)
        m_queue.addOperation(std::make_shared<StepOperation>(m_owner(), *this));
}

void MarkCountQueue::putBack(const QList<int> &dayOffsets)
{
    std::lock_guard lock(m_mutex);
    m_waiting = dayOffsets + m_waiting;
}

void MarkCountQueue::clear()
{
    std::lock_guard lock(m_mutex);
    m_waiting.clear();
}

void MarkCountQueue::takeNext()
{
    QList<int> days;
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.isEmpty())
            return;
        days.swap(m_waiting);
        factory = m_factory;
    }
    if (factory) {
        if (auto count = factory(std::move(days), m_owner()))
            m_queue.addOperation(std::move(count));
    }
    queueStep();
}

void MarkCountQueue::queueStep()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_pendingSteps;
    }
    m_queue.addOperation(std::make_shared<StepOperation>(m_owner(), *this));
}

QList<int> MarkCountQueue::waitingDays() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}
