#pragma once

#include "core/store/eventstore.h"

#include <QList>
#include <QString>

#include <mutex>
#include <optional>

class EventStoreHolder;

// The store's calendars and the ones the lists show (the user's choice, kept
// until reset).
class EventCalendars
{
public:
    explicit EventCalendars(EventStoreHolder &store);

    EventCalendars(const EventCalendars &) = delete;
    EventCalendars &operator=(const EventCalendars &) = delete;

    QList<EventCalendar> calendars();
    EventCalendar calendarAtCalendarIdentifier(const QString &calendarIdentifier);
    static bool isAvailableCalendar(const EventCalendar &calendar);
    EventCalendar defaultCalendarForAvailableCals();
    // The calendars the lists show. Empty when none is chosen: then the lists
    // show nothing (never "every calendar").
    QList<EventCalendar> getSelectedCalList();
    void resetSelectedCalList();

private:
    EventStoreHolder &m_store;
    std::mutex m_selectionMutex; // held while the list is computed
    std::optional<QList<EventCalendar>> m_chaceSelectedCalList;
};
