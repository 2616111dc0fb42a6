// The lifecycle's transitions from the window's focus, minimising, hiding
// and Quit, on timers the fake clock drives.

#include "shell/app/applifecycle.h"
#include "shell/timer/tickscheduler.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/steppedtime.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the delegate. Each callback appends its own name to calls, so a test can compare
// the exact order. Entering the background adds one unit of pendingWork. whenBackgroundWorkDone
// holds its callback while that work is pending, and finishBackgroundWork later releases it.
class RecordingDelegate final : public LifecycleDelegate
{
public:
    void applicationDidBecomeActive() override { calls.append("active"); }
    void applicationWillResignActive() override { calls.append("resign"); }
    void applicationDidEnterBackground() override
    {
        calls.append("background");
        ++pendingWork;
    }
    void applicationWillEnterForeground() override { calls.append("foreground"); }
    void applicationWillTerminate() override { calls.append("terminate"); }
    void saveBeforeQuit() override { calls.append("save"); }
    // Runs done at once when nothing is pending or finishWorkAtOnce is set, and clears the count.
    // Otherwise it queues done in waiting until finishBackgroundWork.
    void whenBackgroundWorkDone(std::function<void()> done) override
    {
        if (pendingWork == 0 || finishWorkAtOnce) {
            pendingWork = 0;
            done();
        } else {
            waiting.push_back(std::move(done));
        }
    }
    void finishBackgroundWork()
    {
        pendingWork = 0;
        // Moves the queue out before running it. A callback that registers another wait then adds
        // to the emptied member instead of growing the vector being iterated. The clear leaves the
        // moved-from vector surely empty.
        const auto done = std::move(waiting);
        waiting.clear();
        for (const auto &fn : done)
            fn();
    }

    // Returns the log and empties it, so each expectation sees only the calls made since the
    // previous take.
    QStringList takeCalls()
    {
        const QStringList taken = calls;
        calls.clear();
        return taken;
    }

    QStringList calls;
    int pendingWork = 0;
    // Set by cases that are not about waiting, so entering the background never holds a quit or a
    // return.
    bool finishWorkAtOnce = false;
    std::vector<std::function<void()>> waiting;
};

class AppLifecycleTest : public EnvironmentTest
{
protected:
    using State = AppLifecycle::State;

    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
    }

    void advance(double seconds) { time.advanceSeconds(seconds); }

    // Declaration order matters here. time and timers come first, the delegate next, and the
    // lifecycle last, so the lifecycle is built over a live delegate and scheduler and is
    // destroyed before either.
    SteppedTime time{clock};
    std::shared_ptr<TickScheduler> timers = TickScheduler::mainThreadTimers();
    RecordingDelegate delegate;
    AppLifecycle lifecycle{delegate, *timers};
};

TEST_F(AppLifecycleTest, FocusMakesActiveAndAShortLossChangesNothing)
{
    EXPECT_EQ(lifecycle.state(), State::Inactive);
    lifecycle.windowShown();
    lifecycle.focusGained();
    EXPECT_EQ(delegate.takeCalls(), QStringList{"active"});
    lifecycle.focusGained();
    EXPECT_TRUE(delegate.takeCalls().isEmpty());

    // A dialog of another program for a moment.
    lifecycle.focusLost();
    // A regain within 0.2 s cancels the pending resign. The further second then shows that no late
    // timer fires it anyway.
    advance(0.2);
    lifecycle.focusGained();
    advance(1);
    EXPECT_TRUE(delegate.takeCalls().isEmpty());
    EXPECT_TRUE(lifecycle.isActive());

    // Two losses in a row schedule one resign only. Advancing by exactly kResignDelayMs yields a
    // single "resign" and the Inactive state.
    lifecycle.focusLost();
    lifecycle.focusLost();
    advance(AppLifecycle::kResignDelayMs / 1000.0);
    EXPECT_EQ(delegate.takeCalls(), QStringList{"resign"});
    EXPECT_EQ(lifecycle.state(), State::Inactive);

    lifecycle.focusGained();
    EXPECT_EQ(delegate.takeCalls(), QStringList{"active"});
}

TEST_F(AppLifecycleTest, MinimisingOrHidingGoesToTheBackgroundAndBack)
{
    struct Case
    {
        const char *name;
        bool activeFirst;
        bool focusLostFirst;
        QStringList away;
    };
    const std::vector<Case> cases = {
        {"minimised while active", true, false, {"resign", "background"}},
        {"focus lost, then minimised before the delay", true, true, {"resign", "background"}},
        {"hidden while inactive", false, false, {"background"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate recorder;
        // Lets each background entry finish at once, so every case can go on to the foreground
        // without releasing work by hand.
        recorder.finishWorkAtOnce = true;
        AppLifecycle machine(recorder, *timers);
        if (c.activeFirst)
            machine.focusGained();
        recorder.takeCalls();
        if (c.focusLostFirst)
            machine.focusLost();
        // Hidden twice on purpose: the background callbacks must still come once only.
        machine.windowHidden();
        machine.windowHidden();
        // Covers the resign delay. In the focus-lost-first case the hide comes before the delay
        // ends, and "resign" must still appear once, not twice.
        advance(1);
        EXPECT_EQ(recorder.takeCalls(), c.away);
        EXPECT_EQ(machine.state(), State::Background);

        machine.windowShown();
        EXPECT_EQ(recorder.takeCalls(), QStringList{"foreground"});
        machine.focusGained();
        EXPECT_EQ(recorder.takeCalls(), QStringList{"active"});

        // The focus may come while still minimised (a taskbar click).
        machine.windowHidden();
        // From the background a single focusGained brings both steps, foreground and then active,
        // in that order.
        recorder.takeCalls();
        machine.focusGained();
        EXPECT_EQ(recorder.takeCalls(), (QStringList{"foreground", "active"}));
    }
}

TEST_F(AppLifecycleTest, QuitSavesEntersTheBackgroundAndTerminatesAfterItsWork)
{
    struct Case
    {
        const char *name;
        std::function<void(AppLifecycle &)> before;
        QStringList untilWaiting;
    };
    const std::vector<Case> cases = {
        {"active", [](AppLifecycle &m) { m.focusGained(); }, {"resign", "background"}},
        {"inactive", [](AppLifecycle &) {}, {"save", "background"}},
        {"background", [](AppLifecycle &m) { m.windowHidden(); }, {"save"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate recorder;
        AppLifecycle machine(recorder, *timers);
        c.before(machine);
        recorder.takeCalls();
        // In the other cases quit's own background call adds the pending work. A machine already
        // in the background gets none from quit, so the work is set here to keep the wait held.
        if (machine.state() == State::Background)
            recorder.pendingWork = 1; // still stopping the loads

        int finished = 0;
        // Two quits: both completions are held while the background work runs, and neither the
        // save nor the background step repeats.
        machine.quit([&finished] { ++finished; });
        machine.quit([&finished] { ++finished; });
        EXPECT_EQ(recorder.takeCalls(), c.untilWaiting);
        EXPECT_EQ(machine.state(), State::Terminating);
        EXPECT_EQ(finished, 0);

        // Nothing from the window counts while it ends.
        machine.focusGained();
        machine.windowShown();
        EXPECT_TRUE(recorder.takeCalls().isEmpty());

        recorder.finishBackgroundWork();
        EXPECT_EQ(recorder.takeCalls(), QStringList{"terminate"});
        EXPECT_EQ(finished, 2);
        EXPECT_EQ(machine.state(), State::Terminated);
        // Once Terminated, a quit runs its completion at once: finished goes from 2 to 3.
        machine.quit([&finished] { ++finished; });
        EXPECT_EQ(finished, 3);
        // Waiting out the limit after a normal end must bring no second "terminate".
        advance(AppLifecycle::kQuitWaitLimitMs / 1000.0);
        EXPECT_TRUE(recorder.takeCalls().isEmpty());
    }
}

TEST_F(AppLifecycleTest, QuitEndsWithinItsLimitWhenTheBackgroundWorkHangs)
{
    lifecycle.focusGained();
    int finished = 0;
    lifecycle.quit([&finished] { ++finished; });
    // With the work never finished, 0.1 s before kQuitWaitLimitMs nothing has ended. At the limit
    // itself the completion runs and "terminate" is the last call.
    advance(AppLifecycle::kQuitWaitLimitMs / 1000.0 - 0.1);
    EXPECT_EQ(finished, 0);
    advance(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(delegate.calls.last(), "terminate");

    // The work ending late terminates nothing twice.
    delegate.finishBackgroundWork();
    // The queued wait callback runs after termination and must add neither a second "terminate"
    // nor a second completion.
    EXPECT_EQ(delegate.calls.count("terminate"), 1);
    EXPECT_EQ(finished, 1);
}

} // namespace
