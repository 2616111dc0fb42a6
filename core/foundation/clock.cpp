#include "core/foundation/clock.h"

#include "core/foundation/mainthread.h"

#include <algorithm>
#include <climits>
#include <ctime>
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

std::shared_ptr<Clock> currentClock()
{
    std::lock_guard lock(clockMutex());
    return installedClock();
}

} // namespace

QDateTime Clock::now()
{
    return currentClock()->currentDateTime().toLocalTime();
}

void Clock::runAfter(qint64 ms, std::function<void()> fn)
{
    currentClock()->schedule(std::max<qint64>(ms, 0), std::move(fn));
}

void Clock::schedule(qint64 ms, std::function<void()> fn)
{
    MainThread::later(std::move(fn), int(std::min<qint64>(ms, INT_MAX)));
}

qint64 Clock::nowMSecsSinceEpoch()
{
    return now().toMSecsSinceEpoch();
}

void Clock::readLocalZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(clockMutex());
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
