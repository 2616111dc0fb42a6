#pragma once

#include <QRect>

class QWidget;

// The quick bar: side buttons in the room the list keeps free at its right
// edge. The list owns one and calls it; without one it keeps no room.
class QuickBarHandler
{
public:
    // The table's height holds 5.7 slot heights; a button's centre stands in each slot.
    static constexpr float kSlotHeightsPerTable = 5.7f;

    virtual ~QuickBarHandler() = default;

    // Once, when the list builds its screen and the quick bar is on (never
    // for a search result list): the buttons go into view, each base points
    // wide (minus 2) beside the table.
    virtual void install(QWidget *view, int base) = 0;
    // The table's frame or the buttons' room changed (the buttons follow the
    // table's height and the window's width).
    virtual void tableFrameChanged(const QRect & /*tableFrame*/, int /*base*/) {}
    virtual void resetStyle() {}
    virtual bool isSideMenuOpen() const { return false; }
    virtual void hideSideOpenMenu() {}
};
