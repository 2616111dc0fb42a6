#pragma once

#include "artcanvas.h"

// The skin chooser's images: each skin's preview and the designer group's
// header button.
class SkinChooserArt
{
public:
    static void drawSkinPreview(ArtCanvas &c);
    static void drawDesignerHeader(ArtCanvas &c, bool pressed);
};
