#pragma once

#include "core/store/eventstore.h"

#include <atomic>
#include <functional>

class EventHistories;
class EventStoreHolder;

// Saves, removes and commits events in the store and tells the user about
// the store's failures; a failure that leaves the store unusable has the
// wrapper rebuilt. Remembers that a change of the store was the
// application's own.
class EventWriter
{
public:
    // rebuild: replaces the wrapper and its store by fresh ones.
    EventWriter(EventStoreHolder &store, EventHistories &histories, std::function<void()> rebuild);

    EventWriter(const EventWriter &) = delete;
    EventWriter &operator=(const EventWriter &) = delete;

    // Set after the application itself saved or removed an event (a save or
    // removal the store refused leaves it as it was); the store-change
    // handling reads and clears it.
    bool flgCalNotifDeRefresh() const { return m_flgCalNotifDeRefresh; }
    void setFlgCalNotifDeRefresh(bool own) { m_flgCalNotifDeRefresh = own; }

    // Each returns whether the store accepted the change; failures are
    // shown to the user as well. The first adds the postpone memo to the
    // notes when the save moves the start, then saves this occurrence.
    [[nodiscard]] bool eventSave(CalendarEvent &event);
    [[nodiscard]] bool eventSave(CalendarEvent &event, EventSpan span);
    [[nodiscard]] bool commitEvent();
    [[nodiscard]] bool eventRemove(const CalendarEvent &event, EventSpan span);
    // The same without telling the user: a failure comes back in error
    // (when given). For work the user did not ask for.
    [[nodiscard]] bool eventRemoveQuietly(const CalendarEvent &event, EventSpan span, StoreError *error);

private:
    void reportSaveFailure(const StoreError &error);

    EventStoreHolder &m_store;
    EventHistories &m_histories;
    std::function<void()> m_rebuild;
    std::atomic_bool m_flgCalNotifDeRefresh{false};
};
