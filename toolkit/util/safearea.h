#pragma once

#include <QMargins>

// The insets along the screen's edges that the system keeps for itself (a
// notch, a home indicator): screens that lay out their own top and bottom
// bars keep them free. What the today list recorded on a phone; a desktop
// window has no such edges, so every inset is zero.
class SafeArea
{
public:
    // Top, left, bottom and right, in points.
    static QMargins getNowSafearea();
};
