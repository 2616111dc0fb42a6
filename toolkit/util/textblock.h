#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include <limits>
#include <vector>

class QPainter;

// Plain text broken into lines within a width, for measuring and drawing:
// words stay whole where they fit, a word longer than the width breaks
// anywhere, and a line break in the text starts a new line. Lines are spaced
// by the font's own height. Never rich text.
class TextBlock
{
public:
    static constexpr qreal kUnbounded = std::numeric_limits<qreal>::max();

    TextBlock(const QString &text, const QFont &font, qreal width,
              QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere);

    // The size of the lines that fit within maxHeight and maxLines (0: any
    // number): the widest line's width and the lines' summed height.
    QSizeF size(qreal maxHeight = kUnbounded, int maxLines = 0) const;
    int lineCount() const { return int(m_lines.size()); }
    // The texts of the lines that fit, as draw() shows them.
    QStringList lines(qreal maxHeight = kUnbounded, int maxLines = 0) const;

    // Draws the lines that fit, aligned left, centred or right within the
    // width; the last drawn line ends in "…" when text is left over.
    void draw(QPainter &painter, const QPointF &topLeft, qreal maxHeight = kUnbounded, int maxLines = 0,
              Qt::Alignment horizontal = Qt::AlignLeft) const;
    // Where draw() puts those lines, from a top left at the origin: size()
    // placed within the width by the same alignment.
    QRectF bounds(qreal maxHeight = kUnbounded, int maxLines = 0, Qt::Alignment horizontal = Qt::AlignLeft) const;

private:
    struct Line
    {
        int start;
        int length;
        qreal width;
        qreal height;
        qreal ascent;
    };
    int fittingLines(qreal maxHeight, int maxLines) const;
    QString lineText(int index, int count) const;
    // How far right of the left edge a line of that width starts.
    qreal indent(qreal lineWidth, Qt::Alignment horizontal) const;

    QString m_text;
    QFont m_font;
    qreal m_width;
    std::vector<Line> m_lines;
};
