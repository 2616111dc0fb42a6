#pragma once

#include "core/store/calendarevent.h"

class EventStore;

// The event the editor edits: a copy of the one handed over, beside the one
// handed over (the store's), and the star a save sets. Nothing here reaches
// the store; EventEditStoreWrites writes the copy. Main thread only.
class EventEditDraft
{
public:
    // Both the copy and the opened event; a null event leaves the repeat mark as it was.
    void open(const CalendarEvent &event);

    const CalendarEvent &edited() const { return m_edited; }
    CalendarEvent &edited() { return m_edited; }
    const CalendarEvent &opened() const { return m_opened; }
    // Repeating when handed over.
    bool isPreRepeat() const { return m_isPreRepeat; }
    bool isRepeatEvent() const;
    bool isNew() const { return m_opened.eventIdentifier().isEmpty(); }
    // The copy's repeat rules are no longer the opened event's.
    bool repeatRuleChanged() const;

    bool star() const { return m_star; }
    void setStar(bool star) { m_star = star; }

    // The first calendar that takes events for a copy without one; false
    // when the copy has none and none takes events.
    bool ensureCalendar();
    // All-day on, or off with the timed start and length of an event switched from all-day.
    void setAllDay(bool on);
    // The copy and the opened event follow the wrapper to a store it made anew.
    void bindTo(const EventStore &store);

private:
    CalendarEvent m_edited;
    CalendarEvent m_opened;
    bool m_isPreRepeat = false;
    bool m_star = false;
};
