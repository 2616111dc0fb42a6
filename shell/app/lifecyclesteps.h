#pragma once

#include "shell/app/applifecycle.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class AppOverlays;
class AppTabs;
class DayScreens;
class ExternalCommands;
class MainTimer;
class MiniCalOverlay;
class OtherScreens;
class RefreshMachinery;
class StoreChangeHandler;

// What the application does at each change of its lifecycle: what is saved
// when the window loses the focus, what stops and is cancelled in the
// background, what restarts and reloads in the foreground, what is recorded
// on becoming active, and the last save at the end; with the observers of
// the notification centre that run only while the application is in front.
// Main thread only.
class LifecycleSteps : public QObject, public LifecycleDelegate
{
public:
    struct Parts
    {
        ExternalCommands &commands;
        RefreshMachinery &machinery;
        StoreChangeHandler &changes;
        MainTimer &timer;
        DayScreens &screens;
        MiniCalOverlay &miniCalendar;
        OtherScreens &others;
        AppOverlays &overlays;
        AppTabs &tabs;
        // Set while a background fetch runs.
        std::shared_ptr<std::atomic_bool> backFetch;
    };

    explicit LifecycleSteps(Parts parts);
    ~LifecycleSteps() override;

    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    void saveBeforeQuit() override;
    void whenBackgroundWorkDone(std::function<void()> done) override;

    // Copies what the widget and the watch read into the app-group store.
    void saveGUD();
    // Records today as the day of the latest use, keeping the one before.
    void saveLastUseDay();
    // The observers of the notification centre (store and cloud changes,
    // the return to today), and their removal. Toast posts reach the toasts
    // at all times.
    void setNotification();
    void removeNotification();

private:
    void saveForLeaving();
    void backgroundWorkEnded();

    Parts m_parts;
    int m_backgroundWork = 0;
    std::vector<std::function<void()>> m_backgroundWaiters;
    // Owner of the observation that outlives removeNotification().
    const int m_saveBeforeExitObserver = 0;
};
