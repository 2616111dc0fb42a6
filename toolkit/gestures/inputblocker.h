#pragma once

#include "toolkit/animation/animationclocktimer.h"

#include <QObject>

#include <algorithm>

// Keeps the user's presses, wheel turns and keys from the application while
// an animation or a short action runs. Every begin() needs its end(); a
// deadline ends the block in any case, so a lost end() can never leave the
// application deaf. Releases and moves still pass, so a press that began
// before the block finishes normally. Events sent by code are never blocked.
// Main thread only.
class InputBlocker : public QObject
{
    Q_OBJECT
public:
    // Made and installed on the application at the first call.
    static InputBlocker &instance();

    static constexpr int kDefaultDeadlineMs = 2000;

    // Blocks until as many end() calls have come, or until deadlineMs have
    // passed; a later begin() can lengthen the block, never shorten it.
    void begin(int deadlineMs = kDefaultDeadlineMs);
    void end();
    bool isBlocking() const { return m_depth > 0; }
    // Time left before the deadline ends the block; 0 when not blocking.
    int remainingMs() const { return isBlocking() ? std::max(0, m_deadline.remainingTime()) : 0; }

signals:
    // The block is over; byDeadline when the deadline ended it.
    void ended(bool byDeadline);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit InputBlocker(QObject *parent = nullptr);
    void finish(bool byDeadline);

    int m_depth = 0;
    // On the animations' clock, like the animations it guards.
    AnimationClockTimer m_deadline;
};
