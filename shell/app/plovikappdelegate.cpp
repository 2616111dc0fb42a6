#include "shell/app/plovikappdelegate.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"
#include "core/moves/eventutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/foundation/serialqueue.h"
#include "core/interfaces/coreshell.h"
#include "daylist/host/daylistview.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/interfaces/urlopening.h"
#include "shell/app/apptrayicon.h"
#include "shell/app/delegatecommandshost.h"
#include "shell/app/mainwindow.h"
#include "shell/app/myuiapplication.h"
#include "shell/app/onetimemessages.h"
#include "shell/app/windowlifecyclefeed.h"
#include "shell/changes/storechangehandler.h"
#include "shell/commands/externalcommands.h"
#include "shell/commands/shortcutmenu.h"
#include "shell/overlays/appoverlays.h"
#include "shell/speech/speechmanager.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/refresh/notificationrebuild.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/timer/laststartday.h"
#include "shell/timer/maintimer.h"
#include "shell/timer/tickscheduler.h"
#include "shell/hosts/minicalendaradapter.h"
#include "shell/hosts/otherscreens.h"
#include "shell/hosts/walkthroughview.h"
#include "daylist/gestures/listgestures.h"
#include "daylist/rows/rowactions.h"
#include "daylist/minical/minicalnavigation.h"
#include "daylist/search/searchviewcontroller.h"
#include "shell/tabs/apptabs.h"
#include "core/dates/minicalrange.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/store/eventstore.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbar.h"
#include "toolkit/navigation/tabbarcontroller.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"
#include "toolkit/util/useractivity.h"
#include "toolkit/util/util.h"

#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDelegate, "plovik.app", QtInfoMsg)

namespace {

// Settings.
const QString kLastUseDate2 = QStringLiteral("USERDEF_LASTUSEDATE2");
const QString kTodayTabOnStart = QStringLiteral("USERDEF_TODAYTAB_ONSTART");
const QString kWidgetCalendarsEnabled = QStringLiteral("USERDEF_SELECT_CAL_Today_Enable");

const QString kStartupCheck = QStringLiteral("STARTUPCHECK");
const QString kDisplayedBuildIntro = QStringLiteral("DISPLAYED_buildIntro");
const QString kDefaultCalendarGoneToast =
    QStringLiteral("iPhoneのカレンダー設定が変更されています。予定追加時のデフォルトカレンダーを再設定してください");
const QString kAfterReadCalendarGoneToast = QStringLiteral(
    "iPhoneのカレンダー設定が変更されています。「あとで読む」のデフォルトカレンダーを再設定してください");
constexpr int kOpenViewSound = 7;

bool openReturnUrl(const QUrl &url)
{
    return UrlOpening::open(url);
}

// The frame at progress t (0 to 1) of a move from one frame to another.
QRect between(const QRect &from, const QRect &to, qreal t)
{
    const auto at = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QRect(at(from.x(), to.x()), at(from.y(), to.y()), at(from.width(), to.width()),
                 at(from.height(), to.height()));
}

const QString kKeychainErrorFormat = QStringLiteral(
    "Save data error Type[%1] \nデータ保存領域にアクセスできません\nアプリを停止、タスクからも削除したのちアプリを再起動してください");

// The process ends next: a save deferred behind a running one would never
// come, so this one waits for it.
void saveTicksBeforeExit()
{
    if (EventManager::sharedManager()->autoSaveCheckNow() == EventManager::Outcome::Failed)
        qCWarning(lcDelegate) << "ticks and stars could not be saved before the end";
}

} // namespace

PlovikAppDelegate::PlovikAppDelegate(std::shared_ptr<TickScheduler> scheduler,
                                     std::shared_ptr<std::atomic_bool> backFetch, QObject *parent)
    : QObject(parent), m_scheduler(std::move(scheduler)), m_isBackFetch(std::move(backFetch))
{
    m_window = std::make_unique<MainWindow>();
    m_window->setWindowIcon(plovikIcon());
    // The root navigation stack, its bar hidden, with the tab bar at its root.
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

    m_machinery = RefreshMachinery::create(*this);
    m_machinery->setOnListApplied([this](int dayOffset) {
        if (dayOffset == 0 && m_onTodayApplied) {
            if (auto *today = dynamic_cast<PlovikViewController *>(viewControllerToday()))
                m_onTodayApplied(today);
        }
    });
    m_lists = std::make_unique<DayListsAtOnce>(*this);
    m_changes = std::make_unique<StoreChangeHandler>(*m_machinery, *m_lists, *this, *m_overlays, *m_scheduler);
    m_timer = std::make_unique<MainTimer>(*m_machinery, *m_lists, *this, *m_overlays, *m_changes, *m_scheduler);
    m_overlays->setOnShowWaitView([this] { m_timer->resetWaitViewTimerCheckCnt(); });
    m_others = std::make_unique<OtherScreens>(*m_navigation, *m_tabBar, *m_scheduler, *m_lists, *m_changes,
                                              openReturnUrl);
    m_oneTimeMessages = std::make_unique<OneTimeMessages>(
        *m_scheduler, [this](const QString &text) { toastFrom2ndThreadMsg(text); },
        [this] { return !m_walkthrough.isNull(); });
    m_lifecycle = std::make_unique<AppLifecycle>(*this, *m_scheduler);
    m_feed = std::make_unique<WindowLifecycleFeed>(*m_lifecycle, *m_window);
    m_tabsSet = std::make_unique<AppTabs>(*this, *m_others, *m_tabBar);
    m_miniCalFactory = [this] { return std::make_unique<MiniCalendarAdapter>(*this); };
    m_searchFactory = [this] { return new SearchViewController(*this); };

    connect(m_window.get(), &MainWindow::closeRequested, this, &PlovikAppDelegate::windowCloseRequested);
    connect(m_window.get(), &MainWindow::quitRequested, this, &PlovikAppDelegate::quit);
    connect(m_tray.get(), &AppTrayIcon::showRequested, this, &PlovikAppDelegate::showWindow);
    connect(m_tray.get(), &AppTrayIcon::quitRequested, this, &PlovikAppDelegate::quit);

    m_commandsHost = std::make_unique<DelegateCommandsHost>(*this);
    ExternalCommands::Options commandOptions;
    commandOptions.opener = openReturnUrl;
    m_commands = std::make_unique<ExternalCommands>(*m_commandsHost, m_scheduler, std::move(commandOptions));
    m_commands->shortcutMenu().setTrayInstaller([this](const QList<QAction *> &items) { m_tray->rebuildMenu(items); });
    connect(this, &PlovikAppDelegate::launchRequestReceived, this, [this](const LaunchRequest &request) {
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
    });

    // Outlives removeNotification(): a data error may end the process in the background too.
    NotificationCenter::defaultCenter().addObserver(&m_saveBeforeExitObserver, PostNames::NOTIFICATION_SAVE_BEFORE_EXIT, [](const QVariantMap &) {
        saveTicksBeforeExit();
    });
}

PlovikAppDelegate::~PlovikAppDelegate()
{
    // Nothing from outside reaches the screens while they go.
    m_commands.reset();
    // Loads or a drain still on the queue may keep the machinery a while.
    m_machinery->detachHost();
    m_tabsSet.reset();
    m_current = nullptr;
    NotificationCenter::defaultCenter().removeObserver(&m_saveBeforeExitObserver);
    removeNotification();
    m_feed.reset();
    m_timer.reset();
    m_changes.reset();
    m_overlays.reset();
    UserNotificationCenter::currentNotificationCenter()->setDelegate(nullptr);
}

void PlovikAppDelegate::launchStep(const QString &name)
{
    if (m_stepRecorder)
        m_stepRecorder(name);
}

void PlovikAppDelegate::applicationDidFinishLaunching()
{
    const auto settings = UserDefManager::sharedManager();
    launchStep(QStringLiteral("toolbarAtBottom"));
    settings->setInteger(1, SettingsKeys::USERDEF_TOOLBAR_2_BOTM);

    launchStep(QStringLiteral("notificationPermission"));
    const auto center = UserNotificationCenter::currentNotificationCenter();
    QPointer<PlovikAppDelegate> self(this);
    center->setDelegate([self](const QString &request, const QString &action) {
        if (self)
            self->m_commands->didReceiveNotificationResponse(request, action);
    });
    center->requestAuthorizationWithOptions(
        UserNotificationCenter::Badge | UserNotificationCenter::Sound | UserNotificationCenter::Alert,
        [self](bool, const QString &error) {
            if (!error.isEmpty() && self)
                self->toastFrom2ndThreadMsg(error);
        });

    // The watch's session, the tray's shortcut items; a return trip of an earlier run is forgotten.
    launchStep(QStringLiteral("externalCommands"));
    m_commands->applicationDidFinishLaunching();
    launchStep(QStringLiteral("backFetchOff"));
    setIsBackFetch(false);
    launchStep(QStringLiteral("oneTimeCalChecked"));
    settings->setBool(false, SettingsKeys::ONETIME_CAL_CHECKED);
    launchStep(QStringLiteral("eventManager"));
    const auto manager = EventManager::sharedManager();
    manager->dummycall();
    chooseDefaultCalendarOnFirstStart();
    warmUpTodaysQuery();

    launchStep(QStringLiteral("tabs"));
    m_tabsSet->resetTabbarWithAnimation(false);
    launchStep(QStringLiteral("window"));
    showWindow();
    launchStep(QStringLiteral("loads"));
    loadTabsStaggered();
    launchStep(QStringLiteral("tomorrowAutoLoad"));
    m_machinery->tomorrowAutoLoad();
    launchStep(QStringLiteral("launchImage"));
    showLaunchImage();
    launchStep(QStringLiteral("observers"));
    setNotification();
    launchStep(QStringLiteral("eventMoveMenu"));
    m_others->reCreateEventMoveView();
    launchStep(QStringLiteral("timer"));
    resetTimer();
    launchStep(QStringLiteral("miniCalDots"));
    m_miniCalDotTick = m_scheduler->singleShot(kMiniCalDotDelayMs, [self] {
        if (self)
            self->refreshMiniCalDot();
    });
    launchStep(QStringLiteral("needStartupCheck"));
    settings->setBool(true, SettingsKeys::NEED_STARTUPCHECK);
    launchStep(QStringLiteral("filterBadge"));
    m_tabsSet->resetSiboriBadge();
    if (CommonLangTools::isJa()) {
        launchStep(QStringLiteral("launchCount"));
        countLaunch();
        if (!settings->boolForKey(kDisplayedBuildIntro)) {
            launchStep(QStringLiteral("walkthrough"));
            settings->setBool(true, kDisplayedBuildIntro);
            buildIntro();
        }
    }
    launchStep(QStringLiteral("dataMigration"));
    manager->dataMigration();
}

void PlovikAppDelegate::chooseDefaultCalendarOnFirstStart()
{
    // A first start with no calendar chosen would show empty lists: the
    // store's default (local) calendar is chosen, as a user would at once.
    const auto defaults = UserDefManager::sharedManager()->userDefault();
    if (defaults->value(SettingsKeys::choiceCalendarName).isValid())
        return;
    const auto manager = EventManager::sharedManager();
    const auto store = manager->eventStore();
    if (!store)
        return;
    const EventCalendar calendar = store->defaultCalendarForNewEvents();
    if (calendar.isNull())
        return;
    defaults->setValue(SettingsKeys::choiceCalendarName, QStringList{calendar.calendarIdentifier()});
    defaults->setValue(SettingsKeys::choiceCalendarTitle, QStringList{calendar.title()});
    manager->resetSelectedCalList();
    qCInfo(lcDelegate).noquote() << "first start: showing the calendar" << calendar.title();
}

void PlovikAppDelegate::warmUpTodaysQuery()
{
    // The store's first query of a day builds its index; done on the queue
    // now, it overlaps the building of the screens instead of delaying
    // today's load after them. It changes nothing a list sees.
    m_machinery->queue().addBlock([] { EventUtil().getEventsTodayOffset(0); });
}

void PlovikAppDelegate::loadTabsStaggered()
{
    QPointer<PlovikAppDelegate> self(this);
    const QList<DayListView *> tabs = tabViewControllers();
    for (int index = 0; index < tabs.size(); ++index) {
        DayListView *list = tabs[index];
        if (!list)
            continue;
        const int offset = list->flgDayOffset();
        if (offset == 0) {
            selectTab(index);
            m_current = list;
            list->refresh1();
            continue;
        }
        // A negative delay counts as none: the next turn of the event loop.
        const int delayMs = std::max(0, int(std::lround((offset * kStaggerSeconds + kStaggerBaseSeconds) * 1000)));
        QPointer<PlovikViewController> target(dynamic_cast<PlovikViewController *>(list));
        m_launchLoads.push_back(m_scheduler->singleShot(delayMs, [self, target] {
            if (self && target)
                target->refresh1();
        }));
    }
}

void PlovikAppDelegate::showLaunchImage()
{
    QWidget *root = m_window.get();
    const QSize size = root->size();
    const char *name = size.width() > 320 ? "Default-ipad_splash.png"
                       : size.height() > 480 ? "Default-568h@2x.png"
                                             : "Default.png";
    const QImage launchImage = ImageStore::sharedInstance().imageNamed(QString::fromLatin1(name));
    QLabel *image = pictureOnTop(QPixmap::fromImage(launchImage));
    image->setScaledContents(true);
    m_defImageView = image;

    ViewAnimation fade(image);
    fade.step(kLaunchFadeSeconds).opacity(0.0);
    if (size.width() > 320) {
        const QRect grown = image->geometry().adjusted(-size.width() / 2, -size.height() / 2, size.width() / 2,
                                                       size.height() / 2);
        fade.value(0, 1, [image, from = image->geometry(), grown](qreal t) {
            image->setGeometry(between(from, grown, t));
        });
    }
    QPointer<PlovikAppDelegate> self(this);
    fade.start(QStringLiteral("launchImage"), [self] {
        if (self)
            self->defImageClear();
    });
}

void PlovikAppDelegate::defImageClear()
{
    if (m_defImageView) {
        m_defImageView->hide();
        m_defImageView->deleteLater();
    }
    m_defImageView = nullptr;
}

void PlovikAppDelegate::countLaunch()
{
    const auto settings = UserDefManager::sharedManager();
    const qint64 count = settings->integerForKey(SettingsKeys::keyOnegaiStrCnt);
    settings->setInteger(count >= kOnegaiMax ? kOnegaiMax : count + 1, SettingsKeys::keyOnegaiStrCnt);
}

void PlovikAppDelegate::buildIntro()
{
    if (m_walkthrough)
        return;
    m_walkthrough = new WalkthroughView(m_tabBar);
}

void PlovikAppDelegate::setIsShownEventMoveView(bool shown)
{
    m_others->setIsShownEventMoveView(shown);
}

EventMoveMenu *PlovikAppDelegate::eventMoveMenuViewController() const
{
    return m_others->eventMoveMenuViewController();
}

EventEditor *PlovikAppDelegate::makeEventEditor()
{
    return m_others->makeEventEditor();
}

CalendarPicker *PlovikAppDelegate::makeCalendarPicker()
{
    return m_others->makeCalendarPicker();
}

// --- Start-up check ------------------------------------------------------------------

void PlovikAppDelegate::forgetCalendarSettingIfGone(const QString &key, const QString &japaneseToast)
{
    const auto settings = UserDefManager::sharedManager();
    const QString identifier = settings->stringForKey(key);
    if (identifier.isEmpty())
        return;
    const auto manager = EventManager::sharedManager();
    if (!manager->calendarAtCalendarIdentifier(identifier).isNull())
        return;
    // A store read only in part, or listing no calendar at all, says nothing
    // of this one: a folder unreadable for a moment must not lose the setting.
    const auto store = manager->eventStore();
    if (!store || !store->didReadEverySource() || manager->calendars().isEmpty()) {
        qCInfo(lcDelegate).noquote() << "calendar of" << key << "not found; kept while the store is not fully read";
        return;
    }
    if (CommonLangTools::isJa())
        toastFrom2ndThreadMsg(japaneseToast);
    settings->removeObjectForKey(key);
}

void PlovikAppDelegate::startupCheckProc()
{
    const auto settings = UserDefManager::sharedManager();
    forgetCalendarSettingIfGone(SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR, kDefaultCalendarGoneToast);
    forgetCalendarSettingIfGone(SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR, kAfterReadCalendarGoneToast);

    const bool backFetch = isBackFetch();
    if (settings->boolForKey(kStartupCheck)) {
        // The last run ended inside the checks: skip them once and say so.
        QPointer<PlovikAppDelegate> self(this);
        m_startupErrorTick = m_scheduler->singleShot(kStartupErrorToastMs, [self] {
            if (self)
                self->toastFrom2ndThreadMsg(L(QStringLiteral("STARTUPERROR0")));
        });
        settings->setBool(false, kStartupCheck);
        LastStartDay::setLastStart();
    } else {
        if (!backFetch) {
            settings->setBool(true, kStartupCheck);
            // The guard is only worth something once it is on disk.
            settings->sync();
        }
        m_lists->searchAllNextSchedule();
        m_lists->resetMaseterScDate();
        m_timer->checkDateChange();
        EventManager::sharedManager()->cleanCheck();
        if (!backFetch)
            settings->setBool(false, kStartupCheck);
    }
    if (!backFetch)
        settings->setBool(false, SettingsKeys::NEED_STARTUPCHECK);
}

void PlovikAppDelegate::handleLaunchRequest(const LaunchRequest &request)
{
    showWindow();
    if (request.kind == LaunchRequest::Kind::None)
        return;
    qCInfo(lcDelegate).noquote() << "request:" << request.value.left(200);
    emit launchRequestReceived(request);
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

// --- Lifecycle -------------------------------------------------------------------

void PlovikAppDelegate::saveForLeaving()
{
    if (EventManager::sharedManager()->autoSaveCheck() == EventManager::Outcome::Failed)
        qCWarning(lcDelegate) << "ticks and stars not saved on leaving; the next save tries again";
    NotificationRebuild::rebuildAsOnResignActive();
    UserDefManager::sharedManager()->sync();
    saveGUD();
}

void PlovikAppDelegate::applicationWillResignActive()
{
    saveForLeaving();
    m_commands->applicationWillResignActive();
}

void PlovikAppDelegate::saveBeforeQuit()
{
    saveForLeaving();
}

void PlovikAppDelegate::applicationDidEnterBackground()
{
    EventManager::sharedManager()->execAutodel();
    // The shortcut items the settings choose, and the fetch timer.
    m_commands->applicationDidEnterBackground();
    m_changes->setEventChangePooling(false);
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_ENTER_BACK_GROUND);
    if (auto *view = dynamic_cast<QWidget *>(m_current))
        Util().stopAllAnimationsWithView(view);

    // Timer and observers stop here on the main thread; only the wait for
    // the load queue to drain runs on another thread, since a load that is
    // running needs the main thread to hand over its lists.
    stopTimer();
    removeNotification();
    ++m_backgroundWork;
    QPointer<PlovikAppDelegate> self(this);
    m_machinery->cancelAllInBackground([self] {
        if (!self)
            return;
        self->m_others->reCreateEventMoveView();
        self->closeMinicalNow();
        self->m_overlays->waitView().hideWaitViewNow();
        if (auto *today = dynamic_cast<PlovikViewController *>(self->viewControllerToday()))
            today->refreshBadge();
        self->backgroundWorkEnded();
    });

    const auto settings = UserDefManager::sharedManager();
    settings->setBool(true, SettingsKeys::NEED_STARTUPCHECK);
    settings->sync();
    SpeechManager::sharedInstance()->endSpeek();
}

void PlovikAppDelegate::backgroundWorkEnded()
{
    if (m_backgroundWork > 0)
        --m_backgroundWork;
    if (m_backgroundWork > 0)
        return;
    const auto waiters = std::move(m_backgroundWaiters);
    m_backgroundWaiters.clear();
    for (const auto &done : waiters)
        done();
}

void PlovikAppDelegate::whenBackgroundWorkDone(std::function<void()> done)
{
    if (m_backgroundWork == 0) {
        done();
        return;
    }
    m_backgroundWaiters.push_back(std::move(done));
}

void PlovikAppDelegate::applicationWillEnterForeground()
{
    m_commands->applicationWillEnterForeground();
    const auto settings = UserDefManager::sharedManager();
    const auto manager = EventManager::sharedManager();
    if (settings->isTekiseiIcloud() && manager->loadCheck() == EventManager::Outcome::Deferred)
        qCDebug(lcDelegate) << "a save of the ticks runs: the cloud copy is read once it ends";
    manager->refreshSourcesIfNecessary();
    settings->setBool(false, SettingsKeys::ONETIME_CAL_CHECKED);
    if (MyUIApplication *app = MyUIApplication::sharedApplication())
        app->endIgnoringInteractionEvents();
    m_machinery->removeLockR_ALL();
    setNotification();
    resetTimer();
    if (m_current)
        m_current->refresh1();
    m_machinery->tomorrowAutoLoad();
    m_changes->autoWaitView();
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_WILL_ENTER_FOREGROUND);

    // Selecting another tab and back lets the selected screen lay itself out again.
    const int selected = selectedTabIndex();
    if (selected >= 0 && m_tabBar->count() > 1) {
        selectTab(selected == 0 ? 1 : 0);
        selectTab(selected);
    }
    if (settings->integerForKey(kTodayTabOnStart) == 1)
        forceGoToday();
    refreshMiniCalDot();
    m_tabsSet->resetSiboriBadge();
}

void PlovikAppDelegate::applicationDidBecomeActive()
{
    saveLastUseDay();
    const auto settings = UserDefManager::sharedManager();
    if (!settings->checkKeyChainAvailable())
        CoreShell::current()->alertMsg(kKeychainErrorFormat.arg(settings->isBackupMode() ? QStringLiteral("B")
                                                                                          : QStringLiteral("A")));
    setIsBackFetch(false);
    // Ticks and commands left by other programs; the list in front reloads when they changed anything.
    m_commands->applicationDidBecomeActive();
}

void PlovikAppDelegate::applicationWillTerminate()
{
    removeNotification();
    // Whatever changed while the loads stopped.
    saveTicksBeforeExit();
    UserDefManager::sharedManager()->sync();
}

void PlovikAppDelegate::saveGUD()
{
    const auto settings = UserDefManager::sharedManager();
    const auto gud = GudManager::sharedManager();
    gud->setObject(settings->objectForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE), SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
    const QVariant calendars = settings->integerForKey(kWidgetCalendarsEnabled) != 0
                                   ? settings->objectForKey(SettingsKeys::choiceCalendarNameWg)
                                   : settings->userDefault()->value(SettingsKeys::choiceCalendarName);
    gud->setObject(calendars, SettingsKeys::GUD_C_CALENDARS);
    EventManager::sharedManager()->saveGUDCheck();
    gud->setObject(settings->objectForKey(SettingsKeys::USERDEF_ZURASI_TIME_MODE), SettingsKeys::GUD_ZURASI_TIME_MODE);
}

void PlovikAppDelegate::saveLastUseDay()
{
    const auto settings = UserDefManager::sharedManager();
    const QDateTime today = DateUtil().getDateNoTimeFromDate(Clock::now());
    const std::optional<QDateTime> last = settings->dateForKey(SettingsKeys::USERDEF_LASTUSEDATE1);
    if (last && *last != today)
        settings->setDate(*last, kLastUseDate2);
    settings->setDate(today, SettingsKeys::USERDEF_LASTUSEDATE1);
}

void PlovikAppDelegate::forceGoToday()
{
    closeListView();
    m_lists->goTodayTab();
    m_lists->allEventReload();
}

void PlovikAppDelegate::setNotification()
{
    removeNotification();
    m_changes->observe();
    auto &center = NotificationCenter::defaultCenter();
    QPointer<PlovikAppDelegate> self(this);
    center.addObserver(this, PostNames::NOTIFICATION_FORCE_GO_TODAY, [self](const QVariantMap &) {
        MainThread::later([self] {
            if (self)
                self->forceGoToday();
        });
    });
}

void PlovikAppDelegate::removeNotification()
{
    if (m_changes)
        m_changes->stopObserving();
    NotificationCenter::defaultCenter().removeObserver(this);
}

void PlovikAppDelegate::resetTimer()
{
    m_timer->resetTimer();
}

void PlovikAppDelegate::stopTimer()
{
    m_timer->stopTimer();
}

void PlovikAppDelegate::toastFrom2ndThreadMsg(const QString &message)
{
    m_overlays->toasts().toastFrom2ndThreadMsg(message);
}

void PlovikAppDelegate::openMessage()
{
    m_oneTimeMessages->openMessage();
}

void PlovikAppDelegate::showAlert(const QString &title, const QString &message, const QString &button,
                                  std::function<void()> answered)
{
    AlertRequest request;
    request.kind = AlertRequest::Kind::Alert;
    request.title = title;
    request.message = message;
    request.actions = {{button, AlertAction::Style::Cancel, std::move(answered)}};
    AlertPresenter::current().present(m_window.get(), request);
}

// --- Day lists -------------------------------------------------------------------

PlovikViewController *PlovikAppDelegate::makeDayList(int dayOffset)
{
    auto *list = new PlovikViewController(*this, dayOffset);
    list->setNavigationHandler(std::make_unique<MiniCalNavigation>(*list, *this));
    list->setRowActionHandler(std::make_unique<RowActions>(*list));
    ListGestures::installOn(*list, *this);
    return list;
}

QList<DayListView *> PlovikAppDelegate::tabViewControllers() const
{
    return m_tabsSet ? m_tabsSet->dayLists() : QList<DayListView *>{};
}

int PlovikAppDelegate::selectedTabIndex() const
{
    return m_tabBar->currentIndex();
}

void PlovikAppDelegate::selectTab(int index)
{
    if (index < -1 || index >= m_tabBar->count())
        return;
    m_tabBar->setCurrentIndex(index);
}

PlovikViewController *PlovikAppDelegate::viewControllerToday() const
{
    for (DayListView *list : tabViewControllers()) {
        if (list && list->flgDayOffset() == 0)
            return dynamic_cast<PlovikViewController *>(list);
    }
    return nullptr;
}

bool PlovikAppDelegate::isApplicationActive() const
{
    return m_lifecycle && m_lifecycle->isActive();
}

// --- What the day lists ask for --------------------------------------------------

DayListLocks &PlovikAppDelegate::dayListLocks()
{
    return *m_machinery;
}

void PlovikAppDelegate::startRefreshArrayDataWithOffset(int dayOffset)
{
    if (m_loadRecorder)
        m_loadRecorder(dayOffset);
    m_machinery->startRefreshArrayDataWithOffset(dayOffset);
}

bool PlovikAppDelegate::isEventLoading() const
{
    return m_machinery->isEventLoading();
}

void PlovikAppDelegate::refreshOrder(int dayOffset)
{
    m_machinery->refreshOrder(dayOffset);
}

void PlovikAppDelegate::completeRefreshOrder(int dayOffset)
{
    m_machinery->completeRefreshOrder(dayOffset);
}

void PlovikAppDelegate::refreshMiniCalDotAtOffset(int dayOffset)
{
    m_machinery->refreshMiniCalDotAtOffset(dayOffset);
}

void PlovikAppDelegate::resetMaseterScDate()
{
    m_lists->resetMaseterScDate();
}

void PlovikAppDelegate::showWaitView(QWidget *over)
{
    m_overlays->waitView().showWaitView(over);
}

void PlovikAppDelegate::autoWaitView()
{
    m_changes->autoWaitView();
}

void PlovikAppDelegate::setRootNavigationBarHidden(bool hidden, bool)
{
    m_navigation->setBarHidden(hidden);
}

void PlovikAppDelegate::setUserActivity(const UserActivity &)
{
}

void PlovikAppDelegate::setTabBadge(PlovikViewController *list, const QString &badge)
{
    const int index = m_tabsSet->indexOf(list);
    if (index >= 0)
        m_tabBar->setBadge(index, badge);
}

void PlovikAppDelegate::setApplicationIconBadgeNumber(int number)
{
    m_appBadge = number;
    m_window->setWindowTitle(number > 0 ? QStringLiteral("Plovik (%1)").arg(number) : QStringLiteral("Plovik"));
}

void PlovikAppDelegate::speechWithStr(const QString &text)
{
    SpeechManager::sharedInstance()->speechWithStr(text);
}

// --- Modal day list -------------------------------------------------------------------

QSize PlovikAppDelegate::currentSize() const
{
    return m_tabBar->size();
}

int PlovikAppDelegate::modalStripHeight() const
{
    return std::max(TabBar::kHeight, kMinimumStripHeight);
}

QRect PlovikAppDelegate::modalListFrame() const
{
    const QSize size = currentSize();
    return QRect(0, 0, size.width(), size.height() - modalStripHeight());
}

void PlovikAppDelegate::openListViewTargetdateOffset(int dayOffset)
{
    closeListView();
    const QList<DayListView *> tabs = tabViewControllers();
    for (int index = 0; index < tabs.size(); ++index) {
        DayListView *list = tabs[index];
        if (list && list->flgDayOffset() == dayOffset) {
            selectTab(index);
            m_current = list;
            if (list->flgNeedReload())
                list->refresh1();
            return;
        }
    }
    const QSize size = currentSize();
    const int strip = modalStripHeight();
    auto *black = new QWidget(m_tabBar);
    black->setAutoFillBackground(true);
    QPalette palette = black->palette();
    palette.setColor(QPalette::Window, Qt::black);
    black->setPalette(palette);
    black->setAttribute(Qt::WA_TransparentForMouseEvents);
    black->setGeometry(0, size.height() - strip, size.width(), strip);
    ViewLayer::of(black)->setOpacity(0.0);
    black->show();
    m_modalStrip = black;

    PlovikViewController *list = makeDayList(dayOffset);
    list->setParent(m_tabBar);
    list->setGeometry(modalListFrame());
    selectTab(-1);
    m_modal = list;
    list->show();
    list->raise();
    list->refresh1();
    if (m_miniCal && m_miniCal->view())
        m_miniCal->view()->raise();
    ViewAnimation(black).step(kModalStripFadeInMs / 1000.0).opacity(0.5).start(QStringLiteral("strip"));
}

void PlovikAppDelegate::closeListView()
{
    if (m_modal) {
        m_modal->hide();
        m_modal->deleteLater();
    }
    if (m_modalStrip) {
        m_modalStrip->hide();
        m_modalStrip->deleteLater();
    }
    m_modal = nullptr;
    m_modalStrip = nullptr;
}

void PlovikAppDelegate::closeListViewOnlyBlack()
{
    if (m_modalStrip)
        ViewAnimation(m_modalStrip).step(0.2).opacity(0.0).start(QStringLiteral("strip"));
}

void PlovikAppDelegate::resetListViewFrame()
{
    if (!m_modal)
        return;
    const QRect from = m_modal->geometry();
    const QRect to = modalListFrame();
    QPointer<PlovikViewController> list = m_modal;
    ViewAnimation(m_modal.data())
        .step(kModalFrameMs / 1000.0)
        .value(0, 1,
               [list, from, to](qreal t) {
                   if (list)
                       list->setGeometry(between(from, to, t));
               })
        .start(QStringLiteral("frame"));
    if (m_modalStrip)
        ViewAnimation(m_modalStrip).step(kModalFrameMs / 1000.0).opacity(0.5).start(QStringLiteral("strip"));
}

PlovikViewController *PlovikAppDelegate::frontCurrentView() const
{
    if (m_modal)
        return m_modal;
    return dynamic_cast<PlovikViewController *>(m_current);
}

void PlovikAppDelegate::moveNextDayView()
{
    slideDay(true);
}

void PlovikAppDelegate::movePrevDayView()
{
    slideDay(false);
}

void PlovikAppDelegate::slideDay(bool next)
{
    const bool pad = StyleInputs::isPad();
    QPixmap picture;
    if (!pad)
        picture = m_window->grab();
    PlovikViewController *front = frontCurrentView();
    const int from = front ? front->flgDayOffset() : 0;
    int to = next ? from + 1 : from - 1;
    if (next && from >= MiniCalRange::maxOffset())
        to = MiniCalRange::maxOffset();
    if (!next && from <= MiniCalRange::minOffset())
        to = MiniCalRange::minOffset();
    if (to == from)
        return;
    openListViewTargetdateOffset(to);
    if (picture.isNull())
        return;
    PlovikViewController *now = frontCurrentView();
    if (!now)
        return;
    auto *slide = new QLabel(now);
    slide->setPixmap(picture);
    slide->setAttribute(Qt::WA_TransparentForMouseEvents);
    slide->setGeometry(QRect(QPoint(0, -now->geometry().y()), picture.size() / picture.devicePixelRatio()));
    slide->show();
    slide->raise();
    const int width = slide->width();
    const bool toLeft = (UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_DERUR_DIRECTION) == 0) == next;
    const int targetX = toLeft ? -width : width;
    ViewAnimation(slide)
        .step(kDaySlideSeconds)
        .moveTo(QPoint(targetX, slide->y()))
        .opacity(0.0)
        .start(QStringLiteral("daySlide"), [slide] { slide->deleteLater(); });
}

QLabel *PlovikAppDelegate::pictureOnTop(const QPixmap &pixmap)
{
    auto *picture = new QLabel(m_window.get());
    picture->setPixmap(pixmap);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setGeometry(m_window->rect());
    picture->show();
    picture->raise();
    return picture;
}

void PlovikAppDelegate::upScreenDuration(double seconds)
{
    if (StyleInputs::isPad())
        return;
    QLabel *picture = pictureOnTop(m_window->grab());
    ViewAnimation(picture)
        .step(seconds)
        .moveTo(QPoint(0, -picture->height()))
        .start(QStringLiteral("upScreen"), [picture] { picture->deleteLater(); });
}

void PlovikAppDelegate::fadeScreenDuration(double seconds)
{
    if (StyleInputs::isPad() || !m_window->isVisible())
        return;
    QLabel *picture = pictureOnTop(m_window->grab());
    ViewAnimation(picture).step(seconds).opacity(0.0).start(QStringLiteral("fadeScreen"),
                                                            [picture] { picture->deleteLater(); });
}

// --- Mini calendar ------------------------------------------------------------------

void PlovikAppDelegate::ensureMiniCalendar()
{
    if (!m_miniCal && m_miniCalFactory)
        m_miniCal = m_miniCalFactory();
}

void PlovikAppDelegate::setMiniCalendarNeedsReload()
{
    if (m_miniCal)
        m_miniCal->setFlgNeedReload(true);
}

void PlovikAppDelegate::setMiniCalendarDots(int dayOffset, int tontalCnt, int uncompCnt)
{
    if (m_miniCal)
        m_miniCal->setDotsWithOffset(dayOffset, tontalCnt, uncompCnt);
}

void PlovikAppDelegate::refreshMiniCalDot()
{
    m_machinery->refreshMiniCalDot();
}

bool PlovikAppDelegate::isDispMinical() const
{
    return m_miniCal && m_miniCal->view() && m_miniCal->view()->parentWidget() == m_tabBar
           && m_miniCal->view()->isVisible();
}

void PlovikAppDelegate::openMinicalAtPosition(int position)
{
    ensureMiniCalendar();
    if (!m_miniCal)
        return;
    QWidget *view = m_miniCal->view();
    const QSize size = currentSize();
    view->setParent(m_tabBar);
    view->setGeometry(0, 0, size.width(), size.height());
    ViewLayer::of(view)->setOpacity(0.5);
    view->show();
    view->raise();
    m_miniCal->refreshBtns();
    if (m_miniCal->flgNeedReload()) {
        refreshMiniCalDot();
        m_miniCal->setFlgNeedReload(false);
    }
    m_miniCal->allBtnsSetAlpha(0);

    QWidget *base = m_miniCal->calBaseView();
    QWidget *black = m_miniCal->backBlackView();
    const QRect frame = base ? base->geometry() : QRect();
    int targetY = 43;
    if (base && black) {
        const QRect back = black->geometry();
        if (position != 0) {
            targetY = size.height() / 2 - frame.height() / 2;
            base->setGeometry(frame.x(), size.height() / 2, 1, 1);
            black->setGeometry(back.x(), -20, back.width(), back.height());
        } else {
            base->setGeometry(frame.x(), 43, frame.width(), 1);
            black->setGeometry(back.x(), 42, back.width(), back.height());
        }
    }
    QPointer<QWidget> baseView(base);
    QPointer<PlovikAppDelegate> self(this);
    MainThread::later([self, baseView, frame, targetY] {
        if (!self || !self->m_miniCal)
            return;
        QWidget *grid = self->m_miniCal->view();
        ViewAnimation(grid).step(0.2).opacity(1.0).start(QStringLiteral("minicalOpen"));
        if (baseView) {
            const QRect from = baseView->geometry();
            const QRect to(frame.x(), targetY, frame.width(), frame.height());
            ViewAnimation(baseView.data())
                .step(0.2)
                .value(0, 1,
                       [baseView, from, to](qreal t) {
                           if (baseView)
                               baseView->setGeometry(between(from, to, t));
                       })
                .start(QStringLiteral("minicalGrow"));
        }
        self->m_miniCal->allBtnsAnimateAlpha(1.0, 0.9);
    });
}

void PlovikAppDelegate::closeMinical()
{
    if (!isDispMinical())
        return;
    QPointer<PlovikAppDelegate> self(this);
    MainThread::later([self] {
        if (!self || !self->m_miniCal)
            return;
        QWidget *view = self->m_miniCal->view();
        QPointer<QWidget> base(self->m_miniCal->calBaseView());
        if (base)
            ViewAnimation(base.data()).step(0.25).scale(0.9, 0.9).start(QStringLiteral("minicalShrink"));
        ViewAnimation(view).step(0.25).opacity(0.0).start(QStringLiteral("minicalClose"), [view, base] {
            view->hide();
            if (base)
                ViewLayer::of(base)->setScaleX(1.0), ViewLayer::of(base)->setScaleY(1.0);
        });
    });
}

void PlovikAppDelegate::closeMinicalNow()
{
    MainThread::runBlocking([this] {
        if (m_miniCal && m_miniCal->view())
            m_miniCal->view()->hide();
    });
}

std::optional<int> PlovikAppDelegate::modalListDayOffset() const
{
    if (m_modal)
        return m_modal->flgDayOffset();
    return std::nullopt;
}

std::optional<int> PlovikAppDelegate::currentListDayOffset() const
{
    if (PlovikViewController *list = m_tabsSet->listAt(m_tabBar->currentIndex()))
        return list->flgDayOffset();
    return std::nullopt;
}

// --- Search ------------------------------------------------------------------------------

void PlovikAppDelegate::showSearchView()
{
    if (m_searchView || !m_searchFactory)
        return;
    SoundUtil::autoPlaySoundAtNo(kOpenViewSound);
    QWidget *screen = m_searchFactory();
    if (!screen)
        return;
    m_searchView = screen;
    closeListView();
    m_navigation->push(screen, true);
}

void PlovikAppDelegate::allEventReload()
{
    m_lists->allEventReload();
}

void PlovikAppDelegate::doPopViewController()
{
    m_navigation->pop(true);
    m_searchView = nullptr;
}
