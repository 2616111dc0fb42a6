#pragma once

#include <QAnimationDriver>
#include <QPointer>

#include <functional>
#include <vector>

class AnimationClockTimer;

// Drives every animation of the main thread, and every AnimationClockTimer,
// from the project clock instead of real time, for tests: move the clock, then
// catchUp(), and each animation stands where it would after that much time;
// or, with a clock mover, advanceBy() walks the time line and the clock
// together. Time is walked in frames so that animation groups and completions
// run in the order they would; a timer falls due at its exact moment, and with
// a clock mover the clock reads that moment while the timer runs.
//
// Made on the main thread; it installs itself and uninstalls when destroyed.
// Its time line starts at the clock's "now" when it is made and never goes
// back. Install the fake clock first. Timers count time walked, not the wall
// clock, as Qt's do: after setting the clock to another moment, call
// clockWasSet() and the jump is not counted.
class SteppingAnimationDriver : public QAnimationDriver
{
public:
    explicit SteppingAnimationDriver(int frameMs = 16);
    ~SteppingAnimationDriver() override;

    // The driver in use, or nullptr.
    static SteppingAnimationDriver *installed();

    // How to move the (fake) clock by some ms, so that it follows the walk.
    void setClockMover(std::function<void(qint64 ms)> moveBy) { m_moveClock = std::move(moveBy); }

    // Runs animations, timers and posted events up to the clock's now.
    // afterEachTimer runs after every timer that fires, for a test to let the
    // work that the timer started finish before time moves on.
    void catchUp(const std::function<void()> &afterEachTimer = {});
    // Walks ms further, the clock along with it; needs a clock mover.
    void advanceBy(qint64 ms, const std::function<void()> &afterEachTimer = {});
    // The clock was set to another moment: the time line stays where it is.
    void clockWasSet();
    // Milliseconds of the time line walked so far.
    qint64 timeLine() const { return m_now; }

    qint64 elapsed() const override;

protected:
    void start() override;
    void stop() override;

private:
    friend class AnimationClockTimer;
    void schedule(AnimationClockTimer *timer, int ms);
    void cancel(AnimationClockTimer *timer);
    qint64 remaining(const AnimationClockTimer *timer) const;
    void walkTo(qint64 target, const std::function<void()> &afterEachTimer);
    void moveClockToTimeLine();
    bool fireOneDueTimer();
    void fireDueTimers(const std::function<void()> &afterEachTimer);
    qint64 nextDue() const;
    static void deliverPostedEvents();

    struct Scheduled
    {
        QPointer<AnimationClockTimer> timer;
        qint64 due;
        quint64 order;
    };

    const int m_frameMs;
    qint64 m_origin;
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
    quint64 m_nextOrder = 0;
    std::vector<Scheduled> m_timers;
    std::function<void(qint64)> m_moveClock;
};
