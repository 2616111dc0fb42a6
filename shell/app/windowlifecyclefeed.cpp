#include "shell/app/windowlifecyclefeed.h"

#include "shell/app/applifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

WindowLifecycleFeed::WindowLifecycleFeed(AppLifecycle &lifecycle, QWidget &window)
    : m_lifecycle(lifecycle), m_window(&window)
{
    window.installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &WindowLifecycleFeed::applicationStateChanged);
}

WindowLifecycleFeed::~WindowLifecycleFeed()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void WindowLifecycleFeed::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        m_lifecycle.focusGained();
    else
        m_lifecycle.focusLost();
}

bool WindowLifecycleFeed::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Hide:
            m_lifecycle.windowHidden();
            break;
        case QEvent::Show:
        case QEvent::WindowStateChange:
            windowChanged();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowLifecycleFeed::windowChanged()
{
    if (m_window->isMinimized())
        m_lifecycle.windowHidden();
    else if (m_window->isVisible())
        m_lifecycle.windowShown();
}
