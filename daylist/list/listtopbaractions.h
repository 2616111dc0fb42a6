#pragma once

// The top bar's actions of a day list that its gestures and quick bar start
// too: the show-ticked switch and the mini calendar. The list answers it.
// Main thread only.
class ListTopBarActions
{
public:
    // Flips the list to show or hide ticked events.
    virtual void tapKirikae() = 0;
    // Opens the mini calendar: at the top when asked from the top bar, else
    // in the middle.
    virtual void tapOpenList(bool fromTopBar) = 0;

protected:
    ~ListTopBarActions() = default;
};
