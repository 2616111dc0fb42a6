#pragma once

#include "core/store/calendarevent.h"

#include <QString>

// Right after the user stars an event of one of the past eight days that is
// not ticked on the list's day, the event moves to today at its own time.
class StarForwardCheck
{
public:
    // dayText: the list's day as "yyyyMMdd". Moves, commits and asks for the
    // "STARS_MOVED" toast when the rule applies; always answers true. When
    // the save or the commit fails, the event and its marks stay where they were.
    static bool checkStarAndForwardEvent(CalendarEvent &event, const QString &dayText);
};
