#pragma once

class DayListsAtOnce;
class OverlayHost;

// On a new day, starred events of past days that are not ticked move to
// today at their own time of day, with their stars. Stars of days before the
// mini calendar's first day expire. Main thread only.
class StarCarryOver
{
public:
    StarCarryOver(DayListsAtOnce &lists, OverlayHost &overlays) : m_lists(lists), m_overlays(overlays) {}

    // With stars switched off only the day is recorded; otherwise the
    // carry-over runs once per day.
    void forwardStarEvents();
    // The carry-over. When its commit fails the stars go back to where they
    // were and the day is not recorded, so the next try runs it again.
    void forwardStarEvents_exec();

private:
    DayListsAtOnce &m_lists;
    OverlayHost &m_overlays;
};
