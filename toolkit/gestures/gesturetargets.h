#pragma once

#include <QtGlobal>

// What a drag may drive. The gesture router finds these among the ancestors
// of the widget under the press and feeds them the movement; they never see
// the mouse themselves.

// A widget that slides sideways under the finger (a row of a list).
class SwipeTarget
{
public:
    virtual ~SwipeTarget() = default;
    // Whether a horizontal drag may move it now.
    virtual bool canBeginSwipe() const = 0;
    virtual void swipeBegan() = 0;
    // dx: the horizontal movement since the last call; velocity in pixels per second.
    virtual void swipeMoved(qreal dx, qreal velocityX) = 0;
    virtual void swipeEnded(qreal velocityX) = 0;
};

// A widget whose content scrolls, or is pulled past its top, by a vertical drag.
class ScrollTarget
{
public:
    virtual ~ScrollTarget() = default;
    // A finger came down on it: a running fling stops where it is.
    virtual void touchDown() {}
    virtual void scrollBegan() = 0;
    // dy: the vertical movement since the last call (positive: the finger moved down).
    virtual void scrollMoved(qreal dy, qreal velocityY) = 0;
    virtual void scrollEnded(qreal velocityY) = 0;
};
