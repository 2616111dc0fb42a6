#pragma once

#include "core/store/calendarevent.h"

class EventStore;

// Small rules about one event that several parts share.
class CommonEventTools
{
public:
    // A saved event with a recurrence rule that is not a detached occurrence.
    static bool isRepeatEvent(const CalendarEvent &event);

    // The postpone memo: when "USERDEF_SETTINGS_ENKI_MEMO" is on and the save
    // about to happen moves the start the store knows, a line telling where
    // the event came from is appended to its notes. The caller saves.
    static void determineDateChangeWithEvent(CalendarEvent &event, const EventStore &store);

    // The memo line for an event whose stored state is stored.
    static QString memoText(const CalendarEvent &stored);
};
