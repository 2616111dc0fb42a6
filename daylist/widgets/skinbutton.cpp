#include "daylist/widgets/skinbutton.h"

#include <QPainter>

SkinButton::SkinButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void SkinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const SkinImage &background = isDown() && !m_highlighted.isNull() ? m_highlighted : m_background;
    background.paint(painter, rect());
    if (!m_image.isNull()) {
        const QSizeF size = m_image.image.deviceIndependentSize();
        const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
        m_image.paint(painter, target);
    }
}
