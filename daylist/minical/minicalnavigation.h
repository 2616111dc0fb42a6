#pragma once

#include "daylist/list/listnavigationhandler.h"

class DayTopBar;
class ListNavigationHost;

// A day list's way to the mini calendar and to search: a tap on the date
// (or the pull-down menu, or a tap below the rows) opens the mini calendar,
// a press held on the date opens the search screen.
class MiniCalNavigation : public ListNavigationHandler
{
public:
    // bar: the list's top bar, whose date texts pop.
    MiniCalNavigation(const DayTopBar &bar, ListNavigationHost &host) : m_bar(bar), m_host(host) {}

    // The opening sound, the date texts pop, then the mini calendar: at the
    // top from the date, in the middle otherwise.
    void tapOpenList(bool fromTopBar) override;
    // Every phase asks for the search screen; the host opens one only.
    void minicalLongPressed(GesturePhase phase) override;

private:
    const DayTopBar &m_bar;
    ListNavigationHost &m_host;
};
