#pragma once

#include <QDateTime>
#include <QList>

#include <memory>

class CalendarEvent;
class EventCalendar;
class EventStore;
class StoreError;

// What the per-event reminders and the automatic deletion need of the
// calendar-store wrapper.
class EventReminderHost
{
public:
    virtual ~EventReminderHost() = default;

    // The store the wrapper works on; nullptr while there is none.
    virtual std::shared_ptr<EventStore> eventStore() const = 0;
    // The calendars whose events the lists show now (the choice and the
    // filter); the reminders of the coming day are of their events.
    virtual QList<EventCalendar> calendarsShown() = 0;
    // The occurrence is ticked for the day of date.
    virtual bool getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const = 0;
    // Removes this one occurrence and commits at once. Tells the user
    // nothing: a failure comes back in error (when given) for the caller.
    [[nodiscard]] virtual bool eventRemove(const CalendarEvent &event, StoreError *error) = 0;
};
