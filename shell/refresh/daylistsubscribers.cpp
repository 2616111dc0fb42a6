#include "shell/refresh/daylistsubscribers.h"

#include "shell/refresh/refreshlog.h"

void DayListSubscribers::subscribe(DayListView &list, DayListPlace place)
{
    assertMainThread("subscribe");
    if (m_detached)
        return;
    leave(list);
    m_lists.append({&list, place});
}

void DayListSubscribers::leave(DayListView &list)
{
    m_lists.removeIf([&list](const Subscription &subscription) { return subscription.list == &list; });
}

void DayListSubscribers::detach()
{
    m_detached = true;
    m_lists.clear();
}

QList<DayListView *> DayListSubscribers::tabLists() const
{
    QList<DayListView *> lists;
    for (const Subscription &subscription : m_lists) {
        if (subscription.place == DayListPlace::Tab)
            lists.append(subscription.list);
    }
    return lists;
}

DayListView *DayListSubscribers::last(DayListPlace place) const
{
    for (auto it = m_lists.crbegin(); it != m_lists.crend(); ++it) {
        if (it->place == place)
            return it->list;
    }
    return nullptr;
}
