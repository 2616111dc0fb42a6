#pragma once

#include <QEasingCurve>
#include <QPoint>
#include <QPointer>

#include <functional>

class QAbstractAnimation;
class QParallelAnimationGroup;
class QWidget;

// One step of a view animation: model values of a view (position, opacity,
// scale of its layer) move together from where they are to new values over a
// time. Steps run in the order they are added; the completion runs once at
// the end, also when the whole animation is removed from the layer early (the
// values then jump to their ends, as the platform's view animations do).
//
//   ViewAnimation(bubble).step(0.5).moveTo(p).opacity(0.85)
//                        .step(0.2).scale(1.02, 1.02)
//                        .start("toast", [] { ... });
class ViewAnimation
{
public:
    explicit ViewAnimation(QWidget *view);

    // Begins a new step of the given length; the default curve is ease-in-ease-out.
    ViewAnimation &step(qreal seconds, const QEasingCurve &curve = defaultCurve());
    ViewAnimation &moveTo(const QPoint &topLeft);
    ViewAnimation &moveBy(int dx, int dy);
    ViewAnimation &opacity(qreal value);
    ViewAnimation &scale(qreal sx, qreal sy);

    // Attaches the animation to the view's layer under key (replacing one
    // already there) and starts it. Returns it, or nullptr without a view.
    QAbstractAnimation *start(const QString &key, std::function<void()> completion = {});

    static QEasingCurve defaultCurve();

private:
    struct Step
    {
        int ms = 0;
        QEasingCurve curve;
        std::optional<QPoint> pos;
        std::optional<qreal> opacity;
        std::optional<qreal> scaleX;
        std::optional<qreal> scaleY;
    };
    Step &current();

    QPointer<QWidget> m_view;
    std::vector<Step> m_steps;
};
