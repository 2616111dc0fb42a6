#include "shell/screens/settingsservices.h"

#include "daylist/host/daylistview.h"
#include "info/blog/blogviewcontroller.h"
#include "info/help/helpviewcon.h"
#include "platform/desktop/sleepinhibitor.h"
#include "info/infoscreens.h"
#include "settings/tab/settingviewalertmanager.h"
#include "shell/commands/snippetfileclient.h"
#include "shell/hosts/otherscreens.h"
#include "shell/refresh/daylisthost.h"
#include "shell/refresh/daylistsatonce.h"
#include "shell/screens/apptabs.h"
#include "shell/screens/minicaloverlay.h"
#include "shell/timer/maintimer.h"
#include "toolkit/navigation/navigationstack.h"
#include "shell/commands/schemeurl.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcSettingsServices, "plovik.app", QtInfoMsg)

SettingsServices::~SettingsServices()
{
    SettingViewAlertManager::dropManager();
}

void SettingsServices::setFlgAllEventNeedReload(bool needReload)
{
    m_parts.tabs.flgAllEventNeedReload = needReload;
}

void SettingsServices::setAllReloadFlg()
{
    m_parts.lists.setAllReloadFlg();
}

void SettingsServices::searchAllNextSchedule()
{
    m_parts.lists.searchAllNextSchedule();
}

void SettingsServices::resetSiboriBadge()
{
    m_parts.tabs.resetSiboriBadge();
}

void SettingsServices::setFlgResetTabBar(bool reset)
{
    m_parts.tabs.flgResetTabBar = reset;
}

void SettingsServices::resetTabbar()
{
    m_parts.tabs.resetTabbar();
}

void SettingsServices::resetTimer()
{
    m_parts.timer.resetTimer();
}

void SettingsServices::setSettingsTabBadge(const QString &badge)
{
    m_parts.others.setSettingsTabBadge(badge);
}

void SettingsServices::setMiniCalNeedReload()
{
    m_parts.miniCal.setMiniCalendarNeedsReload();
}

void SettingsServices::quit()
{
    if (m_parts.quit)
        m_parts.quit();
}

void SettingsServices::allResetStyle()
{
    m_parts.lists.allResetStyle();
}

void SettingsServices::allEventReload()
{
    m_parts.lists.allEventReload();
}

void SettingsServices::refreshCurrentList()
{
    if (DayListView *current = m_parts.dayLists.viewControllerCurrent())
        current->refresh1();
}

void SettingsServices::applyNoSleep()
{
    m_parts.sleep.applySetting();
}

void SettingsServices::getSnippets()
{
    // The snippets live in the local snippet file: the client reads it again.
    SnippetFileClient client;
    const QUrl request(QStringLiteral("%1:get-snippets").arg(SchemeUrl::getMyScheme_TE_getsn()));
    const SnippetClient::Result result = client.handleGetSnippetsURL(request);
    qCInfo(lcSettingsServices).noquote() << "snippets read again"
                                         << (result.error.isEmpty() ? QString() : QStringLiteral(": ") + result.error);
}

void SettingsServices::logWhenShown(QWidget *screen, const char *what)
{
    QObject::connect(&m_parts.navigation, &NavigationStack::didShow, screen, [screen, what](QWidget *shown) {
        if (shown == screen)
            qCInfo(lcSettingsServices) << what << "on screen";
    });
}

QWidget *SettingsServices::makeHelpScreen()
{
    QWidget *screen = InfoScreens::makeHelp();
    if (auto *help = dynamic_cast<HelpViewCon *>(screen)) {
        QObject::connect(help->myWebView(), &QWebEngineView::loadFinished, help, [help](bool ok) {
            qCInfo(lcSettingsServices).noquote()
                << "help page" << (ok ? "shown:" : "not loaded:") << help->myWebView()->title();
        });
    }
    logWhenShown(screen, "help");
    return screen;
}

QWidget *SettingsServices::makeRecommendedSettingsScreen(const QString &title)
{
    QWidget *screen = InfoScreens::makeRecommendedSettingsBlog(title);
    if (auto *blog = dynamic_cast<BlogViewController *>(screen)) {
        blog->setPageShownHandler([](const QUrl &, const QString &pageTitle) {
            qCInfo(lcSettingsServices).noquote() << "blog page shown:" << pageTitle;
        });
        logWhenShown(screen, "blog");
    }
    return screen;
}

QWidget *SettingsServices::makeLicenceScreen()
{
    QWidget *licence = InfoScreens::makeLicence();
    logWhenShown(licence, "acknowledgements");
    return licence;
}

QWidget *SettingsServices::makeOnegaiScreen()
{
    return InfoScreens::makeOnegai();
}

void SettingsServices::presentMoreApps(QWidget *presenting)
{
    InfoScreens::presentMoreApps(presenting);
}

void SettingsServices::doReview()
{
    InfoScreens::doReview();
}
