#pragma once

// Whether the quick bar of a day list has a side menu open, as its gestures
// ask before a tap below the rows acts. The list answers it from its quick
// bar; false without one. Main thread only.
class ListSideMenu
{
public:
    virtual bool isSideMenuOpen() const = 0;

protected:
    ~ListSideMenu() = default;
};
