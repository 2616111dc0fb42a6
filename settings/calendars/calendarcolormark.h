#pragma once

#include <QAbstractButton>
#include <QColor>

// The colour of a calendar as a bar or a round button: a rounded rectangle
// in the colour, at an opacity of its own. As a button it glows while
// pressed.
class CalendarColorMark : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CalendarColorMark(qreal cornerRadius, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    QColor m_color = Qt::red;
    qreal m_opacity = 1;
};
