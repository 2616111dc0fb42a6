#pragma once

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/interfaces/settingsstorage.h"
#include "core/settings/gudmanager.h"
#include "core/settings/memorykeyvaluestore.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/recordingcoreshell.h"
#include "tests/support/scopedmemorysettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// A mirror that fails its writes while told to, and reports one fault.
class FaultyStore : public MemoryKeyValueStore
{
public:
    bool setValue(const QString &key, const QVariant &value) override
    {
        if (failWrites)
            return false;
        return MemoryKeyValueStore::setValue(key, value);
    }
    QString lastError() const override { return failWrites ? QStringLiteral("disk full") : QString(); }
    QString takeFault() override { return std::exchange(fault, QString()); }

    std::atomic_bool failWrites{false};
    QString fault;
};

// Records the keys written, in order.
class RecordingStore : public MemoryKeyValueStore
{
public:
    bool setValue(const QString &key, const QVariant &value) override
    {
        writes.append(key);
        return MemoryKeyValueStore::setValue(key, value);
    }
    QStringList writes;
};

// Fresh stores in memory, a recorder for alerts and the process ending, and
// no background fetch.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_unique<ScopedMemorySettings>();
        storage = &settings->storage();
        storage->setStandardDefaults(defaults);
        storage->setKeychainMirror(mirror);
        alerts = RecordingCoreShell::install();
        UserDefManager::setProcessTerminator([this](int status) { terminations.push_back(status); });
        UserDefManager::setBackFetchSource([this] { return backFetch.load(); });
        setLanguage(QStringLiteral("en"));
    }

    void TearDown() override
    {
        settings.reset();
        UserDefManager::setBackFetchSource(nullptr);
        UserDefManager::setProcessTerminator(nullptr);
        CoreShell::install(nullptr);
        CommonLangTools::setPreferredLanguagesSource(nullptr);
        Localizer::reset();
    }

    static void setLanguage(const QString &language)
    {
        CommonLangTools::setPreferredLanguagesSource([language] { return QStringList{language}; });
        Localizer::reset();
    }

    // A fresh instance over the same stores, as at the next launch.
    std::shared_ptr<UserDefManager> relaunch()
    {
        UserDefManager::dropManager();
        GudManager::dropManager();
        return UserDefManager::sharedManager();
    }

    std::unique_ptr<ScopedMemorySettings> settings;
    MemorySettingsStorage *storage = nullptr;
    std::shared_ptr<RecordingStore> defaults = std::make_shared<RecordingStore>();
    std::shared_ptr<FaultyStore> mirror = std::make_shared<FaultyStore>();
    std::shared_ptr<RecordingCoreShell> alerts;
    std::vector<int> terminations;
    std::atomic_bool backFetch{false};
};
