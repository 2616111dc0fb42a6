#include "settings/calendars/calendarcolormark.h"

#include <QPainter>

CalendarColorMark::CalendarColorMark(qreal cornerRadius, QWidget *parent)
    : QAbstractButton(parent), m_radius(cornerRadius)
{
    setFocusPolicy(Qt::NoFocus);
}

void CalendarColorMark::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CalendarColorMark::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void CalendarColorMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    if (isDown()) {
        // The glow of a touched button.
        p.setBrush(QColor(255, 255, 255, 110));
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
    }
}
