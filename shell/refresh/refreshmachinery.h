#pragma once

#include "core/interfaces/plovikappdelegatedelegate.h"
#include "daylist/host/daylistloads.h"
#include "daylist/host/daylistlocks.h"
#include "shell/refresh/daylocktable.h"
#include "shell/refresh/daylistsubscribers.h"
#include "shell/refresh/detachabledaylisthost.h"
#include "shell/refresh/loadeddaydelivery.h"
#include "shell/refresh/markcountqueue.h"
#include "shell/refresh/refreshorders.h"
#include "shell/refresh/reminderrebuilds.h"

#include <QList>

#include <functional>
#include <memory>

class DayListHost;
class SerialQueue;
struct LoadedDay;

// The one path by which day lists get their events: a serial queue on which
// day loads and mini-calendar mark counts run one at a time, the two per-day
// locks that keep a day from being loaded or applied twice at once, refresh
// orders that reach the lists after the loads queued before them, and the
// queue of days waiting for a mark count.
//
// Threads: the locks, the refresh orders and every call into a list belong to
// the main thread. The queue's thread only runs operations; whatever they
// hand back reaches the main thread while the queue's thread waits. The main
// thread never waits for the queue: cancelling and draining it runs on
// another thread (cancelAllInBackground).
//
// The day lists subscribe to it as they are made and leave as they go; it
// reaches only the lists subscribed (DayListSubscribers).
//
// Its parts: the locks (DayLockTable), the refresh orders (RefreshOrders),
// the mark counts (MarkCountQueue), the hand-out of loaded days
// (LoadedDayDelivery), the rebuilds of the reminders (ReminderRebuilds), the
// lists subscribed and the screens until the host detaches
// (DetachableDayListHost).
class RefreshMachinery : public PlovikAppDelegateDelegate,
                         public DayListLocks,
                         public DayListLoads,
                         public std::enable_shared_from_this<RefreshMachinery>
{
public:
    // Makes the mark-count operation of one day; it reports through the
    // delegate's finishRefreshCalDot on the main thread. The machinery counts
    // with CalendarDotsOperation unless told otherwise.
    using MarkCountFactory = MarkCountQueue::Factory;

    // Main thread. The host either outlives the machinery or detaches
    // itself before it goes (work still on the queue may keep the machinery).
    static std::shared_ptr<RefreshMachinery> create(DayListHost &host);
    // From now on the machinery reaches no screen: what is still queued
    // finds no list, and no list subscribes any more. Main thread.
    void detachHost();
    ~RefreshMachinery() override;
    RefreshMachinery(const RefreshMachinery &) = delete;
    RefreshMachinery &operator=(const RefreshMachinery &) = delete;

    // --- Locks (main thread) -------------------------------------------------
    // R1: a load of the day is under way. R2: its lists are being applied.
    void setLockR1_atOffset(int dayOffset) override;
    bool isLockR1_atOffset(int dayOffset) const override;
    void removeLockR1_atOffset(int dayOffset) override;
    void setLockR2_atOffset(int dayOffset) override;
    bool isLockR2_atOffset(int dayOffset) const override;
    // A list frees its second lock once it applied its lists: then
    // onListApplied (if set) hears of the day.
    void removeLockR2_atOffset(int dayOffset) override;
    void setOnListApplied(std::function<void(int dayOffset)> onListApplied);
    // On entering the foreground: a lock left by a list that went away mid-load goes.
    void removeLockR_ALL();
    bool hasAnyLock() const;

    // --- The lists subscribed (main thread) ----------------------------------
    void subscribe(DayListView &list, DayListPlace place) override;
    void leave(DayListView &list) override;

    // --- Loads ---------------------------------------------------------------
    // Queues a load of the day, then one step of the mark-count queue. Takes no lock.
    void startRefreshArrayDataWithOffset(int dayOffset) override;
    // Each load a list asks for is named here by its day, when set (tests).
    void setLoadRecorder(std::function<void(int dayOffset)> recorder) { m_loadRecorder = std::move(recorder); }
    // True while the queue holds any operation, running or waiting.
    bool isEventLoading() const override;
    // Loads tomorrow, without a lock, when no tab shows it: the result feeds
    // tomorrow's badge number and the reminders.
    void tomorrowAutoLoad();
    // How the reminders are made anew after tomorrow's load while the window
    // is in front (LoadedDayDelivery::setRemindersStale).
    void setRemindersStale(std::function<void()> remindersStale);

    // --- Refresh orders (main thread) ------------------------------------------
    // Reloads the lists of the day after every load already queued.
    void refreshOrder(int dayOffset) override;
    // The list of the day applied the ordered reload.
    void completeRefreshOrder(int dayOffset) override;
    // Orders not yet completed, the most recent last.
    QList<int> arRefreshOrderList() const;
    // Seconds since 1970 of the last order; 0 for none since the wait view was
    // last taken down.
    double lastRefreshOrderTime() const { return m_orders.lastOrderTime(); }
    void setLastRefreshOrderTime(double secondsSince1970) { m_orders.setLastOrderTime(secondsSince1970); }

    // --- Mini-calendar mark counts --------------------------------------------
    void setMarkCountFactory(MarkCountFactory factory);
    // Days of the grid, from its first cell for the weeks shown.
    void refreshMiniCalDot();
    void refreshMiniCalDotAtOffset(int dayOffset) override;
    // Adds the day to the waiting counts; starts at once when the queue is idle.
    void startCheckDotWithOffset(int dayOffset);
    void stopCheckDotWithOffset();
    // Queues the count of the first waiting day (any thread).
    void execCheckDot();
    QList<int> arOpeDotBox() const;

    // --- Header countdown --------------------------------------------------------
    // Redraws today's header on the main thread after the loads already queued.
    void queueHeaderReload();

    // --- Cancellation -----------------------------------------------------------------
    // Cancels every operation and waits until the queue is empty; never on the
    // main thread, whose help a running load needs to hand over its lists.
    void allQueueCancel();
    // From the main thread, on entering the background: allQueueCancel on a
    // thread of the machinery's own, never of Qt's shared pool; done runs on
    // the main thread afterwards.
    void cancelAllInBackground(std::function<void()> done);

    SerialQueue &queue() { return *m_queue; }
    // The reminders made anew, their question on the queue.
    ReminderRebuilds &reminderRebuilds() { return m_reminders; }

    // PlovikAppDelegateDelegate (main thread)
    void finishRefreshArrayData(EventRenewOperation &operation) override;
    void finishRefreshCalDot(int dayOffset, int tontalCnt, int uncompCnt) override;
    // Any thread.
    void returnCalDots(const QList<int> &dayOffsets) override;

private:
    explicit RefreshMachinery(DayListHost &host);
    static LoadedDay loadedDayOf(EventRenewOperation &operation);
    void queueLoad(int dayOffset);

    DetachableDayListHost m_host;
    DayListSubscribers m_lists;
    std::function<void(int)> m_loadRecorder;
    std::unique_ptr<SerialQueue> m_queue;
    DayLockTable m_locks;
    RefreshOrders m_orders;
    // Shared with the queue's thread.
    MarkCountQueue m_markCounts;
    ReminderRebuilds m_reminders;
    LoadedDayDelivery m_delivery;
};
