#include "shell/refresh/refreshmachinery.h"

#include "core/dates/minicalrange.h"
#include "core/dayquery/calendardotsoperation.h"
#include "core/dayquery/eventrenewoperation.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/serialqueue.h"
#include "daylist/host/daylistview.h"
#include "core/reminders/localnotifmanager.h"
#include "shell/refresh/daylisthost.h"
#include "shell/refresh/notificationrebuild.h"

#include <QLoggingCategory>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcRefresh, "plovik.refresh", QtWarningMsg)

namespace {

void assertMainThread(const char *what)
{
    Q_ASSERT_X(MainThread::isCurrent(), what, "main thread only");
    if (!MainThread::isCurrent())
        qCCritical(lcRefresh) << what << "called off the main thread";
}

} // namespace

// Reaches the lists of the day on the main thread, after the loads queued
// before it, while the queue's thread waits. A cancelled order is void: it
// completes so that nobody waits for it.
class RefreshMachinery::OrderOperation final : public QueueOperation
{
public:
    OrderOperation(std::weak_ptr<RefreshMachinery> machinery, int dayOffset)
        : m_machinery(std::move(machinery)), m_dayOffset(dayOffset)
    {
    }

    void run() override
    {
        MainThread::runBlocking([this] {
            const auto machinery = m_machinery.lock();
            if (!machinery)
                return;
            if (isCancelled())
                machinery->completeRefreshOrder(m_dayOffset);
            else
                machinery->deliverRefreshOrder(m_dayOffset);
        });
    }

private:
    std::weak_ptr<RefreshMachinery> m_machinery;
    int m_dayOffset;
};

// One step of the mark-count queue. It runs also when cancelled, to take
// itself off the count of pending steps; a cancelled step takes no day, so
// the waiting days stay for the next step.
class RefreshMachinery::MarkStepOperation final : public QueueOperation
{
public:
    explicit MarkStepOperation(std::weak_ptr<RefreshMachinery> machinery) : m_machinery(std::move(machinery)) {}

    void run() override
    {
        const auto machinery = m_machinery.lock();
        if (!machinery)
            return;
        {
            std::lock_guard lock(machinery->m_dotMutex);
            --machinery->m_pendingMarkSteps;
        }
        if (!isCancelled())
            machinery->execCheckDot();
    }

private:
    std::weak_ptr<RefreshMachinery> m_machinery;
};

std::shared_ptr<RefreshMachinery> RefreshMachinery::create(DayListHost &host)
{
    assertMainThread("RefreshMachinery::create");
    return std::shared_ptr<RefreshMachinery>(new RefreshMachinery(host));
}

RefreshMachinery::RefreshMachinery(DayListHost &host)
    : m_host(&host), m_queue(std::make_unique<SerialQueue>(QStringLiteral("plovik-loader"))),
      m_markCountFactory(&CalendarDotsOperation::forDay)
{
}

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

void RefreshMachinery::detachHost()
{
    assertMainThread("detachHost");
    static NoDayListHost none;
    m_host = &none;
}

RefreshMachinery::~RefreshMachinery()
{
    // The last reference went with an operation on the queue's own thread,
    // which cannot wait for itself: the main thread ends the queue. What is
    // still queued finds no machinery.
    if (m_queue->isWorkerThread()) {
        m_queue->cancelAll();
        SerialQueue *queue = m_queue.release();
        QMetaObject::invokeMethod(queue, [queue] { delete queue; }, Qt::QueuedConnection);
        return;
    }
    // First the queue: a running operation may still reach the fields below.
    m_queue.reset();
}

// --- Locks ---------------------------------------------------------------------------

void RefreshMachinery::setLockR1_atOffset(int dayOffset)
{
    assertMainThread("setLockR1_atOffset");
    m_lockR1.insert(dayOffset);
}

bool RefreshMachinery::isLockR1_atOffset(int dayOffset) const
{
    assertMainThread("isLockR1_atOffset");
    return m_lockR1.contains(dayOffset);
}

void RefreshMachinery::removeLockR1_atOffset(int dayOffset)
{
    assertMainThread("removeLockR1_atOffset");
    m_lockR1.remove(dayOffset);
}

void RefreshMachinery::setLockR2_atOffset(int dayOffset)
{
    assertMainThread("setLockR2_atOffset");
    m_lockR2.insert(dayOffset);
}

bool RefreshMachinery::isLockR2_atOffset(int dayOffset) const
{
    assertMainThread("isLockR2_atOffset");
    return m_lockR2.contains(dayOffset);
}

void RefreshMachinery::removeLockR2_atOffset(int dayOffset)
{
    assertMainThread("removeLockR2_atOffset");
    m_lockR2.remove(dayOffset);
    if (m_onListApplied)
        m_onListApplied(dayOffset);
}

void RefreshMachinery::setOnListApplied(std::function<void(int)> onListApplied)
{
    m_onListApplied = std::move(onListApplied);
}

void RefreshMachinery::removeLockR_ALL()
{
    assertMainThread("removeLockR_ALL");
    m_lockR1.clear();
    m_lockR2.clear();
}

bool RefreshMachinery::hasAnyLock() const
{
    assertMainThread("hasAnyLock");
    return !m_lockR1.isEmpty() || !m_lockR2.isEmpty();
}

// --- Loads ---------------------------------------------------------------------------

void RefreshMachinery::startRefreshArrayDataWithOffset(int dayOffset)
{
    auto loader = std::make_shared<EventRenewOperation>();
    loader->setFlgDayOffset(dayOffset);
    loader->setDelegate(weak_from_this());
    m_queue->addOperation(loader);
    // One waiting mark count runs after every load.
    queueMarkStep();
}

bool RefreshMachinery::isEventLoading() const
{
    return m_queue->pendingCount() > 0;
}

void RefreshMachinery::tomorrowAutoLoad()
{
    assertMainThread("tomorrowAutoLoad");
    for (DayListView *list : m_host->arViewControllers()) {
        if (list->flgDayOffset() == 1)
            return;
    }
    startRefreshArrayDataWithOffset(1);
}

LoadedDay RefreshMachinery::loadedDayOf(EventRenewOperation &operation)
{
    return operation.loadedDay();
}

void RefreshMachinery::finishRefreshArrayData(EventRenewOperation &operation)
{
    assertMainThread("finishRefreshArrayData");
    const LoadedDay day = loadedDayOf(operation);
    if (lcRefresh().isDebugEnabled()) {
        QStringList calendars;
        for (const CalendarEvent &event : day.arEventLists) {
            if (!calendars.contains(event.calendar().title()))
                calendars << event.calendar().title();
        }
        qCDebug(lcRefresh).noquote() << "day" << day.dayOffset << "loaded:" << day.arEventLists.size()
                                     << "events of" << calendars.join(QStringLiteral(", "));
    }

    // The modal list first, then the first tab list of the day; other lists
    // of that day are not served.
    if (DayListView *modal = m_host->modalCalView(); modal && modal->flgDayOffset() == day.dayOffset) {
        modal->setLoadedDay(day);
        modal->refresh2();
    }
    for (DayListView *list : m_host->arViewControllers()) {
        if (list->flgDayOffset() == day.dayOffset) {
            list->setLoadedDay(day);
            list->refresh2();
            break;
        }
    }
    if (day.dayOffset == 1)
        handOverTomorrow(day);
}

void RefreshMachinery::handOverTomorrow(const LoadedDay &day)
{
    // A load cut short counted only part of tomorrow.
    if (day.cancelled)
        return;
    auto notifications = LocalNotifManager::sharedManager();
    notifications->setTomBudgeNumber(day.arAlldayEventLists_NoCheck.size() + day.arNoAlldayEventLists_NoCheck.size());
    // This removes every pending request, the per-event reminders too. While
    // the window is active they come back when it resigns; an application
    // left in the background for hours would otherwise remind of nothing.
    notifications->resetNotification();
    if (!m_host->isApplicationActive())
        NotificationRebuild::rebuildAsOnResignActive();
}

// --- Refresh orders ----------------------------------------------------------------------

void RefreshMachinery::refreshOrder(int dayOffset)
{
    assertMainThread("refreshOrder");
    m_lastRefreshOrderTime = double(Clock::nowMSecsSinceEpoch()) / 1000.0;
    m_refreshOrders.removeAll(dayOffset);
    m_refreshOrders.append(dayOffset);
    m_queue->addOperation(std::make_shared<OrderOperation>(weak_from_this(), dayOffset));
}

void RefreshMachinery::deliverRefreshOrder(int dayOffset)
{
    // Results of any day may have changed with it; the result list completes no order.
    if (DayListView *results = m_host->searchResultList())
        results->refresh1();
    QList<DayListView *> lists;
    for (DayListView *list : m_host->arViewControllers()) {
        if (list->flgDayOffset() == dayOffset)
            lists.append(list);
    }
    if (DayListView *modal = m_host->modalCalView(); modal && modal->flgDayOffset() == dayOffset)
        lists.append(modal);
    // No list would ever complete it.
    if (lists.isEmpty()) {
        completeRefreshOrder(dayOffset);
        return;
    }
    for (DayListView *list : std::as_const(lists))
        list->refresh1();
}

void RefreshMachinery::completeRefreshOrder(int dayOffset)
{
    assertMainThread("completeRefreshOrder");
    m_refreshOrders.removeAll(dayOffset);
}

QList<int> RefreshMachinery::arRefreshOrderList() const
{
    assertMainThread("arRefreshOrderList");
    return m_refreshOrders;
}

// --- Mark counts ------------------------------------------------------------------------

void RefreshMachinery::setMarkCountFactory(MarkCountFactory factory)
{
    std::lock_guard lock(m_dotMutex);
    m_markCountFactory = std::move(factory);
}

void RefreshMachinery::refreshMiniCalDot()
{
    assertMainThread("refreshMiniCalDot");
    m_host->ensureMiniCalendar();
    const int first = MiniCalRange::getStartWeekOffset();
    const int last = first + 7 * MiniCalRange::numberOfWeeks() - 1;
    for (int day = first; day <= last; ++day)
        refreshMiniCalDotAtOffset(day);
}

void RefreshMachinery::refreshMiniCalDotAtOffset(int dayOffset)
{
    assertMainThread("refreshMiniCalDotAtOffset");
    m_host->ensureMiniCalendar();
    startCheckDotWithOffset(dayOffset);
}

void RefreshMachinery::startCheckDotWithOffset(int dayOffset)
{
    bool countNow = false;
    bool queueStep = false;
    {
        std::lock_guard lock(m_dotMutex);
        m_opeDotBox.append(dayOffset);
        // A step still queued takes the day. Otherwise start now when the
        // queue is idle, or queue a step behind what it holds, so that the
        // day cannot wait behind a queue that is about to run dry.
        if (m_pendingMarkSteps == 0) {
            if (m_queue->pendingCount() == 0) {
                countNow = true;
            } else {
                queueStep = true;
                ++m_pendingMarkSteps;
            }
        }
    }
    if (countNow)
        execCheckDot();
    else if (queueStep)
        m_queue->addOperation(std::make_shared<MarkStepOperation>(weak_from_this()));
}

void RefreshMachinery::stopCheckDotWithOffset()
{
    std::lock_guard lock(m_dotMutex);
    m_opeDotBox.clear();
}

void RefreshMachinery::execCheckDot()
{
    int dayOffset = 0;
    MarkCountFactory factory;
    {
        std::lock_guard lock(m_dotMutex);
        if (m_opeDotBox.isEmpty())
            return;
        dayOffset = m_opeDotBox.takeFirst();
        factory = m_markCountFactory;
    }
    if (factory) {
        if (auto count = factory(dayOffset, weak_from_this()))
            m_queue->addOperation(std::move(count));
    }
    queueMarkStep();
}

void RefreshMachinery::queueMarkStep()
{
    {
        std::lock_guard lock(m_dotMutex);
        ++m_pendingMarkSteps;
    }
    m_queue->addOperation(std::make_shared<MarkStepOperation>(weak_from_this()));
}

QList<int> RefreshMachinery::arOpeDotBox() const
{
    std::lock_guard lock(m_dotMutex);
    return m_opeDotBox;
}

void RefreshMachinery::finishRefreshCalDot(int dayOffset, int tontalCnt, int uncompCnt)
{
    assertMainThread("finishRefreshCalDot");
    m_host->setMiniCalendarDots(dayOffset, tontalCnt, uncompCnt);
}

// --- Header countdown -------------------------------------------------------------------

void RefreshMachinery::queueHeaderReload()
{
    std::weak_ptr<RefreshMachinery> weak = weak_from_this();
    m_queue->addBlock([weak] {
        MainThread::runBlocking([weak] {
            const auto machinery = weak.lock();
            if (!machinery)
                return;
            QList<DayListView *> lists = machinery->m_host->arViewControllers();
            if (DayListView *modal = machinery->m_host->modalCalView())
                lists.append(modal);
            for (DayListView *list : std::as_const(lists)) {
                if (list->flgDayOffset() == 0)
                    list->reloadHeader1();
            }
        });
    });
}

// --- Cancellation -------------------------------------------------------------------------

void RefreshMachinery::allQueueCancel()
{
    m_queue->cancelAll();
    if (!arOpeDotBox().isEmpty()) {
        // The waiting days stay in the box; the mini calendar recounts in full.
        std::weak_ptr<RefreshMachinery> weak = weak_from_this();
        MainThread::later([weak] {
            if (const auto machinery = weak.lock())
                machinery->m_host->setMiniCalendarNeedsReload();
        });
    }
    if (MainThread::isCurrent()) {
        qCWarning(lcRefresh) << "allQueueCancel on the main thread: cancelled without waiting";
        return;
    }
    m_queue->waitUntilDrained();
}

void RefreshMachinery::cancelAllInBackground(std::function<void()> done)
{
    assertMainThread("cancelAllInBackground");
    QThreadPool::globalInstance()->start([self = shared_from_this(), done = std::move(done)]() mutable {
        self->allQueueCancel();
        // The last reference goes on the main thread, where the queue lives.
        MainThread::later([self = std::move(self), done = std::move(done)] {
            if (done)
                done();
        });
    });
}
