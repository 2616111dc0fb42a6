#pragma once

#include "shell/timer/starcarryover.h"

#include <functional>
#include <memory>

class DayListsAtOnce;
class DayListHost;
class OverlayHost;
class RefreshMachinery;
class ScheduledTick;
class StoreChangeHandler;
class TickScheduler;

// The application's one repeating timer. A tick that notices a new day
// carries stars forward, ages old marks and marks every list for reload;
// other ticks reload at most one marked tab list (and the marked modal list).
// Every tick keeps the next-event countdown current. Main thread only.
class MainTimer
{
public:
    static constexpr int kTickMs = 11000;
    static constexpr int kSpeedUpTickMs = 55000;
    // In the speed-up mode the current list reloads on every 12th tick.
    static constexpr int kSpeedUpTicksBetweenReloads = 11;
    static inline const QString kDateChangedToast = QStringLiteral("日付がかわりました");

    MainTimer(RefreshMachinery &machinery, DayListsAtOnce &lists, DayListHost &host, OverlayHost &overlays,
              StoreChangeHandler &changes, TickScheduler &scheduler);
    ~MainTimer();

    // (Re)starts the timer: every 11 s, or every 55 s when "USERDEF_SPEEDUP" is not 0.
    void resetTimer();
    void stopTimer();
    bool isRunning() const;
    int intervalMs() const;

    // One tick.
    void looptimer();
    // Runs at the end of every tick (the reminders look at their settings).
    void setOnTick(std::function<void()> onTick) { m_onTick = std::move(onTick); }
    // Handles a new day; true when it did. Returns false at once when called
    // while it runs.
    bool checkDateChange();

    StarCarryOver &starCarryOver() { return m_starCarryOver; }

    // Ticks seen in a row with the wait view up; showing the wait view starts it again.
    int waitViewTimerCheckCnt() const { return m_waitViewTimerCheckCnt; }
    void resetWaitViewTimerCheckCnt() { m_waitViewTimerCheckCnt = 0; }

private:
    void reloadOneMarkedList();
    void speedUpTick();
    void superviseWaitView();
    void keepCountdownCurrent();

    RefreshMachinery &m_machinery;
    DayListsAtOnce &m_lists;
    DayListHost &m_host;
    OverlayHost &m_overlays;
    StoreChangeHandler &m_changes;
    TickScheduler &m_scheduler;
    StarCarryOver m_starCarryOver;

    std::unique_ptr<ScheduledTick> m_timer;
    int m_waitViewTimerCheckCnt = 0;
    int m_speedUpTickCount = 0;
    bool m_dateChangeBusy = false;
    std::function<void()> m_onTick;
};
