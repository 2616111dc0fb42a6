#pragma once

#include "core/store/eventcalendar.h"
#include "shell/screens/tabset.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class DayListsAtOnce;
class DayScreens;
class NavigationStack;
class OtherScreens;
class RefreshMachinery;
class ScheduledTick;
class StoreChangeHandler;
class TabBarController;
class TickScheduler;

// The day tabs of the application: builds the tab set from the settings,
// guards what a tapped tab does (button tabs act without being selected, the
// filter button opens the calendar choice), handles a selection (leaving the
// settings tab rebuilds the set, a day list reloads when marked) and keeps
// the filter tab's badge. Main thread only.
class AppTabs
{
public:
    static constexpr int kReturnToTabMs = 200;
    static constexpr int kFilterReturnMs = 1000;
    static constexpr int kGoTodayAfterBuildMs = 200;
    static constexpr int kBadgeFullTitleBelow = 6;
    static constexpr int kBadgeCutLength = 3;

    struct Parts
    {
        DayScreens &screens;
        OtherScreens &others;
        RefreshMachinery &machinery;
        DayListsAtOnce &lists;
        StoreChangeHandler &changes;
        TickScheduler &scheduler;
        NavigationStack &navigation;
        TabBarController &bar;
    };

    explicit AppTabs(const Parts &parts);
    ~AppTabs();

    // Builds the set anew (new day lists, a new settings screen); ends on
    // today's tab kGoTodayAfterBuildMs later.
    void resetTabbarWithAnimation(bool animated);
    void resetTabbar() { resetTabbarWithAnimation(true); }

    // The tab bar's delegate.
    bool shouldSelect(int index);
    void didSelect(int index);

    void resetSiboriBadge();
    // The filter's calendar; null without a filter or when it is gone.
    static EventCalendar shiboriCalendar();
    // The badge of a filter calendar's title.
    static QString badgeForTitle(const QString &title);

    const QList<TabEntry> &entries() const { return m_entries; }
    int indexOfKind(TabEntry::Kind kind) const;
    bool isSettingsIndex(int index) const;

    bool flgResetTabBar = false;
    bool flgAllEventNeedReload = false;

private:
    // The settings tab came on screen, by a tap or by a jump to one of its
    // pages: the tabs are built anew once it is left, and the postpone menu
    // is made anew so that it shows what is chosen there.
    void settingsTabShown();
    void buttonAction(int index, TabEntry::Kind kind);
    void presentFilterPicker(int returnIndex);
    void afterDelay(int ms, std::function<void()> fn);

    DayScreens &m_screens;
    OtherScreens &m_others;
    RefreshMachinery &m_machinery;
    DayListsAtOnce &m_lists;
    StoreChangeHandler &m_changes;
    TickScheduler &m_scheduler;
    NavigationStack &m_navigation;
    TabBarController &m_bar;
    QMetaObject::Connection m_selection;
    QList<TabEntry> m_entries;
    std::vector<std::unique_ptr<ScheduledTick>> m_delays;
    // The user selected a tab since the tab set was last built.
    bool m_chosenSinceBuild = false;
};
