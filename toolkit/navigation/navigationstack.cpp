#include "toolkit/navigation/navigationstack.h"

#include "core/foundation/localizer.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/screentransition.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

int lerp(int from, int to, qreal t)
{
    return static_cast<int>(std::lround(from + (to - from) * t));
}

} // namespace

NavigationStack::NavigationStack(QWidget *parent) : QWidget(parent), m_bar(new NavigationBar(this))
{
    connect(m_bar, &NavigationBar::backRequested, this, [this] { pop(true); });
    updateBar();
}

QRect NavigationStack::contentRect() const
{
    const int top = m_barHidden ? 0 : NavigationBar::kHeight;
    return QRect(0, top, width(), std::max(0, height() - top));
}

void NavigationStack::adopt(QWidget *screen)
{
    screen->setParent(this);
    screen->setGeometry(contentRect());
    screen->show();
}

void NavigationStack::setRootScreen(QWidget *screen)
{
    finishTransition();
    for (const QPointer<QWidget> &old : std::as_const(m_stack))
        delete old.data();
    m_stack.clear();
    if (screen) {
        adopt(screen);
        m_stack.append(screen);
    }
    layoutScreens();
}

// Only the top pushed screen and the presented ones are shown at rest.
void NavigationStack::layoutScreens()
{
    const QRect content = contentRect();
    m_bar->setGeometry(0, 0, width(), NavigationBar::kHeight);
    m_bar->setVisible(!m_barHidden);
    // A full-screen presentation takes the pushed screens off the screen, so
    // that they come on screen again (and hear of it) when it is dismissed;
    // one with a transition of its own lies over them.
    const bool covered = std::any_of(m_presented.cbegin(), m_presented.cend(),
                                     [](const Presented &p) { return p.screen && !p.overPresenter; });
    for (int i = 0; i < m_stack.size(); ++i) {
        if (QWidget *screen = m_stack[i]) {
            screen->setGeometry(content);
            screen->setVisible(i == m_stack.size() - 1 && !covered);
        }
    }
    for (const Presented &presented : std::as_const(m_presented)) {
        if (QWidget *screen = presented.screen) {
            screen->setGeometry(rect());
            screen->show();
            screen->raise();
        }
    }
    updateBar();
}

void NavigationStack::updateBar()
{
    QWidget *top = topScreen();
    m_bar->setTitle(top ? top->windowTitle() : QString());
    QWidget *below = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].data() : nullptr;
    m_bar->setBackTitle(below ? (below->windowTitle().isEmpty() ? L(QStringLiteral("NAV_BACK")) : below->windowTitle())
                              : QString());
}

void NavigationStack::setBarHidden(bool hidden)
{
    m_barHidden = hidden;
    layoutScreens();
}

void NavigationStack::runTransition(int durationMs, std::function<void(qreal)> step, std::function<void()> done,
                                    bool animated)
{
    auto ended = [this, done = std::move(done)] {
        done();
        emit transitionEnded();
    };
    if (!animated) {
        step(1.0);
        ended();
        return;
    }
    // Ended early, a transition jumps to its end and finishes as if it had arrived.
    m_transition = ViewAnimation(this)
                       .step(durationMs / 1000.0, QEasingCurve::OutCubic)
                       .value(0.0, 1.0, std::move(step))
                       .whenInterrupted(ViewAnimation::Interrupted::JumpToEnd)
                       .startDetached(std::move(ended));
}

bool NavigationStack::runCustom(ScreenTransition *animator, QWidget *from, QWidget *to, bool animated,
                                std::function<void(bool finished)> done)
{
    if (!animator)
        return false;
    QPointer<ScreenTransition> guard(animator);
    auto ending = [this, guard, done = std::move(done)](bool finished) {
        m_customRun.reset();
        done(finished);
        if (guard)
            guard->animationEnded(finished);
        emit transitionEnded();
    };
    // Without animation the animator only hears that the run is over.
    if (!animated) {
        ending(true);
        return true;
    }
    auto context = std::make_shared<ScreenTransitionContext>(this, from, to, std::move(ending));
    m_customRun = context;
    animator->animateTransition(context);
    return true;
}

bool NavigationStack::isAnimating() const
{
    return ViewAnimation::isRunning(m_transition) || (m_customRun && !m_customRun->isComplete());
}

void NavigationStack::finishTransition()
{
    ViewAnimation::interrupt(m_transition);
    if (const std::shared_ptr<ScreenTransitionContext> run = m_customRun) {
        ViewAnimation::interrupt(run->animation());
        // An animator that left nothing to bring to its end is ended here.
        if (!run->isComplete()) {
            run->cancel();
            run->completeTransition(false);
        }
    }
}

void NavigationStack::push(QWidget *screen, bool animated)
{
    finishTransition();
    if (!screen)
        return;
    QPointer<QWidget> below = topScreen();
    adopt(screen);
    m_stack.append(screen);
    screen->raise();
    for (const Presented &presented : std::as_const(m_presented))
        if (presented.screen)
            presented.screen->raise();
    updateBar();
    const QRect content = contentRect();
    QPointer<QWidget> pushed = screen;
    runTransition(
        kSlideMs,
        [=](qreal t) {
            if (pushed)
                pushed->move(lerp(content.width(), 0, t), content.top());
            if (below)
                below->move(lerp(0, -content.width() / 3, t), content.top());
        },
        [this, pushed] {
            // The keys go over before the screen below is hidden: hidden with
            // them, it would hand them on as a Tab does, and a web page takes
            // a Tab to its first link, scrolled into view.
            if (pushed)
                giveKeysTo(pushed);
            layoutScreens();
            if (pushed)
                emit didShow(pushed);
        },
        animated);
}

bool NavigationStack::pop(bool animated)
{
    finishTransition();
    if (m_stack.size() < 2)
        return false;
    QPointer<QWidget> leaving = m_stack.takeLast();
    emit willRemove(leaving);
    QPointer<QWidget> revealed = topScreen();
    if (revealed)
        revealed->show();
    if (leaving)
        leaving->raise();
    updateBar();
    const QRect content = contentRect();
    runTransition(
        kSlideMs,
        [=](qreal t) {
            if (leaving)
                leaving->move(lerp(0, content.width(), t), content.top());
            if (revealed)
                revealed->move(lerp(-content.width() / 3, 0, t), content.top());
        },
        [this, leaving, revealed] {
            if (leaving) {
                leaving->hide();
                leaving->deleteLater();
            }
            layoutScreens();
            if (revealed) {
                giveKeysTo(revealed);
                emit didShow(revealed);
            }
        },
        animated);
    return true;
}

void NavigationStack::popToRoot(bool animated)
{
    finishTransition();
    // The screens between go at once; only the top one slides.
    while (m_stack.size() > 2) {
        QPointer<QWidget> middle = m_stack.takeAt(m_stack.size() - 2);
        delete middle.data();
    }
    pop(animated);
}

void NavigationStack::presentFullScreen(QWidget *screen, bool animated, ScreenTransition *transition)
{
    finishTransition();
    if (!screen)
        return;
    QPointer<QWidget> below = presentedScreen() ? presentedScreen() : topScreen();
    screen->setParent(this);
    screen->setGeometry(rect());
    screen->show();
    screen->raise();
    m_presented.append({screen, transition, transition != nullptr});
    QPointer<QWidget> presented = screen;
    auto arrived = [this, presented](bool) {
        layoutScreens();
        if (presented)
            emit didShow(presented);
    };
    if (transition
        && runCustom(transition->animationControllerForPresentedController(screen, below, below), below, screen,
                     animated, arrived))
        return;
    const int h = height();
    runTransition(
        kPresentMs, [=](qreal t) { if (presented) presented->move(0, lerp(h, 0, t)); },
        [arrived] { arrived(true); }, animated);
}

bool NavigationStack::dismiss(bool animated)
{
    finishTransition();
    if (m_presented.isEmpty())
        return false;
    const Presented entry = m_presented.takeLast();
    QPointer<QWidget> leaving = entry.screen;
    emit willRemove(leaving);
    // What lies below shows while the presentation slides away.
    QWidget *revealed = presentedScreen() ? presentedScreen() : topScreen();
    if (revealed) {
        revealed->show();
        if (leaving)
            leaving->raise();
    }
    auto gone = [this, leaving](bool) {
        if (leaving) {
            leaving->hide();
            leaving->deleteLater();
        }
        layoutScreens();
        QWidget *top = presentedScreen() ? presentedScreen() : topScreen();
        if (top)
            emit didShow(top);
    };
    if (entry.transition
        && runCustom(entry.transition->animationControllerForDismissedController(leaving), leaving, revealed,
                     animated, gone))
        return true;
    const int h = height();
    runTransition(
        kPresentMs, [=](qreal t) { if (leaving) leaving->move(0, lerp(0, h, t)); }, [gone] { gone(true); },
        animated);
    return true;
}

NavigationStack *NavigationStack::of(const QWidget *screen)
{
    return screen ? qobject_cast<NavigationStack *>(screen->parentWidget()) : nullptr;
}

bool NavigationStack::close(QWidget *screen, bool animated)
{
    if (!screen)
        return false;
    if (presentedScreen() == screen)
        return dismiss(animated);
    if (presentedScreen() == nullptr && topScreen() == screen && depth() > 1)
        return pop(animated);
    return false;
}

void NavigationStack::giveKeysTo(QWidget *screen)
{
    if (!screen->isVisible())
        return;
    const QWidget *focus = screen->window()->focusWidget();
    if (focus && (focus == screen || screen->isAncestorOf(focus)) && focus->isVisible())
        return;
    screen->setFocus(Qt::OtherFocusReason);
}

void NavigationStack::keyPressEvent(QKeyEvent *event)
{
    // Leaving by Esc, as by the back button: only where the button shows and
    // nothing is presented over the pushed screens.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_presented.isEmpty()
        && !m_barHidden && m_bar->backButton()->isVisibleTo(m_bar) && depth() > 1) {
        pop(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void NavigationStack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    finishTransition();
    layoutScreens();
}
