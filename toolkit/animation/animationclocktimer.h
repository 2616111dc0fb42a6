#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A timer on the animations' time line: real time in the application, the
// stepping driver's time while a test has one installed
// (steppinganimationdriver.h), so that delays of the screens (a toast's stay,
// a banner's display time) move with their animations and the application's
// timers move with the fake clock. Use it instead of QPauseAnimation, which Qt
// runs on a real timer of its own. Single shot unless told otherwise. Main
// thread only.
class AnimationClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit AnimationClockTimer(QObject *parent = nullptr);
    ~AnimationClockTimer() override;

    // Repeating: timeout() every interval until stopped.
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return m_singleShot; }

    // Starts (or restarts) the timer; timeout() follows ms later.
    void start(int ms);
    void stop();
    bool isActive() const;
    // ms until the next timeout; -1 when not active.
    int remainingTime() const;
    // The ms of the last start.
    int interval() const { return m_intervalMs; }

    // Runs fn once, ms later, unless context (when given) is gone by then.
    static void singleShot(int ms, QObject *context, std::function<void()> fn);

signals:
    void timeout();

private:
    friend class SteppingAnimationDriver;
    void fireFromDriver();

    QTimer m_realTimer;
    bool m_onDriver = false;
    bool m_singleShot = true;
    int m_intervalMs = 0;
};
