#include "toolkit/controls/skinimageview.h"

#include <QPainter>
#include <QPainterPath>

SkinImageView::SkinImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkinImageView::setImage(const SkinImage &image)
{
    m_image = image;
    update();
}

void SkinImageView::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void SkinImageView::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void SkinImageView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void SkinImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_fill.isValid() && m_fill.alpha() > 0) {
        if (m_radius > 0) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
            painter.fillPath(path, m_fill);
        } else {
            painter.fillRect(rect(), m_fill);
        }
    }
    m_image.paint(painter, rect());
}
