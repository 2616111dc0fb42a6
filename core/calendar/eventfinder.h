#pragma once

#include "core/store/eventstore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <mutex>

class EventStoreHolder;

// Finds events in the store: the event an event key names, through a cache
// of the days asked for, and the one event equal to a given one.
class EventFinder
{
public:
    explicit EventFinder(EventStoreHolder &store);

    EventFinder(const EventFinder &) = delete;
    EventFinder &operator=(const EventFinder &) = delete;

    // The OldEventKey of a day text and an identifier (cut to its key part
    // only while cloud synchronisation is chosen); empty without identifier.
    QString getEventKeyWithStrDate(const QString &strDate, const QString &identifier) const;
    // The event a key names, through the day cache: one store query per date
    // text until the cache is cleared. Null when nothing matches.
    CalendarEvent eventWithEventkey(const QString &eventKey);
    CalendarEvent eventWithOldEventkey(const QString &oldEventKey);
    void clearEventCashe();
    // The one event of the event's calendar and times with all its fields
    // equal; null when there is not exactly one.
    CalendarEvent searchSameEvent(const CalendarEvent &event);

private:
    QList<CalendarEvent> cachedDay(const QString &dateText, const QDateTime &from, const QDateTime &to);

    EventStoreHolder &m_store;
    mutable std::mutex m_cacheMutex;
    QHash<QString, QList<CalendarEvent>> m_eventCashe;
};
