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
    // A light gray, so that it shows on the dimmed cover over light and dark screens.
    QColor m_color = QColor(0xdd, 0xdd, 0xdd);
    int m_step = 0;
};
