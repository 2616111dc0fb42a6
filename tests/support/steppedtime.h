#pragma once

#include "tests/support/fakeclock.h"
#include "toolkit/animation/steppinganimationdriver.h"

#include <QDateTime>
#include <QTime>

#include <memory>

// A fake clock and a stepping animation driver on it: advance() moves the
// clock and brings every animation and animation-clock timer along, without
// waiting in real time. For tests that link the toolkit.
class SteppedTime
{
public:
    explicit SteppedTime(const QDateTime &start = QDateTime(QDate(2026, 3, 9), QTime(9, 0)))
        : clock(FakeClock::install(start)), driver(std::make_unique<SteppingAnimationDriver>())
    {
        driver->catchUp();
    }
    ~SteppedTime() { driver.reset(); }

    void advance(qint64 ms)
    {
        clock->advanceMSecs(ms);
        driver->catchUp();
    }
    void advanceSeconds(double seconds) { advance(qint64(seconds * 1000.0 + 0.5)); }

    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<SteppingAnimationDriver> driver;
};
