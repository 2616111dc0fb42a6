#include "shell/app/applifecycle.h"

#include "shell/timer/tickscheduler.h"

AppLifecycle::AppLifecycle(LifecycleDelegate &delegate, TickScheduler &scheduler)
    : m_delegate(delegate), m_scheduler(scheduler)
{
}

AppLifecycle::~AppLifecycle()
{
    *m_alive = false;
}

void AppLifecycle::focusGained()
{
    cancelPendingResign();
    switch (m_state) {
    case State::Background:
        m_delegate.applicationWillEnterForeground();
        m_state = State::Inactive;
        [[fallthrough]];
    case State::Inactive:
        m_state = State::Active;
        m_delegate.applicationDidBecomeActive();
        return;
    case State::Active:
    case State::Terminating:
    case State::Terminated:
        return;
    }
}

void AppLifecycle::focusLost()
{
    if (m_state != State::Active || (m_pendingResign && m_pendingResign->isActive()))
        return;
    m_pendingResign = m_scheduler.singleShot(kResignDelayMs, [this] {
        if (m_state == State::Active)
            resignNow();
    });
}

void AppLifecycle::windowHidden()
{
    if (m_state == State::Active)
        resignNow();
    if (m_state == State::Inactive)
        enterBackground();
}

void AppLifecycle::windowShown()
{
    if (m_state != State::Background)
        return;
    m_delegate.applicationWillEnterForeground();
    m_state = State::Inactive;
}

void AppLifecycle::quit(std::function<void()> finished)
{
    if (m_state == State::Terminated) {
        if (finished)
            finished();
        return;
    }
    if (finished)
        m_finished.push_back(std::move(finished));
    if (m_state == State::Terminating)
        return;

    if (m_state == State::Active)
        resignNow();
    else
        m_delegate.saveBeforeQuit();
    if (m_state == State::Inactive)
        enterBackground();
    m_state = State::Terminating;

    // Whichever comes first: the background work's end or the limit.
    std::weak_ptr<bool> alive = m_alive;
    m_quitLimit = m_scheduler.singleShot(kQuitWaitLimitMs, [this] { terminate(); });
    m_delegate.whenBackgroundWorkDone([this, alive] {
        if (const auto living = alive.lock(); living && *living)
            terminate();
    });
}

void AppLifecycle::cancelPendingResign()
{
    // Cancelled, not destroyed: the timer may be the one that is firing.
    if (m_pendingResign)
        m_pendingResign->cancel();
}

void AppLifecycle::resignNow()
{
    cancelPendingResign();
    m_state = State::Inactive;
    m_delegate.applicationWillResignActive();
}

void AppLifecycle::enterBackground()
{
    m_state = State::Background;
    m_delegate.applicationDidEnterBackground();
}

void AppLifecycle::terminate()
{
    if (m_state != State::Terminating)
        return;
    if (m_quitLimit)
        m_quitLimit->cancel();
    m_state = State::Terminated;
    m_delegate.applicationWillTerminate();
    const auto finished = std::move(m_finished);
    m_finished.clear();
    for (const auto &fn : finished)
        fn();
}
