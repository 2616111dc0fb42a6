#include "toolkit/motion/tween.h"

#include <algorithm>

QVariantAnimation *Tween::start(QObject *owner, qreal from, qreal to, int durationMs, QEasingCurve curve,
                                std::function<void(qreal)> step, std::function<void()> done)
{
    auto *animation = new QVariantAnimation(owner);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(std::max(durationMs, 0));
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [step](const QVariant &value) { step(value.toReal()); });
    QObject::connect(animation, &QVariantAnimation::finished, owner, [step, to, done = std::move(done)] {
        step(to);
        if (done)
            done();
    });
    step(from);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

void Tween::stop(QPointer<QVariantAnimation> &tween)
{
    if (!tween)
        return;
    QVariantAnimation *animation = tween;
    tween = nullptr;
    animation->disconnect();
    animation->stop();
}

bool Tween::isRunning(const QPointer<QVariantAnimation> &tween)
{
    return tween && tween->state() == QAbstractAnimation::Running;
}
