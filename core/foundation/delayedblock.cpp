#include "core/foundation/delayedblock.h"

#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int toMilliseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return int(std::min(std::llround(seconds * 1000.0), static_cast<long long>(INT_MAX)));
}

bool currentThreadRunsEventLoop()
{
    QThread *thread = QThread::currentThread();
    return thread->loopLevel() > 0 && thread->eventDispatcher() != nullptr;
}

} // namespace

void performBlock(std::function<void()> block, double afterDelaySeconds)
{
    const int ms = toMilliseconds(afterDelaySeconds);
    if (!MainThread::isCurrent() && currentThreadRunsEventLoop()) {
        QTimer::singleShot(ms, std::move(block));
        return;
    }
    if (ms > 0)
        Clock::runAfter(ms, std::move(block));
    else
        MainThread::later(std::move(block), 0);
}

void performBlock(QObject *receiver, std::function<void()> block, double afterDelaySeconds)
{
    QPointer<QObject> guard(receiver);
    performBlock(
        [guard, block = std::move(block)] {
            if (guard)
                block();
        },
        afterDelaySeconds);
}
