#include "toolkit/navigation/screentransition.h"

#include <QVariantAnimation>

ScreenTransitionContext::ScreenTransitionContext(QWidget *container, QWidget *from, QWidget *to,
                                                 Completion completion)
    : m_container(container), m_from(from), m_to(to), m_completion(std::move(completion))
{
}

void ScreenTransitionContext::completeTransition(bool finished)
{
    if (m_complete)
        return;
    m_complete = true;
    if (const Completion completion = std::exchange(m_completion, {}))
        completion(finished);
}

void ScreenTransitionContext::setAnimation(QVariantAnimation *animation)
{
    m_animation = animation;
}

QVariantAnimation *ScreenTransitionContext::animation() const
{
    return m_animation;
}
