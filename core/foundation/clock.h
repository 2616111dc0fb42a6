#pragma once

#include <QDateTime>

#include <memory>

// The one source of "now". Production code asks Clock::now(); tests install a
// clock of their own (tests/support/fakeclock.h) so that every "now" is fixed.
class Clock
{
public:
    virtual ~Clock() = default;

    // The current moment, in local time.
    static QDateTime now();
    static qint64 nowMSecsSinceEpoch();

    // Replaces the clock for the whole process; nullptr restores the system clock.
    static void install(std::shared_ptr<Clock> clock);

protected:
    virtual QDateTime currentDateTime() const = 0;
};
