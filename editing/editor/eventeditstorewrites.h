#pragma once

#include "core/store/eventspan.h"

class CalendarEvent;
class EventEditDraft;

// What the editor writes to the store through the wrapper: the edited copy
// saved with its star, or the opened event removed, for a span of a
// repeating event. The draft first follows the wrapper to a store it made
// anew. A refusal is the wrapper's to tell; the draft keeps the input. Main
// thread only.
class EventEditStoreWrites
{
public:
    explicit EventEditStoreWrites(EventEditDraft &draft) : m_draft(draft) {}

    // Saves and commits the copy, which then becomes the saved event, and
    // sets or removes its star; false when the store refused.
    bool save(EventSpan span);
    // Removes the store's own event: the edits of the copy do not matter
    // here; false when the store refused.
    bool remove(EventSpan span);

private:
    void bindToCurrentStore();
    void saveStar(const CalendarEvent &saved);

    EventEditDraft &m_draft;
};
