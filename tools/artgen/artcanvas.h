#pragma once

#include "artpainter.h"

#include <QPainter>
#include <QRectF>

// What a recipe draws on: the painter (scaled to logical points), the image's
// rectangle, its manifest entry, the palette of that entry and a seed taken
// from its name for the textures.
struct ArtCanvas
{
    QPainter &p;
    QRectF r;
    const ArtEntry &e;
    const ArtPalette &pal;
    quint32 seed;
};
