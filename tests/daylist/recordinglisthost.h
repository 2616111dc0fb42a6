/*
 * Stands in for the application's host side of a day list by implementing all twelve host
 * interfaces on one object, so every request a list makes lands here. Most overrides append a text
 * such as "load:3" to calls and update a matching public field; tests then check the order of
 * requests with matching(). Loads are only queued by startRefreshArrayDataWithOffset and run when
 * the test calls runLoads(), which builds each LoadedDay with load() and routes it through
 * deliver(). The move menu and the navigation stack are made on first use and deleted with the
 * host, while editors and pickers are tracked through QPointer so a test can see them go away.
 */
#pragma once

// The application's parts for day-list tests, all in one: it keeps the load
// locks, records every request of the lists, and runs the loads they ask for
// with the real day loader when the test says so, handing each load to the
// lists of its day (the modal list first, then the first tab list) as the
// application does. context() hands it to a list as its ListHost.

#include "core/calendar/eventmanager.h"
#include "core/dayquery/eventrenewoperation.h"
#include "core/dayquery/loadedday.h"
#include "core/moves/eventutil.h"
#include "daylist/host/listhost.h"
#include "daylist/list/plovikviewcontroller.h"
#include "tests/daylist/recordingscreens.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/util/useractivity.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

class RecordingListHost : public DayListLocks,
                          public DayListLoads,
                          public MasterNextEvent,
                          public ListOverlays,
                          public WaitViewSupervision,
                          public DayListScreens,
                          public EditingScreens,
                          public RootNavigationBar,
                          public StartupCheckRunner,
                          public OneTimeMessageOpener,
                          public AppBadge,
                          public ReadOut
{
public:
    // QPointer::data() is null when the object was never made or was already destroyed elsewhere,
    // so each delete is then a no-op.
    ~RecordingListHost() override
    {
        // The menu may still hang in a list; the editors and pickers in the stack.
        delete m_menu.data();
        delete m_navigation.data();
    }

    // What a list made in a test gets.
    ListHost context()
    {
        // The braces are positional: twelve entries are this host seen through each interface, and
        // the eighth is the navigation stack, which myNavigationController() creates on its first
        // call.
        return {*this, *this, *this, *this, *this, *this, *this, *myNavigationController(),
                *this, *this, *this, *this, *this};
    }

    // --- The parts
    // The tests hand the loads to the lists themselves (deliver()).
    void subscribe(DayListView &, DayListPlace) override {}
    void leave(DayListView &) override {}
    // The locks are plain sets keyed by day offset: setting one twice keeps a single entry, and
    // removing an absent one changes nothing but is still logged in calls.
    bool isLockR1_atOffset(int dayOffset) const override { return lockR1.contains(dayOffset); }
    void setLockR1_atOffset(int dayOffset) override
    {
        calls << QStringLiteral("setLockR1:%1").arg(dayOffset);
        lockR1.insert(dayOffset);
    }
    void removeLockR1_atOffset(int dayOffset) override
    {
        calls << QStringLiteral("removeLockR1:%1").arg(dayOffset);
        lockR1.remove(dayOffset);
    }
    bool isLockR2_atOffset(int dayOffset) const override { return lockR2.contains(dayOffset); }
    void setLockR2_atOffset(int dayOffset) override
    {
        calls << QStringLiteral("setLockR2:%1").arg(dayOffset);
        lockR2.insert(dayOffset);
    }
    void removeLockR2_atOffset(int dayOffset) override
    {
        calls << QStringLiteral("removeLockR2:%1").arg(dayOffset);
        lockR2.remove(dayOffset);
    }

    // Only queues the offset. Nothing loads until the test calls runLoads(), so a list stays in
    // its waiting state in between.
    void startRefreshArrayDataWithOffset(int dayOffset) override
    {
        calls << QStringLiteral("load:%1").arg(dayOffset);
        loadRequests.append(dayOffset);
    }
    // Reports loading while any request is still queued, or while the test has set loading by
    // hand.
    bool isEventLoading() const override { return !loadRequests.isEmpty() || loading; }
    void refreshOrder(int dayOffset) override
    {
        calls << QStringLiteral("refreshOrder:%1").arg(dayOffset);
        refreshOrders.append(dayOffset);
    }
    // removeAll drops every queued order for the offset, duplicates included.
    void completeRefreshOrder(int dayOffset) override
    {
        calls << QStringLiteral("completeRefreshOrder:%1").arg(dayOffset);
        refreshOrders.removeAll(dayOffset);
    }
    void refreshMiniCalDotAtOffset(int dayOffset) override
    {
        calls << QStringLiteral("refreshMiniCalDot:%1").arg(dayOffset);
    }
    // As the application does: the first next event of the tab lists in tab
    // order becomes the today list's.
    void resetMaseterScDate() override
    {
        calls << QStringLiteral("resetMaseterScDate");
        QDateTime master;
        PlovikViewController *today = nullptr;
        // master takes the first valid nextScheduleDate in tab order, and today is the first tab
        // at offset 0. With no tab at offset 0 nothing is set. If no tab has a valid date, today
        // receives an invalid QDateTime.
        for (PlovikViewController *list : std::as_const(tabs)) {
            if (!master.isValid())
                master = list->nextScheduleDate();
            if (!today && list->flgDayOffset() == 0)
                today = list;
        }
        if (today)
            today->setNextScheduleDate(master);
    }

    void showWaitView(QWidget *over) override
    {
        calls << QStringLiteral("showWaitView");
        // Keeps each widget asked for, in call order, duplicates included.
        waitViewOver.append(over);
    }
    void autoWaitView() override { calls << QStringLiteral("autoWaitView"); }
    void toastFrom2ndThreadMsg(const QString &message) override { toasts << message; }

    void startupCheckProc() override { calls << QStringLiteral("startupCheckProc"); }
    void openMessage() override { calls << QStringLiteral("openMessage"); }
    // Only the hidden flag is kept; the second argument is ignored.
    void setRootNavigationBarHidden(bool hidden, bool) override { navigationBarHidden = hidden; }
    PlovikViewController *modalCalView() const override { return modal; }
    void resetListViewFrame() override { calls << QStringLiteral("resetListViewFrame"); }
    void setUserActivity(const UserActivity &activity) override { activities.append(activity.activityType); }
    NavigationStack *myNavigationController() const
    {
        if (!m_navigation) {
            m_navigation = new NavigationStack;
            m_navigation->resize(375, 667);
        }
        return m_navigation;
    }
    // front is a QPointer, so once the widget it points to is destroyed this falls back to the
    // first tab at offset 0, which may be null.
    QWidget *frontCurrentView() const override { return front ? front.data() : firstTab(0); }
    PlovikViewController *viewControllerToday() const override { return firstTab(0); }
    QSize currentSize() const override { return size; }

    EventMoveMenu *eventMoveMenuViewController() const override
    {
        // A menu the test installed takes precedence. Otherwise the recording menu is made on
        // demand.
        return installedMenu ? installedMenu : static_cast<EventMoveMenu *>(menu());
    }
    void setIsShownEventMoveView(bool shown) override
    {
        calls << QStringLiteral("setIsShownEventMoveView:%1").arg(shown);
        isShownEventMoveView = shown;
    }
    EventEditor *makeEventEditor() override
    {
        // The host does not delete editors. Their QPointer entries become null once something else
        // destroys them.
        auto *editor = new RecordingEventEditor;
        editors.append(editor);
        return editor;
    }
    CalendarPicker *makeCalendarPicker() override
    {
        auto *picker = new RecordingCalendarPicker;
        pickers.append(picker);
        return picker;
    }

    void setTabBadge(PlovikViewController *list, const QString &badge) override
    {
        calls << QStringLiteral("tabBadge:%1").arg(badge);
        // tabBadges keeps only the last badge of each list, while calls keeps every one of them.
        tabBadges[list] = badge;
    }
    void setApplicationIconBadgeNumber(int number) override
    {
        calls << QStringLiteral("appBadge:%1").arg(number);
        applicationBadges.append(number);
    }
    void speechWithStr(const QString &text) override { spoken << text; }

    // --- Test side
    // Runs the loads asked for so far, in order, with the real day loader.
    void runLoads()
    {
        // First in, first out. Because the loop checks the queue again after each delivery, a load
        // a list requests while being refreshed is run in this same call.
        while (!loadRequests.isEmpty())
            deliver(load(loadRequests.takeFirst()));
    }

    static LoadedDay load(int dayOffset)
    {
        // Builds the day synchronously with the real operation, from the events at the offset and
        // the manager's checks.
        EventRenewOperation operation;
        operation.setFlgDayOffset(dayOffset);
        operation.buildLists(EventUtil().getEventsTodayOffset(dayOffset), EventManager::sharedManager()->dicChecks());
        return operation.loadedDay();
    }

    void deliver(const LoadedDay &day)
    {
        // The modal list is served first if its offset matches, then only the first tab with that
        // offset. Both may get the same day, and a day matching neither is dropped.
        if (modal && modal->flgDayOffset() == day.dayOffset) {
            modal->setLoadedDay(day);
            modal->refresh2();
        }
        for (PlovikViewController *list : std::as_const(tabs)) {
            if (list->flgDayOffset() == day.dayOffset) {
                list->setLoadedDay(day);
                list->refresh2();
                break;
            }
        }
    }

    RecordingEventMoveMenu *menu() const
    {
        if (!m_menu) {
            // The const_cast is needed because the menu is made inside a const accessor. Its close
            // callback marks the move view hidden and calls autoWaitView, and both steps are
            // recorded in calls.
            auto *self = const_cast<RecordingListHost *>(this);
            m_menu = new RecordingEventMoveMenu([self] {
                self->setIsShownEventMoveView(false);
                self->autoWaitView();
            });
        }
        return m_menu;
    }

    PlovikViewController *firstTab(int dayOffset) const
    {
        // Returns the first tab in list order showing the offset, or null if none does.
        for (PlovikViewController *list : std::as_const(tabs)) {
            if (list->flgDayOffset() == dayOffset)
                return list;
        }
        return nullptr;
    }

    QStringList matching(const QString &prefix) const
    {
        // Keeps the order of calls. For example, the prefix "setLock" catches both "setLockR1:0"
        // and "setLockR2:0", while "setLockR1" catches only the first.
        QStringList out;
        for (const QString &call : calls) {
            if (call.startsWith(prefix))
                out << call;
        }
        return out;
    }

    // Filled by the test. Its order decides which tab deliver() feeds and where resetMaseterScDate
    // reads its date.
    QList<PlovikViewController *> tabs;
    // Becomes null once the modal list is destroyed, and deliver() then skips it.
    QPointer<PlovikViewController> modal;
    QSet<int> lockR1;
    QSet<int> lockR2;
    QList<int> loadRequests;
    bool loading = false;
    QList<int> refreshOrders;
    // Every recorded request, in the order it arrived.
    QStringList calls;
    QList<QWidget *> waitViewOver;
    QStringList toasts;
    bool navigationBarHidden = false;
    QStringList activities;
    QHash<PlovikViewController *, QString> tabBadges;
    QList<int> applicationBadges;
    QStringList spoken;
    QPointer<QWidget> front;
    QSize size{375, 667};
    bool isShownEventMoveView = false;
    // A real menu the test made, in place of the recording one.
    EventMoveMenu *installedMenu = nullptr;
    QList<QPointer<RecordingEventEditor>> editors;
    QList<QPointer<RecordingCalendarPicker>> pickers;

private:
    // Mutable because both objects are created inside const accessors.
    mutable QPointer<RecordingEventMoveMenu> m_menu;
    mutable QPointer<NavigationStack> m_navigation;
};
