#include "core/foundation/clock.h"

#include <atomic>
#include <mutex>

namespace {

class SystemClock final : public Clock
{
protected:
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }
};

std::mutex &clockMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<Clock> &installedClock()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace

QDateTime Clock::now()
{
    std::shared_ptr<Clock> clock;
    {
        std::lock_guard lock(clockMutex());
        clock = installedClock();
    }
    return clock->currentDateTime().toLocalTime();
}

qint64 Clock::nowMSecsSinceEpoch()
{
    return now().toMSecsSinceEpoch();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(clockMutex());
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
