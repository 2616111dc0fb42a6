#include "core/store/eventoccurrence.h"

EventOccurrence EventOccurrence::of(const CalendarEvent &event, const QList<EventCalendar> &calendars)
{
    const QString calendarIdentifier = event.calendar().calendarIdentifier();
    int calendarIndex = -1;
    for (qsizetype i = 0; i < calendars.size() && calendarIndex < 0; ++i) {
        if (calendars[i].calendarIdentifier() == calendarIdentifier)
            calendarIndex = int(i);
    }
    return {event.eventIdentifier(), event.startDate(), event.endDate(), event.isAllDay(), calendarIndex};
}
