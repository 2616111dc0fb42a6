#pragma once

#include "daylist/host/eventmovemenu.h"

class CalendarPicker;
class EventEditor;

// The screens of the editing part a day list opens: the one postpone menu,
// new editors and new calendar picker. The shell's other screens answer it.
// Main thread only.
class EditingScreens : public EventMoveMenuState
{
public:
    // The one postpone menu (never nullptr once the application started).
    virtual EventMoveMenu *eventMoveMenuViewController() const = 0;
    // A new editor and a new calendar picker. Each lives as long as its view,
    // which belongs to whoever shows it (a navigation stack deletes what it
    // pops or dismisses).
    virtual EventEditor *makeEventEditor() = 0;
    virtual CalendarPicker *makeCalendarPicker() = 0;
};
