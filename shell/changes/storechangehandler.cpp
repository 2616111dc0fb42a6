#include "shell/changes/storechangehandler.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "daylist/host/daylistview.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/settings/utilicloudstore.h"
#include "core/store/eventstore.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/daylisthost.h"
#include "shell/refresh/overlayhost.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/timer/tickscheduler.h"

#include <algorithm>

namespace {

double nowSeconds()
{
    return double(Clock::nowMSecsSinceEpoch()) / 1000.0;
}

} // namespace

StoreChangeHandler::StoreChangeHandler(RefreshMachinery &machinery, DayListsAtOnce &lists, DayListHost &host,
                                       OverlayHost &overlays, TickScheduler &scheduler)
    : m_machinery(machinery), m_lists(lists), m_host(host), m_overlays(overlays), m_scheduler(scheduler)
{
}

StoreChangeHandler::~StoreChangeHandler()
{
    stopObserving();
}

void StoreChangeHandler::observe()
{
    stopObserving();
    auto &center = NotificationCenter::defaultCenter();
    center.addObserver(this, EventStore::changedNotification(), [this](const QVariantMap &) { eventStoreChanged(); });
    center.addObserver(this, UtilIcloudStore::kDidChangeExternallyNotification,
                       [this](const QVariantMap &) { icloudChanged(); });
}

void StoreChangeHandler::stopObserving()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

bool StoreChangeHandler::forwardedToMainThread(void (StoreChangeHandler::*handler)())
{
    if (MainThread::isCurrent())
        return false;
    QMetaObject::invokeMethod(this, [this, handler] { (this->*handler)(); }, Qt::QueuedConnection);
    return true;
}

void StoreChangeHandler::icloudChanged()
{
    if (forwardedToMainThread(&StoreChangeHandler::icloudChanged))
        return;
    if (UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE) != 1)
        return;
    auto manager = EventManager::sharedManager();
    // A load that finds a save running repeats by itself half a second later.
    (void)manager->loadCheck();
    manager->setFlgCalNotifDeRefresh(true);
    eventStoreChanged();
}

void StoreChangeHandler::eventStoreChanged()
{
    if (forwardedToMainThread(&StoreChangeHandler::eventStoreChanged))
        return;
    // The handling already scheduled covers this change.
    if (m_eventChangePooling)
        return;
    const float elapsed = float(nowSeconds() - m_lastStoreChangeTime);
    if (elapsed >= float(kPoolingWindowSeconds)) {
        execEventStoreChanged();
        return;
    }
    m_eventChangePooling = true;
    autoWaitView();
    double delay = kPooledHandlingSeconds - double(elapsed);
    if (delay <= 0)
        delay = 1.0;
    if (!m_handling) {
        std::erase_if(m_pooledHandlings, [](const auto &tick) { return !tick->isActive(); });
    }
    m_pooledHandlings.push_back(m_scheduler.singleShot(qRound(delay * 1000), [this] { execEventStoreChanged(); }));
}

void StoreChangeHandler::execEventStoreChanged()
{
    m_handling = true;
    m_lastStoreChangeTime = nowSeconds();
    m_eventChangePooling = false;

    auto manager = EventManager::sharedManager();
    manager->clearEventCashe();
    m_lists.setAllReloadFlg();
    // The list in front reloads now, the others with the timer: also after
    // another program's change, which the timer's turns would show only up
    // to a minute and more later.
    DayListView *front = m_host.modalCalView() ? m_host.modalCalView() : m_host.viewControllerCurrent();
    if (front) {
        front->setFlgNeedReload(false);
        m_machinery.refreshOrder(front->flgDayOffset());
    }
    manager->setFlgCalNotifDeRefresh(false);
    m_host.setMiniCalendarNeedsReload();
    m_machinery.tomorrowAutoLoad();
    m_handling = false;
}

void StoreChangeHandler::autoWaitView()
{
    supervisionStep();
    // One periodic supervision for the life of the handler, however often
    // this is called.
    if (!m_supervision)
        m_supervision = m_scheduler.repeating(kSupervisionMs, [this] { supervisionStep(); });
}

void StoreChangeHandler::supervisionStep()
{
    const double now = nowSeconds();
    const double lastOrder = m_machinery.lastRefreshOrderTime();
    if (lastOrder != 0) {
        // No order for a while: the pooling is over.
        if (float(now - lastOrder) > float(kOrderQuietSeconds)) {
            m_eventChangePooling = false;
            m_machinery.setLastRefreshOrderTime(0);
        }
    } else {
        m_machinery.setLastRefreshOrderTime(now);
    }

    if (!m_eventChangePooling) {
        // Taking the wait view down forgets the last order.
        m_machinery.setLastRefreshOrderTime(0);
        m_overlays.hideWaitView();
        return;
    }
    if (m_overlays.isShowWaitView() || (m_postponeMenuShown && m_postponeMenuShown()))
        return;
    // While pooling, the wait view covers the current tab while its day loads.
    if (DayListView *current = m_host.viewControllerCurrent();
        current && m_machinery.isLockR1_atOffset(current->flgDayOffset()))
        m_overlays.showWaitView();
}
