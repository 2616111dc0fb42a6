#pragma once

#include <functional>
#include <memory>
#include <vector>

class ScheduledTick;
class TickScheduler;

// What the application delegate does at each change of the lifecycle.
class LifecycleDelegate
{
public:
    virtual ~LifecycleDelegate() = default;

    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationWillResignActive() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationWillTerminate() = 0;

    // A quit that does not pass through resigning active (the window had no
    // focus) still saves what resigning saves.
    virtual void saveBeforeQuit() = 0;
    // Runs done on the main thread once the work that entering the background
    // started (stopping the loads) has ended; at once when there is none.
    virtual void whenBackgroundWorkDone(std::function<void()> done) = 0;
};

// The application's lifecycle on the desktop: the window with the focus is
// active; losing the focus resigns active, after a short delay so that a
// focus that comes straight back changes nothing; a minimised window or one
// closed to the tray icon is in the background; Quit resigns (or saves),
// enters the background, waits for the background work and terminates.
//
// The application starts inactive and becomes active with its first focus.
// Main thread only.
class AppLifecycle
{
public:
    enum class State { Inactive, Active, Background, Terminating, Terminated };

    // Focus lost for this long resigns active.
    static constexpr int kResignDelayMs = 400;
    // A quit waits at most this long for the background work.
    static constexpr int kQuitWaitLimitMs = 10000;

    AppLifecycle(LifecycleDelegate &delegate, TickScheduler &scheduler);
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle &) = delete;
    AppLifecycle &operator=(const AppLifecycle &) = delete;

    State state() const { return m_state; }
    bool isActive() const { return m_state == State::Active; }

    // Inputs from the window.
    void focusGained();
    void focusLost();
    // Minimised, or hidden to the tray icon.
    void windowHidden();
    // Shown again and not minimised.
    void windowShown();

    // Ends the application; finished runs once it terminated. A second quit
    // while one is under way only adds its finished.
    void quit(std::function<void()> finished);

private:
    void cancelPendingResign();
    void resignNow();
    void enterBackground();
    void terminate();

    LifecycleDelegate &m_delegate;
    TickScheduler &m_scheduler;
    State m_state = State::Inactive;
    std::unique_ptr<ScheduledTick> m_pendingResign;
    std::unique_ptr<ScheduledTick> m_quitLimit;
    std::vector<std::function<void()>> m_finished;
    // Guards against a terminate after the delegate went (the wait's callback
    // may come late).
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
