#pragma once

#include "core/interfaces/settingsstorage.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"

#include <memory>

// Fresh settings, app-group and cloud stores in memory for the life of the
// object: the settings store and the app-group store are made anew on first
// use and forgotten again at the end.
class ScopedMemorySettings
{
public:
    ScopedMemorySettings() : m_storage(std::make_shared<MemorySettingsStorage>())
    {
        UserDefManager::dropManager();
        GudManager::dropManager();
        SettingsStorage::install(m_storage);
    }

    ~ScopedMemorySettings()
    {
        UserDefManager::dropManager();
        GudManager::dropManager();
        SettingsStorage::install(nullptr);
    }

    ScopedMemorySettings(const ScopedMemorySettings &) = delete;
    ScopedMemorySettings &operator=(const ScopedMemorySettings &) = delete;

    // To replace single stores (a failing mirror, no cloud) before first use.
    MemorySettingsStorage &storage() { return *m_storage; }

private:
    std::shared_ptr<MemorySettingsStorage> m_storage;
};
