#pragma once

#include <QAnimationDriver>
#include <QPointer>

#include <vector>

class AnimationClockTimer;

// Drives every animation of the main thread, and every AnimationClockTimer,
// from the project clock instead of real time, for tests: move the clock, then
// catchUp(), and each animation stands where it would after that much time.
// Time is walked in frames so that animation groups and completions run in the
// order they would; a timer falls due at its exact moment.
//
// Made on the main thread; it installs itself and uninstalls when destroyed.
// Its time line starts at the clock's "now" when it is made and never goes
// back. Install the fake clock first.
class SteppingAnimationDriver : public QAnimationDriver
{
public:
    explicit SteppingAnimationDriver(int frameMs = 16);
    ~SteppingAnimationDriver() override;

    // The driver in use, or nullptr.
    static SteppingAnimationDriver *installed();

    // Runs animations, timers and posted events up to the clock's now.
    void catchUp();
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
    bool fireOneDueTimer();
    qint64 nextDue() const;
    static void deliverPostedEvents();

    struct Scheduled
    {
        QPointer<AnimationClockTimer> timer;
        qint64 due;
        quint64 order;
    };

    const int m_frameMs;
    const qint64 m_origin;
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
    quint64 m_nextOrder = 0;
    std::vector<Scheduled> m_timers;
};
