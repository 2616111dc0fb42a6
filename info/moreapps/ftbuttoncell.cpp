#include "info/moreapps/ftbuttoncell.h"

#include "core/foundation/delayedblock.h"

#include <QPainter>
#include <QPainterPath>

FTButtonCell::FTButtonCell(QWidget *parent) : QPushButton(parent)
{
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
}

QSize FTButtonCell::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 15, 30};
}

void FTButtonCell::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    ++m_pressCount;
    performBlock(this, [this] { setHighlightedLook(true); }, 0);
}

void FTButtonCell::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    const int press = m_pressCount;
    performBlock(this, [this, press] {
        if (press == m_pressCount)
            setDefault();
    }, kReleaseDelaySeconds);
}

void FTButtonCell::setDefault()
{
    setHighlightedLook(false);
}

void FTButtonCell::setHighlightedLook(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void FTButtonCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 4.0, 4.0);
    if (m_highlighted)
        p.fillPath(shape, tintColor());
    p.setPen(QPen(tintColor(), 1.0));
    p.drawPath(shape);
    p.setPen(m_highlighted ? QColor(Qt::white) : tintColor());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}
