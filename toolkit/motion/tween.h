#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

// A number moving from one value to another over a time, handed to step at
// every frame; done runs only when it arrives, never when the tween is
// stopped or its owner is gone. The slides of rows, lists, screens and sheets
// are made of these. Main thread only.
class Tween
{
public:
    // Starts at once (step gets `from` first) and deletes itself when over.
    static QVariantAnimation *start(QObject *owner, qreal from, qreal to, int durationMs, QEasingCurve curve,
                                    std::function<void(qreal)> step, std::function<void()> done = {});
    // Stops a running tween without its done, and forgets it.
    static void stop(QPointer<QVariantAnimation> &tween);
    static bool isRunning(const QPointer<QVariantAnimation> &tween);
};
