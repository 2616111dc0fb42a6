#include "daylist/quickbar/quickmenuwidgets.h"

#include "toolkit/style/skinfont.h"

#include <QPainter>
#include <QPainterPath>

QuickMenuPanel::QuickMenuPanel(const QColor &color, qreal cornerRadius, QWidget *parent)
    : QWidget(parent), m_color(color), m_radius(cornerRadius)
{
}

void QuickMenuPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    if (m_radius > 0)
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    else
        painter.drawRect(rect());
}

QuickMenuButton::QuickMenuButton(const QString &title, int tag, QWidget *parent) : QAbstractButton(parent), m_tag(tag)
{
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setFont(SkinFont{QStringLiteral("HiraKakuProN-W6"), kFontSize}.font());
}

void QuickMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A pressed button darkens a little, as a plain button does.
    painter.setBrush(isDown() ? QColor(0xd8, 0xd8, 0xd8) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

QuickMenuDismissArea::QuickMenuDismissArea(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}
