#include "shell/app/lifecyclesteps.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/dateutil.h"
#include "core/foundation/clock.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/interfaces/coreshell.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/app/myuiapplication.h"
#include "shell/changes/storechangehandler.h"
#include "shell/commands/externalcommands.h"
#include "shell/hosts/otherscreens.h"
#include "shell/overlays/appoverlays.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/screens/apptabs.h"
#include "shell/screens/dayscreens.h"
#include "shell/screens/minicaloverlay.h"
#include "shell/speech/speechmanager.h"
#include "shell/timer/maintimer.h"
#include "toolkit/animation/viewlayer.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLifecycleSteps, "plovik.app", QtInfoMsg)

namespace {

const QString kLastUseDate2 = QStringLiteral("USERDEF_LASTUSEDATE2");
const QString &kTodayTabOnStart = SettingsKeys::USERDEF_TODAYTAB_ONSTART;
const QString kKeychainErrorFormat = QStringLiteral(
    "Save data error Type[%1] \nデータ保存領域にアクセスできません\nアプリを終了（トレイのメニューの「終了」）したのち、再起動してください");

// The process ends next: a save deferred behind a running one would never
// come, so this one waits for it.
void saveTicksBeforeExit()
{
    if (EventManager::sharedManager()->autoSaveCheckNow() == EventManager::Outcome::Failed)
        qCWarning(lcLifecycleSteps) << "ticks and stars could not be saved before the end";
}

} // namespace

LifecycleSteps::LifecycleSteps(Parts parts) : m_parts(std::move(parts))
{
    // Outlives removeNotification(): a data error may end the process in the background too.
    NotificationCenter::defaultCenter().addObserver(&m_saveBeforeExitObserver, PostNames::NOTIFICATION_SAVE_BEFORE_EXIT,
                                                    [](const QVariantMap &) { saveTicksBeforeExit(); });
}

LifecycleSteps::~LifecycleSteps()
{
    NotificationCenter::defaultCenter().removeObserver(&m_saveBeforeExitObserver);
    removeNotification();
}

void LifecycleSteps::saveForLeaving()
{
    if (EventManager::sharedManager()->autoSaveCheck() == EventManager::Outcome::Failed)
        qCWarning(lcLifecycleSteps) << "ticks and stars not saved on leaving; the next save tries again";
    m_parts.machinery.reminderRebuilds().rebuildIfChanged();
    UserDefManager::sharedManager()->sync();
    saveGUD();
}

void LifecycleSteps::applicationWillResignActive()
{
    saveForLeaving();
    m_parts.commands.applicationWillResignActive();
}

void LifecycleSteps::saveBeforeQuit()
{
    saveForLeaving();
}

void LifecycleSteps::applicationDidEnterBackground()
{
    EventManager::sharedManager()->execAutodel();
    // The shortcut items the settings choose, and the fetch timer.
    m_parts.commands.applicationDidEnterBackground();
    m_parts.changes.setEventChangePooling(false);
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_ENTER_BACK_GROUND);
    if (auto *view = dynamic_cast<QWidget *>(m_parts.screens.viewControllerCurrent()))
        ViewLayer::stopAllAnimationsWithView(view);

    // Timer and observers stop here on the main thread; only the wait for
    // the load queue to drain runs on another thread, since a load that is
    // running needs the main thread to hand over its lists.
    m_parts.timer.stopTimer();
    removeNotification();
    ++m_backgroundWork;
    QPointer<LifecycleSteps> self(this);
    m_parts.machinery.cancelAllInBackground([self] {
        if (!self)
            return;
        self->m_parts.others.reCreateEventMoveView();
        self->m_parts.miniCalendar.closeMinicalNow();
        self->m_parts.overlays.waitView().hideWaitViewNow();
        if (PlovikViewController *today = self->m_parts.screens.viewControllerToday())
            today->refreshBadge();
        self->backgroundWorkEnded();
    });

    const auto settings = UserDefManager::sharedManager();
    settings->setBool(true, SettingsKeys::NEED_STARTUPCHECK);
    settings->sync();
    SpeechManager::sharedInstance()->endSpeek();
}

void LifecycleSteps::backgroundWorkEnded()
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

void LifecycleSteps::whenBackgroundWorkDone(std::function<void()> done)
{
    if (m_backgroundWork == 0) {
        done();
        return;
    }
    m_backgroundWaiters.push_back(std::move(done));
}

void LifecycleSteps::applicationWillEnterForeground()
{
    m_parts.commands.applicationWillEnterForeground();
    const auto settings = UserDefManager::sharedManager();
    const auto manager = EventManager::sharedManager();
    if (settings->isTekiseiIcloud() && manager->loadCheck() == EventManager::Outcome::Deferred)
        qCDebug(lcLifecycleSteps) << "a save of the ticks runs: the cloud copy is read once it ends";
    manager->refreshSourcesIfNecessary();
    settings->setBool(false, SettingsKeys::ONETIME_CAL_CHECKED);
    if (MyUIApplication *app = MyUIApplication::sharedApplication())
        app->endIgnoringInteractionEvents();
    m_parts.machinery.removeLockR_ALL();
    setNotification();
    m_parts.timer.resetTimer();
    if (DayListView *current = m_parts.screens.viewControllerCurrent())
        current->refresh1();
    m_parts.machinery.tomorrowAutoLoad();
    m_parts.changes.autoWaitView();
    NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_WILL_ENTER_FOREGROUND);

    // Selecting another tab and back lets the selected screen lay itself out again.
    DayScreens &screens = m_parts.screens;
    const int selected = screens.selectedTabIndex();
    if (selected >= 0 && screens.tabViewControllers().size() > 1) {
        screens.selectTab(selected == 0 ? 1 : 0);
        screens.selectTab(selected);
    }
    if (settings->integerForKey(kTodayTabOnStart) == 1)
        screens.forceGoToday();
    m_parts.machinery.refreshMiniCalDot();
    m_parts.tabs.resetSiboriBadge();
}

void LifecycleSteps::applicationDidBecomeActive()
{
    saveLastUseDay();
    const auto settings = UserDefManager::sharedManager();
    if (!settings->checkKeyChainAvailable())
        CoreShell::current()->alertMsg(kKeychainErrorFormat.arg(settings->isBackupMode() ? QStringLiteral("B")
                                                                                          : QStringLiteral("A")));
    *m_parts.backFetch = false;
    // Ticks and commands left by other programs; the list in front reloads when they changed anything.
    m_parts.commands.applicationDidBecomeActive();
}

void LifecycleSteps::applicationWillTerminate()
{
    removeNotification();
    // Whatever changed while the loads stopped.
    saveTicksBeforeExit();
    UserDefManager::sharedManager()->sync();
}

void LifecycleSteps::saveGUD()
{
    const auto settings = UserDefManager::sharedManager();
    const auto gud = GudManager::sharedManager();
    gud->setObject(settings->objectForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE), SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
    const QVariant calendars = settings->integerForKey(SettingsKeys::USERDEF_SELECT_CAL_Today_Enable) != 0
                                   ? settings->objectForKey(SettingsKeys::choiceCalendarNameWg)
                                   : settings->userDefault()->value(SettingsKeys::choiceCalendarName);
    gud->setObject(calendars, SettingsKeys::GUD_C_CALENDARS);
    EventManager::sharedManager()->saveGUDCheck();
    gud->setObject(settings->objectForKey(SettingsKeys::USERDEF_ZURASI_TIME_MODE), SettingsKeys::GUD_ZURASI_TIME_MODE);
}

void LifecycleSteps::saveLastUseDay()
{
    const auto settings = UserDefManager::sharedManager();
    const QDateTime today = DateUtil().getDateNoTimeFromDate(Clock::now());
    const std::optional<QDateTime> last = settings->dateForKey(SettingsKeys::USERDEF_LASTUSEDATE1);
    if (last && *last != today)
        settings->setDate(*last, kLastUseDate2);
    settings->setDate(today, SettingsKeys::USERDEF_LASTUSEDATE1);
}

void LifecycleSteps::setNotification()
{
    removeNotification();
    m_parts.changes.observe();
    QPointer<LifecycleSteps> self(this);
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_FORCE_GO_TODAY, [self](const QVariantMap &) {
        MainThread::later([self] {
            if (self)
                self->m_parts.screens.forceGoToday();
        });
    });
}

void LifecycleSteps::removeNotification()
{
    m_parts.changes.stopObserving();
    NotificationCenter::defaultCenter().removeObserver(this);
}
