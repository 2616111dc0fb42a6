#pragma once

#include "toolkit/navigation/screentransition.h"

#include <QEasingCurve>
#include <QPointer>

#include <memory>

// The side slide of the editor's sub-screens: a presented screen comes in
// from the right edge on a damped spring while the screen behind shrinks to
// 0.9 under a black veil that darkens to half; dismissed, it slides out to
// the right and the screen behind grows back. The editor owns one for its
// life (none on a tablet) and every presentation of the editor and of its
// text entry goes through it, nested ones too. Presses wait while a slide
// runs. Main thread only.
class TLSideSlide final : public ScreenTransition
{
    Q_OBJECT
public:
    static constexpr double kDurationSeconds = 0.7;
    static constexpr double kDelaySeconds = 0.1;
    static constexpr qreal kDampingRatio = 0.8;
    static constexpr qreal kBehindScale = 0.9;
    static constexpr qreal kVeilAlpha = 0.5;
    // The object name of the veil, while it lies in the container.
    static const QString kVeilName;

    explicit TLSideSlide(QWidget *parentViewController);
    ~TLSideSlide() override;

    QWidget *parentViewController() const { return m_parent; }

    // true while a presentation is animated, false for a dismissal and after
    // every run.
    bool presenting() const { return m_presenting; }
    void setPresenting(bool presenting) { m_presenting = presenting; }
    const std::shared_ptr<ScreenTransitionContext> &transitionContext() const { return m_transitionContext; }

    // The presentation of a sub-screen: marked as presenting, then presented
    // by opener with the slide (slide may be null: the stack's own
    // presentation, as on a tablet).
    static void present(TLSideSlide *slide, QWidget *opener, QWidget *screen, bool animated = true);

    // A spring of the damping ratio, settled at the end (exactly 1 there).
    static QEasingCurve springCurve();

    // ScreenTransition
    ScreenTransition *animationControllerForPresentedController(QWidget *presented, QWidget *presenting,
                                                               QWidget *source) override;
    ScreenTransition *animationControllerForDismissedController(QWidget *dismissed) override;
    double transitionDuration(const ScreenTransitionContext &context) const override;
    void animateTransition(const std::shared_ptr<ScreenTransitionContext> &context) override;
    void animationEnded(bool transitionCompleted) override;

private:
    QPointer<QWidget> m_parent;
    bool m_presenting = false;
    bool m_blocking = false;
    std::shared_ptr<ScreenTransitionContext> m_transitionContext;
};
