#pragma once

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/interfaces/settingsstorage.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/faultykeyvaluestore.h"
#include "tests/support/recordingcoreshell.h"
#include "tests/support/scopedmemorysettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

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
    std::shared_ptr<FaultyKeyValueStore> defaults = std::make_shared<FaultyKeyValueStore>();
    std::shared_ptr<FaultyKeyValueStore> mirror = std::make_shared<FaultyKeyValueStore>();
    std::shared_ptr<RecordingCoreShell> alerts;
    std::vector<int> terminations;
    std::atomic_bool backFetch{false};
};
