#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QHBoxLayout;

// One item of a sub-screen toolbar: a text or an image in the bar's item
// colour, or in a colour of its own. Pressed, it dims.
class ToolbarItem : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToolbarItem(QWidget *parent = nullptr);

    // The colour of this item alone (the image is tinted with it).
    void setTint(const QColor &tint) { m_tint = tint; update(); }
    std::optional<QColor> tint() const { return m_tint; }
    void setItemColor(const QColor &color) { m_itemColor = color; update(); }
    // The colour the item is drawn in now.
    QColor drawnColor() const { return m_tint.value_or(m_itemColor); }
    void setBold(bool bold);
    void setImage(const QImage &image);
    QImage image() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_tint;
    QColor m_itemColor = Qt::black;
    QImage m_image;
};

// The toolbar of the sub-screens, 44 points high: the first or the last
// widget of the screen's layout (last while USERDEF_TOOLBAR_2_BOTM is 1),
// dark grey with white items when the bars are dark, else white with dark
// grey items. Items stand from the leading end; a flexible space pushes the
// rest to the trailing end. Main thread only.
class SubScreenToolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    // The cancel image's tint (red 1.0, green 0.7, blue 0.7).
    static QColor cancelTint() { return QColor::fromRgbF(1.0f, 0.7f, 0.7f); }
    static QColor darkGray() { return QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3); }
    static const QString &cancelImageName();

    explicit SubScreenToolbar(QWidget *parent = nullptr);

    // Whether the sub-screens' toolbars stand at the bottom (the setting is 1).
    static bool isAtBottom();
    // Puts the bar into the screen's layout: first, or last when at the bottom.
    void placeIn(QBoxLayout *layout);

    // Cancel: a bold text item with the text, or without one the image
    // "cancelbtn.png" in the cancel tint.
    ToolbarItem *addCancelItem(const QString &text = {});
    // The localised Done, bold.
    ToolbarItem *addDoneItem();
    ToolbarItem *addTextItem(const QString &text, bool bold = false);
    // An image of the art in the item colour, named for accessibility.
    ToolbarItem *addImageItem(const QString &imageName, const QString &accessibleName);
    void addFlexibleSpace();

    // The colours of the skin now; the bar takes them again at each showing.
    bool isDark() const { return m_dark; }
    QColor barTintColor() const;
    QColor itemTintColor() const;
    void refreshColors();

    QSize sizeHint() const override { return {320, kHeight}; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ToolbarItem *addItem(ToolbarItem *item);

    QHBoxLayout *m_items;
    bool m_dark = false;
    bool m_atBottom = false;
};
