#include "toolkit/animation/viewanimation.h"

#include "toolkit/animation/keyframeanimation.h"
#include "toolkit/animation/viewlayer.h"

#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

// The values a step starts from, taken when the step begins (or, when the
// whole animation is ended early, when the step is first brought to a time).
struct From
{
    bool taken = false;
    QPoint pos;
    qreal opacity = 1.0;
    qreal scaleX = 1.0;
    qreal scaleY = 1.0;
};

qreal mix(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

} // namespace

ViewAnimation::ViewAnimation(QWidget *view) : m_view(view) {}

ViewAnimation::Step &ViewAnimation::current()
{
    if (m_steps.empty())
        step(0.0);
    return m_steps.back();
}

ViewAnimation &ViewAnimation::step(qreal seconds, const QEasingCurve &curve)
{
    Step s;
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

QAbstractAnimation *ViewAnimation::start(const QString &key, std::function<void()> completion)
{
    if (!m_view)
        return nullptr;
    QPointer<QWidget> view = m_view;
    ViewLayer *layer = ViewLayer::of(view);
    auto *group = new QSequentialAnimationGroup;
    for (const Step &s : m_steps) {
        auto *animation = new QVariantAnimation(group);
        animation->setDuration(s.ms);
        animation->setEasingCurve(s.curve);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        auto from = std::make_shared<From>();
        auto take = [view, from] {
            if (from->taken || !view)
                return;
            from->taken = true;
            from->pos = view->pos();
            ViewLayer *l = ViewLayer::of(view);
            from->opacity = l->opacity();
            from->scaleX = l->scaleX();
            from->scaleY = l->scaleY();
        };
        QObject::connect(animation, &QAbstractAnimation::stateChanged, layer,
                         [take](QAbstractAnimation::State state) {
                             if (state == QAbstractAnimation::Running)
                                 take();
                         });
        QObject::connect(animation, &QVariantAnimation::valueChanged, layer,
                         [view, from, take, s](const QVariant &value) {
                             if (!view)
                                 return;
                             take();
                             const qreal t = value.toReal();
                             if (s.pos) {
                                 view->move(QPoint(int(std::lround(mix(from->pos.x(), s.pos->x(), t))),
                                                   int(std::lround(mix(from->pos.y(), s.pos->y(), t)))));
                             }
                             ViewLayer *l = ViewLayer::of(view);
                             if (s.opacity)
                                 l->setOpacity(mix(from->opacity, *s.opacity, t));
                             if (s.scaleX)
                                 l->setScaleX(mix(from->scaleX, *s.scaleX, t));
                             if (s.scaleY)
                                 l->setScaleY(mix(from->scaleY, *s.scaleY, t));
                         });
        group->addAnimation(animation);
    }
    if (completion)
        QObject::connect(group, &QAbstractAnimation::finished, layer, std::move(completion));
    layer->addAnimation(group, key);
    return group;
}

QEasingCurve ViewAnimation::defaultCurve()
{
    return KeyframeAnimation::easeInEaseOut();
}
