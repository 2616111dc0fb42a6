#pragma once

#include "toolkit/gestures/gesturerouter.h"

// Where a day list leads from its top bar: the mini calendar (a tap on the
// date) and the search screen (a press held on it). The list owns one and
// calls it; without one the date does nothing.
class ListNavigationHandler
{
public:
    virtual ~ListNavigationHandler() = default;

    // fromTopBar: opened by the date button or the pull-down menu (the mini
    // calendar at the top); otherwise by a tap below the rows (in the middle).
    virtual void tapOpenList(bool fromTopBar) = 0;
    // Every phase of the press held on the date.
    virtual void minicalLongPressed(GesturePhase phase) = 0;
};
