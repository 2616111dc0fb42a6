#include "settings/tab/settingviewalertmanager.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/userdefmanager.h"

#include <memory>

namespace {

std::unique_ptr<SettingViewAlertManager> &instance()
{
    static std::unique_ptr<SettingViewAlertManager> shared;
    return shared;
}

SettingsNotice notice(const char *key, int row, const char *message)
{
    return {QString::fromLatin1(key), row, L(QString::fromLatin1(message))};
}

} // namespace

SettingViewAlertManager &SettingViewAlertManager::sharedManager()
{
    if (!instance())
        instance().reset(new SettingViewAlertManager);
    return *instance();
}

void SettingViewAlertManager::dropManager()
{
    instance().reset();
}

SettingViewAlertManager::SettingViewAlertManager()
{
    _init();
}

void SettingViewAlertManager::_init()
{
    m_arMesageArray = {
        notice("UP_SETTINGS_G_BASIC_TAG", 2, "UP_SETTINGS_G_BASIC_TAG"),
        notice("UP_SETTINGS_G_SCHEDULE_TAG", 3, "UP_SETTINGS_G_SCHEDULE_TAG"),
        notice("UP_SETTINGS_G_OPE_TAG", 5, "UP_SETTINGS_G_OPE_TAG"),
        notice("UP_SETTINGS_G_DISPLAY_TAG", 4, "UP_SETTINGS_G_DISPLAY_TAG"),
        notice("UP_SETTINGS_G_NOTIF_TAG", 6, "UP_SETTINGS_G_NOTIF_TAG"),
    };
    if (CommonLangTools::isJa())
        m_arMesageArray << notice("UP_1_0_20_A_0413", 0, "UP_1_0_20_A_MESSAGE");
    deleteCheck();
}

void SettingViewAlertManager::deleteCheck()
{
    const auto settings = UserDefManager::sharedManager();
    m_arMesageArray.removeIf([&](const SettingsNotice &n) { return settings->integerForKey(n.key) != 0; });
}

std::optional<SettingsNotice> SettingViewAlertManager::getMessageAtRow(qint64 row) const
{
    for (const SettingsNotice &n : m_arMesageArray) {
        if (n.rowNo == row)
            return n;
    }
    return std::nullopt;
}

std::optional<QString> SettingViewAlertManager::getMessageAndCompleteAtRow(qint64 row)
{
    const std::optional<SettingsNotice> found = getMessageAtRow(row);
    if (!found)
        return std::nullopt;
    UserDefManager::sharedManager()->setInteger(1, found->key);
    deleteCheck();
    return found->message;
}
