#pragma once

#include "core/store/eventcalendar.h"
#include "shell/tabs/tabset.h"

#include <QList>
#include <QPointer>

#include <memory>

class DayListView;
class OtherScreens;
class PlovikAppDelegate;
class PlovikViewController;
class ScheduledTick;
class TabBarController;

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

    AppTabs(PlovikAppDelegate &app, OtherScreens &others, TabBarController &bar);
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
    // Per tab: the day list, or nullptr for buttons and settings.
    QList<DayListView *> dayLists() const;
    PlovikViewController *listAt(int index) const;
    int indexOf(const DayListView *list) const;
    int indexOfKind(TabEntry::Kind kind) const;
    bool isSettingsIndex(int index) const;

    bool flgResetTabBar = false;
    bool flgAllEventNeedReload = false;

private:
    void buttonAction(int index, TabEntry::Kind kind);
    void presentFilterPicker(int returnIndex);
    void afterDelay(int ms, std::function<void()> fn);

    PlovikAppDelegate &m_app;
    OtherScreens &m_others;
    TabBarController &m_bar;
    QList<TabEntry> m_entries;
    QList<QPointer<PlovikViewController>> m_lists;
    std::vector<std::unique_ptr<ScheduledTick>> m_delays;
};
