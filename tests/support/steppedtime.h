#pragma once

#include "tests/support/fakeclock.h"
#include "toolkit/animation/steppinganimationdriver.h"

#include <QDateTime>
#include <QTime>

#include <functional>
#include <memory>

// A fake clock and a stepping animation driver on it: advance() walks the
// clock forward and brings every animation and animation-clock timer (the
// application's timers among them) along, without waiting in real time; a
// timer sees the clock at its own moment. setClock() puts the clock at
// another moment without counting the jump, as Qt's timers count elapsed
// time. For tests that link the toolkit.
class SteppedTime
{
public:
    explicit SteppedTime(const QDateTime &start = QDateTime(QDate(2026, 3, 9), QTime(9, 0)))
        : SteppedTime(FakeClock::install(start))
    {
    }
    // On a fake clock that is already installed.
    explicit SteppedTime(std::shared_ptr<FakeClock> installed)
        : clock(std::move(installed)), driver(std::make_unique<SteppingAnimationDriver>())
    {
        driver->setClockMover([c = clock](qint64 ms) { c->advanceMSecs(ms); });
        driver->catchUp();
    }
    ~SteppedTime() { driver.reset(); }

    // afterEachTimer runs after every timer that fires on the way.
    void advance(qint64 ms, const std::function<void()> &afterEachTimer = {})
    {
        driver->advanceBy(ms, afterEachTimer);
    }
    void advanceSeconds(double seconds, const std::function<void()> &afterEachTimer = {})
    {
        advance(qint64(seconds * 1000.0 + 0.5), afterEachTimer);
    }
    void setClock(const QDateTime &now)
    {
        clock->set(now);
        driver->clockWasSet();
    }

    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<SteppingAnimationDriver> driver;
};
