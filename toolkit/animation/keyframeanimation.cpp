/*
 * Builds animations that move a view layer's presentation value for one key path through a list of
 * values. add() spreads the values at even steps over a QVariantAnimation, writes each new value
 * to the layer, and clears the layer's value when the animation stops. It then hands the animation
 * to the layer under a key. The timing helpers return cubic Bézier easing curves that run from
 * (0,0) to (1,1).
 */
#include "toolkit/animation/keyframeanimation.h"

#include "toolkit/animation/viewlayer.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace {

// This is a single segment whose two control points are the arguments; its end point is fixed at
// (1,1), which is full progress at full time.
QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

} // namespace

QVariantAnimation *KeyframeAnimation::add(QWidget *view, const QString &keyPath, const QList<qreal> &values,
                                          qreal durationSeconds, const QEasingCurve &timing, const QString &key)
{
    // A null view, a key path outside the four known ones, or fewer than two values returns
    // nullptr and adds nothing to any layer.
    if (!view || !isKnownKeyPath(keyPath) || values.size() < 2)
        return nullptr;
    ViewLayer *layer = ViewLayer::of(view);

    auto *animation = new QVariantAnimation;
    // Seconds are rounded to whole milliseconds with a floor of 1: 0.25 s gives 250 ms, and 0.0001
    // s gives 1 ms rather than 0.
    animation->setDuration(std::max(1, int(std::lround(durationSeconds * 1000.0))));
    animation->setEasingCurve(timing);
    // The keyframes sit at even steps of i/last, so three values land at 0, 0.5 and 1.
    const qsizetype last = values.size() - 1;
    for (qsizetype i = 0; i <= last; ++i)
        animation->setKeyValueAt(qreal(i) / qreal(last), values.at(i));

    QPointer<ViewLayer> guard(layer);
    // Both connections use layer as their context and also check the QPointer, so no value is
    // written to a layer that has been deleted.
    QObject::connect(animation, &QVariantAnimation::valueChanged, layer, [guard, keyPath](const QVariant &value) {
        if (guard)
            guard->setPresentationValue(keyPath, value.toReal());
    });
    QObject::connect(animation, &QAbstractAnimation::stateChanged, layer,
                     [guard, keyPath](QAbstractAnimation::State state) {
                         if (guard && state == QAbstractAnimation::Stopped)
                             guard->clearPresentationValue(keyPath);
                     });
    layer->addAnimation(animation, key);
    // Setting the key values already produced the first value, before anyone
    // listened; a run starting at that same value reports no change.
    if (animation->state() == QAbstractAnimation::Running)
        layer->setPresentationValue(keyPath, animation->currentValue().toReal());
    return animation;
}

bool KeyframeAnimation::isKnownKeyPath(const QString &keyPath)
{
    return keyPath == ViewLayer::kScale || keyPath == ViewLayer::kScaleX || keyPath == ViewLayer::kScaleY ||
           keyPath == ViewLayer::kOpacity;
}

QEasingCurve KeyframeAnimation::linear()
{
    return QEasingCurve(QEasingCurve::Linear);
}

QEasingCurve KeyframeAnimation::easeIn()
{
    return bezier(0.42, 0.0, 1.0, 1.0);
}

QEasingCurve KeyframeAnimation::easeOut()
{
    return bezier(0.0, 0.0, 0.58, 1.0);
}

QEasingCurve KeyframeAnimation::easeInEaseOut()
{
    return bezier(0.42, 0.0, 0.58, 1.0);
}
