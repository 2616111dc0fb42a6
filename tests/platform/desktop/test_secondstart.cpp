// A second start whose request the running one does not take: it tries for
// a while, then says so on stderr and in a desktop notification, status 1.
#include "platform/desktop/singleinstance.h"
#include "tests/support/fakenotificationserver.h"
#include "tests/support/privatesessionbus.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] ::testing::Environment *const privateBus =
    ::testing::AddGlobalTestEnvironment(new privatebus::TestEnvironment);

TEST(SecondStart, ARequestNotTakenIsToldOnStderrAndInANotification)
{
    if (!privatebus::TestEnvironment::started)
        GTEST_SKIP() << privatebus::TestEnvironment::reason.toStdString();
    FakeNotificationServer server;
    ASSERT_TRUE(server.start());
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/run");
    // The lock is held but nobody answers on the socket.
    SingleInstance holder(folder);
    ASSERT_EQ(holder.claim(), SingleInstance::Role::Primary);
    QFile::remove(holder.socketPath());

    QProcess second;
    second.start(QStringLiteral(PLOVIK_INSTANCEHELPER), {folder, "start", "plovik3://SETTING?menu=4", "600"});
    // The notification server answers from this thread.
    ASSERT_TRUE(testenv::pumpUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("plovik3://SETTING?menu=4"));
    // A busy machine may end the start's wait for the answer before the
    // server has taken the notice: it still comes.
    ASSERT_TRUE(testenv::pumpUntil([&] { return !server.shown.isEmpty(); }));
    ASSERT_EQ(server.shown.size(), 1);
    EXPECT_TRUE(server.shown.front().body.contains("plovik3://SETTING?menu=4")) << server.shown.front().body.toStdString();
}

} // namespace
