// Runs without any session bus: the process forgets the bus address before
// the first connection is made.
#include "platform/notifications/desktopnotificationcenter.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <QDBusConnection>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

void forgetSessionBus()
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    static const QString emptyRuntime = testenv::homeDir() + QStringLiteral("/no-bus-runtime");
    QDir().mkpath(emptyRuntime);
    qputenv("XDG_RUNTIME_DIR", emptyRuntime.toLocal8Bit());
}

using NotificationsWithoutBus = EnvironmentTest;

TEST_F(NotificationsWithoutBus, RequestsAreKeptAndNothingFails)
{
    forgetSessionBus();
    ASSERT_FALSE(QDBusConnection::sessionBus().isConnected());
    const QDateTime start = at(2026, 3, 10, 8, 0);
    clock->set(start);

    DesktopNotificationCenter::Options options;
    options.stateFile = testenv::homeDir() + QStringLiteral("/nobus.json");
    {
        DesktopNotificationCenter center(options);
        QSignalSpy badge(&center, &DesktopNotificationCenter::applicationIconBadgeNumberChanged);
        bool granted = false;
        center.requestAuthorizationWithOptions(7, [&](bool ok, const QString &) { granted = ok; });
        EXPECT_TRUE(granted);

        NotificationRequest request;
        request.identifier = QStringLiteral("k");
        request.fireDate = start.addSecs(60);
        request.content.body = QStringLiteral("Dentist");
        QString addError = QStringLiteral("not called");
        center.addNotificationRequest(request, [&](const QString &error) { addError = error; });
        EXPECT_TRUE(addError.isEmpty());
        request.identifier = QStringLiteral("later");
        request.fireDate = start.addSecs(7200);
        center.addNotificationRequest(request);
        EXPECT_EQ(center.pendingNotificationRequests().size(), 2);

        clock->set(start.addSecs(60));
        center.deliverDueRequests();
        testenv::pumpTurns();
        EXPECT_EQ(center.pendingNotificationRequests().size(), 1);
        EXPECT_TRUE(center.deliveredNotificationIdentifiers().isEmpty());

        center.setApplicationIconBadgeNumber(4);
        EXPECT_EQ(center.applicationIconBadgeNumber(), 4);
        EXPECT_EQ(badge.size(), 1);
        center.removeAllDeliveredNotifications();
    }
    DesktopNotificationCenter again(options);
    ASSERT_EQ(again.pendingNotificationRequests().size(), 1);
    EXPECT_EQ(again.pendingNotificationRequests().first().identifier, QStringLiteral("later"));
    EXPECT_EQ(again.applicationIconBadgeNumber(), 4);
}

} // namespace
