#include "core/foundation/clock.h"

#include "core/foundation/installedinstance.h"
#include "core/foundation/mainthread.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace {

class SystemClock final : public Clock
{
protected:
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }
};

InstalledInstance<Clock> &slot()
{
    static InstalledInstance<Clock> s;
    return s;
}

// Installing none goes back to the system's clock.
std::shared_ptr<Clock> currentClock()
{
    return slot().current<SystemClock>();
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
    slot().install(std::move(clock));
}
