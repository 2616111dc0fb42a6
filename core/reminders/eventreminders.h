#pragma once

#include "core/store/eventcalendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CalendarEvent;
class EventCalendar;
class EventReminderHost;
class EventStore;

// Which events of the coming day get a reminder of their own, and when
// ("USERDEF_SETTINGS_NOTIFICATIONMODE": 0 none; 1 at the start of events with
// alarms; 2 at the start of every timed event; 3 at each alarm of events with
// alarms), and their withdrawal when an event is ticked or deleted.
class EventReminders
{
public:
    static constexpr qint64 kWindowSeconds = 86400;
    static constexpr int kMaxEvents = 60;

    explicit EventReminders(EventReminderHost &host);

    // Posts the reminder or reminders of event; false when nothing was posted.
    bool setPostNotifWithEvent(const CalendarEvent &event);
    // Posts the reminders of the timed events starting in the next 24 hours:
    // comingDay(), ask() and post() in a row; what post() returns.
    QDateTime standBy24hLocalNotifications();

    // What the reminders of the coming day ask the store; none when there is
    // nothing to remind of (no store, no calendar shown, reminders off).
    struct ComingDay
    {
        std::shared_ptr<EventStore> store;
        QList<EventCalendar> calendars;
        QDateTime now;
    };
    std::optional<ComingDay> comingDay();
    // The store's events of the coming day, the nearest first. Any thread:
    // a store that holds many events answers off the main thread.
    static QList<CalendarEvent> ask(const ComingDay &question);
    // Posts the reminders of the answer. When the limit of events left some
    // without one, the reminders stand only until the first event reminded
    // of starts (its place goes to the next one): returns that start; an
    // invalid time when none was left out.
    QDateTime post(const QList<CalendarEvent> &answer, const QDateTime &now);
    // Withdraws the event's pending and shown reminders.
    void cancelNotificationEvent(const CalendarEvent &event);
    // The same for the occurrence that eventKey names.
    static void cancelNotificationEventKey(const QString &eventKey);
    // Removes every pending and shown request of the application.
    void cancelAllNotification();

private:
    EventReminderHost &m_host;
};
