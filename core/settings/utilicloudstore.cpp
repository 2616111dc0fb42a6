#include "core/settings/utilicloudstore.h"

#include "core/interfaces/settingsstorage.h"
#include "core/settings/settingskeys.h"

std::shared_ptr<KeyValueStore> UtilIcloudStore::iCloudStore()
{
    std::shared_ptr<KeyValueStore> store = SettingsStorage::current()->cloudStore();
    if (!store || !store->synchronize())
        return nullptr;
    return store;
}

const QHash<QString, ValueShape> &UtilIcloudStore::expectedShapes()
{
    static const QHash<QString, ValueShape> shapes = {
        {SettingsKeys::ICLOUD_CHECK, ValueShape::TextMap},
        {SettingsKeys::ICLOUD_STARS, ValueShape::TextMap},
        {SettingsKeys::formatStringFromDateTimeFull, ValueShape::Text},
    };
    return shapes;
}
