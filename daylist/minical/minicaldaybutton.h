#pragma once

#include "toolkit/style/skinimage.h"

#include <QAbstractButton>
#include <QColor>

class QLabel;

// One day of the mini calendar: the skin's cell image behind the day's title,
// a small mark label under it and, on the 1st of a month, a round highlight
// between the image and the title. The tag is the day's offset from today plus 100.
class MiniCalDayButton : public QAbstractButton
{
public:
    explicit MiniCalDayButton(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setBackgroundImage(const SkinImage &image);
    const SkinImage &backgroundImage() const { return m_background; }

    // The title, drawn as plain text in its own label.
    void setTitle(const QString &title);
    QString title() const;
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    QLabel *titleLabel() const { return m_title; }

    // The mark label under the title.
    QLabel *markLabel() const { return m_mark; }
    void setMarkColor(const QColor &color);

    // The green round highlight of the 1st of a month: shown fading in over
    // fadeSeconds, or removed.
    void showFirstOfMonthHighlight(qreal fadeSeconds);
    void removeFirstOfMonthHighlight();
    QWidget *firstOfMonthHighlight() const { return m_highlight; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_tag = -1;
    SkinImage m_background;
    QLabel *m_title = nullptr;
    QLabel *m_mark = nullptr;
    QWidget *m_highlight = nullptr;
};
