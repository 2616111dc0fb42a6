#include "daylist/widgets/skinbutton.h"

#include "toolkit/util/textblock.h"

#include <QPainter>

#include <cmath>

SkinButton::SkinButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

const SkinImage &SkinButton::currentBackgroundImage() const
{
    if (!isEnabled() && !m_disabled.isNull())
        return m_disabled;
    if (isDown() && !m_highlighted.isNull())
        return m_highlighted;
    return m_background;
}

QRectF SkinButton::titleRect() const
{
    return QRectF(rect()).marginsRemoved(m_titleInsets);
}

bool SkinButton::fitsIn(const QFont &font) const
{
    // Insets may move the title, never make the button taller.
    const QRectF room = titleRect();
    const qreal height = std::min<qreal>(room.height(), this->height());
    const TextBlock block(text(), font, room.width(), QTextOption::WordWrap);
    return block.lineCount() <= m_titleLines && block.size().height() <= height + 0.5 &&
           block.size().width() <= room.width() + 0.5;
}

QFont SkinButton::titleFont() const
{
    QFont font = this->font();
    if (text().isEmpty() || fitsIn(font))
        return font;
    const qreal full = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const qreal smallest = full * kMinimumTitleScale;
    for (qreal size = full - 0.5; size >= smallest; size -= 0.5) {
        if (font.pixelSize() > 0)
            font.setPixelSize(int(std::floor(size)));
        else
            font.setPointSizeF(size);
        if (fitsIn(font))
            return font;
    }
    return font;
}

bool SkinButton::titleFits() const
{
    return text().isEmpty() || fitsIn(titleFont());
}

void SkinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    currentBackgroundImage().paint(painter, rect());
    if (!m_image.isNull()) {
        const QSizeF size = m_image.image.deviceIndependentSize();
        const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
        m_image.paint(painter, target);
    }
    if (text().isEmpty())
        return;
    const QFont font = titleFont();
    const QRectF room = titleRect();
    const TextBlock block(text(), font, room.width(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal height = block.size(room.height(), m_titleLines).height();
    // Centred in the insets, but kept on the button when it has the room.
    qreal top = room.top() + (room.height() - height) / 2.0;
    top = std::max<qreal>(std::min<qreal>(top, this->height() - height), 0.0);
    painter.setFont(font);
    painter.setPen(m_titleColor);
    block.draw(painter, QPointF(room.left(), top), room.height(), m_titleLines, m_titleAlignment);
}
