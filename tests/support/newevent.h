#pragma once

#include "core/store/eventstore.h"

// A new unsaved event of store with the fields tests set most.
inline CalendarEvent newEvent(const EventStore &store, const EventCalendar &calendar, const QString &title,
                              const QDateTime &start, const QDateTime &end, bool allDay = false,
                              const QList<RecurrenceRule> &rules = {})
{
    CalendarEvent event = CalendarEvent::eventWithEventStore(store);
    event.setCalendar(calendar);
    event.setTitle(title);
    event.setStartDate(start);
    event.setEndDate(end);
    event.setAllDay(allDay);
    event.setRecurrenceRules(rules);
    return event;
}
