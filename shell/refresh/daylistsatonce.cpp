#include "shell/refresh/daylistsatonce.h"

#include "daylist/host/daylistview.h"
#include "shell/refresh/daylisthost.h"

void DayListsAtOnce::allEventReload()
{
    for (DayListView *list : m_host.arViewControllers())
        list->refresh1();
    if (DayListView *results = m_host.searchResultList())
        results->refresh1();
}

void DayListsAtOnce::setAllReloadFlg()
{
    for (DayListView *list : m_host.arViewControllers())
        list->setFlgNeedReload(true);
    if (DayListView *modal = m_host.modalCalView())
        modal->setFlgNeedReload(true);
}

void DayListsAtOnce::setReloadFlgOffset(int dayOffset)
{
    for (DayListView *list : m_host.arViewControllers()) {
        if (list->flgDayOffset() == dayOffset)
            list->setFlgNeedReload(true);
    }
}

void DayListsAtOnce::allResetStyle()
{
    for (DayListView *list : m_host.arViewControllers())
        list->resetStyle();
}

void DayListsAtOnce::searchAllNextSchedule()
{
    for (DayListView *list : m_host.arViewControllers())
        list->searchNextSchedule();
}

void DayListsAtOnce::resetMaseterScDate()
{
    m_masterNextScheduleDate = QDateTime();
    for (DayListView *list : m_host.arViewControllers()) {
        const QDateTime next = list->nextScheduleDate();
        if (next.isValid()) {
            m_masterNextScheduleDate = next;
            break;
        }
    }
    if (DayListView *today = m_host.viewControllerToday())
        today->setNextScheduleDate(m_masterNextScheduleDate);
}

void DayListsAtOnce::goTodayTab()
{
    const QList<DayListView *> tabs = m_host.tabViewControllers();
    for (qsizetype index = 0; index < tabs.size(); ++index) {
        if (tabs[index] && tabs[index]->flgDayOffset() == 0) {
            m_host.setViewControllerCurrent(tabs[index]);
            m_host.selectTab(int(index));
            return;
        }
    }
    m_host.selectTab(0);
}
