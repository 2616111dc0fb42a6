#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// An image used as a shape: drawn in one colour whatever colours the file
// has, its alpha and device pixel ratio kept.
inline QImage tintedImage(const QImage &image, const QColor &color)
{
    QImage shape = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), shape.size()), color);
    painter.end();
    shape.setDevicePixelRatio(image.devicePixelRatio());
    return shape;
}
