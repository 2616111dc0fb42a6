#include "shell/refresh/refreshmachinery.h"

#include "core/dates/minicalrange.h"
#include "core/dayquery/calendardotsoperation.h"
#include "core/dayquery/eventrenewoperation.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/serialqueue.h"
#include "daylist/host/daylistview.h"
#include "shell/refresh/refreshlog.h"

#include <QThreadPool>

Q_LOGGING_CATEGORY(lcRefresh, "plovik.refresh", QtWarningMsg)

namespace {

// A drain holds its thread until the queue is empty, and the queue's step may
// be waiting for the main thread. Never Qt's shared pool: the main thread
// waits for that pool's threads itself (images are converted and scaled on
// them), so drains filling it would stop the application.
QThreadPool &drainThreads()
{
    static QThreadPool threads;
    return threads;
}

} // namespace

std::shared_ptr<RefreshMachinery> RefreshMachinery::create(DayListHost &host)
{
    assertMainThread("RefreshMachinery::create");
    return std::shared_ptr<RefreshMachinery>(new RefreshMachinery(host));
}

RefreshMachinery::RefreshMachinery(DayListHost &host)
    : m_host(host), m_queue(std::make_unique<SerialQueue>(QStringLiteral("plovik-loader"))),
      m_orders(*m_queue, m_lists, [this] { return std::weak_ptr<void>(weak_from_this()); }),
      m_markCounts(*m_queue, [this] { return std::weak_ptr<PlovikAppDelegateDelegate>(weak_from_this()); },
                   &CalendarDotsOperation::forDays),
      m_reminders(*m_queue, [this] { return std::weak_ptr<void>(weak_from_this()); }),
      m_delivery(m_lists, m_host, m_reminders)
{
}

void RefreshMachinery::detachHost()
{
    assertMainThread("detachHost");
    m_host.detach();
    m_lists.detach();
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
    // First the queue: a running operation may still reach the parts.
    m_queue.reset();
}

// --- Locks ---------------------------------------------------------------------------

void RefreshMachinery::setLockR1_atOffset(int dayOffset)
{
    m_locks.setR1(dayOffset);
}

bool RefreshMachinery::isLockR1_atOffset(int dayOffset) const
{
    return m_locks.isR1(dayOffset);
}

void RefreshMachinery::removeLockR1_atOffset(int dayOffset)
{
    m_locks.removeR1(dayOffset);
}

void RefreshMachinery::setLockR2_atOffset(int dayOffset)
{
    m_locks.setR2(dayOffset);
}

bool RefreshMachinery::isLockR2_atOffset(int dayOffset) const
{
    return m_locks.isR2(dayOffset);
}

void RefreshMachinery::removeLockR2_atOffset(int dayOffset)
{
    m_locks.removeR2(dayOffset);
}

void RefreshMachinery::setRemindersStale(std::function<void()> remindersStale)
{
    m_delivery.setRemindersStale(std::move(remindersStale));
}

void RefreshMachinery::setOnListApplied(std::function<void(int)> onListApplied)
{
    m_locks.setOnListApplied(std::move(onListApplied));
}

void RefreshMachinery::removeLockR_ALL()
{
    m_locks.removeAll();
}

bool RefreshMachinery::hasAnyLock() const
{
    return m_locks.hasAny();
}

// --- The lists subscribed ------------------------------------------------------------

void RefreshMachinery::subscribe(DayListView &list, DayListPlace place)
{
    m_lists.subscribe(list, place);
}

void RefreshMachinery::leave(DayListView &list)
{
    m_lists.leave(list);
}

// --- Loads ---------------------------------------------------------------------------

void RefreshMachinery::startRefreshArrayDataWithOffset(int dayOffset)
{
    if (m_loadRecorder)
        m_loadRecorder(dayOffset);
    queueLoad(dayOffset);
}

void RefreshMachinery::queueLoad(int dayOffset)
{
    auto loader = std::make_shared<EventRenewOperation>();
    loader->setFlgDayOffset(dayOffset);
    loader->setDelegate(weak_from_this());
    m_queue->addOperation(loader);
    // One waiting mark count runs after every load.
    m_markCounts.queueStep();
}

bool RefreshMachinery::isEventLoading() const
{
    return m_queue->pendingCount() > 0;
}

void RefreshMachinery::tomorrowAutoLoad()
{
    assertMainThread("tomorrowAutoLoad");
    for (DayListView *list : m_lists.tabLists()) {
        if (list->flgDayOffset() == 1)
            return;
    }
    queueLoad(1);
}

LoadedDay RefreshMachinery::loadedDayOf(EventRenewOperation &operation)
{
    return operation.loadedDay();
}

void RefreshMachinery::finishRefreshArrayData(EventRenewOperation &operation)
{
    assertMainThread("finishRefreshArrayData");
    m_delivery.deliver(loadedDayOf(operation));
}

// --- Refresh orders ----------------------------------------------------------------------

void RefreshMachinery::refreshOrder(int dayOffset)
{
    m_orders.order(dayOffset);
}

void RefreshMachinery::completeRefreshOrder(int dayOffset)
{
    m_orders.complete(dayOffset);
}

QList<int> RefreshMachinery::arRefreshOrderList() const
{
    return m_orders.pending();
}

// --- Mark counts ------------------------------------------------------------------------

void RefreshMachinery::setMarkCountFactory(MarkCountFactory factory)
{
    m_markCounts.setFactory(std::move(factory));
}

void RefreshMachinery::refreshMiniCalDot()
{
    assertMainThread("refreshMiniCalDot");
    m_host.ensureMiniCalendar();
    const int first = MiniCalRange::getStartWeekOffset();
    const int last = first + 7 * MiniCalRange::numberOfWeeks() - 1;
    // All days at once: they are counted together and reach the grid in one hand-over.
    QList<int> days;
    for (int day = first; day <= last; ++day)
        days.append(day);
    m_markCounts.add(days);
}

void RefreshMachinery::refreshMiniCalDotAtOffset(int dayOffset)
{
    assertMainThread("refreshMiniCalDotAtOffset");
    m_host.ensureMiniCalendar();
    startCheckDotWithOffset(dayOffset);
}

void RefreshMachinery::startCheckDotWithOffset(int dayOffset)
{
    m_markCounts.add({dayOffset});
}

void RefreshMachinery::stopCheckDotWithOffset()
{
    m_markCounts.clear();
}

void RefreshMachinery::execCheckDot()
{
    m_markCounts.takeNext();
}

QList<int> RefreshMachinery::arOpeDotBox() const
{
    return m_markCounts.waitingDays();
}

void RefreshMachinery::returnCalDots(const QList<int> &dayOffsets)
{
    m_markCounts.putBack(dayOffsets);
}

void RefreshMachinery::finishRefreshCalDot(int dayOffset, int tontalCnt, int uncompCnt)
{
    assertMainThread("finishRefreshCalDot");
    m_host.setMiniCalendarDots(dayOffset, tontalCnt, uncompCnt);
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
            QList<DayListView *> lists = machinery->m_lists.tabLists();
            if (DayListView *modal = machinery->m_lists.modal())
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
    const auto flagWaitingCounts = [this] {
        if (arOpeDotBox().isEmpty())
            return;
        // The waiting days stay in the box; the mini calendar recounts in full.
        std::weak_ptr<RefreshMachinery> weak = weak_from_this();
        MainThread::later([weak] {
            if (const auto machinery = weak.lock())
                machinery->m_host.setMiniCalendarNeedsReload();
        });
    };
    if (MainThread::isCurrent()) {
        flagWaitingCounts();
        qCWarning(lcRefresh) << "allQueueCancel on the main thread: cancelled without waiting";
        return;
    }
    m_queue->waitUntilDrained();
    // After the drain: a cancelled count has put back the days it took.
    flagWaitingCounts();
}

void RefreshMachinery::cancelAllInBackground(std::function<void()> done)
{
    assertMainThread("cancelAllInBackground");
    drainThreads().start([self = shared_from_this(), done = std::move(done)]() mutable {
        self->allQueueCancel();
        // The last reference goes on the main thread, where the queue lives.
        MainThread::later([self = std::move(self), done = std::move(done)] {
            if (done)
                done();
        });
    });
}
