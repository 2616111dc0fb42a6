#include "toolkit/controls/skinbutton.h"

#include "toolkit/util/textblock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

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

QString SkinButton::brokenTitle(const QFont &font) const
{
    const QString title = text();
    const QFontMetricsF metrics(font);
    const qreal width = titleRect().width();
    if (m_titleLines < 2 || title.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(title) <= width)
        return title;
    // Two lines of about one length, broken where the language allows a
    // break (between words; between the characters of Japanese), so that no
    // line is left with a character or two.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, title);
    qsizetype best = -1;
    qreal bestWidth = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < title.size(); at = breaks.toNextBoundary()) {
        if (!(breaks.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity))
            continue;
        const qreal longer = std::max(metrics.horizontalAdvance(title.left(at).trimmed()),
                                      metrics.horizontalAdvance(title.mid(at).trimmed()));
        if (best < 0 || longer < bestWidth) {
            best = at;
            bestWidth = longer;
        }
    }
    if (best < 0)
        return title;
    return title.left(best).trimmed() + QLatin1Char('\n') + title.mid(best).trimmed();
}

bool SkinButton::fitsIn(const QFont &font) const
{
    // Insets may move the title, never make the button taller.
    const QRectF room = titleRect();
    const qreal height = std::min<qreal>(room.height(), this->height());
    const TextBlock block(brokenTitle(font), font, room.width(), QTextOption::WordWrap);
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
    const TextBlock block = titleBlock(font);
    painter.setFont(font);
    painter.setPen(m_titleColor);
    block.draw(painter, QPointF(room.left(), titleLinesRect(block).top()), room.height(), m_titleLines,
               m_titleAlignment);
}

TextBlock SkinButton::titleBlock(const QFont &font) const
{
    return TextBlock(brokenTitle(font), font, titleRect().width(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QRectF SkinButton::titleLinesRect(const TextBlock &block) const
{
    const QRectF room = titleRect();
    const QRectF lines = block.bounds(room.height(), m_titleLines, m_titleAlignment);
    // Centred in the insets, but kept on the button when it has the room.
    qreal top = room.top() + (room.height() - lines.height()) / 2.0;
    top = std::max<qreal>(std::min<qreal>(top, this->height() - lines.height()), 0.0);
    return lines.translated(room.left(), top);
}

QStringList SkinButton::visibleTitleLines() const
{
    if (text().isEmpty())
        return {};
    return titleBlock(titleFont()).lines(titleRect().height(), m_titleLines);
}

QRect SkinButton::textBounds() const
{
    return text().isEmpty() ? QRect() : titleLinesRect(titleBlock(titleFont())).toAlignedRect();
}
