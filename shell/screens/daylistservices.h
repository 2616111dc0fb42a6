#pragma once

#include "daylist/host/listappdelegate.h"

#include <functional>

class AppOverlays;
class DayListsAtOnce;
class DayScreens;
class OneTimeMessages;
class OtherScreens;
class RefreshMachinery;
class StartupCheck;
class StoreChangeHandler;
class TabBarController;

// What a day list asks of the application, answered by the part that does
// it: loads, locks and refresh orders by the refresh machinery, the wait view
// and toasts by the overlays and the change handling, the lists around it by
// the day screens, the postpone menu, editors and pickers by the other
// screens, the start-up check and the one-time messages, the badges and the
// read-out. Main thread only, except toastFrom2ndThreadMsg().
class DayListServices final : public ListAppDelegate
{
public:
    struct Parts
    {
        RefreshMachinery &machinery;
        DayListsAtOnce &lists;
        AppOverlays &overlays;
        StoreChangeHandler &changes;
        StartupCheck &startupCheck;
        OneTimeMessages &messages;
        DayScreens &screens;
        OtherScreens &others;
        NavigationStack &navigation;
        TabBarController &bar;
        // Its title carries the application's badge.
        QWidget &window;
    };

    explicit DayListServices(const Parts &parts) : m_parts(parts) {}

    // Each load a list asks for is named here by its day, when set (tests).
    void setLoadRecorder(std::function<void(int dayOffset)> recorder) { m_loadRecorder = std::move(recorder); }
    int applicationIconBadgeNumber() const { return m_appBadge; }

    DayListLocks &dayListLocks() override;
    void startRefreshArrayDataWithOffset(int dayOffset) override;
    bool isEventLoading() const override;
    void refreshOrder(int dayOffset) override;
    void completeRefreshOrder(int dayOffset) override;
    void refreshMiniCalDotAtOffset(int dayOffset) override;
    void resetMaseterScDate() override;

    void showWaitView(QWidget *over) override;
    void autoWaitView() override;
    void toastFrom2ndThreadMsg(const QString &message) override;

    void startupCheckProc() override;
    void openMessage() override;
    void setRootNavigationBarHidden(bool hidden, bool animated) override;
    PlovikViewController *modalCalView() const override;
    void resetListViewFrame() override;
    void setUserActivity(const UserActivity &activity) override;
    NavigationStack *myNavigationController() const override { return &m_parts.navigation; }
    QWidget *frontCurrentView() const override;
    PlovikViewController *viewControllerToday() const override;
    QSize currentSize() const override;

    EventMoveMenu *eventMoveMenuViewController() const override;
    void setIsShownEventMoveView(bool shown) override;
    EventEditor *makeEventEditor() override;
    CalendarPicker *makeCalendarPicker() override;

    void setTabBadge(PlovikViewController *list, const QString &badge) override;
    void setApplicationIconBadgeNumber(int number) override;

    void speechWithStr(const QString &text) override;

private:
    Parts m_parts;
    std::function<void(int)> m_loadRecorder;
    int m_appBadge = 0;
};
