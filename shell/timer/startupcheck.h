#pragma once

#include "daylist/host/listappearance.h"

#include <QString>

#include <atomic>
#include <memory>

class DayListsAtOnce;
class MainTimer;
class ScheduledTick;
class TickScheduler;
class ToastPresenter;

// The start-up check, asked for by a day list coming on screen and by the
// background fetch: forgets default and read-later calendars that are gone,
// then (unless the last run died inside them) searches the next event over
// the tabs, handles a change of date and ages old marks. A guard on disk
// tells the next run whether this one ended inside the checks. Main thread.
class StartupCheck final : public StartupCheckRunner
{
public:
    static constexpr int kStartupErrorToastMs = 5000;

    // backFetch: set while a background fetch runs; the guard is left alone then.
    StartupCheck(DayListsAtOnce &lists, MainTimer &timer, ToastPresenter &toasts, TickScheduler &scheduler,
                 std::shared_ptr<std::atomic_bool> backFetch);
    ~StartupCheck() override;

    void startupCheckProc() override;

private:
    void forgetCalendarSettingIfGone(const QString &key, const QString &japaneseToast);

    DayListsAtOnce &m_lists;
    MainTimer &m_timer;
    ToastPresenter &m_toasts;
    TickScheduler &m_scheduler;
    std::shared_ptr<std::atomic_bool> m_backFetch;
    std::unique_ptr<ScheduledTick> m_startupErrorTick;
};
