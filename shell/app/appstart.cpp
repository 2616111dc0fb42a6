#include "shell/app/appstart.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/serialqueue.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/moves/eventutil.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/app/launchimage.h"
#include "shell/app/lifecyclesteps.h"
#include "shell/app/mainwindow.h"
#include "shell/commands/externalcommands.h"
#include "shell/hosts/otherscreens.h"
#include "shell/hosts/walkthroughview.h"
#include "shell/overlays/firstreadcover.h"
#include "shell/refresh/refreshmachinery.h"
#include "shell/screens/apptabs.h"
#include "shell/screens/dayscreens.h"
#include "shell/screens/framebetween.h"
#include "shell/timer/maintimer.h"
#include "shell/timer/tickscheduler.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/navigation/tabbarcontroller.h"
#include "toolkit/overlays/toastpresenter.h"

#include <QLabel>

namespace {

const QString kDisplayedBuildIntro = QStringLiteral("DISPLAYED_buildIntro");

} // namespace

AppStart::AppStart(Parts parts) : m_parts(std::move(parts))
{
    m_parts.machinery.setOnListApplied([this](int dayOffset) {
        if (dayOffset != 0)
            return;
        // The reminders of the coming day, once the start has read it: they
        // would otherwise wait for the window's first loss of the focus.
        // After today's list is painted: they ask the store for a day from
        // now, often in weeks it has not read yet.
        if (!m_remindersScheduled) {
            m_remindersScheduled = true;
            MainThread::afterPendingPaints([self = QPointer<AppStart>(this)] {
                if (self)
                    self->m_parts.machinery.reminderRebuilds().rebuildBehind(ReminderRebuilds::Kind::AsOnResignActive);
            });
        }
        if (m_onTodayApplied) {
            if (PlovikViewController *today = m_parts.screens.viewControllerToday())
                m_onTodayApplied(today);
        }
    });
}

AppStart::~AppStart()
{
    m_parts.machinery.setOnListApplied(nullptr);
    UserNotificationCenter::currentNotificationCenter()->setDelegate(nullptr);
}

void AppStart::launchStep(const QString &name)
{
    if (m_stepRecorder)
        m_stepRecorder(name);
}

void AppStart::applicationDidFinishLaunching()
{
    m_launchImage = std::make_unique<LaunchImage>(m_parts.window.size(), m_parts.window.devicePixelRatioF());
    const auto settings = UserDefManager::sharedManager();
    launchStep(QStringLiteral("toolbarAtBottom"));
    settings->setInteger(1, SettingsKeys::USERDEF_TOOLBAR_2_BOTM);

    launchStep(QStringLiteral("notificationPermission"));
    const auto center = UserNotificationCenter::currentNotificationCenter();
    QPointer<AppStart> self(this);
    center->setDelegate([self](const QString &request, const QString &action) {
        if (self)
            self->m_parts.commands.didReceiveNotificationResponse(request, action);
    });
    center->requestAuthorizationWithOptions(
        UserNotificationCenter::Badge | UserNotificationCenter::Sound | UserNotificationCenter::Alert,
        [self](bool, const QString &error) {
            if (!error.isEmpty() && self)
                self->m_parts.toasts.toastFrom2ndThreadMsg(error);
        });

    // The watch's session, the tray's shortcut items; a return trip of an earlier run is forgotten.
    launchStep(QStringLiteral("externalCommands"));
    m_parts.commands.applicationDidFinishLaunching();
    launchStep(QStringLiteral("backFetchOff"));
    *m_parts.backFetch = false;
    launchStep(QStringLiteral("oneTimeCalChecked"));
    settings->setBool(false, SettingsKeys::ONETIME_CAL_CHECKED);
    launchStep(QStringLiteral("eventManager"));
    const auto manager = EventManager::sharedManager();
    manager->dummycall();
    warmUpTodaysQuery();

    launchStep(QStringLiteral("tabs"));
    m_parts.tabs.resetTabbarWithAnimation(false);
    launchStep(QStringLiteral("window"));
    m_parts.window.bringToFront();
    m_parts.firstRead.start();
    launchStep(QStringLiteral("loads"));
    loadTabsStaggered();
    launchStep(QStringLiteral("tomorrowAutoLoad"));
    m_parts.machinery.tomorrowAutoLoad();
    launchStep(QStringLiteral("launchImage"));
    showLaunchImage();
    launchStep(QStringLiteral("observers"));
    m_parts.steps.setNotification();
    launchStep(QStringLiteral("eventMoveMenu"));
    m_parts.others.reCreateEventMoveView();
    launchStep(QStringLiteral("timer"));
    m_parts.timer.resetTimer();
    launchStep(QStringLiteral("miniCalDots"));
    m_miniCalDotTick = m_parts.scheduler.singleShot(kMiniCalDotDelayMs, [self] {
        if (self)
            self->m_parts.machinery.refreshMiniCalDot();
    });
    launchStep(QStringLiteral("needStartupCheck"));
    settings->setBool(true, SettingsKeys::NEED_STARTUPCHECK);
    launchStep(QStringLiteral("filterBadge"));
    m_parts.tabs.resetSiboriBadge();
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

void AppStart::warmUpTodaysQuery()
{
    // The store's first query of a day builds its index; done on the queue
    // now, it overlaps the building of the screens instead of delaying
    // today's load after them. It changes nothing a list sees.
    m_parts.machinery.queue().addBlock([] { EventUtil().getEventsTodayOffset(0); });
}

void AppStart::loadTabsStaggered()
{
    QPointer<AppStart> self(this);
    DayScreens &screens = m_parts.screens;
    const QList<DayListView *> tabs = screens.tabViewControllers();
    for (int index = 0; index < tabs.size(); ++index) {
        DayListView *list = tabs[index];
        if (!list)
            continue;
        const int offset = list->flgDayOffset();
        if (offset == 0) {
            screens.selectTab(index);
            screens.setViewControllerCurrent(list);
            list->refresh1();
            continue;
        }
        // A negative delay counts as none: the next turn of the event loop.
        const int delayMs = std::max(0, int(std::lround((offset * kStaggerSeconds + kStaggerBaseSeconds) * 1000)));
        QPointer<PlovikViewController> target(dynamic_cast<PlovikViewController *>(list));
        m_launchLoads.push_back(m_parts.scheduler.singleShot(delayMs, [self, target] {
            if (self && target)
                target->refresh1();
        }));
    }
}

void AppStart::showLaunchImage()
{
    const QSize size = m_parts.window.size();
    // Empty until drawn; it fades on its own clock meanwhile.
    QLabel *image = m_parts.screens.pictureOnTop(QPixmap());
    image->setScaledContents(true);
    m_defImageView = image;
    m_launchImage->whenDrawn(image, [image](const QImage &drawn) { image->setPixmap(QPixmap::fromImage(drawn)); });

    ViewAnimation fade(image);
    fade.step(kLaunchFadeSeconds).opacity(0.0);
    if (size.width() > 320) {
        const QRect grown = image->geometry().adjusted(-size.width() / 2, -size.height() / 2, size.width() / 2,
                                                       size.height() / 2);
        fade.value(0, 1, [image, from = image->geometry(), grown](qreal t) {
            image->setGeometry(frameBetween(from, grown, t));
        });
    }
    QPointer<AppStart> self(this);
    fade.start(QStringLiteral("launchImage"), [self] {
        if (self)
            self->defImageClear();
    });
}

void AppStart::defImageClear()
{
    m_launchImage.reset();
    if (m_defImageView) {
        m_defImageView->hide();
        m_defImageView->deleteLater();
    }
    m_defImageView = nullptr;
}

void AppStart::countLaunch()
{
    const auto settings = UserDefManager::sharedManager();
    const qint64 count = settings->integerForKey(SettingsKeys::keyOnegaiStrCnt);
    settings->setInteger(count >= kOnegaiMax ? kOnegaiMax : count + 1, SettingsKeys::keyOnegaiStrCnt);
}

void AppStart::buildIntro()
{
    if (m_walkthrough)
        return;
    m_walkthrough = new WalkthroughView(&m_parts.bar);
}
