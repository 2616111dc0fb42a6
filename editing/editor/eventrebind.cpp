#include "editing/editor/eventrebind.h"

#include "core/store/eventstore.h"

namespace EventRebind {

bool isBoundTo(const CalendarEvent &event, const EventStore &store)
{
    return event.storeState().storeInstance == store.instanceId();
}

CalendarEvent sameOccurrence(const CalendarEvent &opened, const EventStore &store)
{
    if (opened.eventIdentifier().isEmpty())
        return CalendarEvent::eventWithEventStore(store);
    // The occurrence still starts where it started when it was opened.
    const QDateTime start = opened.startDate();
    const QList<CalendarEvent> around =
        store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(start, start.addSecs(60), std::nullopt));
    for (const CalendarEvent &event : around) {
        if (event.eventIdentifier() == opened.eventIdentifier() && event.occurrenceDate() == opened.occurrenceDate())
            return event;
    }
    return {};
}

void copyEditableFields(const CalendarEvent &from, CalendarEvent &to)
{
    to.setTitle(from.title());
    to.setLocation(from.location());
    to.setUrl(from.url());
    to.setNotes(from.notes());
    to.setAllDay(from.isAllDay());
    to.setTimeZone(from.timeZone());
    to.setStartDate(from.startDate());
    to.setEndDate(from.endDate());
    to.setCalendar(from.calendar());
    to.setAvailability(from.availability());
    to.setAlarms(from.alarms());
    to.setRecurrenceRules(from.recurrenceRules());
}

} // namespace EventRebind
