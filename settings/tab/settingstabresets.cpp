#include "settings/tab/settingstabresets.h"

#include "settings/host/settingsappdelegate.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/userdefmanager.h"
#include "toolkit/sheets/alertpresenter.h"

#include <QPointer>

void SettingsTabResets::confirmDeleteAllChecks()
{
    confirm(L(QStringLiteral("SETTINGS2_ALLDEL_MES1")), L(QStringLiteral("SETTINGS2_ALLDEL_MES2")),
            [this] { deleteAllChecks(); });
}

void SettingsTabResets::confirmStartAfresh()
{
    confirm(L(QStringLiteral("SETTINGS2_FORCEALIVESET_MES1")), L(QStringLiteral("SETTINGS2_FORCEALIVESET_MES2")),
            [this] { startAfresh(); });
}

void SettingsTabResets::confirm(const QString &title, const QString &actionTitle, std::function<void()> action)
{
    AlertRequest sheet;
    sheet.kind = AlertRequest::Kind::ActionSheet;
    sheet.title = title;
    QPointer<QWidget> screen(&m_screen);
    sheet.actions = {{actionTitle, AlertAction::Style::Default,
                      [screen, action = std::move(action)] {
                          if (screen)
                              action();
                      }},
                     {QStringLiteral("cancel"), AlertAction::Style::Cancel, nullptr}};
    sheet.sourceView = &m_screen;
    sheet.sourceRect = QRect(m_screen.rect().center(), QSize(1, 1));
    AlertPresenter::current().present(&m_screen, sheet);
}

void SettingsTabResets::deleteAllChecks()
{
    const auto manager = EventManager::sharedManager();
    static_cast<void>(manager->resetCheck());
    static_cast<void>(manager->autoSaveCheck());
}

void SettingsTabResets::startAfresh()
{
    UserDefManager::sharedManager()->forceAliveSet();
    UserDefManager::dropManager();
    if (CommonLangTools::isJa()) {
        AlertRequest alert;
        alert.kind = AlertRequest::Kind::Alert;
        alert.title = QStringLiteral("設定を初期化します");
        alert.message = QStringLiteral("アプリを終了しますので、再度アプリを開いてください");
        SettingsAppDelegate *host = &m_host;
        alert.actions = {{QStringLiteral("OK"), AlertAction::Style::Default, [host] { host->quit(); }}};
        AlertPresenter::current().present(&m_screen, alert);
        return;
    }
    // The rebuild replaces the tab and this with it: nothing of either is used after.
    SettingsAppDelegate &host = m_host;
    host.setFlgResetTabBar(true);
    host.resetTabbar();
}
