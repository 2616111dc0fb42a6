#include "shell/refresh/detachabledaylisthost.h"

namespace {

// The screens once the real host went: none.
class NoDayListHost final : public DayListHost
{
public:
    QList<DayListView *> tabViewControllers() const override { return {}; }
    void selectTab(int) override {}
    DayListView *viewControllerCurrent() const override { return nullptr; }
    void setViewControllerCurrent(DayListView *) override {}
    DayListView *viewControllerToday() const override { return nullptr; }
    DayListView *modalCalView() const override { return nullptr; }
    DayListView *searchResultList() const override { return nullptr; }
    void closeListView() override {}
    void ensureMiniCalendar() override {}
    void setMiniCalendarNeedsReload() override {}
    void setMiniCalendarDots(int, int, int) override {}
    bool isApplicationActive() const override { return false; }
};

} // namespace

void DetachableDayListHost::detach()
{
    static NoDayListHost none;
    m_host = &none;
}

QList<DayListView *> DetachableDayListHost::tabViewControllers() const
{
    return m_host->tabViewControllers();
}

void DetachableDayListHost::selectTab(int index)
{
    m_host->selectTab(index);
}

DayListView *DetachableDayListHost::viewControllerCurrent() const
{
    return m_host->viewControllerCurrent();
}

void DetachableDayListHost::setViewControllerCurrent(DayListView *list)
{
    m_host->setViewControllerCurrent(list);
}

DayListView *DetachableDayListHost::viewControllerToday() const
{
    return m_host->viewControllerToday();
}

DayListView *DetachableDayListHost::modalCalView() const
{
    return m_host->modalCalView();
}

DayListView *DetachableDayListHost::searchResultList() const
{
    return m_host->searchResultList();
}

void DetachableDayListHost::closeListView()
{
    m_host->closeListView();
}

void DetachableDayListHost::ensureMiniCalendar()
{
    m_host->ensureMiniCalendar();
}

void DetachableDayListHost::setMiniCalendarNeedsReload()
{
    m_host->setMiniCalendarNeedsReload();
}

void DetachableDayListHost::setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt)
{
    m_host->setMiniCalendarDots(dayOffset, tontalCnt, uncompCnt);
}

bool DetachableDayListHost::isApplicationActive() const
{
    return m_host->isApplicationActive();
}
