#include "info/widgets/imageview.h"

#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ImageView::setMode(Mode mode)
{
    m_mode = mode;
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

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2,
                                                 -m_borderWidth / 2);
    QPainterPath clip;
    clip.addRoundedRect(frame, m_radius, m_radius);
    if (!m_image.isNull()) {
        p.save();
        p.setClipPath(clip);
        QRectF target = rect();
        if (m_mode == Mode::AspectFit) {
            QSizeF size = m_image.size();
            size.scale(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
        }
        p.drawImage(target, m_image);
        p.restore();
    }
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
    }
}
