// Reminder actions chosen on a desktop notification server (a fake one on a
// private session bus), also for a notification shown before the
// application restarted.
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "shell/commands/todaychanges.h"
#include "shell/commands/notificationactions.h"
#include "tests/core/moves/movefixture.h"
#include "tests/support/fakenotificationserver.h"
#include "tests/support/privatesessionbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace {

using PrivateBusEnvironment = privatebus::TestEnvironment;

[[maybe_unused]] ::testing::Environment *const privateBus =
    ::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment);

class ReminderActionsOnTheBusTest : public MoveTest
{
protected:
    ReminderActionsOnTheBusTest()
    {
        startsInSetUp = false;
        options.stateFile = testenv::homeDir() + QStringLiteral("/notifications-")
                            + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                            + QStringLiteral(".json");
        QFile::remove(options.stateFile);
    }

    void SetUp() override
    {
        if (!PrivateBusEnvironment::started)
            GTEST_SKIP() << PrivateBusEnvironment::reason.toStdString();
        ASSERT_TRUE(server.start());
        start();
        MoveTest::SetUp();
        // A reminder at every event's start.
        settings()->setInteger(2, "USERDEF_SETTINGS_NOTIFICATIONMODE");
    }

    void TearDown() override
    {
        MoveTest::TearDown();
        center.reset();
    }

    // The application's start: its notification centre over the kept state,
    // the category registered, the actions' handler installed.
    void start()
    {
        center.reset();
        center = std::make_shared<DesktopNotificationCenter>(options);
        standIns.notificationCenter = center;
        launch();
        InterlactiveNotificationManager::sharedInstance()->initialize();
        center->setDelegate([this](const QString &request, const QString &action) {
            actions.didReceiveNotificationResponse(request, action);
        });
        // The centre takes signals only from the server it has asked the bus
        // about; the bus answers the calls of a connection in their order.
        ASSERT_TRUE(answeredByTheBus(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"))));
    }

    // Whether a call on the application's connection came back, with the
    // event loop running meanwhile.
    static bool answeredByTheBus(const QDBusMessage &call)
    {
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
        bool back = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&back] { back = true; });
        return testenv::pumpUntil([&back] { return back; });
    }

    // The reminder of event shown at its start; the server's id of it.
    uint showReminder(const CalendarEvent &event)
    {
        EXPECT_TRUE(manager()->setPostNotifWithEvent(event));
        clock->set(event.startDate());
        center->deliverDueRequests();
        const QString key = InterlactiveNotificationManager::eventKeyWithEvent(event);
        EXPECT_TRUE(testenv::pumpUntil([&] { return center->deliveredNotificationIdentifiers().contains(key); }));
        return server.shown.isEmpty() ? 0 : server.shown.last().id;
    }

    DesktopNotificationCenter::Options options;
    FakeNotificationServer server;
    std::shared_ptr<DesktopNotificationCenter> center;
    NotificationActions actions;
};

TEST_F(ReminderActionsOnTheBusTest, OneHourMovesTheEventAlsoAfterARestart)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "shown before a restart" : "shown by this run");
        const QString title = restart ? QStringLiteral("after restart") : QStringLiteral("call");
        clock->set(at(2024, 3, 20, 10));
        const CalendarEvent event = addEvent(title, at(2024, 3, 20, 10, 30), at(2024, 3, 20, 11));
        manager()->clearEventCashe();
        const uint id = showReminder(event);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(server.shown.last().actions.contains(InterlactiveNotificationManager::kActionOneHour));
        if (restart) {
            center->flush();
            start();
        }
        server.sendActionInvoked(id, InterlactiveNotificationManager::kActionOneHour);
        ASSERT_TRUE(testenv::pumpUntil([&] { return server.closed.contains(id); }));
        // An hour from the moment of the action (the postpone base is now).
        EXPECT_EQ(findEvent(title, at(2024, 3, 20, 11, 30)).endDate(), at(2024, 3, 20, 12));
        // Acted on: a second action finds nothing to act on. The server's
        // signals come in the order it sends them: the closing of another
        // reminder, sent after it, is taken once the action has been.
        const CalendarEvent other = addEvent(title + QStringLiteral(" too"), at(2024, 3, 20, 10, 45), at(2024, 3, 20, 11));
        const uint otherId = showReminder(other);
        const QString otherKey = InterlactiveNotificationManager::eventKeyWithEvent(other);
        server.sendActionInvoked(id, InterlactiveNotificationManager::kActionOneHour);
        server.sendNotificationClosed(otherId);
        ASSERT_TRUE(
            testenv::pumpUntil([&] { return !center->deliveredNotificationIdentifiers().contains(otherKey); }));
        EXPECT_EQ(findEvent(title, at(2024, 3, 20, 11, 30)).endDate(), at(2024, 3, 20, 12));
    }
}

TEST_F(ReminderActionsOnTheBusTest, CompleteTicksTheEventAtTheNextActivationAlsoAfterARestart)
{
    const CalendarEvent event = addEvent("water", at(2024, 3, 20, 10, 30), at(2024, 3, 20, 11));
    const QString key = InterlactiveNotificationManager::eventKeyWithEvent(event);
    const uint id = showReminder(event);
    ASSERT_NE(id, 0u);
    center->flush();
    start();
    server.sendActionInvoked(id, InterlactiveNotificationManager::kActionCheck);
    ASSERT_TRUE(testenv::pumpUntil([&] { return server.closed.contains(id); }));
    EXPECT_TRUE(GudManager::sharedManager()->dictionaryForKey(SettingsKeys::GUD_RET_CHECKS)->contains(key));

    TodayChanges changes{{}, {}};
    EXPECT_TRUE(changes.reflectTodayChanged());
    EXPECT_TRUE(manager()->getCheckWithEventkey(key));
}

} // namespace
