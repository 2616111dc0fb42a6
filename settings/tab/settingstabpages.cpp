#include "settings/tab/settingstabpages.h"

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/common/settingscell.h"
#include "settings/common/settingsubviewcontroller.h"
#include "settings/host/settingsappdelegate.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/tab/settingsmenucatalogue.h"
#include "settings/tab/settingstabrows.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QPointer>

namespace {

constexpr int kPullToChoices = 5;
// How often the recommended settings' notice is counted, and when it shows.
const QString kOsusumeCountKey = QStringLiteral("OSUSUME_INFO_CNT");
constexpr qint64 kOsusumeCountLimit = 5;
const QString kOsusumeToast = QStringLiteral(
    "Web上のブログに掲載したオススメ設定です。除去するようにしていますが、誤って広告が表示がされる場合があります。"
    "ご容赦ください。");

} // namespace

void SettingsTabPages::openRecommendedSettings()
{
    QWidget *blog = m_menus.host().makeRecommendedSettingsScreen(SettingsTabRows::rowText(0, SettingsTabRows::Osusume));
    if (!blog)
        return;
    m_menus.pushScreen(blog);
    if (!CommonLangTools::isJa())
        return;
    const auto settings = UserDefManager::sharedManager();
    const qint64 opened = settings->integerForKey(kOsusumeCountKey);
    if (opened >= kOsusumeCountLimit)
        return;
    if (opened == 0 || opened == 3)
        PostNames::postToast(kOsusumeToast);
    settings->setInteger(opened + 1, kOsusumeCountKey);
}

void SettingsTabPages::openGroup(int row)
{
    auto *group = new SettingSubViewController;
    group->setWindowTitle(SettingsTabRows::rowText(0, row));
    QList<SettingSubViewController::Row> rows;
    // The list may outlive the tab (a rebuild of the tabs deletes it).
    const QPointer<QObject> tab = m_tab;
    SettingsMenuContext *menus = &m_menus;
    for (const int key : SettingsMenuCatalogue::groupKeys(SettingsTabRows::groupOfRow(row))) {
        rows.append({[tab, key](SettingsCell &cell) {
                         if (tab)
                             SettingsMenuCatalogue::fillRow(quint64(key), cell);
                     },
                     [tab, menus, key] {
                         if (tab)
                             SettingsMenuCatalogue::performAction(quint64(key), *menus);
                     }});
    }
    group->setArRows(rows);
    m_menus.pushScreen(group);
}

void SettingsTabPages::openPullToChooser()
{
    SettingsAppDelegate &host = m_menus.host();
    auto *chooser = new SettingSelectBaseViewController(host);
    chooser->setWindowTitle(SettingsTabRows::rowText(0, SettingsTabRows::PullTo));
    chooser->setHeadMessage(L(QStringLiteral("SETTINGS_PULLTO_SETTING_MESSAGE")));
    QStringList choices;
    for (int i = 1; i <= kPullToChoices; ++i)
        choices << L(QStringLiteral("SETTINGS_PULLTO_SETTING_menu%1").arg(i));
    chooser->setArDataSource(choices);
    chooser->setStUserDefKey(SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING);
    m_menus.pushScreen(chooser);
    host.setFlgResetTabBar(true);
}
