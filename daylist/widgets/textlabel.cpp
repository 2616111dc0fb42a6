#include "daylist/widgets/textlabel.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

qreal TextLabel::linePitch() const
{
    const QFontMetricsF metrics(font());
    const qreal size = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
    return std::min(metrics.lineSpacing(), 1.2 * size);
}

TextLabel::Layout TextLabel::layoutText() const
{
    Layout result;
    if (m_text.isEmpty() || width() <= 0)
        return result;
    const QFontMetricsF metrics(font());
    const int fitting = std::max(1, int(std::floor((height() + 0.5) / linePitch())));
    const int lines = std::min(m_maxLines, fitting);

    QString text = m_text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    int laidOut = 0;
    while (result.lines.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width());
        lastStart = line.textStart();
        laidOut = line.textStart() + line.textLength();
        result.lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();

    const bool more = !text.mid(laidOut).trimmed().isEmpty();
    if (more && !result.lines.isEmpty()) {
        // The last line takes the rest of the text, cut to the width.
        QString rest = text.mid(lastStart);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        while (!rest.isEmpty() && rest.back().isSpace())
            rest.chop(1);
        result.lines.last() = metrics.elidedText(rest + QStringLiteral("…"), Qt::ElideRight, width());
        result.truncated = true;
    }
    // A wrapped line ends in the blank it broke at; leading blanks are the text's own.
    for (QString &line : result.lines) {
        line.remove(QChar::LineSeparator);
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    if (!result.truncated && !result.lines.isEmpty()) {
        const QString &last = result.lines.last();
        if (metrics.horizontalAdvance(last) > width() + 0.5) {
            result.lines.last() = metrics.elidedText(last, Qt::ElideRight, width());
            result.truncated = true;
        }
    }
    return result;
}

QStringList TextLabel::visibleLines() const
{
    return layoutText().lines;
}

bool TextLabel::isTruncated() const
{
    return layoutText().truncated;
}

void TextLabel::paintEvent(QPaintEvent *)
{
    const Layout layout = layoutText();
    if (layout.lines.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const qreal lineHeight = linePitch();
    const qreal total = lineHeight * layout.lines.size();
    // The font's box centred in each line's pitch.
    const qreal baselineInLine = (lineHeight - (metrics.ascent() + metrics.descent())) / 2.0 + metrics.ascent();
    qreal y = 0;
    if (m_alignment & Qt::AlignVCenter)
        y = (height() - total) / 2.0;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - total;

    QColor color = m_color;
    color.setAlphaF(color.alphaF() * m_alpha);
    QColor shadow = m_shadowColor;
    if (shadow.isValid())
        shadow.setAlphaF(shadow.alphaF() * m_alpha);
    const bool drawShadow = shadow.isValid() && shadow.alpha() > 0 && !m_shadowOffset.isNull();
    for (const QString &line : layout.lines) {
        const qreal advance = metrics.horizontalAdvance(line);
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width() - advance) / 2.0;
        else if (m_alignment & Qt::AlignRight)
            x = width() - advance;
        const QPointF baseline(x, y + baselineInLine);
        if (drawShadow) {
            painter.setPen(shadow);
            painter.drawText(baseline + m_shadowOffset, line);
        }
        painter.setPen(color);
        painter.drawText(baseline, line);
        y += lineHeight;
    }
}

void TextLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}
