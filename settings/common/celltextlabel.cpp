#include "settings/common/celltextlabel.h"

#include "toolkit/util/textblock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

CellTextLabel::CellTextLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void CellTextLabel::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjusts = adjusts;
    update();
}

void CellTextLabel::setMinimumScaleFactor(qreal factor)
{
    m_minimumScale = std::clamp(factor, 0.0, 1.0);
    update();
}

void CellTextLabel::setNumberOfLines(int lines)
{
    m_lines = std::max(1, lines);
    update();
}

bool CellTextLabel::fits(const QFont &font) const
{
    if (m_lines == 1)
        return QFontMetrics(font).horizontalAdvance(text()) <= width();
    return TextBlock(text(), font, width(), QTextOption::WrapAnywhere).lineCount() <= m_lines;
}

QFont CellTextLabel::fittedFont() const
{
    QFont font = this->font();
    if (!m_adjusts || width() <= 0 || fits(font))
        return font;
    const int full = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int smallest = std::max(1, int(std::ceil(full * m_minimumScale)));
    for (int size = full - 1; size >= smallest; --size) {
        font.setPixelSize(size);
        if (fits(font))
            return font;
    }
    font.setPixelSize(smallest);
    return font;
}

bool CellTextLabel::textFits() const
{
    return fits(fittedFont());
}

QRect CellTextLabel::textBounds() const
{
    if (text().isEmpty() || width() <= 0)
        return {};
    const QFont font = fittedFont();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (m_lines == 1) {
        const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, width());
        return QFontMetrics(font).boundingRect(rect(), int(Qt::AlignVCenter | horizontal) | Qt::TextSingleLine, shown);
    }
    const TextBlock block(text(), font, width(), QTextOption::WrapAnywhere);
    const QRectF lines = block.bounds(TextBlock::kUnbounded, m_lines, horizontal);
    return lines.translated(0, (height() - lines.height()) / 2).toAlignedRect();
}

void CellTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = fittedFont();
    painter.setFont(font);
    painter.setPen(palette().color(foregroundRole()));
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (m_lines == 1) {
        painter.drawText(rect(), int(Qt::AlignVCenter | horizontal) | Qt::TextSingleLine,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, width()));
        return;
    }
    // The lines allowed, centred; the last ends in "…" when text is left over.
    const TextBlock block(text(), font, width(), QTextOption::WrapAnywhere);
    const qreal shown = block.size(TextBlock::kUnbounded, m_lines).height();
    block.draw(painter, QPointF(0, (height() - shown) / 2), TextBlock::kUnbounded, m_lines, horizontal);
}
