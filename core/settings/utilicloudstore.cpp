#include "core/settings/utilicloudstore.h"

#include "core/interfaces/settingsstorage.h"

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
        {QStringLiteral("ICLOUD_CHECK"), ValueShape::TextMap},
        {QStringLiteral("ICLOUD_STARS"), ValueShape::TextMap},
        {QStringLiteral("formatStringFromDateTimeFull"), ValueShape::Text},
    };
    return shapes;
}
