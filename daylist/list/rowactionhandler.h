#pragma once

#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/list/indexpath.h"

class RootViewCell;
class SkinButton;

// What the rows of a day list do when used: ticking, starring, the action
// button, the tap that opens a row, the long press, and the kind of row
// (a swipe cell). The list owns one and calls it; without one rows only show.
// Made for one list, whose operations it may use.
class RowActionHandler
{
public:
    virtual ~RowActionHandler() = default;

    // A new row for the list; nullptr makes a plain RootViewCell. The list
    // dresses it and takes it over.
    virtual RootViewCell *makeRow() { return nullptr; }
    // On every use of a row, before it is filled (the swipe states).
    virtual void prepareRow(RootViewCell & /*row*/, const IndexPath & /*path*/) {}

    // The row's buttons; each button's tag is the event's index in arEventLists.
    virtual void tapCheck(RootViewCell & /*row*/, SkinButton & /*sender*/) {}
    virtual void tapStar(RootViewCell & /*row*/, SkinButton & /*sender*/) {}
    virtual void tapAction(RootViewCell & /*row*/, SkinButton & /*sender*/) {}

    // A tap on a row (not on its star).
    virtual void rowSelected(const IndexPath & /*path*/) {}
    // A press held on the list (0.35 s, 15 points of play); path is invalid
    // off the rows.
    virtual void rowLongPressed(const IndexPath & /*path*/, GesturePhase /*phase*/) {}
    // Whether a held press is a long press at all now; false leaves it to
    // the row's swipe or the scrolling, however long it rests first.
    virtual bool takesLongPress() const { return true; }
};
