#pragma once

#include "core/store/calendarevent.h"
#include "core/store/eventspan.h"

class QWidget;

// The event editor, as the day lists use it. The application makes
// a new one for each use (EditingScreens::makeEventEditor()); the list pushes
// its view on the root navigation stack to edit an event, or presents it full
// screen to add one, and the stack owns it from then on. The editor saves
// through the wrapper, closes itself and asks the application delegate to
// reload the lists; the list installs no completion of its own. Main thread
// only.
class EventEditor
{
public:
    virtual ~EventEditor() = default;

    // The screen; the editor goes with it.
    virtual QWidget *view() = 0;

    // The event to edit, kept; a new unsaved event for an add.
    virtual void setTargetEvent(const CalendarEvent &event) = 0;
    // The editor's star switch: a save stars or unstars the event by it.
    virtual void setStar(bool star) = 0;
    // Opens the title entry at once and saves, or closes, as soon as it returns.
    virtual void setFlgQuickMode(bool quick) = 0;

    // Saves with the span (asking first for a repeating event), stars by the
    // switch, has the lists reloaded, then closes.
    virtual void saveSpan(EventSpan span) = 0;
    // Closes: popped when it was pushed, else dismissed.
    virtual void closeView() = 0;
};
