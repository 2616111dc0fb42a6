#pragma once

#include <QLabel>

// The text of a settings row: plain text that, when asked to, shrinks its
// font to fit its width, down to a share of its size, on one line or, with
// more lines allowed, broken at any character. What still does not fit ends
// in an ellipsis. Main thread only.
class CellTextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CellTextLabel(QWidget *parent = nullptr);

    void setAdjustsFontSizeToFitWidth(bool adjusts);
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    // The smallest share of the font's size the text may shrink to.
    void setMinimumScaleFactor(qreal factor);
    qreal minimumScaleFactor() const { return m_minimumScale; }
    // At most this many lines (1: one line, no breaks).
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_lines; }

    // The font the text is drawn in at the label's width now.
    QFont fittedFont() const;
    // Whether the whole text shows at that font.
    bool textFits() const;
    // The text as drawn: whether it is cut, and where it lies.
    Q_INVOKABLE bool isTextCut() const { return !textFits(); }
    Q_INVOKABLE QRect textBounds() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool fits(const QFont &font) const;

    bool m_adjusts = false;
    qreal m_minimumScale = 0;
    int m_lines = 1;
};
