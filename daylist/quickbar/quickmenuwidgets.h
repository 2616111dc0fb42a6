#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

// The pieces of the quick bar's menus: plain rounded panels and white
// rounded buttons with a black title, each button carrying its tag.

// A rounded panel of one colour (the menus' grey bars, the dimmed ground).
// It keeps presses that land on it from what lies behind.
class QuickMenuPanel : public QWidget
{
public:
    QuickMenuPanel(const QColor &color, qreal cornerRadius, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    qreal m_radius;
    int m_tag = 0;
};

// A white rounded button with its title in black.
class QuickMenuButton : public QAbstractButton
{
public:
    static constexpr qreal kCornerRadius = 8;
    static constexpr qreal kFontSize = 18;

    explicit QuickMenuButton(const QString &title, int tag, QWidget *parent = nullptr);

    int tag() const { return m_tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_tag;
};

// A button that draws nothing: the area around a menu that closes it.
class QuickMenuDismissArea : public QAbstractButton
{
public:
    explicit QuickMenuDismissArea(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override {}
};
