#include "daylist/quickbar/quickbarband.h"

#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

QString QuickBarBand::firstHourKey(int slot)
{
    switch (slot) {
    case 3: return SettingsKeys::USERDEF_QUICKBAR_START1;
    case 4: return SettingsKeys::USERDEF_QUICKBAR_START2;
    case 5: return SettingsKeys::USERDEF_QUICKBAR_START3;
    default: return {};
    }
}

qint64 QuickBarBand::firstHour(int slot)
{
    const QString key = firstHourKey(slot);
    return key.isEmpty() ? 0 : UserDefManager::sharedManager()->integerForKey(key);
}
