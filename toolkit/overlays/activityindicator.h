#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A spinning wheel of spokes, drawn centred in its frame, hidden while stopped.
class ActivityIndicator : public QWidget
{
public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_spin;
    QColor m_color = QColor(0x99, 0x99, 0x99);
    int m_step = 0;
};
