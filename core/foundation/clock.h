#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

// The one source of "now". Production code asks Clock::now(); tests install a
// clock of their own (tests/support/fakeclock.h) so that every "now" is fixed.
// Delayed work for the main thread is timed by the same clock, so that a test
// moves the clock instead of waiting.
class Clock
{
public:
    virtual ~Clock() = default;

    // The current moment, in local time.
    static QDateTime now();
    static qint64 nowMSecsSinceEpoch();

    // Runs fn on the main thread once ms milliseconds have passed on the
    // installed clock; never inline.
    static void runAfter(qint64 ms, std::function<void()> fn);

    // Replaces the clock for the whole process; nullptr restores the system clock.
    static void install(std::shared_ptr<Clock> clock);

    // With TZ unset the C library looks at the system's zone file again at
    // every local time conversion (a file system call each, several for each
    // date worked out). Naming that file in TZ keeps the zone and reads the
    // file once: a change of the system's zone shows at the next start, as
    // it does in the calendar store. A TZ that is set stays. Call first thing
    // in main(), before any thread starts.
    static void readLocalZoneOnce();

protected:
    virtual QDateTime currentDateTime() const = 0;
    // The system clock's way: a timer on the main thread.
    virtual void schedule(qint64 ms, std::function<void()> fn);
};
