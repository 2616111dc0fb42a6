#pragma once

#include "artcanvas.h"

// The application's own face: its icon, the launch screen and the
// walkthrough's panels and their ground.
class IntroArt
{
public:
    static void drawAppIcon(ArtCanvas &c);
    static void drawLaunch(ArtCanvas &c);
    // The panel numbered by the role ("intro1" to "intro6").
    static void drawIntro(ArtCanvas &c);
    static void drawIntroBack(ArtCanvas &c);
};
