#include "core/interfaces/settingsstorage.h"

#include "core/foundation/installedinstance.h"
#include "core/settings/memorykeyvaluestore.h"

namespace {

InstalledInstance<SettingsStorage> &slot()
{
    static InstalledInstance<SettingsStorage> s;
    return s;
}

} // namespace

std::shared_ptr<SettingsStorage> SettingsStorage::current()
{
    return slot().current<MemorySettingsStorage>();
}

void SettingsStorage::install(std::shared_ptr<SettingsStorage> storage)
{
    slot().install(std::move(storage));
}

MemorySettingsStorage::MemorySettingsStorage()
    : m_defaults(std::make_shared<MemoryKeyValueStore>()),
      m_mirror(std::make_shared<MemoryKeyValueStore>()),
      m_appGroup(std::make_shared<MemoryKeyValueStore>()),
      m_cloud(std::make_shared<MemoryKeyValueStore>())
{
}

std::shared_ptr<KeyValueStore> MemorySettingsStorage::appGroup(const QString &suiteName)
{
    Q_UNUSED(suiteName)
    return m_appGroup;
}
