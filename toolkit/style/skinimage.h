#pragma once

#include <QImage>
#include <QMarginsF>
#include <QString>

class QPainter;

// An image answer of the skin registry: the image by name, or none. A
// stretchable image is stretched only between its cap insets (points).
struct SkinImage
{
    QString name;
    QImage image;
    bool stretchable = false;
    QMarginsF capInsets; // left, top, right, bottom

    bool isNull() const { return image.isNull(); }

    // The image of that name from the image store (none when it has none).
    static SkinImage named(const QString &name);
    // The same, stretched only between caps of these widths.
    static SkinImage namedStretchable(const QString &name, qreal top, qreal left, qreal bottom, qreal right);

    // Draws the image into target; a stretchable one keeps its caps at their
    // size and stretches only what lies between them. Nothing for no image.
    void paint(QPainter &painter, const QRectF &target) const;
};
