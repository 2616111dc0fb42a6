#include "core/settings/settingsfirstrun.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/coreshell.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

void SettingsFirstRun::apply()
{
    const auto absent = [this](const QString &key) { return !m_settings.objectForKey(key).isValid(); };
    const auto integer = [this](const QString &key) { return m_settings.integerForKey(key); };
    const auto set = [this](qint64 value, const QString &key) { m_settings.setInteger(value, key); };

    m_defaults.setWritesDeferred(true);

    const bool lengthWasPresent = !absent(SettingsKeys::SETTINGS_DEFAULT_LENGTH);
    if (!lengthWasPresent)
        set(4, SettingsKeys::SETTINGS_DEFAULT_LENGTH);
    if (integer(SettingsKeys::USERDEF_ZURASI_ROWS) < 1)
        set(3, SettingsKeys::USERDEF_ZURASI_ROWS);
    if (absent(SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR))
        set(1, SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR);
    if (integer("UPDATE_TABSET_VALUE") != 1) {
        // 0 and 1 swap meaning once; wraps as 32-bit signed arithmetic.
        const auto flipped = [&](const QString &key) {
            return static_cast<qint64>(static_cast<qint32>(1u - static_cast<quint32>(integer(key))));
        };
        set(flipped(SettingsKeys::USERDEF_AFTER_DISP), SettingsKeys::USERDEF_AFTER_DISP);
        set(flipped(SettingsKeys::USERDEF_TABPCALSEL_DISP), SettingsKeys::USERDEF_TABPCALSEL_DISP);
        set(1, "UPDATE_TABSET_VALUE");
    }
    if (integer("UPDATE_DEF_LEN0531") != 1) {
        // The flag is set whatever the length was, so that a later choice of
        // 90 minutes is never turned into all-day.
        if (integer(SettingsKeys::SETTINGS_DEFAULT_LENGTH) == 5)
            set(7, SettingsKeys::SETTINGS_DEFAULT_LENGTH);
        set(1, "UPDATE_DEF_LEN0531");
    }
    if (absent(SettingsKeys::USERDEF_SETTINGS_AUTO_RECHECK_CAL))
        set(1, SettingsKeys::USERDEF_SETTINGS_AUTO_RECHECK_CAL);
    if (absent(SettingsKeys::USERDEF_SETTINGS_NUMBEROFWEEKS))
        set(3, SettingsKeys::USERDEF_SETTINGS_NUMBEROFWEEKS);
    set(1, "USERDEF_DERUR_STYLE");
    if (absent(SettingsKeys::USERDEF_TOMORROW_DISP))
        set(1, SettingsKeys::USERDEF_TOMORROW_DISP);
    if (absent(SettingsKeys::USERDEF_SETTINGS_LISTFONTSIZE))
        set(2, SettingsKeys::USERDEF_SETTINGS_LISTFONTSIZE);
    if (absent(SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING))
        set(4, SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING);
    if (absent(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT))
        set(57, SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
    if (absent(SettingsKeys::USERDEF_SOUNDON))
        set(2, SettingsKeys::USERDEF_SOUNDON);
    if (absent(SettingsKeys::USERDEF_BACKGROUNDFETCH_ON))
        set(1, SettingsKeys::USERDEF_BACKGROUNDFETCH_ON);
    if (integer(SettingsKeys::USERDEF_QUICKBAR_START1) == 0)
        set(7, SettingsKeys::USERDEF_QUICKBAR_START1);
    if (integer(SettingsKeys::USERDEF_QUICKBAR_START2) == 0)
        set(12, SettingsKeys::USERDEF_QUICKBAR_START2);
    if (integer(SettingsKeys::USERDEF_QUICKBAR_START3) == 0)
        set(17, SettingsKeys::USERDEF_QUICKBAR_START3);

    const QString &gudCalendars = SettingsKeys::GUD_C_CALENDARS;
    const std::shared_ptr<GudManager> gud = GudManager::sharedManager();
    const QVariant chosen = m_settings.objectForKey(SettingsKeys::choiceCalendarName);
    if (!gud->objectForKey(gudCalendars).isValid() && chosen.isValid())
        gud->setObject(chosen, gudCalendars);

    if (absent(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE))
        set(1, SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE);
    if (absent(SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE)) {
        set(2, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE);
        if (lengthWasPresent && CommonLangTools::isJa()) {
            // Shown after the store exists: showing it must not re-enter its creation.
            MainThread::later([] {
                CoreShell::current()->alertMsg(QStringLiteral(
                    "Plovikから、イベントごとの通知を表示できるようになりました。\n「通知・連携設定」よりオフにできます"));
            });
        }
    }

    m_defaults.setWritesDeferred(false);
    m_settings.sync();
}
