#pragma once

#include "daylist/host/listappdelegate.h"
#include "daylist/host/listgesturehost.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/minical/listnavigationhost.h"
#include "daylist/minical/minicalhost.h"
#include "daylist/search/searchhost.h"
#include "shell/app/applifecycle.h"
#include "shell/app/launchrequest.h"
#include "shell/hosts/minicalendarscreen.h"
#include "shell/hosts/walkthroughview.h"
#include "shell/refresh/daylisthost.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <optional>
#include <functional>
#include <memory>
#include <vector>

class DayListsAtOnce;
class AppOverlays;
class AppTabs;
class NavigationStack;
class TabBarController;
class WalkthroughView;
class AppTrayIcon;
class DelegateCommandsHost;
class ExternalCommands;
class MainWindow;
class MainTimer;
class OneTimeMessages;
class OtherScreens;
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
// The window holds the root navigation stack, whose root is the tab bar of
// day lists (AppTabs); over the tabs the delegate lays the modal day list,
// the mini calendar, the screenshot transitions and the walkthrough, and it
// pushes the search screen. The day lists reach it as their ListAppDelegate.
// Main thread only, except toastFrom2ndThreadMsg().
class QLabel;
class QPixmap;

class PlovikAppDelegate : public QObject,
                          public DayListHost,
                          public ListAppDelegate,
                          public MiniCalHost,
                          public ListNavigationHost,
                          public SearchHost,
                          public ListGestureHost,
                          public LifecycleDelegate
{
    Q_OBJECT

public:
    static constexpr int kMiniCalDotDelayMs = 3000;
    // A tab list of day d (other than today) loads d * 0.75 + 0.5 s after the start.
    static constexpr double kStaggerSeconds = 0.75;
    static constexpr double kStaggerBaseSeconds = 0.5;
    static constexpr double kLaunchFadeSeconds = 0.5;
    static constexpr int kStartupErrorToastMs = 5000;
    static constexpr int kOnegaiMax = 999;
    static constexpr int kModalStripFadeInMs = 500;
    static constexpr int kModalFrameMs = 200;
    static constexpr double kDaySlideSeconds = 0.3;
    static constexpr int kMinimumStripHeight = 49;
    // Makes the search screen; it calls doPopViewController() to leave. By
    // default the day list's search screen.
    using SearchScreenFactory = std::function<QWidget *()>;

    // backFetch: the state a background fetch keeps, shared with whoever
    // asks for it from other threads (the settings store).
    explicit PlovikAppDelegate(std::shared_ptr<TickScheduler> scheduler,
                               std::shared_ptr<std::atomic_bool> backFetch = std::make_shared<std::atomic_bool>(false),
                               QObject *parent = nullptr);
    ~PlovikAppDelegate() override;

    // The start, in its fixed order: the first screens, today's load at
    // once and the other tabs' staggered, the observers, the timer.
    void applicationDidFinishLaunching();
    // Each step of the start is named here, in order, when set (tests).
    void setLaunchStepRecorder(std::function<void(const QString &)> recorder) { m_stepRecorder = std::move(recorder); }
    // Each load a list asks for is named here by its day, when set (tests).
    void setLoadRecorder(std::function<void(int dayOffset)> recorder) { m_loadRecorder = std::move(recorder); }
    // Runs each time today's tab list has applied a load.
    void setOnTodayApplied(std::function<void(QWidget *list)> onApplied) { m_onTodayApplied = std::move(onApplied); }

    // The start-up check: forgets default and read-later calendars that are
    // gone, then (unless the last run died inside them) the next-event
    // search, the change of date and the ageing of old marks.
    void startupCheckProc() override;
    // The walkthrough over the tabs.
    void buildIntro();
    WalkthroughView *walkthrough() const { return m_walkthrough; }

    MainWindow &window() { return *m_window; }
    NavigationStack &navigationStack() { return *m_navigation; }
    TabBarController &tabBarController() { return *m_tabBar; }
    AppTabs &tabs() { return *m_tabsSet; }
    TickScheduler &scheduler() { return *m_scheduler; }
    AppTrayIcon &tray() { return *m_tray; }
    AppOverlays &overlays() { return *m_overlays; }
    AppLifecycle &lifecycle() { return *m_lifecycle; }
    RefreshMachinery &machinery() { return *m_machinery; }
    DayListsAtOnce &dayListsAtOnce() { return *m_lists; }
    StoreChangeHandler &changes() { return *m_changes; }
    MainTimer &mainTimer() { return *m_timer; }

    // A request of this start's command line or of a later start: the
    // window comes to the front and the request goes on to its handler.
    void handleLaunchRequest(const LaunchRequest &request);
    // URLs, shortcut items, activities, reminder actions, the widget's queue,
    // the watch and the background fetch.
    ExternalCommands &commands() { return *m_commands; }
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
    // The observers of the notification centre (store and cloud changes,
    // the return to today), and their removal. Toast posts reach the toasts
    // at all times.
    void setNotification();
    void removeNotification();
    void resetTimer();
    void stopTimer();

    // A toast from any thread; waits until it is shown on the main thread.
    void toastFrom2ndThreadMsg(const QString &message) override;
    // The one-time values and tips; the day lists call it when shown.
    void openMessage() override;
    void defImageClear();
    QWidget *defImageView() const { return m_defImageView; }

    // --- Screens of other parts ---------------------------------------------------
    OtherScreens &others() { return *m_others; }
    void setIsShownEventMoveView(bool shown) override;
    EventMoveMenu *eventMoveMenuViewController() const override;
    EventEditor *makeEventEditor() override;
    CalendarPicker *makeCalendarPicker() override;
    NavigationStack *myNavigationController() const override { return m_navigation; }

    // Any thread.
    bool isBackFetch() const { return *m_isBackFetch; }
    void setIsBackFetch(bool backFetch) { *m_isBackFetch = backFetch; }

    // An alert with one button over the window, without waiting for it;
    // answered runs when the button is pressed.
    void showAlert(const QString &title, const QString &message, const QString &button,
                   std::function<void()> answered = {});

    // --- Day lists ----------------------------------------------------------
    // A new day list on this delegate, its view not yet loaded.
    PlovikViewController *makeDayList(int dayOffset);
    int selectedTabIndex() const;

    // DayListHost
    // The tab set's lists in tab order (nullptr for other tabs).
    QList<DayListView *> tabViewControllers() const override;
    void selectTab(int index) override;
    DayListView *viewControllerCurrent() const override { return m_current; }
    void setViewControllerCurrent(DayListView *list) override { m_current = list; }
    // Both interfaces ask for it.
    PlovikViewController *viewControllerToday() const override;
    void closeListView() override;
    void ensureMiniCalendar() override;
    void setMiniCalendarNeedsReload() override;
    void setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt) override;
    bool isApplicationActive() const override;

    // ListAppDelegate
    DayListLocks &dayListLocks() override;
    void startRefreshArrayDataWithOffset(int dayOffset) override;
    bool isEventLoading() const override;
    void refreshOrder(int dayOffset) override;
    void completeRefreshOrder(int dayOffset) override;
    void refreshMiniCalDotAtOffset(int dayOffset) override;
    void resetMaseterScDate() override;
    void showWaitView(QWidget *over) override;
    void autoWaitView() override;
    void setRootNavigationBarHidden(bool hidden, bool animated) override;
    // Both interfaces ask for it: the modal list while one is open.
    PlovikViewController *modalCalView() const override { return m_modal.data(); }
    void resetListViewFrame() override;
    void setUserActivity(const UserActivity &activity) override;
    void setTabBadge(PlovikViewController *list, const QString &badge) override;
    void setApplicationIconBadgeNumber(int number) override;
    int applicationIconBadgeNumber() const { return m_appBadge; }
    void speechWithStr(const QString &text) override;

    // --- Modal day list, day moves, transitions ------------------------------
    // Selects the tab of the day, or lays a list of the day over the tabs.
    void openListViewTargetdateOffset(int dayOffset) override;
    void closeListViewOnlyBlack() override;
    QWidget *modalBtmBlackView() const { return m_modalStrip; }
    // The modal list when open, else the selected tab's list.
    PlovikViewController *frontCurrentView() const override;
    void moveNextDayView() override;
    void movePrevDayView() override;
    // A picture of the window slides up out of the screen, or fades.
    void upScreenDuration(double seconds) override;
    void fadeScreenDuration(double seconds);
    // The strip under the modal list and the list's frame.
    int modalStripHeight() const;
    QRect modalListFrame() const;
    QSize currentSize() const override;

    // --- Mini calendar (by default the day list's grid) ----------------------
    void setMiniCalendarFactory(MiniCalendarFactory factory) { m_miniCalFactory = std::move(factory); }
    MiniCalendarScreen *miniCalView() const { return m_miniCal.get(); }
    void openMinical() override { openMinicalAtPosition(0); }
    void openMinicalBot() override { openMinicalAtPosition(1); }
    void openMinicalAtPosition(int position);
    void closeMinical() override;
    void closeMinicalNow();
    bool isDispMinical() const;
    void refreshMiniCalDot() override;
    std::optional<int> modalListDayOffset() const override;
    std::optional<int> currentListDayOffset() const override;

    // --- Search --------------------------------------------------------------
    void setSearchScreenFactory(SearchScreenFactory factory) { m_searchFactory = std::move(factory); }
    void showSearchView() override;
    void doPopViewController() override;
    // SearchHost
    ListAppDelegate &listAppDelegate() override { return *this; }
    void allEventReload() override;
    QWidget *searchViewCon() const { return m_searchView; }

signals:
    // A request for the external commands' handling.
    void launchRequestReceived(const LaunchRequest &request);
    // The application ended; the event loop may stop.
    void terminated();

private:
    void saveForLeaving();
    void backgroundWorkEnded();
    void launchStep(const QString &name);
    void chooseDefaultCalendarOnFirstStart();
    void warmUpTodaysQuery();
    void loadTabsStaggered();
    void showLaunchImage();
    void countLaunch();
    void forgetCalendarSettingIfGone(const QString &key, const QString &japaneseToast);
    void slideDay(bool next);
    // A still picture over the whole window that lets clicks through: the
    // launch image, or the window's own picture for a transition to move away.
    QLabel *pictureOnTop(const QPixmap &pixmap);

    std::shared_ptr<TickScheduler> m_scheduler;
    // Made after the window, it goes after it: a day list going with the
    // window takes the postpone menu's view back.
    std::unique_ptr<OtherScreens> m_others;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<AppTrayIcon> m_tray;
    std::unique_ptr<AppOverlays> m_overlays;
    std::shared_ptr<RefreshMachinery> m_machinery;
    std::unique_ptr<DayListsAtOnce> m_lists;
    std::unique_ptr<StoreChangeHandler> m_changes;
    std::unique_ptr<MainTimer> m_timer;
    std::unique_ptr<OneTimeMessages> m_oneTimeMessages;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<WindowLifecycleFeed> m_feed;
    std::unique_ptr<ScheduledTick> m_miniCalDotTick;
    std::vector<std::unique_ptr<ScheduledTick>> m_launchLoads;
    std::unique_ptr<ScheduledTick> m_startupErrorTick;
    std::function<void(const QString &)> m_stepRecorder;
    std::function<void(int)> m_loadRecorder;
    std::function<void(QWidget *)> m_onTodayApplied;

    NavigationStack *m_navigation = nullptr;
    TabBarController *m_tabBar = nullptr;
    std::unique_ptr<AppTabs> m_tabsSet;
    DayListView *m_current = nullptr;
    QPointer<PlovikViewController> m_modal;
    QPointer<QWidget> m_modalStrip;
    QPointer<QWidget> m_defImageView;
    QPointer<WalkthroughView> m_walkthrough;
    MiniCalendarFactory m_miniCalFactory;
    std::unique_ptr<MiniCalendarScreen> m_miniCal;
    SearchScreenFactory m_searchFactory;
    QPointer<QWidget> m_searchView;
    int m_appBadge = 0;

    std::shared_ptr<std::atomic_bool> m_isBackFetch;
    std::unique_ptr<DelegateCommandsHost> m_commandsHost;
    std::unique_ptr<ExternalCommands> m_commands;
    int m_backgroundWork = 0;
    std::vector<std::function<void()>> m_backgroundWaiters;
    // Owner of the observation that outlives removeNotification().
    const int m_saveBeforeExitObserver = 0;
};
