#include "toolkit/animation/steppinganimationdriver.h"

#include "toolkit/animation/animationclocktimer.h"

#include "core/foundation/clock.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

// The driver that installed() reports, set by the constructor and cleared by the destructor.
SteppingAnimationDriver *&current()
{
    static SteppingAnimationDriver *driver = nullptr;
    return driver;
}

} // namespace

SteppingAnimationDriver::SteppingAnimationDriver(int frameMs)
    : m_frameMs(std::max(1, frameMs)), m_origin(Clock::nowMSecsSinceEpoch())
{
    install();
    current() = this;
}

SteppingAnimationDriver::~SteppingAnimationDriver()
{
    // Cleared only when this is still the recorded driver, so a driver made later stays recorded.
    if (current() == this)
        current() = nullptr;
    // Timers still waiting here will never fire: they are no longer active.
    for (const Scheduled &s : m_timers)
        if (s.timer)
            s.timer->m_onDriver = false;
    uninstall();
}

SteppingAnimationDriver *SteppingAnimationDriver::installed()
{
    return current();
}

qint64 SteppingAnimationDriver::elapsed() const
{
    // QAnimationDriver reads this as time since start(), so animations see time walked on the time
    // line, not wall time.
    return m_now - m_startedAt;
}

void SteppingAnimationDriver::start()
{
    // Restarts elapsed() at 0 from the current point of the time line.
    m_startedAt = m_now;
    QAnimationDriver::start();
}

void SteppingAnimationDriver::stop()
{
    QAnimationDriver::stop();
}

void SteppingAnimationDriver::catchUp(const std::function<void()> &afterEachTimer)
{
    // The target is how far the clock has moved past the origin: with origin 1000 and the clock at
    // 1500, the walk goes to 500.
    walkTo(Clock::nowMSecsSinceEpoch() - m_origin, afterEachTimer);
}

void SteppingAnimationDriver::advanceBy(qint64 ms, const std::function<void()> &afterEachTimer)
{
    Q_ASSERT(m_moveClock);
    // Negative steps count as 0, so the time line never goes back.
    walkTo(m_now + std::max<qint64>(0, ms), afterEachTimer);
}

void SteppingAnimationDriver::walkTo(qint64 target, const std::function<void()> &afterEachTimer)
{
    // Done before the loop so that work already due at m_now, such as a timer set for 0 ms, runs
    // even when the target is not ahead.
    deliverPostedEvents();
    fireDueTimers(afterEachTimer);
    while (m_now < target) {
        // Frames only while animations run; otherwise straight to the next timer.
        const qint64 frame = isRunning() ? m_now + m_frameMs : target;
        // Example with 16 ms frames, an animation running, m_now 0, target 40 and a timer due at
        // 20: the walk stops at 16, 20 (timer fires), 36 and 40. With nothing running it goes
        // straight from timer to timer.
        const qint64 next = std::min({frame, target, nextDue()});
        m_now = next;
        moveClockToTimeLine();
        if (isRunning())
            advance();
        deliverPostedEvents();
        fireDueTimers(afterEachTimer);
    }
}

void SteppingAnimationDriver::moveClockToTimeLine()
{
    if (!m_moveClock)
        return;
    // The amount that makes the clock read m_origin + m_now; with origin 1000, m_now 20 and the
    // clock at 1000, the clock is moved by 20.
    const qint64 behind = m_origin + m_now - Clock::nowMSecsSinceEpoch();
    if (behind != 0)
        m_moveClock(behind);
}

void SteppingAnimationDriver::clockWasSet()
{
    // Re-pins the origin so the clock's new reading maps to the same point of the time line.
    m_origin = Clock::nowMSecsSinceEpoch() - m_now;
}

void SteppingAnimationDriver::fireDueTimers(const std::function<void()> &afterEachTimer)
{
    // One timer at a time, with events delivered between them, so a timer that books another one
    // that is already due also fires in this pass.
    while (fireOneDueTimer()) {
        deliverPostedEvents();
        if (afterEachTimer)
            afterEachTimer();
    }
}

void SteppingAnimationDriver::deliverPostedEvents()
{
    // Animations register on the next turn of the event loop, in two rounds.
    // deleteLater() counts too, as it would in the running event loop.
    for (int round = 0; round < 3; ++round) {
        // Three rounds, so that events posted by the handlers of one round are delivered in the
        // next.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void SteppingAnimationDriver::schedule(AnimationClockTimer *timer, int ms)
{
    // A timer has at most one entry; booking it again replaces its earlier due time. Negative ms
    // count as 0.
    cancel(timer);
    m_timers.push_back({timer, m_now + std::max(0, ms), m_nextOrder++});
}

void SteppingAnimationDriver::cancel(AnimationClockTimer *timer)
{
    // Entries whose timer has been destroyed are dropped here as well.
    std::erase_if(m_timers, [timer](const Scheduled &s) { return s.timer == timer || !s.timer; });
}

qint64 SteppingAnimationDriver::remaining(const AnimationClockTimer *timer) const
{
    // Overdue timers report 0; -1 means the timer is not booked.
    for (const Scheduled &s : m_timers)
        if (s.timer == timer)
            return std::max<qint64>(0, s.due - m_now);
    return -1;
}

qint64 SteppingAnimationDriver::nextDue() const
{
    // With nothing booked this stays at the maximum, so walkTo's std::min ignores it.
    qint64 due = std::numeric_limits<qint64>::max();
    for (const Scheduled &s : m_timers)
        if (s.timer)
            due = std::min(due, s.due);
    return due;
}

bool SteppingAnimationDriver::fireOneDueTimer()
{
    auto best = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (!it->timer || it->due > m_now)
            continue;
        // Earliest due time first; timers due at the same moment fire in the order they were
        // booked.
        if (best == m_timers.end() || it->due < best->due || (it->due == best->due && it->order < best->order))
            best = it;
    }
    if (best == m_timers.end())
        return false;
    QPointer<AnimationClockTimer> timer = best->timer;
    // The entry is erased before the timer runs, so the timer can book itself again from
    // fireFromDriver.
    m_timers.erase(best);
    if (timer)
        timer->fireFromDriver();
    return true;
}
