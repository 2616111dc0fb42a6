/*
 * Runs one timer on either of two clocks, picked when start() is called: the
 * SteppingAnimationDriver if one is installed, otherwise a precise QTimer. m_onDriver records
 * which clock holds the timer, and stop(), isActive() and remainingTime() all branch on it. The
 * driver calls fireFromDriver() when the booked time comes; that method books the next run of a
 * repeating timer before it emits timeout(). The destructor calls stop(), so the driver is never
 * left holding a booking for a deleted timer.
 */
#include "toolkit/animation/animationclocktimer.h"

#include "toolkit/animation/steppinganimationdriver.h"

#include <QPointer>

AnimationClockTimer::AnimationClockTimer(QObject *parent) : QObject(parent)
{
    m_realTimer.setSingleShot(true);
    m_realTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_realTimer, &QTimer::timeout, this, &AnimationClockTimer::timeout);
}

AnimationClockTimer::~AnimationClockTimer()
{
    stop();
}

void AnimationClockTimer::setSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
    m_realTimer.setSingleShot(singleShot);
}

void AnimationClockTimer::start(int ms)
{
    stop();
    // Negative intervals are clamped to 0, so start(-5) books a run of 0 ms on whichever clock is
    // used.
    m_intervalMs = std::max(0, ms);
    if (SteppingAnimationDriver *driver = SteppingAnimationDriver::installed()) {
        m_onDriver = true;
        driver->schedule(this, m_intervalMs);
        return;
    }
    m_realTimer.start(m_intervalMs);
}

void AnimationClockTimer::stop()
{
    m_realTimer.stop();
    // The driver is asked to cancel only a booking this timer made there; if the driver has since
    // been uninstalled, the call to it is skipped.
    if (m_onDriver) {
        m_onDriver = false;
        if (SteppingAnimationDriver *driver = SteppingAnimationDriver::installed())
            driver->cancel(this);
    }
}

bool AnimationClockTimer::isActive() const
{
    return m_onDriver || m_realTimer.isActive();
}

int AnimationClockTimer::remainingTime() const
{
    if (m_onDriver) {
        SteppingAnimationDriver *driver = SteppingAnimationDriver::installed();
        // A booking whose driver has been uninstalled reports -1, the same as a timer that is not
        // active.
        return driver ? int(driver->remaining(this)) : -1;
    }
    return m_realTimer.remainingTime();
}

void AnimationClockTimer::fireFromDriver()
{
    // The next turn is booked before anyone hears of this one, so that a
    // stop() or start() in a slot has the last word. A repeating timer of
    // no interval waits a millisecond, or the driver would never move on.
    SteppingAnimationDriver *driver = SteppingAnimationDriver::installed();
    if (m_singleShot || !driver)
        m_onDriver = false;
    else
        driver->schedule(this, std::max(1, m_intervalMs));
    emit timeout();
}

void AnimationClockTimer::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    // The timer is a child of context, so deleting context also deletes a pending timer. With no
    // context the timer has no parent and frees itself through deleteLater once it fires.
    auto *timer = new AnimationClockTimer(context);
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    connect(timer, &AnimationClockTimer::timeout, timer, [timer, guard, guarded, fn = std::move(fn)] {
        timer->deleteLater();
        if (!guarded || guard)
            fn();
    });
    timer->start(ms);
}
