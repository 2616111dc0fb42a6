#include "settings/tab/settingstabnotices.h"

#include "settings/host/settingsappdelegate.h"
#include "settings/tab/settingstabrows.h"
#include "settings/tab/settingviewalertmanager.h"
#include "toolkit/util/util.h"

void SettingsTabNotices::refreshTabBadge()
{
    m_host.setSettingsTabBadge({});
    for (int row = 0; row < SettingsTabRows::kMainRows; ++row) {
        if (SettingViewAlertManager::sharedManager().hasMessageAtRow(row)) {
            m_host.setSettingsTabBadge(QStringLiteral("new"));
            return;
        }
    }
}

bool SettingsTabNotices::showsNotice(int row) const
{
    return !SettingsTabRows::isPlainSettingsRow(0, row) && SettingViewAlertManager::sharedManager().hasMessageAtRow(row);
}

QStringList SettingsTabNotices::takeNotices(int row)
{
    QStringList texts;
    if (!showsNotice(row))
        return texts;
    SettingViewAlertManager &notices = SettingViewAlertManager::sharedManager();
    while (const std::optional<QString> message = notices.getMessageAndCompleteAtRow(row))
        texts << *message;
    return texts;
}

void SettingsTabNotices::showNotices(const QStringList &texts, QWidget *page) const
{
    for (const QString &text : texts)
        m_util.alertMsgOnPage(page, text);
}
