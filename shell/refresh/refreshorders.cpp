#include "shell/refresh/refreshorders.h"

#include "core/foundation/clock.h"
#include "core/foundation/serialqueue.h"
#include "daylist/host/daylistview.h"
#include "shell/refresh/daylistsubscribers.h"
#include "shell/refresh/refreshlog.h"

// Reaches the lists of the day on the main thread, after the loads queued
// before it, while the queue's thread waits. A cancelled order is void: it
// completes so that nobody waits for it.
class RefreshOrders::OrderOperation final : public QueueOperation
{
public:
    OrderOperation(std::weak_ptr<void> owner, RefreshOrders &orders, int dayOffset)
        : m_owner(std::move(owner)), m_orders(orders), m_dayOffset(dayOffset)
    {
    }

    void run() override
    {
        MainThread::runBlocking([this] {
            // Held while the order runs: the orders live as long as their owner.
            const auto owner = m_owner.lock();
            if (!owner)
                return;
            if (isCancelled())
                m_orders.complete(m_dayOffset);
            else
                m_orders.deliver(m_dayOffset);
        });
    }

private:
    std::weak_ptr<void> m_owner;
    RefreshOrders &m_orders;
    int m_dayOffset;
};

RefreshOrders::RefreshOrders(SerialQueue &queue, const DayListSubscribers &lists,
                             std::function<std::weak_ptr<void>()> owner)
    : m_queue(queue), m_lists(lists), m_owner(std::move(owner))
{
}

void RefreshOrders::order(int dayOffset)
{
    assertMainThread("refreshOrder");
    m_lastOrderTime = double(Clock::nowMSecsSinceEpoch()) / 1000.0;
    m_orders.removeAll(dayOffset);
    m_orders.append(dayOffset);
    m_queue.addOperation(std::make_shared<OrderOperation>(m_owner(), *this, dayOffset));
}

void RefreshOrders::deliver(int dayOffset)
{
    // Results of any day may have changed with it; the result list completes no order.
    if (DayListView *results = m_lists.searchResults())
        results->refresh1();
    QList<DayListView *> lists;
    for (DayListView *list : m_lists.tabLists()) {
        if (list->flgDayOffset() == dayOffset)
            lists.append(list);
    }
    if (DayListView *modal = m_lists.modal(); modal && modal->flgDayOffset() == dayOffset)
        lists.append(modal);
    // No list would ever complete it.
    if (lists.isEmpty()) {
        complete(dayOffset);
        return;
    }
    for (DayListView *list : std::as_const(lists))
        list->refresh1();
}

void RefreshOrders::complete(int dayOffset)
{
    assertMainThread("completeRefreshOrder");
    m_orders.removeAll(dayOffset);
}

QList<int> RefreshOrders::pending() const
{
    assertMainThread("arRefreshOrderList");
    return m_orders;
}
