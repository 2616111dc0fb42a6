#pragma once

#include "core/store/calendarevent.h"

class EventStore;

// An edited event carried over to a store instance other than the one that
// made it (the wrapper builds a new store after a failed commit or stale
// data): the same occurrence as that store has it now, with the fields the
// editor changes taken from the edit. A new event becomes a new event of
// that store. Main thread only.
namespace EventRebind {

// Whether the event belongs to the store instance.
bool isBoundTo(const CalendarEvent &event, const EventStore &store);

// The store's own copy of the occurrence opened (null when the store no
// longer has it); a new event (no identifier) gives a new event of the store.
CalendarEvent sameOccurrence(const CalendarEvent &opened, const EventStore &store);

// Title, location, URL, notes, dates, all-day, time zone, calendar,
// availability, alarms and rules of from, on to.
void copyEditableFields(const CalendarEvent &from, CalendarEvent &to);

} // namespace EventRebind
