#pragma once

#include "core/store/eventalarm.h"
#include "core/store/eventcalendar.h"
#include "core/store/recurrencerule.h"

#include <QDateTime>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QTimeZone>
#include <QUrl>

class EventStore;

// One event occurrence as the store hands it out, or a new unsaved event.
//
// A value with shared data: copies are cheap and independent (copy on write),
// so the loader thread can hand its lists to the main thread, and a change to
// one copy never shows in another. Changes reach the store only through
// EventStore::saveEvent().
class CalendarEvent
{
public:
    enum Availability { AvailabilityNotSupported = -1, Busy = 0, Free = 1, Tentative = 2, Unavailable = 3 };

    // What the store that made the event keeps on it. Only store
    // implementations write this.
    struct StoreState
    {
        quint64 storeInstance = 0;     // EventStore::instanceId() of the maker
        QString eventIdentifier;       // empty until saved
        QString calendarItemIdentifier;
        // The start this occurrence has in its series (before any override
        // moved it); invalid for a new event.
        QDateTime occurrenceDate;
        bool detached = false;
        bool hasAttendees = false;
        // The store's version of the data the event was read from.
        quint64 revision = 0;
    };

    // A null event (what a failed lookup returns).
    CalendarEvent();
    ~CalendarEvent();
    CalendarEvent(const CalendarEvent &other);
    CalendarEvent &operator=(const CalendarEvent &other);

    // A new unsaved event of the store: no identifier, no calendar.
    static CalendarEvent eventWithEventStore(const EventStore &store);

    bool isNull() const;

    QString eventIdentifier() const;
    QString calendarItemIdentifier() const;

    QString title() const;
    void setTitle(const QString &title);
    QString notes() const;
    void setNotes(const QString &notes);
    QString location() const;
    void setLocation(const QString &location);
    QUrl url() const;
    void setUrl(const QUrl &url);

    QDateTime startDate() const;
    void setStartDate(const QDateTime &date);
    QDateTime endDate() const;
    void setEndDate(const QDateTime &date);
    // All-day events run from 00:00 of their first day to 23:59:59 of their last.
    bool isAllDay() const;
    void setAllDay(bool allDay);
    // The zone the event's times belong to; invalid for floating times.
    QTimeZone timeZone() const;
    void setTimeZone(const QTimeZone &zone);

    EventCalendar calendar() const;
    void setCalendar(const EventCalendar &calendar);

    Availability availability() const;
    void setAvailability(Availability availability);

    QList<EventAlarm> alarms() const;
    bool hasAlarms() const;
    void addAlarm(const EventAlarm &alarm);
    void removeAlarm(const EventAlarm &alarm);
    void setAlarms(const QList<EventAlarm> &alarms);

    QList<RecurrenceRule> recurrenceRules() const;
    bool hasRecurrenceRules() const;
    void addRecurrenceRule(const RecurrenceRule &rule);
    void removeRecurrenceRule(const RecurrenceRule &rule);
    void setRecurrenceRules(const QList<RecurrenceRule> &rules);

    // An occurrence whose data differs from its series (kept as an override).
    bool isDetached() const;
    bool hasAttendees() const;
    QDateTime occurrenceDate() const;

    // -1, 0 or 1 as this event starts before, with or after the other; all-day
    // events before timed events of the same start.
    int compareStartDateWithEvent(const CalendarEvent &other) const;

    const StoreState &storeState() const;
    void setStoreState(const StoreState &state);

private:
    struct Data;
    QSharedDataPointer<Data> d;
};
