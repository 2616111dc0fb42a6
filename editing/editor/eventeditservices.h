#pragma once

#include <functional>

class CalendarPicker;

// What the event editor asks of the application, handed over by whoever
// makes it: the reload of every day list after a way out, the return trips of
// an add by URL, the hand-over of the saved event to the linked application
// (the bell), and the calendar picker. Each may be empty. The editor runs the reload from
// a delayed action that may outlive it, so each holds its targets weakly.
struct EventEditServices
{
    // Every day list reloads its day at once.
    std::function<void()> allEventReload;
    // After a save: opens the stored success URL, after clearing the return trip.
    std::function<void()> goCallBack;
    // Whenever the editor closes: opens the stored error URL (a plain caller's
    // callback URL without one), after clearing the return trip.
    std::function<void()> goErrorCallBack;
    // Forgets the return trip.
    std::function<void()> cancelCallBack;
    // Hands the wrapper's selectedEvent to the application USERDEF_VRL_LINK_ON names.
    std::function<void()> tapVintrel;
    // A new single-calendar picker (the application's), owned by whoever shows it.
    std::function<CalendarPicker *()> makeCalendarPicker;
};
