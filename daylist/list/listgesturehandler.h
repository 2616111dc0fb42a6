#pragma once

#include "daylist/add/quickaddtime.h"

#include <QString>

// The day list's gestures besides its rows': the pull-down menu, the day
// swipes and the taps below the rows, and the add action they share with
// the add button and the quick bar. The list owns one and calls it; without
// one a pull only springs back and the add button does nothing.
class ListGestureHandler
{
public:
    virtual ~ListGestureHandler() = default;

    // Once, when the list builds its screen: its swipe and tap recognisers.
    virtual void addGesture() {}
    // The pull-down control's title; empty leaves it unchanged.
    virtual QString pullToTitle() const { return {}; }
    // The user pulled the list down far enough and let go.
    virtual void doPullToRefresh() {}
    // Opens the editor on a new event of the list's day starting as asked
    // (the add button asks for the default start).
    virtual void doBtnAdd(const QuickAddTime & /*time*/) {}
    // The calendar for the next add only (every add clears it).
    virtual void setNextAddDefCalID(const QString & /*calendarIdentifier*/) {}
};
