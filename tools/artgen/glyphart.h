#pragma once

#include "artcanvas.h"

// The icons: the editor's toolbar glyphs, the small glyphs of rows and menus,
// the tab bar's glyphs, the swipe glyphs, the settings rows' icons and their
// "new" marker.
class GlyphArt
{
public:
    static void drawToolbarGlyph(ArtCanvas &c);
    // Also what a role no recipe names gets.
    static void drawSmallGlyph(ArtCanvas &c);
    static void drawTab(ArtCanvas &c);
    static void drawSwipeGlyph(ArtCanvas &c);
    static void drawSettingsIcon(ArtCanvas &c);
    static void drawNoticeBadge(ArtCanvas &c);
};
