#include "shell/refresh/alldaylists.h"

#include "core/interfaces/daylistview.h"
#include "shell/refresh/daylisthost.h"

void AllDayLists::allEventReload()
{
    for (DayListView *list : m_host.arViewControllers())
        list->refresh1();
}

void AllDayLists::setAllReloadFlg()
{
    for (DayListView *list : m_host.arViewControllers())
        list->setFlgNeedReload(true);
    if (DayListView *modal = m_host.modalCalView())
        modal->setFlgNeedReload(true);
}

void AllDayLists::setReloadFlgOffset(int dayOffset)
{
    for (DayListView *list : m_host.arViewControllers()) {
        if (list->flgDayOffset() == dayOffset)
            list->setFlgNeedReload(true);
    }
}

void AllDayLists::allResetStyle()
{
    for (DayListView *list : m_host.arViewControllers())
        list->resetStyle();
}

void AllDayLists::searchAllNextSchedule()
{
    for (DayListView *list : m_host.arViewControllers())
        list->searchNextSchedule();
}

void AllDayLists::resetMaseterScDate()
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

void AllDayLists::goTodayTab()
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
