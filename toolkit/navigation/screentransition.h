#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QVariantAnimation;

// One run of a presentation or dismissal that a ScreenTransition animates:
// the container both screens lie in, the screen leaving the front (from) and
// the one coming to it (to), and the call that ends the run. The navigation
// stack makes it; the animator keeps it while it runs. Main thread only.
class ScreenTransitionContext
{
public:
    using Completion = std::function<void(bool finished)>;

    ScreenTransitionContext(QWidget *container, QWidget *from, QWidget *to, Completion completion);

    QWidget *containerView() const { return m_container; }
    QWidget *fromView() const { return m_from; }
    QWidget *toView() const { return m_to; }
    // The container's bounds: the slide distance.
    QRect bounds() const { return m_container ? m_container->rect() : QRect(); }

    // Called off (a screen of the run went away); the animator still ends it,
    // as not finished.
    void cancel() { m_cancelled = true; }
    bool transitionWasCancelled() const { return m_cancelled || !m_from || !m_to; }

    // Ends the run; only the first call counts.
    void completeTransition(bool finished);
    bool isComplete() const { return m_complete; }

    // The animation that runs it, so that the stack can bring it to its end
    // at once when a new transition is asked for.
    void setAnimation(QVariantAnimation *animation);
    QVariantAnimation *animation() const;

private:
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_from;
    QPointer<QWidget> m_to;
    Completion m_completion;
    QPointer<QVariantAnimation> m_animation;
    bool m_cancelled = false;
    bool m_complete = false;
};

// A presentation of its own kind: named when a screen is presented, it
// gives the animator of the presentation and, later, of the dismissal (both
// may be itself), and animates them. The stack keeps it weakly; gone, the
// stack's own slide serves. Main thread only.
class ScreenTransition : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The animator of presented coming over presenting; nullptr: no animation.
    virtual ScreenTransition *animationControllerForPresentedController(QWidget *presented, QWidget *presenting,
                                                                       QWidget *source) = 0;
    virtual ScreenTransition *animationControllerForDismissedController(QWidget *dismissed) = 0;

    virtual double transitionDuration(const ScreenTransitionContext &context) const = 0;
    // Runs the slide; ends with context->completeTransition().
    virtual void animateTransition(const std::shared_ptr<ScreenTransitionContext> &context) = 0;
    // After every run, also one without animation.
    virtual void animationEnded(bool transitionCompleted) = 0;
};
