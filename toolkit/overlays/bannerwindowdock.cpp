#include "toolkit/overlays/bannerwindowdock.h"

#include <QEvent>

BannerWindowDock::BannerWindowDock(QWidget &banner, std::function<void()> relayout)
    : QObject(&banner), m_banner(banner), m_relayout(std::move(relayout))
{
}

void BannerWindowDock::attachTo(QWidget *window)
{
    if (m_window != window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }
    if (m_banner.parentWidget() != window)
        m_banner.setParent(window);
    // Above every sibling, like a window raised to the status bar's level.
    m_banner.raise();
    m_banner.show();
}

void BannerWindowDock::detach()
{
    m_banner.hide();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    m_banner.setParent(nullptr);
}

bool BannerWindowDock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            m_relayout();
        else if (event->type() == QEvent::ChildAdded && m_banner.parentWidget() == m_window)
            m_banner.raise();
    }
    return QObject::eventFilter(watched, event);
}
