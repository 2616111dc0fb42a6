#pragma once

#include <QColor>
#include <QString>

// The look of one skin family: its colours and the drawing style that the
// recipes follow.
struct ArtPalette
{
    enum class Style { Classic, Simple, Grid, Colors, Designer, Fabric, Retro, Flat };

    Style style = Style::Classic;
    QColor base;   // the family's main colour (top bar)
    QColor dark;   // borders, shadows
    QColor light;  // cell and panel backgrounds
    QColor accent; // ticks, highlights
    QColor ink;    // glyphs and text on light backgrounds
    QString motif; // "bird" or "squirrel" for the designer skins
    // The colours the skin writes its day header in over the top bar (the
    // registry's): the day number, and the weekday and year-month. Invalid
    // for families without a top bar of their own.
    QColor dateInk;
    QColor headerInk;

    // The palette of that id; a neutral grey one for an unknown id.
    static ArtPalette named(const QString &id);
};
