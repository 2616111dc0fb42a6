#pragma once

#include "artcanvas.h"

// The grounds things stand on: top bars (as dark or light as the skin's
// header text needs), section headers, row cells by state, the menu's panels,
// the paper pattern and the colour picker's field.
class SurfaceArt
{
public:
    static void drawTopBar(ArtCanvas &c);
    static void drawSection(ArtCanvas &c);
    // state: 0 normal, 1 overdue, 2 imminent, 3 ticked.
    static void drawCell(ArtCanvas &c, int state);
    static void drawPanel(ArtCanvas &c, bool second);
    static void drawPattern(ArtCanvas &c);
    static void drawColorField(ArtCanvas &c);
};
