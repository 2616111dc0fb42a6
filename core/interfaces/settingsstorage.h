#pragma once

#include "core/settings/keyvaluestore.h"

#include <memory>

// Where the settings stores live. platform/ installs the file-backed stores at
// start-up; until then (and in core tests) every store lives in memory.
// Each store is made once per storage and shared.
class SettingsStorage
{
public:
    virtual ~SettingsStorage() = default;

    // The platform's standard user defaults.
    virtual std::shared_ptr<KeyValueStore> standardDefaults() = 0;
    // The backup copy of the settings that outlives the user defaults.
    virtual std::shared_ptr<KeyValueStore> keychainMirror() = 0;
    // The store shared with other processes of the same group.
    virtual std::shared_ptr<KeyValueStore> appGroup(const QString &suiteName) = 0;
    // The cloud key-value store; nullptr when none can be provided.
    virtual std::shared_ptr<KeyValueStore> cloudStore() = 0;

    // At the end of the process: waits up to waitMs in all for changes not
    // saved yet (their files held by another process); false, with a
    // warning, when some are still not saved.
    virtual bool writePendingBeforeExit(int waitMs)
    {
        Q_UNUSED(waitMs)
        return true;
    }

    static std::shared_ptr<SettingsStorage> current();
    // nullptr goes back to stores in memory.
    static void install(std::shared_ptr<SettingsStorage> storage);
};

// Every store in memory, nothing kept across processes.
class MemorySettingsStorage : public SettingsStorage
{
public:
    MemorySettingsStorage();

    std::shared_ptr<KeyValueStore> standardDefaults() override { return m_defaults; }
    std::shared_ptr<KeyValueStore> keychainMirror() override { return m_mirror; }
    std::shared_ptr<KeyValueStore> appGroup(const QString &suiteName) override;
    std::shared_ptr<KeyValueStore> cloudStore() override { return m_cloud; }

    // Tests replace single stores (a failing mirror, no cloud).
    void setStandardDefaults(std::shared_ptr<KeyValueStore> store) { m_defaults = std::move(store); }
    void setKeychainMirror(std::shared_ptr<KeyValueStore> store) { m_mirror = std::move(store); }
    void setCloudStore(std::shared_ptr<KeyValueStore> store) { m_cloud = std::move(store); }

private:
    std::shared_ptr<KeyValueStore> m_defaults;
    std::shared_ptr<KeyValueStore> m_mirror;
    std::shared_ptr<KeyValueStore> m_appGroup;
    std::shared_ptr<KeyValueStore> m_cloud;
};
