#pragma once

#include "daylist/host/daylistloads.h"

#include <QList>

class DayListView;

// The day lists subscribed to the loads, each at its place, in the order
// they subscribed: the tab lists in tab order (a tab set is made tab by tab,
// after the old set went), the modal list, the search screen's result list.
// Once detached it holds none and takes none. Main thread only.
class DayListSubscribers
{
public:
    void subscribe(DayListView &list, DayListPlace place);
    void leave(DayListView &list);
    void detach();

    // The tab lists in tab order.
    QList<DayListView *> tabLists() const;
    // The modal list while one is open, else nullptr.
    DayListView *modal() const { return last(DayListPlace::Modal); }
    // The search screen's result list while one is shown, else nullptr.
    DayListView *searchResults() const { return last(DayListPlace::SearchResults); }

private:
    struct Subscription
    {
        DayListView *list;
        DayListPlace place;
    };

    DayListView *last(DayListPlace place) const;

    QList<Subscription> m_lists;
    bool m_detached = false;
};
