#pragma once

#include "daylist/host/editingscreens.h"
#include "daylist/host/listappearance.h"
#include "shell/commands/xcallbackreturn.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class DayListsAtOnce;
class DayListScreens;
class ListOverlays;
class NavigationStack;
class QImage;
class ScheduledTick;
class SettingsAppDelegate;
class SettingsViewController;
class TabBarController;
class TickScheduler;
class WaitViewSupervision;

// The screens of the editing and settings parts as the day lists and the
// tabs open them: the one postpone menu, new editors and calendar pickers
// (EditingScreens), the settings tab with its jump to a page, and the root
// navigation bar the lists hide (which the settings tab keeps). The screens whose parts do
// not exist yet are stand-ins, made here and nowhere else. Main thread only.
class OtherScreens : public QObject, public EditingScreens, public RootNavigationBar
{
public:
    static constexpr int kSettingsPageDelayMs = 500;

    // opener: where the return trips of an add by URL are opened.
    OtherScreens(NavigationStack &navigation, TabBarController &bar, TickScheduler &scheduler, DayListsAtOnce &lists,
                 XCallbackReturn::Opener opener);
    // What the postpone menu asks of the application besides this part (the
    // screens around the lists, the overlays, the wait view's supervision);
    // set before the first menu is made.
    void answerWith(DayListScreens &screens, ListOverlays &overlays, WaitViewSupervision &waitViews);
    ~OtherScreens() override;

    // --- The postpone menu ----------------------------------------------------
    // A new menu in place of the old one (at the start, on entering the
    // settings tab and the background); it starts closed.
    void reCreateEventMoveView();
    EventMoveMenu *eventMoveMenuViewController() const override { return m_eventMoveMenu.get(); }
    // A day list opened the menu (true); the menu closed (false).
    bool isShownEventMoveView() const { return m_isShownEventMoveView; }
    void setIsShownEventMoveView(bool shown) override { m_isShownEventMoveView = shown; }
    // The menu's view lies in a list.
    bool isEventMoveViewInHierarchy() const;
    // Closes the menu when it is open.
    void closeEventMoveView();
    // Counts the menus made so far.
    int eventMoveViewGeneration() const { return m_eventMoveViewGeneration; }

    // --- Editors and pickers -----------------------------------------------------
    // A new editor: a save reloads every day list; an add by URL returns to
    // its caller after a save and whenever the editor closes.
    EventEditor *makeEventEditor() override;
    CalendarPicker *makeCalendarPicker() override;

    // The root stack's bar; the settings tab on screen keeps it.
    void setRootNavigationBarHidden(bool hidden, bool animated) override;

    // --- The settings tab --------------------------------------------------------
    // What the settings screens ask of the application; set before the first
    // settings tab is made.
    void answerSettingsWith(SettingsAppDelegate &host) { m_settingsHost = &host; }
    // A new settings screen as the tab bar's next page.
    void addSettingsTab(const QString &title, const QImage &image);
    // The settings screen while it is one of the bar's pages.
    SettingsViewController *settingsScreen() const;
    void setSettingsTabDisplayed(bool displayed);
    // Whether the settings screen is the page on screen.
    bool isSettingsTabOnScreen() const;
    // The settings tab's badge; empty: none.
    void setSettingsTabBadge(const QString &badge);
    // Selects the settings tab and opens the page menuNo on it
    // kSettingsPageDelayMs later; false without a settings tab.
    bool swithSettingTabWithMenuNo(int menuNo);
    // Runs after each jump to a settings page, as a tap on the settings tab
    // does its steps (the tabs are built anew once it is left, the postpone
    // menu is made anew).
    void setOnSettingsTabJump(std::function<void()> onJump) { m_onSettingsTabJump = std::move(onJump); }

private:
    DayListScreens *m_menuScreens = nullptr;
    ListOverlays *m_menuOverlays = nullptr;
    WaitViewSupervision *m_menuWaitViews = nullptr;
    NavigationStack &m_navigation;
    TabBarController &m_bar;
    TickScheduler &m_scheduler;
    DayListsAtOnce &m_lists;
    XCallbackReturn m_returnTrip;

    std::unique_ptr<EventMoveMenu> m_eventMoveMenu;
    bool m_isShownEventMoveView = false;
    int m_eventMoveViewGeneration = 0;

    SettingsAppDelegate *m_settingsHost = nullptr;
    QPointer<SettingsViewController> m_settings;
    std::function<void()> m_onSettingsTabJump;
    std::vector<std::unique_ptr<ScheduledTick>> m_pageOpenings;
};
