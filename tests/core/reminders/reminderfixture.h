#pragma once

#include "core/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/gudmanager.h"
#include "core/settingsstorage.h"
#include "core/userdefmanager.h"
#include "tests/support/fakeclock.h"
#include "tests/support/fakeusernotificationcenter.h"

#include <gtest/gtest.h>

// Settings in memory, a fake notification centre and a fixed clock.
class ReminderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        storage = std::make_shared<MemorySettingsStorage>();
        SettingsStorage::install(storage);
        UserDefManager::dropManager();
        GudManager::dropManager();
        center = FakeUserNotificationCenter::install();
        clock = FakeClock::install(QDateTime(QDate(2026, 3, 10), QTime(6, 30)));
        setLanguage(QStringLiteral("en"));
    }

    void TearDown() override
    {
        UserDefManager::dropManager();
        GudManager::dropManager();
        SettingsStorage::install(nullptr);
        UserNotificationCenter::install(nullptr);
        CommonLangTools::setPreferredLanguagesSource(nullptr);
        Localizer::reset();
    }

    static void setLanguage(const QString &language)
    {
        CommonLangTools::setPreferredLanguagesSource([language] { return QStringList{language}; });
        CommonLangTools::resetCache();
        Localizer::reset();
    }

    static std::shared_ptr<UserDefManager> settings() { return UserDefManager::sharedManager(); }

    std::shared_ptr<MemorySettingsStorage> storage;
    std::shared_ptr<FakeUserNotificationCenter> center;
    std::shared_ptr<FakeClock> clock;
};
