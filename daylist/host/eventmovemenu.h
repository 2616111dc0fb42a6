#pragma once

#include "core/store/calendarevent.h"

#include <QWidget>

// The postpone menu, as the day lists use it. The application keeps
// exactly one (EditingScreens::eventMoveMenuViewController()) and replaces it
// at start-up and on entering the background. A day list opens it by adding
// its view to the list's view; the menu counts as shown exactly while its view
// has a parent, and it takes the view away itself when it closes. Main thread
// only.
class EventMoveMenu
{
public:
    // How dark the backdrop grows behind the menu, and behind the hand-over's
    // dialogs that replace it.
    static constexpr qreal kBackdropAlpha = 0.5;

    virtual ~EventMoveMenu() = default;

    // The menu's view, as large as the window; owned by the menu.
    virtual QWidget *view() = 0;
    // The full-screen backdrop behind the menu; the list colours it and fades it in.
    virtual QWidget *btnBack() = 0;
    // Shown: the view hangs in a list. A menu whose view was never asked
    // for is not shown, and asking this does not make its view.
    virtual bool isShown() const = 0;

    // The event the move buttons change: the one the list stores as the
    // wrapper's selectedEvent.
    virtual void setTargetEvent(const CalendarEvent &event) = 0;
    // false: the moves change the event itself; true: they work on a new copy.
    virtual void setFlgCopyCheck(bool copy) = 0;
    // Title, date, time and move buttons from the postpone settings, for the
    // wrapper's selectedEvent.
    virtual void refreshDisplay() = 0;
    // The copy mode on the menu's copy button.
    virtual void refleshCopyCheck() = 0;

    // Closes the menu: fades the backdrop out, shrinks the view away, removes
    // it from its parent, tells the menu state it is no longer
    // shown and runs its wait-view supervision. Every move button ends with it.
    virtual void tapCancel() = 0;
    // Hands the wrapper's selectedEvent to the linked application that
    // USERDEF_VRL_LINK_ON names (1 countdown calendar, 2 reminders, 3 alarm);
    // any other value does nothing. Works whether or not the menu is open.
    virtual void tapVintrel() = 0;
};

// Whether a day list shows the postpone menu: the list sets it as it opens
// the menu, the menu clears it as it closes. The shell's other screens keep
// it. Main thread only.
class EventMoveMenuState
{
public:
    virtual ~EventMoveMenuState() = default;

    virtual void setIsShownEventMoveView(bool shown) = 0;
};
