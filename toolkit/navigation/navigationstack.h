#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class NavigationBar;
class ScreenTransition;
class ScreenTransitionContext;

// A stack of screens in one widget: push slides a screen in from the right
// over the one below, pop slides it out again; a full-screen presentation
// slides up from the bottom over everything, the bar included, and dismiss
// slides it down, unless the presentation names a transition of its own,
// which then animates both ways over the screen below (that screen stays
// shown). The stack owns its screens: a popped or dismissed screen
// is deleted after its slide (hold a QPointer to notice). A new transition
// asked for during a slide first ends the running one. Esc that no screen
// takes does what the bar's back button does while it shows; a screen that
// comes on top by a push or a pop gets the keys unless it has them already.
// Main thread only.
class NavigationStack : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 350;
    static constexpr int kPresentMs = 400;

    explicit NavigationStack(QWidget *parent = nullptr);

    // The first screen; it cannot be popped.
    void setRootScreen(QWidget *screen);
    void push(QWidget *screen, bool animated = true);
    // Removes the top screen; false when only the root is left.
    bool pop(bool animated = true);
    void popToRoot(bool animated = true);

    // Over everything, until dismissed; presentations can stack. A transition
    // (kept weakly) animates the presentation and, later, the dismissal.
    void presentFullScreen(QWidget *screen, bool animated = true, ScreenTransition *transition = nullptr);
    // Removes the top presented screen; false when none is presented.
    bool dismiss(bool animated = true);

    // The stack a screen is pushed on or presented in, or nullptr.
    static NavigationStack *of(const QWidget *screen);
    // Closes a screen the way it came: pops it when it is the top pushed
    // screen, dismisses it when it is the top presented one; false when it
    // is neither.
    bool close(QWidget *screen, bool animated = true);

    QWidget *rootScreen() const { return m_stack.isEmpty() ? nullptr : m_stack.first().data(); }
    // The top of the pushed screens (presented ones are not counted).
    QWidget *topScreen() const { return m_stack.isEmpty() ? nullptr : m_stack.last().data(); }
    QWidget *presentedScreen() const { return m_presented.isEmpty() ? nullptr : m_presented.last().screen.data(); }
    int depth() const { return static_cast<int>(m_stack.size()); }

    // The bar shows the top screen's window title and a back button.
    void setBarHidden(bool hidden);
    bool isBarHidden() const { return m_barHidden; }
    NavigationBar *navigationBar() const { return m_bar; }

    bool isAnimating() const;

signals:
    // A pop or dismiss takes this screen away; sent before the screen below
    // is shown.
    void willRemove(QWidget *screen);
    // A transition has ended with this screen on top (presented or pushed).
    void didShow(QWidget *screen);
    // Any transition has ended (after didShow), also one without animation:
    // the screens stand where they stay.
    void transitionEnded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect contentRect() const;
    void layoutScreens();
    void updateBar();
    void finishTransition();
    void runTransition(int durationMs, std::function<void(qreal)> step, std::function<void()> done, bool animated);
    void adopt(QWidget *screen);
    // The keys go to the screen on top, unless something in it has them.
    static void giveKeysTo(QWidget *screen);
    // A run of a presentation's own transition; false when it has none.
    bool runCustom(ScreenTransition *animator, QWidget *from, QWidget *to, bool animated,
                   std::function<void(bool finished)> done);

    NavigationBar *m_bar;
    bool m_barHidden = false;
    QVector<QPointer<QWidget>> m_stack;
    struct Presented
    {
        QPointer<QWidget> screen;
        QPointer<ScreenTransition> transition;
        // Shown over the screen below, which stays on screen.
        bool overPresenter = false;
    };
    QVector<Presented> m_presented;
    QPointer<QVariantAnimation> m_transition;
    std::shared_ptr<ScreenTransitionContext> m_customRun;
};
