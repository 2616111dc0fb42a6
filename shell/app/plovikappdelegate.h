#pragma once

#include "shell/app/applifecycle.h"
#include "shell/app/launchrequest.h"
#include "shell/refresh/daylisthost.h"

#include <QMargins>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class AllDayLists;
class AppOverlays;
class AppTrayIcon;
class MainWindow;
class MainTimer;
class OneTimeMessages;
class RefreshMachinery;
class ScheduledTick;
class StoreChangeHandler;
class TickScheduler;
class WindowLifecycleFeed;

// The application delegate: one per process, made on the main thread after
// the stand-ins. It owns the window, the tray icon, the wait view and toasts,
// the refresh machinery, the main timer and the change handling, holds the
// day lists the screens register, and answers the lifecycle: what is saved,
// stopped, cancelled and restarted when the window loses the focus, goes to
// the background, comes back and regains the focus, and when the
// application ends.
//
// Until the day tabs exist the window shows a placeholder screen and no day
// list is registered; every step that reaches a list does nothing then.
// Main thread only, except toastFrom2ndThreadMsg().
class PlovikAppDelegate : public QObject, public DayListHost, public LifecycleDelegate
{
    Q_OBJECT

public:
    static constexpr int kMiniCalDotDelayMs = 3000;

    // backFetch: the state a background fetch keeps, shared with whoever
    // asks for it from other threads (the settings store).
    explicit PlovikAppDelegate(std::shared_ptr<TickScheduler> scheduler,
                               std::shared_ptr<std::atomic_bool> backFetch = std::make_shared<std::atomic_bool>(false),
                               QObject *parent = nullptr);
    ~PlovikAppDelegate() override;

    // The start: everything before the first screen and the timer.
    void applicationDidFinishLaunching();

    MainWindow &window() { return *m_window; }
    AppTrayIcon &tray() { return *m_tray; }
    AppOverlays &overlays() { return *m_overlays; }
    AppLifecycle &lifecycle() { return *m_lifecycle; }
    RefreshMachinery &machinery() { return *m_machinery; }
    AllDayLists &allDayLists() { return *m_lists; }
    StoreChangeHandler &changes() { return *m_changes; }
    MainTimer &mainTimer() { return *m_timer; }
    OneTimeMessages &oneTimeMessages() { return *m_oneTimeMessages; }

    // A request of this start's command line or of a later start: the
    // window comes to the front and the request goes on to its handler.
    void handleLaunchRequest(const LaunchRequest &request);
    void showWindow();
    // Quit: resign (or save), background, terminate; terminated() at the end.
    void quit();
    // Closing the window hides it to the tray icon, or quits without one.
    void windowCloseRequested();

    // --- Lifecycle ---------------------------------------------------------------
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    void saveBeforeQuit() override;
    void whenBackgroundWorkDone(std::function<void()> done) override;

    // Copies what the widget and the watch read into the app-group store.
    void saveGUD();
    // Records today as the day of the latest use, keeping the one before.
    void saveLastUseDay();
    // Closes the modal list, selects today's tab and reloads every list.
    void forceGoToday();
    // Band reminders and the badge, then the per-event reminders.
    void resetAllNotifications();
    // The observers of the notification centre (store and cloud changes,
    // the return to today), and their removal. Toast posts reach the toasts
    // at all times.
    void setNotification();
    void removeNotification();
    void resetTimer();
    void stopTimer();

    // A toast from any thread; waits until it is shown on the main thread.
    void toastFrom2ndThreadMsg(const QString &message);
    // The one-time values and tips; the day lists call it when shown.
    void openMessage();

    // Any thread.
    bool isBackFetch() const { return *m_isBackFetch; }
    void setIsBackFetch(bool backFetch) { *m_isBackFetch = backFetch; }

    // The insets the today list records for screens with bars of their own.
    QMargins getNowSafearea() const { return m_safearea; }
    void setSafearea(const QMargins &safearea) { m_safearea = safearea; }

    // An alert with one button over the window, without waiting for it;
    // answered runs when the button is pressed.
    void showAlert(const QString &title, const QString &message, const QString &button,
                   std::function<void()> answered = {});

    // --- The day lists the screens register ------------------------------
    void setTabs(const QList<DayListView *> &tabs);
    void setModalCalView(DayListView *list) { m_modal = list; }
    int selectedTabIndex() const { return m_selectedTab; }

    // DayListHost
    QList<DayListView *> tabViewControllers() const override { return m_tabs; }
    void selectTab(int index) override;
    DayListView *viewControllerCurrent() const override { return m_current; }
    void setViewControllerCurrent(DayListView *list) override { m_current = list; }
    DayListView *viewControllerToday() const override;
    DayListView *modalCalView() const override { return m_modal; }
    void closeListView() override { m_modal = nullptr; }
    // No mini calendar is made before the day lists exist.
    void ensureMiniCalendar() override {}
    void setMiniCalendarNeedsReload() override {}
    void setMiniCalendarDots(int, int, int) override {}
    bool isApplicationActive() const override;

signals:
    // A request for the external commands' handling.
    void launchRequestReceived(const LaunchRequest &request);
    // A reminder's action chosen by the user.
    void notificationResponseReceived(const QString &requestIdentifier, const QString &actionIdentifier);
    // The application ended; the event loop may stop.
    void terminated();

private:
    void saveForLeaving();
    void backgroundWorkEnded();

    std::shared_ptr<TickScheduler> m_scheduler;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<AppTrayIcon> m_tray;
    std::unique_ptr<AppOverlays> m_overlays;
    std::shared_ptr<RefreshMachinery> m_machinery;
    std::unique_ptr<AllDayLists> m_lists;
    std::unique_ptr<StoreChangeHandler> m_changes;
    std::unique_ptr<MainTimer> m_timer;
    std::unique_ptr<OneTimeMessages> m_oneTimeMessages;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<WindowLifecycleFeed> m_feed;
    std::unique_ptr<ScheduledTick> m_miniCalDotTick;

    QList<DayListView *> m_tabs;
    DayListView *m_current = nullptr;
    DayListView *m_modal = nullptr;
    int m_selectedTab = -1;

    std::shared_ptr<std::atomic_bool> m_isBackFetch;
    QMargins m_safearea;
    int m_backgroundWork = 0;
    std::vector<std::function<void()>> m_backgroundWaiters;
    // Owner of the observation that outlives removeNotification().
    const int m_saveBeforeExitObserver = 0;
};
