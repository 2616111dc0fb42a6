#pragma once

#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/faultykeyvaluestore.h"

#include <gtest/gtest.h>

// The settings over stores in memory that record their writes and fail on
// demand. Cases fill the stores first and then launch the application.
class SettingsTest : public EnvironmentTest
{
protected:
    SettingsTest()
    {
        startsInSetUp = false;
        storage->setStandardDefaults(defaults);
        storage->setKeychainMirror(mirror);
    }

    // A start of the application; its settings store.
    std::shared_ptr<UserDefManager> launchSettings()
    {
        launch();
        return UserDefManager::sharedManager();
    }

    // A fresh instance over the same stores, as at the next launch.
    std::shared_ptr<UserDefManager> relaunch() { return launchSettings(); }

    std::shared_ptr<FaultyKeyValueStore> defaults = std::make_shared<FaultyKeyValueStore>();
    std::shared_ptr<FaultyKeyValueStore> mirror = std::make_shared<FaultyKeyValueStore>();
    std::shared_ptr<RecordingCoreShell> &alerts = shell;
};
