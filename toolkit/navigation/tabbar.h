#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

// One entry of a tab bar.
struct TabItem
{
    QString title;
    QImage image;
    QString badge; // empty: no badge
};

// The bar of tabs at the bottom of the window, painted: each item's image
// (as a shape) over its title, the selected one in the tint colour, and a red badge with
// white text at the image's upper right. currentIndex -1 selects nothing.
// A press and release on the same item reports a tap; what a tap does is the
// controller's business.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    void setItems(const QVector<TabItem> &items);
    int count() const { return static_cast<int>(m_items.size()); }
    TabItem item(int index) const { return m_items.value(index); }
    void setBadge(int index, const QString &badge);
    QString badge(int index) const { return m_items.value(index).badge; }

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }

    // Dark: a black bar with light titles; otherwise a light bar.
    void setDark(bool dark);
    bool isDark() const { return m_dark; }
    void setTintColor(const QColor &color);

    QRect itemRect(int index) const;
    QRect badgeRect(int index) const;
    int indexAt(const QPoint &pos) const;

    QSize sizeHint() const override { return {320, kHeight}; }

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QVector<TabItem> m_items;
    int m_current = -1;
    int m_pressed = -1;
    bool m_dark = false;
    QColor m_tint = QColor(0, 122, 255);
};
