#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// An image drawn in its frame: stretched to fill it, or fitted whole and
// centred; with rounded corners and a thin border when asked.
class ImageView : public QWidget
{
public:
    enum class Mode { ScaleToFill, AspectFit };

    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    void setMode(Mode mode);
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_radius; }
    void setBorder(const QColor &color, qreal width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    Mode m_mode = Mode::ScaleToFill;
    qreal m_radius = 0;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
};
