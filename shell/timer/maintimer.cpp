#include "shell/timer/maintimer.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/clock.h"
#include "daylist/host/daylistview.h"
#include "core/settings/userdefmanager.h"
#include "shell/changes/storechangehandler.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/daylisthost.h"
#include "shell/refresh/overlayhost.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/timer/laststartday.h"
#include "shell/timer/tickscheduler.h"

#include <cmath>

namespace {

qint64 speedUpSetting()
{
    return UserDefManager::sharedManager()->integerForKey(QStringLiteral("USERDEF_SPEEDUP"));
}

} // namespace

MainTimer::MainTimer(RefreshMachinery &machinery, DayListsAtOnce &lists, DayListHost &host, OverlayHost &overlays,
                     StoreChangeHandler &changes, TickScheduler &scheduler)
    : m_machinery(machinery), m_lists(lists), m_host(host), m_overlays(overlays), m_changes(changes),
      m_scheduler(scheduler), m_starCarryOver(lists, overlays)
{
}

MainTimer::~MainTimer() = default;

void MainTimer::resetTimer()
{
    stopTimer();
    const int interval = speedUpSetting() != 0 ? kSpeedUpTickMs : kTickMs;
    m_timer = m_scheduler.repeating(interval, [this] { looptimer(); });
}

void MainTimer::stopTimer()
{
    m_timer.reset();
}

bool MainTimer::isRunning() const
{
    return m_timer && m_timer->isActive();
}

int MainTimer::intervalMs() const
{
    return m_timer ? m_timer->intervalMs() : 0;
}

void MainTimer::looptimer()
{
    m_lists.resetMaseterScDate();
    if (checkDateChange()) {
        if (DayListView *current = m_host.viewControllerCurrent())
            m_machinery.refreshOrder(current->flgDayOffset());
    } else if (const QDateTime master = m_lists.masterNextScheduleDate();
               master.isValid() && master < Clock::now()) {
        // The next event has begun: look for the one after it.
        m_lists.searchAllNextSchedule();
        m_lists.resetMaseterScDate();
    } else if (speedUpSetting() != 1) {
        // A failed save keeps the tables changed for the next tick's.
        (void)EventManager::sharedManager()->autoSaveCheck();
        reloadOneMarkedList();
    } else {
        speedUpTick();
    }
    superviseWaitView();
    keepCountdownCurrent();
    if (m_onTick)
        m_onTick();
}

void MainTimer::reloadOneMarkedList()
{
    const QList<DayListView *> lists = m_host.arViewControllers();
    for (auto it = lists.crbegin(); it != lists.crend(); ++it) {
        if ((*it)->flgNeedReload()) {
            (*it)->refresh1();
            break;
        }
    }
    if (DayListView *modal = m_host.modalCalView(); modal && modal->flgNeedReload())
        modal->refresh1();
}

void MainTimer::speedUpTick()
{
    if (m_speedUpTickCount < kSpeedUpTicksBetweenReloads) {
        ++m_speedUpTickCount;
        return;
    }
    m_speedUpTickCount = 0;
    if (DayListView *current = m_host.viewControllerCurrent(); current && current->flgNeedReload())
        m_machinery.refreshOrder(current->flgDayOffset());
}

void MainTimer::superviseWaitView()
{
    if (!m_overlays.isShowWaitView()) {
        m_waitViewTimerCheckCnt = 0;
        return;
    }
    if (++m_waitViewTimerCheckCnt >= 2)
        m_changes.autoWaitView();
}

void MainTimer::keepCountdownCurrent()
{
    const QDateTime master = m_lists.masterNextScheduleDate();
    const double seconds = (master.isValid() ? double(Clock::now().msecsTo(master)) / 1000.0 : 0.0) + 30.0;
    if (seconds <= 0)
        return;
    const int hours = int(std::floor(seconds / 60 / 60));
    const int minutes = int(std::floor((seconds - hours * 3600.0) / 60));
    DayListView *today = m_host.viewControllerToday();
    if (today && today->preMatiHour() == hours && today->preMatiMinut() == minutes)
        return;
    if (!today && hours == 0 && minutes == 0)
        return;
    if (today) {
        today->setPreMatiHour(0);
        today->setPreMatiMinut(0);
    }
    m_machinery.queueHeaderReload();
}

bool MainTimer::checkDateChange()
{
    if (m_dateChangeBusy)
        return false;
    m_dateChangeBusy = true;
    const bool newDay = LastStartDay::isDiffLastStart();
    if (newDay) {
        // A failed save keeps the tables changed for the next one.
        (void)EventManager::sharedManager()->autoSaveCheck();
        DayListView *today = m_host.viewControllerToday();
        const QString before = today ? today->strToday() : QString();
        m_starCarryOver.forwardStarEvents();
        EventManager::sharedManager()->cleanCheck();
        m_lists.setAllReloadFlg();
        m_host.setMiniCalendarNeedsReload();
        // The today list shows the new day only when the carry-over reloaded the lists.
        today = m_host.viewControllerToday();
        if (!before.isEmpty() && today && today->strToday() != before) {
            m_host.closeListView();
            m_lists.goTodayTab();
            m_overlays.toastOnMainThreadMsg(kDateChangedToast);
        }
    }
    m_dateChangeBusy = false;
    return newDay;
}
