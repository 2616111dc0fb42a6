#pragma once

#include <QEasingCurve>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractAnimation;
class QObject;
class QVariantAnimation;
class QWidget;

// The one animation of the widget layer's slides: values move together from
// where they are to new values over a time, in steps that run in the order
// they are added; the completion runs once, when the last step arrives.
// A step moves model values of the owning view (position, and the opacity and
// scale of its layer) and/or a value of the owner's own (a swipe offset, a
// scroll position, a transition's progress) handed to a function.
//
//   ViewAnimation(bubble).step(0.5).moveTo(p).opacity(0.85)
//                        .step(0.2).scale(1.02, 1.02)
//                        .start("toast", [] { ... });
//
//   m_slide = ViewAnimation(row).step(0.2, QEasingCurve::OutCubic)
//                 .value(offset, 0, [row](qreal x) { row->setOffset(x); })
//                 .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
//                 .startDetached(done);
//
// Ending a run early (interrupt(), removing it from its layer, a new run under
// its key) follows the run's rule; see Interrupted. Main thread only.
class ViewAnimation
{
public:
    enum class Interrupted {
        // Every value jumps to its end and the completion runs, as the
        // platform's view animations do. The default.
        JumpToEnd,
        // The values stay where they stand and the completion never runs: a
        // finger that catches a sliding row, a slide replaced by another.
        StopWhereItIs,
    };

    // owner: the view whose position, opacity and scale the steps move, or
    // any object when only value() steps are used. The run goes with it.
    explicit ViewAnimation(QObject *owner);

    // Begins a new step of the given length; the default curve is ease-in-ease-out.
    ViewAnimation &step(qreal seconds, const QEasingCurve &curve = defaultCurve());
    ViewAnimation &moveTo(const QPoint &topLeft);
    ViewAnimation &moveBy(int dx, int dy);
    ViewAnimation &opacity(qreal value);
    ViewAnimation &scale(qreal sx, qreal sy);
    // A value of the owner's own: apply gets from first, then the eased values
    // on the way, and exactly to at the step's end. One per step.
    ViewAnimation &value(qreal from, qreal to, std::function<void(qreal)> apply);
    ViewAnimation &whenInterrupted(Interrupted rule);

    // Attaches the run to the view's layer under key (ending one already
    // there by its rule) and starts it. Returns it (the layer owns it), or
    // nullptr without a view.
    QVariantAnimation *start(const QString &key, std::function<void()> completion = {});
    // Starts the run on its own, owned by the owner and deleted when it ends;
    // the caller holds it to interrupt it. nullptr once the owner is gone.
    QVariantAnimation *startDetached(std::function<void()> completion = {});

    // Ends an animation early: a run by its rule, any other animation (a
    // keyframe run) by jumping to its end. Nothing when it is not running.
    static void interrupt(QAbstractAnimation *animation);
    // The same for a held run, which is forgotten.
    static void interrupt(QPointer<QVariantAnimation> &run);
    static bool isRunning(const QPointer<QVariantAnimation> &run);

    static QEasingCurve defaultCurve();

    // What a run is made of, step by step.
    struct Value
    {
        qreal from = 0;
        qreal to = 0;
        std::function<void(qreal)> apply;
    };
    struct Step
    {
        int ms = 0;
        QEasingCurve curve;
        std::optional<QPoint> pos;
        std::optional<qreal> opacity;
        std::optional<qreal> scaleX;
        std::optional<qreal> scaleY;
        std::optional<Value> value;
    };

private:
    Step &current();
    QVariantAnimation *makeRun(QObject *parent) const;

    QPointer<QObject> m_owner;
    QPointer<QWidget> m_view;
    std::vector<Step> m_steps;
    Interrupted m_rule = Interrupted::JumpToEnd;
};
