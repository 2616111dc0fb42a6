#include "toolkit/overlays/bannertouch.h"

#include <QMouseEvent>
#include <QRect>

void BannerTouch::press(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_panning = false;
    m_pressGlobal = event.globalPosition().toPoint();
}

void BannerTouch::move(const QMouseEvent &event)
{
    if (!m_pressed)
        return;
    const QPoint global = event.globalPosition().toPoint();
    if (!m_panning) {
        if ((global - m_pressGlobal).manhattanLength() <= kPanSlop)
            return;
        m_panning = true;
        m_panAnchor = m_pressGlobal;
        m_handlers.dragBegan();
    }
    const int translationY = global.y() - m_panAnchor.y();
    if (m_handlers.dragged(translationY))
        m_panAnchor.ry() += translationY;
}

void BannerTouch::release(const QMouseEvent &event, const QRect &bannerRect)
{
    if (!m_pressed || event.button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_panning) {
        m_panning = false;
        m_handlers.dragEnded();
    } else if (bannerRect.contains(event.position().toPoint())) {
        m_handlers.tapped();
    }
}
