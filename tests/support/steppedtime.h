#pragma once

#include "tests/support/fakeclock.h"
#include "toolkit/animation/steppinganimationdriver.h"

#include <QDateTime>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

// A stepping animation driver on the test environment's fake clock: advance()
// walks the clock forward and brings every animation and animation-clock
// timer (the application's timers among them) along, without waiting in real
// time; a timer sees the clock at its own moment. setClock() puts the clock at
// another moment without counting the jump, as Qt's timers count elapsed
// time. For tests that link the toolkit.
//
// The driver's time line starts at the installed clock, so it is made by
// start() (or the first advance()) once the environment is up, in the
// fixture's SetUp.
class SteppedTime
{
public:
    // Monday 9 March 2026, 09:00: where the widget tests' time starts.
    static QDateTime defaultStart() { return QDateTime(QDate(2026, 3, 9), QTime(9, 0)); }

    // On the environment's clock, first set to startAt when given.
    explicit SteppedTime(std::shared_ptr<FakeClock> fakeClock, const std::optional<QDateTime> &startAt = std::nullopt)
        : clock(std::move(fakeClock))
    {
        if (startAt)
            clock->set(*startAt);
    }
    ~SteppedTime() { driver.reset(); }

    void start()
    {
        if (driver)
            return;
        driver = std::make_unique<SteppingAnimationDriver>();
        driver->setClockMover([c = clock](qint64 ms) { c->advanceMSecs(ms); });
        driver->catchUp();
    }

    // afterEachTimer runs after every timer that fires on the way.
    void advance(qint64 ms, const std::function<void()> &afterEachTimer = {})
    {
        start();
        driver->advanceBy(ms, afterEachTimer);
    }
    void advanceSeconds(double seconds, const std::function<void()> &afterEachTimer = {})
    {
        advance(qint64(seconds * 1000.0 + 0.5), afterEachTimer);
    }
    void setClock(const QDateTime &now)
    {
        clock->set(now);
        if (driver)
            driver->clockWasSet();
    }

    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<SteppingAnimationDriver> driver;
};
