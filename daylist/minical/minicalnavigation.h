#pragma once

#include "daylist/list/listnavigationhandler.h"

class ListNavigationHost;
class PlovikViewController;

// A day list's way to the mini calendar and to search: a tap on the date
// (or the pull-down menu, or a tap below the rows) opens the mini calendar,
// a press held on the date opens the search screen.
class MiniCalNavigation : public ListNavigationHandler
{
public:
    MiniCalNavigation(PlovikViewController &list, ListNavigationHost &host) : m_list(list), m_host(host) {}

    // The opening sound, the date texts pop, then the mini calendar: at the
    // top from the date, in the middle otherwise.
    void tapOpenList(bool fromTopBar) override;
    // Every phase asks for the search screen; the host opens one only.
    void minicalLongPressed(GesturePhase phase) override;

private:
    PlovikViewController &m_list;
    ListNavigationHost &m_host;
};
