#pragma once

#include <QList>

#include <functional>
#include <memory>

class DayListSubscribers;
class SerialQueue;

// Refresh orders: a reload of a day's lists that reaches them on the main
// thread after every load queued before it, while the queue's thread waits.
// An order stands once, the most recent last, until the day's list applied
// it; an order no list could apply completes at once, and a cancelled one
// is void. The search results, which any day may change, search again with
// every order.
//
// The owner owns this; each order on the queue holds the owner while it
// runs. Main thread only, but for the queue's own work.
class RefreshOrders
{
public:
    RefreshOrders(SerialQueue &queue, const DayListSubscribers &lists, std::function<std::weak_ptr<void>()> owner);

    // Orders a reload of the day's lists behind what the queue holds.
    void order(int dayOffset);
    void complete(int dayOffset);
    // Orders not yet completed, the most recent last.
    QList<int> pending() const;
    // Seconds since 1970 of the last order; 0 for none.
    double lastOrderTime() const { return m_lastOrderTime; }
    void setLastOrderTime(double secondsSince1970) { m_lastOrderTime = secondsSince1970; }

private:
    class OrderOperation;

    void deliver(int dayOffset);

    SerialQueue &m_queue;
    const DayListSubscribers &m_lists;
    std::function<std::weak_ptr<void>()> m_owner;
    QList<int> m_orders;
    double m_lastOrderTime = 0;
};
