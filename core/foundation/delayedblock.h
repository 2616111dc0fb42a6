#pragma once

#include <QPointer>
#include <QObject>

#include <functional>

// Runs block once, later, never inline (a delay of 0 runs on the next turn of
// the event loop). It runs on the calling thread when that thread runs an event
// loop; from a thread without one (a queue worker) it runs on the main thread,
// so that no request is silently lost. Requests cannot be cancelled.
// A delay for the main thread is timed by the project clock (Clock::runAfter),
// so tests move their clock instead of waiting.
void performBlock(std::function<void()> block, double afterDelaySeconds);

// As above, but skipped when receiver is gone by then.
void performBlock(QObject *receiver, std::function<void()> block, double afterDelaySeconds);
