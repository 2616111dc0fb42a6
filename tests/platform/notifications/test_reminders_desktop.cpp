// The band reminders and the midnight badge through the desktop scheduler.
#include "core/reminders/localnotifmanager.h"
#include "core/settings/userdefmanager.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class DesktopReminderTest : public EnvironmentTest
{
protected:
    DesktopReminderTest()
    {
        clock->set(at(2026, 3, 10, 15, 0));
        DesktopNotificationCenter::Options options;
        options.stateFile = testenv::homeDir() + QStringLiteral("/desktop-reminders.json");
        QFile::remove(options.stateFile);
        center = std::make_shared<DesktopNotificationCenter>(options);
        standIns.notificationCenter = center;
    }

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
