#include "toolkit/controls/imageview.h"

#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageView::setImage(const SkinImage &image)
{
    m_image = image;
    update();
}

void ImageView::setImage(const QImage &image)
{
    SkinImage plain;
    plain.image = image;
    setImage(plain);
}

void ImageView::setMode(Mode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ImageView::setBorder(const QColor &color, qreal width)
{
    m_borderColor = color;
    m_borderWidth = width;
    update();
}

void ImageView::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

QRectF ImageView::imageTarget() const
{
    const QRectF whole = rect();
    if (m_mode != Mode::AspectFit)
        return whole;
    QSizeF size = m_image.image.size();
    size.scale(whole.size(), Qt::KeepAspectRatio);
    return QRectF(whole.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The border's line runs on the frame, half of it inside the view.
    const qreal inset = m_borderWidth / 2;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    const bool bordered = m_borderWidth > 0 && m_borderColor.alpha() > 0;
    if (m_fill.isValid() && m_fill.alpha() > 0) {
        if (m_radius > 0)
            painter.fillPath(frame, m_fill);
        else
            painter.fillRect(rect(), m_fill);
    }
    if (!m_image.isNull()) {
        painter.save();
        if (m_radius > 0 || m_borderWidth > 0)
            painter.setClipPath(frame);
        m_image.paint(painter, imageTarget());
        painter.restore();
    }
    if (bordered) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(frame);
    }
}
