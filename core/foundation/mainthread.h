#pragma once

#include <functional>

// Work for the main thread (the thread of the QCoreApplication), from any thread.
//
// Delayed work never relies on a worker thread's event loop: it always runs on
// the main thread. Once shutdown began, new and pending work is skipped and
// every thread waiting in runBlocking() is released.
class MainThread
{
public:
    static bool isCurrent();

    // Runs fn on the main thread and waits for it. Inline when already on the
    // main thread. Returns false when fn was skipped because shutdown began.
    static bool runBlocking(const std::function<void()> &fn);

    // Runs fn on the main thread after ms milliseconds; never inline, even for 0.
    static void later(std::function<void()> fn, int ms = 0);

    // Runs fn on the main thread (called there) after the paints already
    // asked for and what they set off for the next turn of the event loop:
    // it waits behind the events posted so far, the widgets' update requests
    // among them (Qt posts those at low priority), then for one more turn.
    static void afterPendingPaints(std::function<void()> fn);

    // Runs the blocking requests that wait for the main thread now. The main
    // thread calls this while it waits for a worker, so the two never deadlock.
    static void processBlockingRequests();

    static void beginShutdown();
    static bool isShuttingDown();

    // Tests start every case afresh.
    static void resetShutdownForTests();
};
