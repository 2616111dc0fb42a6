#pragma once

#include "core/store/eventstore.h"

#include <QSet>
#include <QString>

#include <memory>
#include <mutex>

// The calendar store the wrapper works on. A new one is made on the main
// thread whenever none is held, so that its change signal and timers live
// there; a worker waits for it. Once access is granted the held store is
// dropped, so that the next one sees the calendars access opened up.
//
// Made through create(): the store's callbacks hold it weakly.
class EventStoreHolder : public std::enable_shared_from_this<EventStoreHolder>
{
public:
    static std::shared_ptr<EventStoreHolder> create();

    EventStoreHolder(const EventStoreHolder &) = delete;
    EventStoreHolder &operator=(const EventStoreHolder &) = delete;

    // Null only when the application installed no store factory.
    std::shared_ptr<EventStore> eventStore();
    // Asks for access when the store offers no calendar for new events, and
    // from the fourth time on tells the user why it is needed.
    void checkPrivacy();
    void refreshSourcesIfNecessary();

private:
    EventStoreHolder() = default;
    // Tells the user, once for each calendar (or once for all, without a
    // title), that the store left occurrences of it out.
    void announceOccurrencesCut(const QString &calendarTitle);

    mutable std::mutex m_storeMutex;
    std::shared_ptr<EventStore> m_eventStore;
    QSet<QString> m_calendarsCut; // titles announced; empty: every calendar
};
