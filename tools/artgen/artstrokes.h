#pragma once

#include "artpalette.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// The strokes every family of images shares: colour arithmetic, the surfaces
// and control faces of each style, and the small marks (tick, star, arrows,
// the designer skins' creatures).
namespace ArtStrokes {

QColor mix(const QColor &a, const QColor &b, qreal t);
// The palette drawn in another style.
ArtPalette styled(ArtPalette palette, ArtPalette::Style style);
QColor withAlpha(QColor c, qreal alpha);
QFont uiFont(qreal pixelSize, bool bold = true);
qreal radiusFor(ArtPalette::Style style, qreal height);

void stitch(QPainter &p, const QRectF &r, const QColor &colour);
void fillSurface(QPainter &p, const QRectF &r, const QColor &colour, const ArtPalette &pal, quint32 seed);
void bevel(QPainter &p, const QRectF &r, bool sunken);
void controlFace(QPainter &p, const QRectF &r, const QColor &colour, const ArtPalette &pal, quint32 seed,
                 bool pressed = false);

void tickMark(QPainter &p, const QRectF &r, const QColor &colour, qreal width);
QPainterPath starPath(const QPointF &c, qreal outer, qreal inner);
void arrowRight(QPainter &p, const QRectF &r, const QColor &colour, qreal width);
void chevron(QPainter &p, const QRectF &r, const QColor &colour, qreal width, bool right);
void creature(QPainter &p, const QPointF &at, qreal size, const QString &motif, const ArtPalette &pal);

} // namespace ArtStrokes
