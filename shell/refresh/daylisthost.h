#pragma once

#include <QList>

class DayListView;

// The screens that the timer, the change handling and what acts on every
// list work on, as the application delegate holds them: the tabs, the modal
// day list, the mini calendar and the window's state. The loads reach the
// lists subscribed to them instead (DayListLoads); the refresh machinery
// asks this only for the mini calendar and the window's state. Main thread
// only.
class DayListHost
{
public:
    virtual ~DayListHost() = default;

    // Every tab in tab order; nullptr for a tab that is not a day list.
    virtual QList<DayListView *> tabViewControllers() const = 0;
    // Selects the tab at index (a selection made in code: no tab action runs).
    virtual void selectTab(int index) = 0;

    // The day list of the selected tab.
    virtual DayListView *viewControllerCurrent() const = 0;
    virtual void setViewControllerCurrent(DayListView *list) = 0;
    // The tab list of today, or nullptr.
    virtual DayListView *viewControllerToday() const = 0;
    // The modal day list while one is open, else nullptr.
    virtual DayListView *modalCalView() const = 0;
    // The search screen's result list while one is shown, else nullptr. It
    // searches again (refresh1) whenever day lists reload.
    virtual DayListView *searchResultList() const = 0;
    virtual void closeListView() = 0;

    // The mini calendar. ensureMiniCalendar() makes it when there is none;
    // the others do nothing without one.
    virtual void ensureMiniCalendar() = 0;
    virtual void setMiniCalendarNeedsReload() = 0;
    virtual void setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt) = 0;

    // Whether the window has the focus (the application is active).
    virtual bool isApplicationActive() const = 0;

    // The day lists among the tabs, in tab order.
    QList<DayListView *> arViewControllers() const
    {
        QList<DayListView *> lists;
        for (DayListView *list : tabViewControllers()) {
            if (list)
                lists.append(list);
        }
        return lists;
    }
};
