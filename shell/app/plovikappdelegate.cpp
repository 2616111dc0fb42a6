#include "shell/app/plovikappdelegate.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/interfaces/daylistview.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/app/apptrayicon.h"
#include "shell/app/mainwindow.h"
#include "shell/app/myuiapplication.h"
#include "shell/app/onetimemessages.h"
#include "shell/app/windowlifecyclefeed.h"
#include "shell/changes/storechangehandler.h"
#include "shell/overlays/appoverlays.h"
#include "shell/speech/speechmanager.h"
#include "shell/refresh/alldaylists.h"
#include "shell/refresh/notificationrebuild.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/timer/maintimer.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/util/util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDelegate, "plovik.app")

namespace {

// Settings.
const QString kToolbarAtBottom = QStringLiteral("USERDEF_TOOLBAR_2_BOTM");
const QString kLastUseDate1 = QStringLiteral("USERDEF_LASTUSEDATE1");
const QString kLastUseDate2 = QStringLiteral("USERDEF_LASTUSEDATE2");
const QString kTodayTabOnStart = QStringLiteral("USERDEF_TODAYTAB_ONSTART");
const QString kWidgetCalendarsEnabled = QStringLiteral("USERDEF_SELECT_CAL_Today_Enable");
const QString kWidgetCalendars = QStringLiteral("choiceCalendarNameWg");

const QString kKeychainErrorFormat = QStringLiteral(
    "Save data error Type[%1] \nデータ保存領域にアクセスできません\nアプリを停止、タスクからも削除したのちアプリを再起動してください");

} // namespace

PlovikAppDelegate::PlovikAppDelegate(std::shared_ptr<TickScheduler> scheduler,
                                     std::shared_ptr<std::atomic_bool> backFetch, QObject *parent)
    : QObject(parent), m_scheduler(std::move(scheduler)), m_isBackFetch(std::move(backFetch))
{
    m_window = std::make_unique<MainWindow>();
    m_window->setWindowIcon(plovikIcon());
    m_window->setScreen(new PlaceholderScreen);
    m_tray = std::make_unique<AppTrayIcon>(plovikIcon());
    // Until the tab bar exists its view is the window's screen.
    m_overlays = std::make_unique<AppOverlays>(AppOverlays::Sources{
        [this] { return m_window->screen(); }, [this] { return m_window->screen(); }, [] { return 0; }});

    m_machinery = RefreshMachinery::create(*this);
    m_lists = std::make_unique<AllDayLists>(*this);
    m_changes = std::make_unique<StoreChangeHandler>(*m_machinery, *m_lists, *this, *m_overlays, *m_scheduler);
    m_timer = std::make_unique<MainTimer>(*m_machinery, *m_lists, *this, *m_overlays, *m_changes, *m_scheduler);
    m_overlays->setOnShowWaitView([this] { m_timer->resetWaitViewTimerCheckCnt(); });
    m_oneTimeMessages = std::make_unique<OneTimeMessages>(
        *m_scheduler, [this](const QString &text) { toastFrom2ndThreadMsg(text); });
    m_lifecycle = std::make_unique<AppLifecycle>(*this, *m_scheduler);
    m_feed = std::make_unique<WindowLifecycleFeed>(*m_lifecycle, *m_window);

    connect(m_window.get(), &MainWindow::closeRequested, this, &PlovikAppDelegate::windowCloseRequested);
    connect(m_window.get(), &MainWindow::quitRequested, this, &PlovikAppDelegate::quit);
    connect(m_tray.get(), &AppTrayIcon::showRequested, this, &PlovikAppDelegate::showWindow);
    connect(m_tray.get(), &AppTrayIcon::quitRequested, this, &PlovikAppDelegate::quit);

    // Outlives removeNotification(): a data error may end the process in the background too.
    NotificationCenter::defaultCenter().addObserver(&m_saveBeforeExitObserver, PostNames::NOTIFICATION_SAVE_BEFORE_EXIT, [](const QVariantMap &) {
        EventManager::sharedManager()->autoSaveCheck();
    });
}

PlovikAppDelegate::~PlovikAppDelegate()
{
    // Loads or a drain still on the queue may keep the machinery a while.
    m_machinery->detachHost();
    NotificationCenter::defaultCenter().removeObserver(&m_saveBeforeExitObserver);
    removeNotification();
    m_feed.reset();
    m_timer.reset();
    m_changes.reset();
    m_overlays.reset();
    UserNotificationCenter::currentNotificationCenter()->setDelegate(nullptr);
}

void PlovikAppDelegate::applicationDidFinishLaunching()
{
    const auto settings = UserDefManager::sharedManager();
    settings->setInteger(1, kToolbarAtBottom);

    const auto center = UserNotificationCenter::currentNotificationCenter();
    QPointer<PlovikAppDelegate> self(this);
    center->setDelegate([self](const QString &request, const QString &action) {
        if (self)
            emit self->notificationResponseReceived(request, action);
    });
    center->requestAuthorizationWithOptions(
        UserNotificationCenter::Badge | UserNotificationCenter::Sound | UserNotificationCenter::Alert,
        [self](bool, const QString &error) {
            if (!error.isEmpty() && self)
                self->toastFrom2ndThreadMsg(error);
        });

    setIsBackFetch(false);
    settings->setBool(false, SettingsKeys::ONETIME_CAL_CHECKED);
    EventManager::sharedManager()->dummycall();

    showWindow();
    m_machinery->tomorrowAutoLoad();
    setNotification();
    resetTimer();
    m_miniCalDotTick = m_scheduler->singleShot(kMiniCalDotDelayMs, [this] { m_machinery->refreshMiniCalDot(); });
    settings->setBool(true, SettingsKeys::NEED_STARTUPCHECK);
    EventManager::sharedManager()->dataMigration();

    // The placeholder stands where today's list will: it is on screen now.
    openMessage();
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
    const auto manager = EventManager::sharedManager();
    manager->autoSaveCheck();
    NotificationRebuild::rebuildAsOnResignActive();
    UserDefManager::sharedManager()->sync();
    saveGUD();
}

void PlovikAppDelegate::applicationWillResignActive()
{
    saveForLeaving();
}

void PlovikAppDelegate::saveBeforeQuit()
{
    saveForLeaving();
}

void PlovikAppDelegate::applicationDidEnterBackground()
{
    EventManager::sharedManager()->execAutodel();
    m_tray->rebuildMenu();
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
        self->m_overlays->waitView().hideWaitViewNow();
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
    const auto settings = UserDefManager::sharedManager();
    const auto manager = EventManager::sharedManager();
    if (settings->isTekiseiIcloud())
        manager->loadCheck();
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
    const int selected = m_selectedTab;
    if (selected >= 0 && m_tabs.size() > 1) {
        selectTab(selected == 0 ? 1 : 0);
        selectTab(selected);
    }
    if (settings->integerForKey(kTodayTabOnStart) == 1)
        forceGoToday();
    m_machinery->refreshMiniCalDot();
}

void PlovikAppDelegate::applicationDidBecomeActive()
{
    saveLastUseDay();
    const auto settings = UserDefManager::sharedManager();
    if (!settings->checkKeyChainAvailable())
        CoreShell::current()->alertMsg(kKeychainErrorFormat.arg(settings->isBackupMode() ? QStringLiteral("B")
                                                                                          : QStringLiteral("A")));
    setIsBackFetch(false);
}

void PlovikAppDelegate::applicationWillTerminate()
{
    removeNotification();
    // Whatever changed while the loads stopped.
    EventManager::sharedManager()->autoSaveCheck();
    UserDefManager::sharedManager()->sync();
}

void PlovikAppDelegate::saveGUD()
{
    const auto settings = UserDefManager::sharedManager();
    const auto gud = GudManager::sharedManager();
    gud->setObject(settings->objectForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE), SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
    const QVariant calendars = settings->integerForKey(kWidgetCalendarsEnabled) != 0
                                   ? settings->objectForKey(kWidgetCalendars)
                                   : settings->userDefault()->value(SettingsKeys::choiceCalendarName);
    gud->setObject(calendars, SettingsKeys::GUD_C_CALENDARS);
    EventManager::sharedManager()->saveGUDCheck();
    gud->setObject(settings->objectForKey(SettingsKeys::USERDEF_ZURASI_TIME_MODE), SettingsKeys::GUD_ZURASI_TIME_MODE);
}

void PlovikAppDelegate::saveLastUseDay()
{
    const auto settings = UserDefManager::sharedManager();
    const QDateTime today = DateUtil().getDateNoTimeFromDate(Clock::now());
    const std::optional<QDateTime> last = settings->dateForKey(kLastUseDate1);
    if (last && *last != today)
        settings->setDate(*last, kLastUseDate2);
    settings->setDate(today, kLastUseDate1);
}

void PlovikAppDelegate::forceGoToday()
{
    closeListView();
    m_lists->goTodayTab();
    m_lists->allEventReload();
}

void PlovikAppDelegate::resetAllNotifications()
{
    NotificationRebuild::resetAllNotifications();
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

void PlovikAppDelegate::setTabs(const QList<DayListView *> &tabs)
{
    m_tabs = tabs;
    if (!m_tabs.contains(m_current))
        m_current = nullptr;
    if (m_selectedTab >= m_tabs.size())
        m_selectedTab = -1;
}

void PlovikAppDelegate::selectTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_selectedTab = index;
}

DayListView *PlovikAppDelegate::viewControllerToday() const
{
    for (DayListView *list : m_tabs) {
        if (list && list->flgDayOffset() == 0)
            return list;
    }
    return nullptr;
}

bool PlovikAppDelegate::isApplicationActive() const
{
    return m_lifecycle && m_lifecycle->isActive();
}
