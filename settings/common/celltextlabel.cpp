#include "settings/common/celltextlabel.h"

#include <QPainter>

#include <algorithm>
#include <climits>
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

int CellTextLabel::flags() const
{
    return m_lines > 1 ? int(Qt::TextWrapAnywhere) : int(Qt::TextSingleLine);
}

bool CellTextLabel::fits(const QFont &font) const
{
    const QFontMetrics metrics(font);
    if (m_lines == 1)
        return metrics.horizontalAdvance(text()) <= width();
    // A line's height with the faces the text falls back to (Japanese ones
    // are taller than the Latin face the metrics stand for).
    const int lineHeight = metrics.boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), Qt::TextSingleLine, text()).height();
    const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(1, width()), INT_MAX / 2),
                                              flags() | Qt::AlignLeft | Qt::AlignTop, text());
    return needed.width() <= width() && needed.height() <= m_lines * lineHeight + 1;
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

void CellTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFont font = fittedFont();
    painter.setFont(font);
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics(font);
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask ? alignment() & Qt::AlignVertical_Mask
                                                                         : Qt::AlignVCenter;
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (m_lines == 1) {
        painter.drawText(rect(), int(vertical | horizontal) | Qt::TextSingleLine,
                         metrics.elidedText(text(), Qt::ElideRight, width()));
        return;
    }
    // Several lines: what the allowed lines hold, the last one ending in an
    // ellipsis when text is left over.
    const QRect needed = metrics.boundingRect(rect(), flags() | int(horizontal), text());
    const int lineHeight = metrics.boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), Qt::TextSingleLine, text()).height();
    const int shownHeight = std::min(needed.height(), m_lines * lineHeight);
    QRect box(0, 0, width(), shownHeight);
    if (vertical & Qt::AlignVCenter)
        box.moveTop((height() - shownHeight) / 2);
    else if (vertical & Qt::AlignBottom)
        box.moveBottom(height() - 1);
    painter.setClipRect(box);
    if (fits(font)) {
        painter.drawText(box, flags() | int(horizontal), text());
        return;
    }
    QString shown = text();
    while (!shown.isEmpty()
           && metrics.boundingRect(QRect(0, 0, width(), INT_MAX), flags(), shown + QStringLiteral("…")).height()
                  > shownHeight)
        shown.chop(1);
    painter.drawText(box, flags() | int(horizontal), shown + QStringLiteral("…"));
}
