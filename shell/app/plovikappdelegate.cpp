#include "shell/app/plovikappdelegate.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/outsidetext.h"
#include "core/interfaces/urlopening.h"
#include "platform/desktop/sleepinhibitor.h"
#include "shell/app/applifecycle.h"
#include "shell/app/appstart.h"
#include "shell/app/apptrayicon.h"
#include "shell/app/delegatecommandshost.h"
#include "shell/app/lifecyclesteps.h"
#include "shell/app/mainwindow.h"
#include "shell/app/windowlifecyclefeed.h"
#include "shell/changes/storechangehandler.h"
#include "shell/commands/externalcommands.h"
#include "shell/commands/shortcutmenu.h"
#include "shell/hosts/otherscreens.h"
#include "shell/hosts/walkthroughview.h"
#include "shell/overlays/appoverlays.h"
#include "shell/overlays/firstreadcover.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/refresh/reminderrefresh.h"
#include "shell/screens/apptabs.h"
#include "shell/screens/settingsservices.h"
#include "shell/screens/dayscreens.h"
#include "shell/screens/minicaloverlay.h"
#include "shell/screens/onetimemessages.h"
#include "shell/speech/speechmanager.h"
#include "shell/timer/maintimer.h"
#include "shell/timer/startupcheck.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbarcontroller.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDelegate, "plovik.app", QtInfoMsg)

namespace {

// A return trip's URL that cannot be opened is not the user's concern: one warning.
bool openReturnUrl(const QUrl &url)
{
    const bool opened = UrlOpening::openSilently(url);
    if (!opened)
        qCWarning(lcDelegate).noquote() << "return URL not opened:"
                                        << OutsideText::forLog(url.toString(QUrl::RemoveQuery));
    return opened;
}

} // namespace

PlovikAppDelegate::PlovikAppDelegate(std::shared_ptr<TickScheduler> scheduler,
                                     std::shared_ptr<std::atomic_bool> backFetch, QObject *parent)
    : QObject(parent), m_scheduler(std::move(scheduler)), m_isBackFetch(std::move(backFetch))
{
    TickScheduler &ticks = *m_scheduler;

    // The window: the root navigation stack, its bar hidden, with the tab bar at its root.
    m_window = std::make_unique<MainWindow>();
    m_window->setWindowIcon(plovikIcon());
    m_navigation = new NavigationStack;
    m_tabBar = new TabBarController;
    m_navigation->setRootScreen(m_tabBar);
    m_navigation->setBarHidden(true);
    m_window->setScreen(m_navigation);
    m_tray = std::make_unique<AppTrayIcon>(plovikIcon());
    QPointer<NavigationStack> navigation(m_navigation);
    QPointer<TabBarController> tabBar(m_tabBar);
    m_overlays = std::make_unique<AppOverlays>(AppOverlays::Sources{
        [tabBar] { return static_cast<QWidget *>(tabBar.data()); },
        [navigation] {
            if (!navigation)
                return static_cast<QWidget *>(nullptr);
            if (QWidget *presented = navigation->presentedScreen())
                return presented;
            return navigation->topScreen();
        },
        [navigation] { return navigation && !navigation->isBarHidden() ? NavigationBar::kHeight : 0; }});

    // The day screens, and the refresh parts that work on their lists.
    m_screens = std::make_unique<DayScreens>(*m_window, *m_navigation, *m_tabBar);
    DayListsAtOnce &lists = m_screens->dayListsAtOnce();
    m_machinery = RefreshMachinery::create(*m_screens);
    m_changes = std::make_unique<StoreChangeHandler>(*m_machinery, lists, *m_screens, *m_overlays, ticks);
    // The reminders follow every change, also while the window stays in front.
    m_reminders = std::make_unique<ReminderRefresh>(ticks, &m_machinery->reminderRebuilds());
    m_reminders->observe();
    m_machinery->setRemindersStale([reminders = QPointer<ReminderRefresh>(m_reminders.get())] {
        if (reminders)
            reminders->request();
    });
    m_timer = std::make_unique<MainTimer>(*m_machinery, lists, *m_screens, *m_overlays, *m_changes, ticks);
    m_timer->setOnTick([reminders = m_reminders.get()] { reminders->lookAtSettings(); });
    m_overlays->setOnShowWaitView([timer = m_timer.get()] { timer->resetWaitViewTimerCheckCnt(); });
    m_startupCheck = std::make_unique<StartupCheck>(lists, *m_timer, m_overlays->toasts(), ticks, m_isBackFetch);

    // What lies over the tabs and beside them.
    m_miniCal = std::make_unique<MiniCalOverlay>(*m_tabBar, *m_machinery, *m_screens);
    m_others = std::make_unique<OtherScreens>(*m_navigation, *m_tabBar, ticks, lists, openReturnUrl);
    m_others->answerWith(*m_screens, *m_overlays, *m_changes);
    m_changes->setPostponeMenuShown([others = m_others.get()] { return others->isShownEventMoveView(); });
    m_tabs = std::make_unique<AppTabs>(
        AppTabs::Parts{*m_screens, *m_others, *m_machinery, lists, *m_changes, ticks, *m_navigation, *m_tabBar});
    m_sleep = std::make_unique<SleepInhibitor>(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
    m_sleep->applySetting();
    m_settingsServices = std::make_unique<SettingsServices>(SettingsServices::Parts{
        *m_tabs, lists, *m_timer, *m_others, *m_miniCal, *m_navigation, *m_screens, *m_sleep, [this] { quit(); }});
    m_others->answerSettingsWith(*m_settingsServices);

    // The commands from outside.
    m_commandsHost = std::make_unique<DelegateCommandsHost>(
        DelegateCommandsHost::Parts{*m_screens, *m_others, *m_machinery, lists, *m_startupCheck, m_isBackFetch});
    ExternalCommands::Options commandOptions;
    commandOptions.opener = openReturnUrl;
    m_commands = std::make_unique<ExternalCommands>(*m_commandsHost, m_scheduler, std::move(commandOptions));
    m_commands->shortcutMenu().setTrayInstaller(
        [tray = m_tray.get()](const QList<QAction *> &items) { tray->rebuildMenu(items); });
    // A tray item acts as the desktop entry's action does: on the window brought forward.
    m_commands->shortcutMenu().setItemHandler(
        [this](const QString &name) { handleLaunchRequest({LaunchRequest::Kind::ShortcutItem, name}); });

    // The lifecycle and the start.
    m_steps = std::make_unique<LifecycleSteps>(LifecycleSteps::Parts{*m_commands, *m_machinery, *m_changes, *m_timer,
                                                                     *m_screens, *m_miniCal, *m_others, *m_overlays,
                                                                     *m_tabs, m_isBackFetch});
    m_lifecycle = std::make_unique<AppLifecycle>(*m_steps, ticks);
    m_firstRead = std::make_unique<FirstReadCover>(m_overlays->waitView(), ticks, [] {
        const std::shared_ptr<EventStore> store = EventManager::sharedManager()->eventStore();
        return store ? store->firstRead() : std::nullopt;
    });
    m_start = std::make_unique<AppStart>(AppStart::Parts{*m_window, *m_tabBar, *m_screens, *m_tabs, *m_machinery,
                                                         *m_timer, *m_others, *m_commands, *m_steps,
                                                         m_overlays->toasts(), *m_firstRead, ticks, m_isBackFetch});

    // What the day lists ask, answered by the parts above.
    // A tip takes a room of its own on the list in front, under its rows: it
    // never lies over the date or a row.
    m_messages = std::make_unique<OneTimeMessages>(
        ticks,
        [screens = m_screens.get(), toasts = &m_overlays->toasts()](const QString &text) {
            if (!screens->showTip(text))
                toasts->toastFrom2ndThreadMsg(text);
        },
        [start = m_start.get()] { return start->walkthrough() != nullptr; });
    const ListHost listHost{*m_machinery,    *m_machinery, lists,         *m_overlays, *m_changes,
                            *m_screens,      *m_others,    *m_navigation, *m_others,   *m_startupCheck,
                            *m_messages,     *m_window,    *SpeechManager::sharedInstance()};
    m_screens->answerWith({listHost, *m_miniCal, [lifecycle = m_lifecycle.get()] { return lifecycle->isActive(); }});

    // Last, the window's changes feed the lifecycle.
    m_feed = std::make_unique<WindowLifecycleFeed>(*m_lifecycle, *m_window);
    connect(m_window.get(), &MainWindow::closeRequested, this, &PlovikAppDelegate::windowCloseRequested);
    connect(m_window.get(), &MainWindow::quitRequested, this, &PlovikAppDelegate::quit);
    connect(m_tray.get(), &AppTrayIcon::showRequested, this, &PlovikAppDelegate::showWindow);
    connect(m_tray.get(), &AppTrayIcon::quitRequested, this, &PlovikAppDelegate::quit);
}

PlovikAppDelegate::~PlovikAppDelegate()
{
    // Loads or a drain still on the queue may keep the machinery a while:
    // from here on they find no list.
    m_machinery->detachHost();
    // Screens over the tabs leave while the parts they tell of it still exist.
    while (m_navigation->dismiss(false)) {
    }
    m_navigation->popToRoot(false);
    // The day lists were made by the start, after every part, and ask those
    // parts as they go: they go first. Then the parts go, in the reverse
    // order of their making, the window last.
    m_screens->dropDayLists();
}

DayListsAtOnce &PlovikAppDelegate::dayListsAtOnce()
{
    return m_screens->dayListsAtOnce();
}

void PlovikAppDelegate::handleLaunchRequest(const LaunchRequest &request)
{
    showWindow();
    if (request.kind == LaunchRequest::Kind::None)
        return;
    qCInfo(lcDelegate).noquote() << "request:" << OutsideText::forLog(request.value);
    switch (request.kind) {
    case LaunchRequest::Kind::Url:
        m_commands->openURL(request.value);
        break;
    case LaunchRequest::Kind::ShortcutItem:
        m_commands->performShortcutItem(request.value);
        break;
    case LaunchRequest::Kind::UserActivity:
        m_commands->continueUserActivity(request.value);
        break;
    case LaunchRequest::Kind::None:
        break;
    }
}

void PlovikAppDelegate::showWindow()
{
    m_window->bringToFront();
}

void PlovikAppDelegate::quit()
{
    QPointer<PlovikAppDelegate> self(this);
    m_lifecycle->quit([self] {
        if (self)
            emit self->terminated();
    });
}

void PlovikAppDelegate::windowCloseRequested()
{
    if (m_tray->isAvailable())
        m_window->hide();
    else
        quit();
}
