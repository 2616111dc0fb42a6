#include "toolkit/controls/textlabel.h"

#include "toolkit/util/textblock.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

TextLabel::TextLabel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void TextLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

void TextLabel::setTextAlpha(qreal alpha)
{
    m_alpha = alpha;
    update();
}

void TextLabel::setShadow(const QColor &color, const QPointF &offset)
{
    m_shadowColor = color;
    m_shadowOffset = offset;
    update();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextLabel::setMaximumLines(int lines)
{
    m_maxLines = std::max(1, lines);
    update();
}

qreal TextLabel::linesHeight(const TextBlock &block) const
{
    return std::max<qreal>(height(), block.size(TextBlock::kUnbounded, 1).height());
}

QStringList TextLabel::visibleLines() const
{
    if (m_text.isEmpty() || width() <= 0)
        return {};
    const TextBlock block(m_text, font(), width());
    return block.lines(linesHeight(block), m_maxLines);
}

bool TextLabel::isTruncated() const
{
    if (m_text.isEmpty() || width() <= 0)
        return false;
    const TextBlock block(m_text, font(), width());
    return block.lines(linesHeight(block), m_maxLines).size() < block.lineCount();
}

qreal TextLabel::linesTop(qreal total) const
{
    if (m_alignment & Qt::AlignVCenter)
        return (height() - total) / 2.0;
    if (m_alignment & Qt::AlignBottom)
        return height() - total;
    return 0;
}

QRect TextLabel::textBounds() const
{
    if (m_text.isEmpty() || width() <= 0)
        return {};
    const TextBlock block(m_text, font(), width());
    const QRectF lines = block.bounds(linesHeight(block), m_maxLines, m_alignment & Qt::AlignHorizontal_Mask);
    return lines.translated(0, linesTop(lines.height())).toAlignedRect();
}

void TextLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty() || width() <= 0)
        return;
    const TextBlock block(m_text, font(), width());
    const qreal room = linesHeight(block);
    const qreal y = linesTop(block.size(room, m_maxLines).height());
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;

    QPainter painter(this);
    QColor shadow = m_shadowColor;
    if (shadow.isValid() && shadow.alpha() > 0 && !m_shadowOffset.isNull()) {
        shadow.setAlphaF(shadow.alphaF() * m_alpha);
        painter.setPen(shadow);
        block.draw(painter, QPointF(0, y) + m_shadowOffset, room, m_maxLines, horizontal);
    }
    QColor color = m_color;
    color.setAlphaF(color.alphaF() * m_alpha);
    painter.setPen(color);
    block.draw(painter, QPointF(0, y), room, m_maxLines, horizontal);
}

void TextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}
