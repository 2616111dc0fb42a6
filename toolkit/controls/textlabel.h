#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

class TextBlock;

// Plain text (never markup: titles and notes come from calendars) in a
// font, colour and optional hard shadow, wrapped into as many lines as fit
// its height (at least one) up to a maximum, the last one cut with "…" when
// text is left over (TextBlock). Line breaks in the text are kept. Passes
// mouse events through.
class TextLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(bool cutsLongText READ cutsLongText)
public:
    explicit TextLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_color; }
    // Multiplies the colour's alpha (the dimmed text of ticked rows).
    void setTextAlpha(qreal alpha);
    qreal textAlpha() const { return m_alpha; }
    // A shadow of no colour draws nothing.
    void setShadow(const QColor &color, const QPointF &offset);
    void setAlignment(Qt::Alignment alignment);
    void setMaximumLines(int lines);
    int maximumLines() const { return m_maxLines; }
    // The text comes from a calendar and may be of any length: its cut is
    // expected, not a fault of the layout.
    void setCutsLongText(bool cuts) { m_cutsLongText = cuts; }
    bool cutsLongText() const { return m_cutsLongText; }

    // The lines as drawn at the current size.
    QStringList visibleLines() const;
    // True when the text does not fit and was cut.
    bool isTruncated() const;
    // The same, and where the drawn lines lie.
    Q_INVOKABLE bool isTextCut() const { return isTruncated(); }
    Q_INVOKABLE QRect textBounds() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The height the lines may take: the label's, but always room for one line.
    qreal linesHeight(const TextBlock &block) const;
    // Where lines of that height start, by the alignment.
    qreal linesTop(qreal total) const;

    QString m_text;
    QColor m_color = Qt::black;
    qreal m_alpha = 1;
    QColor m_shadowColor;
    QPointF m_shadowOffset;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_maxLines = 1;
    bool m_cutsLongText = false;
};
