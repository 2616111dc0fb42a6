#pragma once

#include "daylist/host/listoverlays.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class DayListsAtOnce;
class DayListHost;
class OverlayHost;
class RefreshMachinery;
class ScheduledTick;
class TickScheduler;

// Turns changes of the calendar store (the application's own included) and
// of the cloud copy into reloads. A change soon after the last handling is
// pooled with those that follow it into one handling; the list in front
// reloads at once, after another program's change too, every other list is
// marked for the timer. A supervision step, every 6 s and at once on
// each call, ends a pooling that no refresh order keeps alive and takes the
// wait view down.
//
// Main thread only; change notices from other threads are passed to the main
// thread first.
class StoreChangeHandler : public QObject, public WaitViewSupervision
{
public:
    static constexpr double kPoolingWindowSeconds = 2.5;
    static constexpr double kPooledHandlingSeconds = 2.6;
    static constexpr int kSupervisionMs = 6000;
    static constexpr double kOrderQuietSeconds = 5.0;

    StoreChangeHandler(RefreshMachinery &machinery, DayListsAtOnce &lists, DayListHost &host, OverlayHost &overlays,
                       TickScheduler &scheduler);
    ~StoreChangeHandler() override;

    // Follows the store's change post and the cloud's external-change post.
    void observe();
    void stopObserving();

    // A change of the calendar store.
    void eventStoreChanged();
    // A change of the cloud copy by another device.
    void icloudChanged();
    // The handling of one change or of a pooled burst.
    void execEventStoreChanged();
    // One supervision step now; the periodic steps run from the first call on.
    void autoWaitView() override;

    bool eventChangePooling() const { return m_eventChangePooling; }
    // Entering the background ends a pooling.
    void setEventChangePooling(bool pooling) { m_eventChangePooling = pooling; }
    // Whether the postpone menu is on screen, as its owner keeps it: the wait
    // view never covers it.
    void setPostponeMenuShown(std::function<bool()> isShown) { m_postponeMenuShown = std::move(isShown); }
    // Seconds since 1970 of the last handling; 0 before the first.
    double lastStoreChangeTime() const { return m_lastStoreChangeTime; }

private:
    bool forwardedToMainThread(void (StoreChangeHandler::*handler)());
    void supervisionStep();

    RefreshMachinery &m_machinery;
    DayListsAtOnce &m_lists;
    DayListHost &m_host;
    OverlayHost &m_overlays;
    TickScheduler &m_scheduler;

    bool m_eventChangePooling = false;
    std::function<bool()> m_postponeMenuShown;
    bool m_handling = false;
    double m_lastStoreChangeTime = 0;
    std::vector<std::unique_ptr<ScheduledTick>> m_pooledHandlings;
    std::unique_ptr<ScheduledTick> m_supervision;
};
