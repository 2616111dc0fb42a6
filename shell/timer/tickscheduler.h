#pragma once

#include <functional>
#include <memory>

// A timer that a TickScheduler started. Destroying the handle stops it.
class ScheduledTick
{
public:
    virtual ~ScheduledTick() = default;
    virtual void cancel() = 0;
    // A single shot stays active until it has fired.
    virtual bool isActive() const = 0;
    virtual int intervalMs() const = 0;
};

// Timers of the main thread. mainThreadTimers() runs them on the animations'
// time line (toolkit/animation/animationclocktimer.h): real time in the
// application; in a test with the stepping driver they fire as the fake clock
// moves, so that no test waits for real seconds.
class TickScheduler
{
public:
    virtual ~TickScheduler() = default;

    // fn runs once on the main thread after ms milliseconds.
    virtual std::unique_ptr<ScheduledTick> singleShot(int ms, std::function<void()> fn) = 0;
    // fn runs on the main thread every ms milliseconds until the handle goes.
    virtual std::unique_ptr<ScheduledTick> repeating(int ms, std::function<void()> fn) = 0;

    // Handles are made and destroyed on the main thread.
    static std::shared_ptr<TickScheduler> mainThreadTimers();
};
