#pragma once

#include "artcanvas.h"

// The buttons and controls: the show-ticked switch, the add button, a row's
// tick, postpone button and star, the menu's buttons and notes, the page
// arrows, the copy mode's check box, the mini calendar's cells and the
// quick bar's side buttons.
class ControlArt
{
public:
    static void drawSwitch(ArtCanvas &c, bool on, bool highlighted);
    static void drawAdd(ArtCanvas &c);
    static void drawTick(ArtCanvas &c, bool on);
    static void drawPostpone(ArtCanvas &c);
    static void drawStar(ArtCanvas &c, bool on, bool disabled = false);
    static void drawMenuButton(ArtCanvas &c);
    static void drawNote(ArtCanvas &c);
    static void drawPageArrow(ArtCanvas &c, bool next);
    static void drawCheckbox(ArtCanvas &c, bool on);
    static void drawCalendarCell(ArtCanvas &c);
    static void drawSideButton(ArtCanvas &c);
};
