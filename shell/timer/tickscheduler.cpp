#include "shell/timer/tickscheduler.h"

#include <QTimer>

namespace {

class QtTick final : public ScheduledTick
{
public:
    QtTick(int ms, bool repeating, std::function<void()> fn)
    {
        m_timer.setSingleShot(!repeating);
        m_timer.setInterval(ms);
        QObject::connect(&m_timer, &QTimer::timeout, [fn = std::move(fn)] { fn(); });
        m_timer.start();
    }

    void cancel() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int intervalMs() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

class QtTickScheduler final : public TickScheduler
{
public:
    std::unique_ptr<ScheduledTick> singleShot(int ms, std::function<void()> fn) override
    {
        return std::make_unique<QtTick>(ms, false, std::move(fn));
    }

    std::unique_ptr<ScheduledTick> repeating(int ms, std::function<void()> fn) override
    {
        return std::make_unique<QtTick>(ms, true, std::move(fn));
    }
};

} // namespace

std::shared_ptr<TickScheduler> TickScheduler::mainThreadTimers()
{
    return std::make_shared<QtTickScheduler>();
}
