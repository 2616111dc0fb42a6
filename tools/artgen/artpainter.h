#pragma once

#include "artpalette.h"

#include <QImage>
#include <QSize>
#include <QString>

// One image of the manifest.
struct ArtEntry
{
    QString name;
    QSize size; // logical points
    QString role;
    QString palette;
};

// Draws a manifest entry at twice its logical size with the recipe of its
// role, in the colours and style of its palette.
class ArtPainter
{
public:
    static QImage draw(const ArtEntry &entry);
};
