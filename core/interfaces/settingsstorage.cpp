#include "core/interfaces/settingsstorage.h"

#include "core/settings/memorykeyvaluestore.h"

#include <mutex>

namespace {

std::mutex &storageMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SettingsStorage> &installed()
{
    static std::shared_ptr<SettingsStorage> storage;
    return storage;
}

} // namespace

std::shared_ptr<SettingsStorage> SettingsStorage::current()
{
    std::lock_guard lock(storageMutex());
    if (!installed())
        installed() = std::make_shared<MemorySettingsStorage>();
    return installed();
}

void SettingsStorage::install(std::shared_ptr<SettingsStorage> storage)
{
    std::lock_guard lock(storageMutex());
    installed() = std::move(storage);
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
