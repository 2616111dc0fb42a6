#pragma once

#include "toolkit/style/skinimage.h"

#include <QAbstractButton>
#include <QColor>
#include <QMarginsF>

#include <algorithm>

class TextBlock;

// A button drawn from skin images: a background stretched over the whole
// button (another one while pressed, another one while disabled) and an
// image centred at its own size. A missing image draws nothing. A title, when
// set, is plain text centred over them within the title insets (negative
// insets give it more room), broken into up to titleLines() lines (two of
// about one length, where the language allows a break) and drawn smaller,
// down to kMinimumTitleScale, when it does not fit. The tag carries
// what the button acts on.
class SkinButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr qreal kMinimumTitleScale = 0.6;

    explicit SkinButton(QWidget *parent = nullptr);

    void setBackgroundImage(const SkinImage &image) { m_background = image; update(); }
    void setHighlightedBackgroundImage(const SkinImage &image) { m_highlighted = image; update(); }
    // Drawn instead of the background while the button is disabled; without
    // one the background is drawn.
    void setDisabledBackgroundImage(const SkinImage &image) { m_disabled = image; update(); }
    const SkinImage &backgroundImage() const { return m_background; }
    const SkinImage &highlightedBackgroundImage() const { return m_highlighted; }
    const SkinImage &disabledBackgroundImage() const { return m_disabled; }
    // The background the button shows in its present state.
    const SkinImage &currentBackgroundImage() const;
    void setImage(const SkinImage &image) { m_image = image; update(); }
    const SkinImage &image() const { return m_image; }

    void setTitleColor(const QColor &color) { m_titleColor = color; update(); }
    QColor titleColor() const { return m_titleColor; }
    void setTitleInsets(const QMarginsF &insets) { m_titleInsets = insets; update(); }
    QMarginsF titleInsets() const { return m_titleInsets; }
    void setTitleLines(int lines) { m_titleLines = std::max(1, lines); update(); }
    int titleLines() const { return m_titleLines; }
    // Left, centred (the default) or right.
    void setTitleAlignment(Qt::Alignment horizontal) { m_titleAlignment = horizontal; update(); }
    // The font the title is drawn with at the present size: the button's own
    // or a smaller one; and whether the whole title fits in it.
    QFont titleFont() const;
    bool titleFits() const;
    // The title as drawn: whether it is cut, and where its lines lie.
    Q_INVOKABLE bool isTextCut() const { return !titleFits(); }
    // The title's lines as drawn.
    QStringList visibleTitleLines() const;
    Q_INVOKABLE QRect textBounds() const;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF titleRect() const;
    // The title broken into lines in the font, as it is drawn.
    TextBlock titleBlock(const QFont &font) const;
    // Where those lines are drawn.
    QRectF titleLinesRect(const TextBlock &block) const;
    // The title with the break of its two lines where it is too long for one.
    QString brokenTitle(const QFont &font) const;
    bool fitsIn(const QFont &font) const;

    SkinImage m_background;
    SkinImage m_highlighted;
    SkinImage m_disabled;
    SkinImage m_image;
    QColor m_titleColor = Qt::black;
    QMarginsF m_titleInsets;
    int m_titleLines = 1;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
    int m_tag = -1;
};
