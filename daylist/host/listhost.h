#pragma once

#include "daylist/host/daylistloads.h"
#include "daylist/host/daylistlocks.h"
#include "daylist/host/daylistscreens.h"
#include "daylist/host/editingscreens.h"
#include "daylist/host/listannouncements.h"
#include "daylist/host/listappearance.h"
#include "daylist/host/listoverlays.h"
#include "daylist/host/masternextevent.h"

class NavigationStack;

// What a day list asks of the application: the parts that answer it, each
// behind the interface it answers, so that a list and its parts call the part
// that does the job. The shell hands one to every list it makes; screen
// tests hand a recording one. The parts outlive the lists. Main thread only.
struct ListHost
{
    // The refresh machinery: the load locks of the days, the loads, refresh
    // orders and mark recounts, and the lists subscribed to them.
    DayListLocks &locks;
    DayListLoads &loads;
    // What acts on every list at once: the next event over the tab lists.
    MasterNextEvent &masterDate;
    // The wait view and toasts, and the supervision that takes the wait view down.
    ListOverlays &overlays;
    WaitViewSupervision &waitViews;
    // The lists around this one, the tabs' badges, the content's size.
    DayListScreens &screens;
    // The postpone menu, editors and calendar pickers.
    EditingScreens &editing;
    // The root navigation stack: editors are pushed on it, pickers presented.
    NavigationStack &navigation;
    RootNavigationBar &rootBar;
    // Asked for by a list coming on screen.
    StartupCheckRunner &startupCheck;
    OneTimeMessageOpener &messages;
    // The application's badge and the read-out.
    AppBadge &appBadge;
    ReadOut &readOut;
};
