#include "toolkit/util/textblock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

TextBlock::TextBlock(const QString &text, const QFont &font, qreal width, QTextOption::WrapMode wrap)
    : m_text(text), m_font(font), m_width(std::max<qreal>(width, 1.0))
{
    m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (m_text.isEmpty())
        return;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    // Every line takes the pitch of the block's own font, as a label's lines
    // do: a fallback face (CJK glyphs in a Latin font) must not widen it.
    const QFontMetricsF metrics(m_font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_width);
        m_lines.push_back({line.textStart(), line.textLength(), line.naturalTextWidth(), metrics.height(),
                           metrics.ascent()});
    }
    layout.endLayout();
}

int TextBlock::fittingLines(qreal maxHeight, int maxLines) const
{
    int count = 0;
    qreal height = 0;
    for (const Line &line : m_lines) {
        if (maxLines > 0 && count == maxLines)
            break;
        if (height + line.height > maxHeight + 0.001)
            break;
        height += line.height;
        ++count;
    }
    return count;
}

QSizeF TextBlock::size(qreal maxHeight, int maxLines) const
{
    const int count = fittingLines(maxHeight, maxLines);
    qreal width = 0;
    qreal height = 0;
    for (int i = 0; i < count; ++i) {
        width = std::max(width, std::min(m_lines[i].width, m_width));
        height += m_lines[i].height;
    }
    return {width, height};
}

// The line as drawn: the last of count lines ends in "…" when text is left over.
QString TextBlock::lineText(int index, int count) const
{
    const Line &line = m_lines[index];
    QString text = m_text.mid(line.start, line.length);
    const bool cut = index == count - 1 && count < lineCount();
    if (cut)
        text = QFontMetricsF(m_font).elidedText(m_text.mid(line.start).replace(QChar::LineSeparator, QLatin1Char(' ')),
                                                Qt::ElideRight, m_width);
    while (text.endsWith(QChar::LineSeparator) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QStringList TextBlock::lines(qreal maxHeight, int maxLines) const
{
    const int count = fittingLines(maxHeight, maxLines);
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(lineText(i, count));
    return texts;
}

qreal TextBlock::indent(qreal lineWidth, Qt::Alignment horizontal) const
{
    if (horizontal & Qt::AlignHCenter)
        return (m_width - lineWidth) / 2;
    if (horizontal & Qt::AlignRight)
        return m_width - lineWidth;
    return 0;
}

QRectF TextBlock::bounds(qreal maxHeight, int maxLines, Qt::Alignment horizontal) const
{
    const QSizeF lines = size(maxHeight, maxLines);
    return {QPointF(indent(lines.width(), horizontal), 0), lines};
}

void TextBlock::draw(QPainter &painter, const QPointF &topLeft, qreal maxHeight, int maxLines,
                     Qt::Alignment horizontal) const
{
    const int count = fittingLines(maxHeight, maxLines);
    const QFontMetricsF metrics(m_font);
    painter.save();
    painter.setFont(m_font);
    qreal y = topLeft.y();
    for (int i = 0; i < count; ++i) {
        const Line &line = m_lines[i];
        const QString text = lineText(i, count);
        const qreal width = std::min(metrics.horizontalAdvance(text), m_width);
        painter.drawText(QPointF(topLeft.x() + indent(width, horizontal), y + line.ascent), text);
        y += line.height;
    }
    painter.restore();
}
