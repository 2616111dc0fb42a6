#pragma once

#include "core/store/calendarevent.h"
#include "core/store/eventcalendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One occurrence as a count of many days needs it: what the store's event
// for it would say about it, without making the event.
struct EventOccurrence
{
    QString eventIdentifier;
    QDateTime startDate; // local time, as the event's
    QDateTime endDate;
    bool allDay = false;
    // Where the occurrence's calendar stands in calendarsForEntityType()
    // (-1: none of them).
    int calendarIndex = -1;

    // The event's fields, its calendar looked up in calendars.
    static EventOccurrence of(const CalendarEvent &event, const QList<EventCalendar> &calendars);

    bool operator==(const EventOccurrence &other) const = default;
};
