#include "toolkit/controls/viewcontroller.h"

#include "toolkit/navigation/navigationstack.h"

#include <QPointer>
#include <QShowEvent>
#include <QTimer>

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
    QPointer<ViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !self->m_appeared) {
            self->m_appeared = true;
            self->viewDidAppear();
        }
    });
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
