#pragma once

#include "daylist/host/daylistlocks.h"

#include <QSize>
#include <QString>

class CalendarPicker;
class EventEditor;
class EventMoveMenu;
class NavigationStack;
class PlovikViewController;
struct UserActivity;
class QWidget;

// What a day list asks of the application delegate: the load locks, loads
// and refresh orders of the refresh machinery, the overlays, the screens
// around the list, the badges and the read-out. The shell implements it;
// screen tests use a recording one. Main thread only.
class ListAppDelegate
{
public:
    virtual ~ListAppDelegate() = default;

    // --- Load locks of the days, kept by the refresh machinery
    virtual DayListLocks &dayListLocks() = 0;

    // --- Loads and refresh orders
    // Queues a load of the day; its lists come back through the list's
    // setLoadedDay() and refresh2().
    virtual void startRefreshArrayDataWithOffset(int dayOffset) = 0;
    // True while the loading queue holds any operation.
    virtual bool isEventLoading() const = 0;
    // Reloads the lists of the day after the loads already queued.
    virtual void refreshOrder(int dayOffset) = 0;
    // The list of the day applied the ordered reload.
    virtual void completeRefreshOrder(int dayOffset) = 0;
    // Recounts the mini calendar's mark of the day.
    virtual void refreshMiniCalDotAtOffset(int dayOffset) = 0;
    // The next event over the tab lists becomes the today list's next event.
    virtual void resetMaseterScDate() = 0;

    // --- Overlays
    // The wait view over a view, or over the tabs for nullptr; the
    // supervision (autoWaitView) takes it down.
    virtual void showWaitView(QWidget *over) = 0;
    virtual void autoWaitView() = 0;
    // A toast; callable from any thread.
    virtual void toastFrom2ndThreadMsg(const QString &message) = 0;

    // --- Screens around the list
    // The start-up check and the one-time messages, asked for by a list
    // coming on screen.
    virtual void startupCheckProc() = 0;
    virtual void openMessage() = 0;
    // The bar of the root navigation stack.
    virtual void setRootNavigationBarHidden(bool hidden, bool animated) = 0;
    // The day list laid over the tabs while one is open, else nullptr.
    virtual PlovikViewController *modalCalView() const = 0;
    // Places the modal day list again.
    virtual void resetListViewFrame() = 0;
    // The activity the list offers while it is on screen.
    virtual void setUserActivity(const UserActivity &activity) = 0;
    // The root navigation stack: editors are pushed on it, pickers presented.
    virtual NavigationStack *myNavigationController() const = 0;
    // The screen in front (a tab's list or the modal list), today's list, and
    // the size of the application's content; the postpone menu is placed by them.
    virtual QWidget *frontCurrentView() const = 0;
    virtual PlovikViewController *viewControllerToday() const = 0;
    virtual QSize currentSize() const = 0;

    // --- Screens of other parts
    // The one postpone menu (never nullptr once the application started).
    virtual EventMoveMenu *eventMoveMenuViewController() const = 0;
    // A day list opened the postpone menu (true); the menu closed (false).
    virtual void setIsShownEventMoveView(bool shown) = 0;
    // A new editor and a new calendar picker. Each lives as long as its view,
    // which belongs to whoever shows it (a navigation stack deletes what it
    // pops or dismisses).
    virtual EventEditor *makeEventEditor() = 0;
    virtual CalendarPicker *makeCalendarPicker() = 0;

    // --- Badges
    // The badge of the list's tab; empty removes it. A list without a tab
    // (the modal list, a search result list) has none to set.
    virtual void setTabBadge(PlovikViewController *list, const QString &badge) = 0;
    // The application's badge; 0 hides it.
    virtual void setApplicationIconBadgeNumber(int number) = 0;

    // --- Read-out
    // Speaks the text only when a read-out was asked for.
    virtual void speechWithStr(const QString &text) = 0;
};
