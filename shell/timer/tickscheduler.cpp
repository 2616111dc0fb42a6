#include "shell/timer/tickscheduler.h"

#include "toolkit/animation/animationclocktimer.h"

namespace {

// On the animations' time line: real time in the application, the fake
// clock in tests, like every other timer of the screens.
class ClockTick final : public ScheduledTick
{
public:
    ClockTick(int ms, bool repeating, std::function<void()> fn)
    {
        m_timer.setSingleShot(!repeating);
        QObject::connect(&m_timer, &AnimationClockTimer::timeout, [fn = std::move(fn)] { fn(); });
        m_timer.start(ms);
    }

    void cancel() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int intervalMs() const override { return m_timer.interval(); }

private:
    AnimationClockTimer m_timer;
};

class ClockTickScheduler final : public TickScheduler
{
public:
    std::unique_ptr<ScheduledTick> singleShot(int ms, std::function<void()> fn) override
    {
        return std::make_unique<ClockTick>(ms, false, std::move(fn));
    }

    std::unique_ptr<ScheduledTick> repeating(int ms, std::function<void()> fn) override
    {
        return std::make_unique<ClockTick>(ms, true, std::move(fn));
    }
};

} // namespace

std::shared_ptr<TickScheduler> TickScheduler::mainThreadTimers()
{
    return std::make_shared<ClockTickScheduler>();
}
