#pragma once

#include "toolkit/style/skinimage.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// An image in its frame over a fill colour, both at one opacity. The image
// is a skin image or a plain picture; it is stretched over the frame (a
// stretchable skin image only between its caps) or fitted whole and centred.
// Rounded corners round the fill and clip the image; a thin border goes round
// both. A view with nothing set draws nothing. Takes no touches: they go to
// the widget below.
class ImageView : public QWidget
{
public:
    enum class Mode { ScaleToFill, AspectFit };

    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const SkinImage &image);
    // A plain picture, as a skin image that stretches whole.
    void setImage(const QImage &image);
    const SkinImage &image() const { return m_image; }
    void setMode(Mode mode);
    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_radius; }
    void setBorder(const QColor &color, qreal width);
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the image goes: the whole view, or the image's shape fitted in it.
    QRectF imageTarget() const;

    SkinImage m_image;
    Mode m_mode = Mode::ScaleToFill;
    QColor m_fill = Qt::transparent;
    qreal m_radius = 0;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    qreal m_opacity = 1;
};
