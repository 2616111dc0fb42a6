// The band reminders and the midnight badge through the desktop scheduler.
#include "core/reminders/localnotifmanager.h"
#include "core/settings/userdefmanager.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "tests/support/dates.h"
#include "tests/support/fakeclock.h"
#include "tests/support/scopedmemorysettings.h"
#include "tests/support/testenvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class DesktopReminderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = FakeClock::install(at(2026, 3, 10, 15, 0));
        DesktopNotificationCenter::Options options;
        options.stateFile = testenv::homeDir() + QStringLiteral("/desktop-reminders.json");
        QFile::remove(options.stateFile);
        center = std::make_shared<DesktopNotificationCenter>(options);
        UserNotificationCenter::install(center);
    }

    void TearDown() override { UserNotificationCenter::install(nullptr); }

    ScopedMemorySettings settings;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<DesktopNotificationCenter> center;
};

TEST_F(DesktopReminderTest, AfterMidnightTheBadgeShowsTomorrowsCount)
{
    auto userDefaults = UserDefManager::sharedManager();
    userDefaults->setBool(true, QStringLiteral("USERDEF_SETTINGS_ALARM3_MORNING"));
    userDefaults->setInteger(18, QStringLiteral("USERDEF_ZURASI_TIMEZONE1"));   // 09:00, already past
    userDefaults->setBool(true, QStringLiteral("USERDEF_SETTINGS_ALARM3_NIGHT"));
    userDefaults->setInteger(44, QStringLiteral("USERDEF_ZURASI_TIMEZONE4"));   // 22:00
    center->setApplicationIconBadgeNumber(2);

    auto manager = LocalNotifManager::sharedManager();
    manager->setTomBudgeNumber(4);
    manager->resetNotification();

    // The morning band lies in the past and never fires.
    QStringList pending;
    for (const NotificationRequest &request : center->pendingNotificationRequests())
        pending.append(request.identifier);
    EXPECT_EQ(pending, (QStringList{QStringLiteral("ZEROEVENT"), QStringLiteral("ALARM3_22")}));

    // (The 22:00 reminder, almost two hours late by this jump, is dropped.)
    clock->set(at(2026, 3, 10, 23, 59, 59));
    center->deliverDueRequests();
    EXPECT_EQ(center->applicationIconBadgeNumber(), 2);

    clock->set(at(2026, 3, 11, 0, 0, 1));
    center->deliverDueRequests();
    EXPECT_EQ(center->applicationIconBadgeNumber(), 4);
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
}

} // namespace
