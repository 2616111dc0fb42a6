#include "toolkit/controls/viewcontroller.h"

#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/subscreen.h"

#include <QPointer>
#include <QShowEvent>
#include <QTimer>

#include <memory>

ViewController::ViewController(QWidget *parent) : QWidget(parent) {}

void ViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (NavigationStack *stack = NavigationStack::of(this)) {
        connect(stack, &NavigationStack::willRemove, this, &ViewController::stackWillRemove, Qt::UniqueConnection);
    }
    if (!m_loaded) {
        m_loaded = true;
        viewDidLoad();
    }
    m_disappeared = false;
    viewWillAppear();
    // The stack starts the transition that brings the screen in only after
    // showing it.
    QPointer<ViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->appearWhenSettled();
    });
}

void ViewController::appearWhenSettled()
{
    if (!isVisible() || m_appeared || m_waitingForTransition)
        return;
    if (NavigationStack *stack = SubScreen::stackAround(this); stack && stack->isAnimating()) {
        m_waitingForTransition = true;
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(stack, &NavigationStack::transitionEnded, this, [this, connection] {
            QObject::disconnect(*connection);
            m_waitingForTransition = false;
            appearWhenSettled();
        });
        return;
    }
    m_appeared = true;
    viewDidAppear();
}

void ViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_loaded)
        return;
    disappear();
}

void ViewController::stackWillRemove(QWidget *screen)
{
    if (screen == this && isVisible())
        disappear();
}

void ViewController::disappear()
{
    if (m_disappeared)
        return;
    m_disappeared = true;
    m_appeared = false;
    viewWillDisappear();
}

void ViewController::closeScreen(bool animated)
{
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->close(this, animated);
    else
        close();
}
