#pragma once

#include <QColor>
#include <QWidget>

// One rating star, 9 points wide, drawn at fixed coordinates: only its
// outline (fill mode 0 and any value but 1 and 2), its left half filled (1)
// or filled (2), in the star orange.
class FTStarView : public QWidget
{
public:
    static constexpr int kSide = 12;

    explicit FTStarView(int fillMode = 2, QWidget *parent = nullptr);

    void setFillMode(int fillMode);
    int fillMode() const { return m_fillMode; }

    static QColor starColor() { return QColor::fromRgbF(1.0f, 0.561f, 0.173f, 1.0f); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_fillMode = 2;
};
