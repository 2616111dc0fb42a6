#pragma once

#include <QFont>
#include <QPointF>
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

    QString m_text;
    QFont m_font;
    qreal m_width;
    std::vector<Line> m_lines;
};
