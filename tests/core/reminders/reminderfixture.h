#pragma once

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/dates.h"
#include "tests/support/fakeclock.h"
#include "tests/support/fakeusernotificationcenter.h"
#include "tests/support/scopedmemorysettings.h"

#include <gtest/gtest.h>

// Settings in memory, a fake notification centre and a fixed clock.
class ReminderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        memorySettings = std::make_unique<ScopedMemorySettings>();
        center = FakeUserNotificationCenter::install();
        clock = FakeClock::install(at(2026, 3, 10, 6, 30));
        setLanguage(QStringLiteral("en"));
    }

    void TearDown() override
    {
        memorySettings.reset();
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

    std::unique_ptr<ScopedMemorySettings> memorySettings;
    std::shared_ptr<FakeUserNotificationCenter> center;
    std::shared_ptr<FakeClock> clock;
};
