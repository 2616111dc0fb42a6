#pragma once

#include <QEasingCurve>
#include <QList>
#include <QString>

class QVariantAnimation;
class QWidget;

// Keyframe animations of a view's layer: a key path of ViewLayer ("transform.scale",
// "transform.scale.x", "transform.scale.y", "opacity") runs through values spread
// evenly over the duration (for three values at 0, 1/2 and 1), with one timing
// curve over the whole run. Only the presentation changes: when the animation
// ends the view shows its model values again.
class KeyframeAnimation
{
public:
    // Attaches the animation to view's layer under key and starts it; an
    // animation already under key is removed, so a restart begins again at the
    // first value. Returns the animation (owned by the layer), or nullptr for
    // no view, an unknown key path or fewer than two values.
    static QVariantAnimation *add(QWidget *view, const QString &keyPath, const QList<qreal> &values,
                                  qreal durationSeconds, const QEasingCurve &timing, const QString &key);

    static bool isKnownKeyPath(const QString &keyPath);

    // The platform's named timing curves (cubic Béziers).
    static QEasingCurve linear();
    static QEasingCurve easeIn();
    static QEasingCurve easeOut();
    static QEasingCurve easeInEaseOut();
};
