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

void AnimationClockTimer::start(int ms)
{
    stop();
    if (SteppingAnimationDriver *driver = SteppingAnimationDriver::installed()) {
        m_onDriver = true;
        driver->schedule(this, ms);
        return;
    }
    m_realTimer.start(std::max(0, ms));
}

void AnimationClockTimer::stop()
{
    m_realTimer.stop();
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

void AnimationClockTimer::fireFromDriver()
{
    m_onDriver = false;
    emit timeout();
}

void AnimationClockTimer::singleShot(int ms, QObject *context, std::function<void()> fn)
{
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
