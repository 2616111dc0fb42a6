#pragma once

#include "toolkit/style/skinimage.h"

#include <QColor>
#include <QWidget>

// A plain view: a fill colour (optionally with rounded corners) under a skin
// image stretched over the whole view, both at one opacity. Takes no touches.
class SkinImageView : public QWidget
{
public:
    explicit SkinImageView(QWidget *parent = nullptr);

    void setImage(const SkinImage &image);
    const SkinImage &image() const { return m_image; }
    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    void setCornerRadius(qreal radius);
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SkinImage m_image;
    QColor m_fill = Qt::transparent;
    qreal m_radius = 0;
    qreal m_opacity = 1;
};
