#pragma once

#include "shell/refresh/daylisthost.h"

// The screens the refresh machinery reaches: the host's while it is there;
// none once it detached, so that work still queued finds no mini calendar.
// Main thread only.
class DetachableDayListHost final : public DayListHost
{
public:
    explicit DetachableDayListHost(DayListHost &host) : m_host(&host) {}

    void detach();

    QList<DayListView *> tabViewControllers() const override;
    void selectTab(int index) override;
    DayListView *viewControllerCurrent() const override;
    void setViewControllerCurrent(DayListView *list) override;
    DayListView *viewControllerToday() const override;
    DayListView *modalCalView() const override;
    DayListView *searchResultList() const override;
    void closeListView() override;
    void ensureMiniCalendar() override;
    void setMiniCalendarNeedsReload() override;
    void setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt) override;
    bool isApplicationActive() const override;

private:
    DayListHost *m_host;
};
