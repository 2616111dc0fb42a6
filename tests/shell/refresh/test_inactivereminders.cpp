// A load of tomorrow rebuilds every reminder request. On the desktop the
// window may stay unfocused, or in front, for hours; either way the per-event
// reminders must not vanish with that rebuild.
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/reminders/localnotifmanager.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "shell/refresh/notificationrebuild.h"
#include "tests/shell/shellfixture.h"

namespace {

// The reminders go to a desktop notification center built before the fixture starts. Its state
// file is deleted first, so no requests from an earlier run are pending.
class InactiveRemindersTest : public ShellTest
{
protected:
    InactiveRemindersTest()
    {
        DesktopNotificationCenter::Options options;
        options.stateFile = testenv::homeDir() + QStringLiteral("/inactive-reminders.json");
        QFile::remove(options.stateFile);
        center = std::make_shared<DesktopNotificationCenter>(options);
        standIns.notificationCenter = center;
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        // Only the "home" calendar is selected, which is where the other store adds its events.
        GudManager::sharedManager()->setObject(QStringList{QStringLiteral("home")}, QStringLiteral("GUD_C_CALENDARS"));
        settings()->setInteger(2, QStringLiteral("USERDEF_SETTINGS_NOTIFICATIONMODE")); // every timed event
        settings()->setString(QStringLiteral("20240320"), QStringLiteral("USERDEF_LASTSTART"));
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        center.reset();
        // The badge is set back to zero so that later tests start from an empty tomorrow count.
        LocalNotifManager::sharedManager()->setTomBudgeNumber(0);
    }

    // The identifiers are sorted so that comparisons do not depend on the center's order.
    QStringList pendingIdentifiers() const
    {
        QStringList identifiers;
        for (const NotificationRequest &request : center->pendingNotificationRequests())
            identifiers.append(request.identifier);
        identifiers.sort();
        return identifiers;
    }

    // Returns -1 both when no midnight request is pending and when that request carries no badge.
    int midnightBadge() const
    {
        for (const NotificationRequest &request : center->pendingNotificationRequests()) {
            if (request.identifier == LocalNotifManager::kZeroEventIdentifier)
                return request.content.badge.value_or(-1);
        }
        return -1;
    }

    QString reminderOf(const QString &title, const QDateTime &start)
    {
        return InterlactiveNotificationManager::eventKeyWithEvent(findEvent(title, start));
    }

    std::shared_ptr<DesktopNotificationCenter> center;
};

TEST_F(InactiveRemindersTest, AStoreChangeThatReloadsTomorrowKeepsThePerEventRemindersActiveOrNot)
{
    addEvent("dentist", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    addEvent("walk", at(2024, 3, 21, 7), at(2024, 3, 21, 8));
    addEvent("next week", at(2024, 3, 27, 9), at(2024, 3, 27, 10));
    setup.reset(); // one store instance, one notice per change
    FakeDayList *today = addTab("today", 0);
    today->refresh1();
    settle();
    // Observation starts after the first load, so only the other store's write counts as a change.
    changes->observe();

    int round = 0;
    for (const bool windowActive : {false, true}) {
        SCOPED_TRACE(windowActive ? "active" : "inactive");
        // The window lost the focus: every reminder of the next 24 hours is set.
        NotificationRebuild::rebuildAsOnResignActive();
        const QStringList atResign = pendingIdentifiers();
        // Each round's call is added tomorrow within 24 hours, so the next round sees one more
        // pending request.
        ASSERT_EQ(atResign.size(), 3 + round);

        host.active = windowActive;
        // Another program adds an event tomorrow morning.
        const QString title = QStringLiteral("call %1").arg(round);
        // The minute is the round number, so each round's call gets its own start and its own
        // reminder key.
        const QDateTime start = at(2024, 3, 21, 9, round);
        {
            FakeEventStore other(disk);
            other.addEvent(QStringLiteral("home"), title, start, start.addSecs(1800));
        }
        // The test waits until the handler records a newer change time, which shows that the other
        // store's write was handled.
        const double handledBefore = changes->lastStoreChangeTime();
        ASSERT_TRUE(testenv::pumpUntil([&] { return changes->lastStoreChangeTime() != handledBefore; }));
        settle();

        // Tomorrow holds the walk plus every call added so far. For round 0 that is walk and call
        // 0, giving 2; for round 1 it gives 3.
        EXPECT_EQ(midnightBadge(), 2 + round);
        QStringList expected{LocalNotifManager::kZeroEventIdentifier};
        // Removing duplicates keeps the midnight request once, even if it was already pending at
        // resign.
        expected += atResign;
        expected.removeDuplicates();
        expected.append(reminderOf(title, start));
        expected.sort();
        // Both reminders must be in the expected list, so the equality check proves they survived
        // the rebuild.
        EXPECT_TRUE(expected.contains(reminderOf("dentist", at(2024, 3, 20, 11))));
        EXPECT_TRUE(expected.contains(reminderOf("walk", at(2024, 3, 21, 7))));
        EXPECT_EQ(pendingIdentifiers(), expected);
        advance(60);
        ++round;
    }
}

} // namespace
