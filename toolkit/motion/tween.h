#pragma once

#include "toolkit/animation/viewanimation.h"

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

// Kept for code written against the first slide helper; new code uses
// ViewAnimation (toolkit/animation/viewanimation.h) directly. A tween is a
// detached one-step ViewAnimation of a value that stops where it is when
// stopped: done runs only when it arrives, never when it is stopped or its
// owner is gone.
class Tween
{
public:
    // Starts at once (step gets `from` first) and deletes itself when over.
    static QVariantAnimation *start(QObject *owner, qreal from, qreal to, int durationMs, QEasingCurve curve,
                                    std::function<void(qreal)> step, std::function<void()> done = {})
    {
        return ViewAnimation(owner)
            .step(durationMs / 1000.0, curve)
            .value(from, to, std::move(step))
            .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
            .startDetached(std::move(done));
    }
    // Stops a running tween without its done, and forgets it.
    static void stop(QPointer<QVariantAnimation> &tween) { ViewAnimation::interrupt(tween); }
    static bool isRunning(const QPointer<QVariantAnimation> &tween) { return ViewAnimation::isRunning(tween); }
};
