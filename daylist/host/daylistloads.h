#pragma once

class DayListView;

// Where a day list stands, as the loads serve it: a tab's list (in the order
// the tabs were made), the list laid over the tabs, or the search screen's
// result list.
enum class DayListPlace { Tab, Modal, SearchResults };

// The loads of the days as a day list asks for them. A list subscribes when
// it is made and leaves when it goes (or when it is closed before it goes);
// a load of its day, an ordered reload and the header's countdown reach it
// only while it is subscribed. The refresh machinery answers it; the load
// locks are DayListLocks. Main thread only.
class DayListLoads
{
public:
    virtual ~DayListLoads() = default;

    virtual void subscribe(DayListView &list, DayListPlace place) = 0;
    // Nothing happens for a list that is not subscribed.
    virtual void leave(DayListView &list) = 0;

    // Queues a load of the day; its lists come back through the list's
    // setLoadedDay() and refresh2().
    virtual void startRefreshArrayDataWithOffset(int dayOffset) = 0;
    // True while the loading queue holds any operation.
    virtual bool isEventLoading() const = 0;
    // Reloads the lists of the day after the loads already queued.
    virtual void refreshOrder(int dayOffset) = 0;
    // The list of the day applied the ordered reload.
    virtual void completeRefreshOrder(int dayOffset) = 0;
    // Recounts the mini calendar's mark of the day.
    virtual void refreshMiniCalDotAtOffset(int dayOffset) = 0;
};
