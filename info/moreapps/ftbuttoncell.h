#pragma once

#include <QPushButton>

// The action button of a more-apps row: a tint-coloured outline and title
// that turns into a filled button with a white title while pressed, and
// stays so until a tenth of a second after the press ends.
class FTButtonCell : public QPushButton
{
public:
    static constexpr double kReleaseDelaySeconds = 0.1;

    explicit FTButtonCell(QWidget *parent = nullptr);

    bool isHighlightedLook() const { return m_highlighted; }
    void setDefault();
    static QColor tintColor() { return QColor(0, 122, 255); }

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHighlightedLook(bool highlighted);

    bool m_highlighted = false;
    // Each press makes earlier scheduled releases stale.
    int m_pressCount = 0;
};
