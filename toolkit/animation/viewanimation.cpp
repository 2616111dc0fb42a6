/*
 * Turns the chained Step list into a single QVariantAnimation subclass whose duration is the sum
 * of the step lengths. Each frame, the run maps its time onto the steps, finishing earlier steps
 * before moving a later one. A step records the view's position and layer values when it begins
 * and mixes from there to its targets. start() parents the run to the view's ViewLayer under a
 * key. startDetached() parents it to the owner and deletes it once it stops. The static
 * interrupt() applies a run's rule, or jumps any other animation to its end.
 */
#include "toolkit/animation/viewanimation.h"

#include "toolkit/animation/keyframeanimation.h"
#include "toolkit/animation/viewlayer.h"

#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

qreal mix(qreal a, qreal b, qreal t)
{
    // At t ≥ 1 the target is returned exactly, so a finished step lands on its value without
    // rounding drift.
    return t >= 1.0 ? b : a + (b - a) * t;
}

// One animation over all the steps, so that a run is a single object whatever
// its steps: frames that pass a step's end bring it to its end first, and a
// jump to the end brings every step there in order.
class ViewAnimationRun final : public QVariantAnimation
{
public:
    ViewAnimationRun(QPointer<QWidget> view, std::vector<ViewAnimation::Step> steps,
                     ViewAnimation::Interrupted rule, QObject *parent)
        : QVariantAnimation(parent), m_view(std::move(view)), m_steps(std::move(steps)), m_rule(rule),
          m_states(m_steps.size())
    {
        // The run's length is the sum of its steps: steps of 200 and 300 ms make a 500 ms run.
        int total = 0;
        for (const ViewAnimation::Step &s : m_steps)
            total += s.ms;
        setDuration(total);
        setStartValue(0.0);
        setEndValue(1.0);
    }

    void interrupt()
    {
        // A stopped run is left alone, so its completion cannot run a second time.
        if (state() == Stopped)
            return;
        // For StopWhereItIs, stop() does not emit finished(), so a completion connected to it
        // never runs.
        if (m_rule == ViewAnimation::Interrupted::JumpToEnd)
            setCurrentTime(totalDuration()); // arrives, stops and reports finished()
        else
            stop();
    }

protected:
    void updateCurrentTime(int ms) override
    {
        QVariantAnimation::updateCurrentTime(ms);
        // begin is the time line start of step i. Example, steps of 200 and 300 ms at ms 250: step
        // 0 gets local 1 and ends; begin becomes 200; step 1 gets 50/300 ≈ 0.17, eased, and the
        // loop returns.
        int begin = 0;
        for (size_t i = 0; i < m_steps.size(); ++i) {
            const ViewAnimation::Step &s = m_steps[i];
            State &st = m_states[i];
            // A step whose start has not been reached ends the walk; later steps stay untouched.
            if (ms < begin)
                return;
            // Ended steps are skipped, so each one reaches its end once and later frames leave it
            // alone.
            if (!st.ended) {
                // A step of 0 ms gets local 1 at once and ends on its first frame.
                const qreal local = s.ms > 0 ? std::min(1.0, qreal(ms - begin) / s.ms) : 1.0;
                apply(s, st, local >= 1.0 ? 1.0 : s.curve.valueForProgress(local));
                st.ended = local >= 1.0;
                if (!st.ended)
                    return;
            }
            begin += s.ms;
        }
    }

private:
    // The view's values when a step begins: each step starts where the view is.
    struct State
    {
        bool begun = false;
        bool ended = false;
        QPoint pos;
        qreal opacity = 1.0;
        qreal scaleX = 1.0;
        qreal scaleY = 1.0;
    };

    void apply(const ViewAnimation::Step &s, State &st, qreal t)
    {
        // The widget may be gone, leaving view null; then only value steps still act.
        QWidget *view = m_view;
        // Only steps that change the layer's values give the view a layer:
        // a slide of positions or values leaves its drawing alone.
        const bool layered = s.opacity || s.scaleX || s.scaleY;
        // The start is recorded on a step's first frame, so a step begins from wherever the
        // earlier steps left the view.
        if (!st.begun) {
            st.begun = true;
            if (view)
                st.pos = view->pos();
            // Layer values are read only for layered steps, because ViewLayer::of creates a layer
            // when the view has none.
            if (view && layered) {
                ViewLayer *layer = ViewLayer::of(view);
                st.opacity = layer->opacity();
                st.scaleX = layer->scaleX();
                st.scaleY = layer->scaleY();
            }
            // Even a step begun late (a frame past its start, or one of no
            // length) hands its value's start first.
            if (t > 0 && s.value && s.value->apply)
                s.value->apply(s.value->from);
        }
        if (view && s.pos) {
            // Positions are rounded to whole pixels: from x 0 to 10 at t 0.25 gives 2.5, which
            // std::lround makes 3.
            view->move(QPoint(int(std::lround(mix(st.pos.x(), s.pos->x(), t))),
                              int(std::lround(mix(st.pos.y(), s.pos->y(), t)))));
        }
        if (view && layered) {
            ViewLayer *layer = ViewLayer::of(view);
            if (s.opacity)
                layer->setOpacity(mix(st.opacity, *s.opacity, t));
            if (s.scaleX)
                layer->setScaleX(mix(st.scaleX, *s.scaleX, t));
            if (s.scaleY)
                layer->setScaleY(mix(st.scaleY, *s.scaleY, t));
        }
        if (s.value && s.value->apply)
            s.value->apply(mix(s.value->from, s.value->to, t));
    }

    QPointer<QWidget> m_view;
    std::vector<ViewAnimation::Step> m_steps;
    ViewAnimation::Interrupted m_rule;
    std::vector<State> m_states;
};

} // namespace

// m_view is null unless the owner is a QWidget, so with any other owner only value() steps take
// effect.
ViewAnimation::ViewAnimation(QObject *owner) : m_owner(owner), m_view(qobject_cast<QWidget *>(owner)) {}

ViewAnimation::Step &ViewAnimation::current()
{
    // A property set before any step() goes into a step of 0 ms, which applies it on the first
    // frame.
    if (m_steps.empty())
        step(0.0);
    return m_steps.back();
}

ViewAnimation &ViewAnimation::step(qreal seconds, const QEasingCurve &curve)
{
    Step s;
    // Seconds to whole ms, rounded: 0.2 gives 200, and a negative length gives 0.
    s.ms = std::max(0, int(std::lround(seconds * 1000.0)));
    s.curve = curve;
    m_steps.push_back(s);
    return *this;
}

ViewAnimation &ViewAnimation::moveTo(const QPoint &topLeft)
{
    current().pos = topLeft;
    return *this;
}

ViewAnimation &ViewAnimation::moveBy(int dx, int dy)
{
    // Relative to where the view will be when this step begins.
    QPoint base = m_view ? m_view->pos() : QPoint();
    // The base is the last position any step sets, this one included, else the view's position
    // now. So moveTo(p).moveBy(5, 0) on one step lands at p plus 5.
    for (const Step &s : m_steps)
        if (s.pos)
            base = *s.pos;
    current().pos = base + QPoint(dx, dy);
    return *this;
}

ViewAnimation &ViewAnimation::opacity(qreal value)
{
    current().opacity = value;
    return *this;
}

ViewAnimation &ViewAnimation::scale(qreal sx, qreal sy)
{
    current().scaleX = sx;
    current().scaleY = sy;
    return *this;
}

ViewAnimation &ViewAnimation::value(qreal from, qreal to, std::function<void(qreal)> apply)
{
    current().value = Value{from, to, std::move(apply)};
    return *this;
}

ViewAnimation &ViewAnimation::whenInterrupted(Interrupted rule)
{
    m_rule = rule;
    return *this;
}

QVariantAnimation *ViewAnimation::makeRun(QObject *parent) const
{
    // The steps are copied, so the builder can start more runs. An empty list gets one default
    // step so the run still has something to finish.
    std::vector<Step> steps = m_steps;
    if (steps.empty())
        steps.push_back(Step{});
    return new ViewAnimationRun(m_view, std::move(steps), m_rule, parent);
}

QVariantAnimation *ViewAnimation::start(const QString &key, std::function<void()> completion)
{
    // start() needs a QWidget owner; value-only owners use startDetached().
    if (!m_view)
        return nullptr;
    ViewLayer *layer = ViewLayer::of(m_view);
    QVariantAnimation *run = makeRun(layer);
    // The layer is the completion's context, so the completion is dropped if the layer is
    // destroyed first. It is connected before addAnimation starts the run.
    if (completion)
        QObject::connect(run, &QAbstractAnimation::finished, layer, std::move(completion));
    // A run already under key is ended by its own rule before this one starts.
    layer->addAnimation(run, key);
    return run;
}

QVariantAnimation *ViewAnimation::startDetached(std::function<void()> completion)
{
    if (!m_owner)
        return nullptr;
    QVariantAnimation *run = makeRun(m_owner);
    if (completion)
        QObject::connect(run, &QAbstractAnimation::finished, m_owner, std::move(completion));
    // DeleteWhenStopped deletes the run whether it finishes or is stopped; a caller holding it
    // should keep a QPointer.
    run->start(QAbstractAnimation::DeleteWhenStopped);
    return run;
}

void ViewAnimation::interrupt(QAbstractAnimation *animation)
{
    if (!animation || animation->state() == QAbstractAnimation::Stopped)
        return;
    // Own runs apply their rule; any other animation is sent to its end.
    if (auto *run = dynamic_cast<ViewAnimationRun *>(animation)) {
        run->interrupt();
        return;
    }
    const int total = animation->totalDuration();
    // totalDuration() is -1 for an animation that loops forever, so that case skips the jump and
    // is just stopped.
    if (total >= 0)
        animation->setCurrentTime(total);
    if (animation->state() != QAbstractAnimation::Stopped)
        animation->stop();
}

void ViewAnimation::interrupt(QPointer<QVariantAnimation> &run)
{
    // The caller's pointer is cleared before the interrupt, so a completion that stores a new run
    // in it is not overwritten afterwards.
    QPointer<QVariantAnimation> held = run;
    run = nullptr;
    interrupt(held.data());
}

bool ViewAnimation::isRunning(const QPointer<QVariantAnimation> &run)
{
    return run && run->state() == QAbstractAnimation::Running;
}

QEasingCurve ViewAnimation::defaultCurve()
{
    return KeyframeAnimation::easeInEaseOut();
}
