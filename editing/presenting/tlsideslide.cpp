#include "editing/presenting/tlsideslide.h"

#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/gestures/inputblocker.h"
#include "toolkit/navigation/subscreen.h"

#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace {

// Spring constants on a unit of time: damping ratio 0.8, and a frequency at
// which the swing has died down when the time is up.
constexpr qreal kDecay = 6.0; // damping ratio x natural frequency
const qreal kSwing = kDecay / TLSideSlide::kDampingRatio * std::sqrt(1.0 - TLSideSlide::kDampingRatio * TLSideSlide::kDampingRatio);

qreal rawSpring(qreal t)
{
    return 1.0 - std::exp(-kDecay * t) * (std::cos(kSwing * t) + kDecay / kSwing * std::sin(kSwing * t));
}

qreal spring(qreal t)
{
    if (t >= 1.0)
        return 1.0;
    return rawSpring(t) / rawSpring(1.0);
}

int lerp(int from, int to, qreal t)
{
    return static_cast<int>(std::lround(from + (to - from) * t));
}

void setScale(QWidget *view, qreal scale)
{
    if (!view)
        return;
    ViewLayer *layer = ViewLayer::of(view);
    layer->setScaleX(scale);
    layer->setScaleY(scale);
}

} // namespace

const QString TLSideSlide::kVeilName = QStringLiteral("sideSlideVeil");

TLSideSlide::TLSideSlide(QWidget *parentViewController) : ScreenTransition(parentViewController), m_parent(parentViewController)
{
}

TLSideSlide::~TLSideSlide()
{
    // Gone in the middle of a slide: the presses come back at once.
    if (m_blocking)
        InputBlocker::instance().end();
}

void TLSideSlide::present(TLSideSlide *slide, QWidget *opener, QWidget *screen, bool animated)
{
    // Without a stack around the opener there is no presentation to animate.
    if (slide && SubScreen::stackAround(opener))
        slide->setPresenting(true);
    SubScreen::present(opener, screen, animated, slide);
}

QEasingCurve TLSideSlide::springCurve()
{
    QEasingCurve curve;
    curve.setCustomType(&spring);
    return curve;
}

ScreenTransition *TLSideSlide::animationControllerForPresentedController(QWidget *, QWidget *, QWidget *)
{
    m_presenting = true;
    return this;
}

ScreenTransition *TLSideSlide::animationControllerForDismissedController(QWidget *)
{
    m_presenting = false;
    return this;
}

double TLSideSlide::transitionDuration(const ScreenTransitionContext &) const
{
    return kDurationSeconds;
}

void TLSideSlide::animateTransition(const std::shared_ptr<ScreenTransitionContext> &context)
{
    m_transitionContext = context;
    QWidget *container = context->containerView();
    if (!container) {
        context->completeTransition(false);
        return;
    }
    const bool presenting = m_presenting;
    const QRect b = context->bounds();
    // The sub-screen moves; the screen behind it shrinks and grows.
    const QPointer<QWidget> moving = presenting ? context->toView() : context->fromView();
    const QPointer<QWidget> behind = presenting ? context->fromView() : context->toView();

    auto *veil = new QWidget(container);
    veil->setObjectName(kVeilName);
    veil->setAutoFillBackground(true);
    QPalette palette = veil->palette();
    palette.setColor(QPalette::Window, Qt::black);
    veil->setPalette(palette);
    veil->setGeometry(b);
    ViewLayer::of(veil)->setOpacity(presenting ? 0.0 : kVeilAlpha);
    veil->show();
    veil->raise();
    if (moving) {
        moving->raise();
        moving->setGeometry(presenting ? b.translated(b.width(), 0) : b);
    }
    if (!presenting)
        setScale(behind, kBehindScale);

    // No press reaches either screen while they move.
    m_blocking = true;
    InputBlocker::instance().begin(int((kDelaySeconds + kDurationSeconds) * 1000) + 500);

    const QPointer<QWidget> veilGuard(veil);
    const int restX = b.x();
    const int outX = b.x() + b.width();
    UtilAnime::mainSyncSafe([&] {
        QVariantAnimation *run =
            ViewAnimation(veil)
                .step(kDelaySeconds)
                .step(kDurationSeconds, springCurve())
                .opacity(presenting ? kVeilAlpha : 0.0)
                .value(0.0, 1.0,
                       [=](qreal t) {
                           if (moving)
                               moving->move(presenting ? lerp(outX, restX, t) : lerp(restX, outX, t), b.y());
                           setScale(behind, presenting ? 1.0 - (1.0 - kBehindScale) * t
                                                       : kBehindScale + (1.0 - kBehindScale) * t);
                       })
                .startDetached([veilGuard, behind, context] {
                    // The veil goes at once; its run ends with it later.
                    if (veilGuard) {
                        veilGuard->hide();
                        veilGuard->setParent(nullptr);
                        veilGuard->deleteLater();
                    }
                    if (behind)
                        ViewLayer::of(behind)->resetTransform();
                    context->completeTransition(!context->transitionWasCancelled());
                });
        context->setAnimation(run);
    });
}

void TLSideSlide::animationEnded(bool)
{
    if (m_blocking) {
        m_blocking = false;
        InputBlocker::instance().end();
    }
    m_presenting = false;
    m_transitionContext.reset();
}
