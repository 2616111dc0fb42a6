#pragma once

#include "shell/app/launchrequest.h"

#include <QObject>

#include <atomic>
#include <memory>

class AppLifecycle;
class AppOverlays;
class FirstReadCover;
class AppStart;
class AppTabs;
class AppTrayIcon;
class DayListsAtOnce;
class DayScreens;
class DelegateCommandsHost;
class ExternalCommands;
class LifecycleSteps;
class MainTimer;
class MainWindow;
class MiniCalOverlay;
class NavigationStack;
class OneTimeMessages;
class OtherScreens;
class RefreshMachinery;
class ReminderRefresh;
class SettingsServices;
class SleepInhibitor;
class StartupCheck;
class StoreChangeHandler;
class TabBarController;
class TickScheduler;
class WindowLifecycleFeed;

// The application delegate: one per process, made on the main thread after
// the stand-ins. It makes the application's parts in one fixed order, each
// given the parts it works with, and they go in the reverse order: the
// window with its navigation stack and tab bar, the tray icon and the
// overlays; the day screens, on whose lists the refresh machinery, the
// change handling, the reminders' refresh and the timer work; the start-up
// check, the mini calendar, the other parts' screens and the tabs; the
// commands from outside; the lifecycle with its steps; the start; and the
// one-time messages. Every day list gets these parts behind the interfaces
// they answer (ListHost).
//
// Itself it brings the window forward for requests from outside, hides it to
// the tray icon or quits when it is closed, and quits. Main thread only.
class PlovikAppDelegate : public QObject
{
    Q_OBJECT

public:
    // backFetch: the state a background fetch keeps, shared with whoever
    // asks for it from other threads (the settings store).
    explicit PlovikAppDelegate(std::shared_ptr<TickScheduler> scheduler,
                               std::shared_ptr<std::atomic_bool> backFetch = std::make_shared<std::atomic_bool>(false),
                               QObject *parent = nullptr);
    ~PlovikAppDelegate() override;

    MainWindow &window() { return *m_window; }
    NavigationStack &navigationStack() { return *m_navigation; }
    TabBarController &tabBarController() { return *m_tabBar; }
    AppTrayIcon &tray() { return *m_tray; }
    AppOverlays &overlays() { return *m_overlays; }
    DayScreens &screens() { return *m_screens; }
    DayListsAtOnce &dayListsAtOnce();
    RefreshMachinery &machinery() { return *m_machinery; }
    StoreChangeHandler &changes() { return *m_changes; }
    ReminderRefresh &reminders() { return *m_reminders; }
    MainTimer &mainTimer() { return *m_timer; }
    StartupCheck &startupCheck() { return *m_startupCheck; }
    MiniCalOverlay &miniCalendar() { return *m_miniCal; }
    OtherScreens &others() { return *m_others; }
    AppTabs &tabs() { return *m_tabs; }
    SettingsServices &settingsServices() { return *m_settingsServices; }
    // URLs, shortcut items, activities, reminder actions, the widget's queue,
    // the watch and the background fetch.
    ExternalCommands &commands() { return *m_commands; }
    LifecycleSteps &steps() { return *m_steps; }
    AppLifecycle &lifecycle() { return *m_lifecycle; }
    AppStart &start() { return *m_start; }

    // A request of this start's command line or of a later start: the
    // window comes to the front and the request goes on to the commands.
    void handleLaunchRequest(const LaunchRequest &request);
    void showWindow();
    // Quit: resign (or save), background, terminate; terminated() at the end.
    void quit();
    // Closing the window hides it to the tray icon, or quits without one.
    void windowCloseRequested();

signals:
    // The application ended; the event loop may stop.
    void terminated();

private:
    std::shared_ptr<TickScheduler> m_scheduler;
    std::shared_ptr<std::atomic_bool> m_isBackFetch;
    // In the order they are made.
    std::unique_ptr<MainWindow> m_window;
    NavigationStack *m_navigation = nullptr;
    TabBarController *m_tabBar = nullptr;
    std::unique_ptr<AppTrayIcon> m_tray;
    std::unique_ptr<AppOverlays> m_overlays;
    std::unique_ptr<FirstReadCover> m_firstRead;
    std::unique_ptr<DayScreens> m_screens;
    std::shared_ptr<RefreshMachinery> m_machinery;
    std::unique_ptr<StoreChangeHandler> m_changes;
    std::unique_ptr<ReminderRefresh> m_reminders;
    std::unique_ptr<MainTimer> m_timer;
    std::unique_ptr<StartupCheck> m_startupCheck;
    std::unique_ptr<MiniCalOverlay> m_miniCal;
    std::unique_ptr<OtherScreens> m_others;
    std::unique_ptr<AppTabs> m_tabs;
    std::unique_ptr<SleepInhibitor> m_sleep;
    std::unique_ptr<SettingsServices> m_settingsServices;
    std::unique_ptr<DelegateCommandsHost> m_commandsHost;
    std::unique_ptr<ExternalCommands> m_commands;
    std::unique_ptr<LifecycleSteps> m_steps;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<AppStart> m_start;
    std::unique_ptr<OneTimeMessages> m_messages;
    std::unique_ptr<WindowLifecycleFeed> m_feed;
};
