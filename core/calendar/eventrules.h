#pragma once

#include <QString>

class CalendarEvent;

// The settings-driven rules for events: which can be starred, the length of
// a new event and the title mark of check-to-action.
class EventRules
{
public:
    static bool canStarEvent(const CalendarEvent &event);
    // Minutes; -1 means all-day.
    static int getDefaultEventLength();
    // The title mark of check-to-action; empty when none is chosen.
    static QString checkmark();
};
