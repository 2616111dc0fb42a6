// The command queue written by another process and taken over here.
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/settings/gudmanager.h"
#include "platform/settings/filesettingsstorage.h"
#include "shell/commands/extcommands.h"
#include "shell/commands/todaychanges.h"
#include "tests/core/moves/movefixture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// Settings in memory, the app group in its file, as other programs share it.
class FileAppGroupStorage final : public MemorySettingsStorage
{
public:
    std::shared_ptr<KeyValueStore> appGroup(const QString &suiteName) override
    {
        if (!m_group)
            m_group = FileSettingsStorage().appGroup(suiteName);
        return m_group;
    }

private:
    std::shared_ptr<KeyValueStore> m_group;
};

class QueueProcessesTest : public MoveTest
{
protected:
    QueueProcessesTest()
    {
        QDir(QFileInfo(FileSettingsStorage::appGroupPath(GudManager::kSuiteName)).path()).removeRecursively();
        standIns.settingsStorage = std::make_shared<FileAppGroupStorage>();
    }

    static void runHelper(const QStringList &arguments)
    {
        QProcess helper;
        helper.start(QStringLiteral(PLOVIK_QUEUEHELPER), arguments);
        ASSERT_TRUE(helper.waitForFinished(testenv::kHangGuardMs));
        ASSERT_EQ(helper.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    }

    static QString keyOf(const CalendarEvent &event)
    {
        return InterlactiveNotificationManager::eventKeyWithEvent(event);
    }

    QStringList laterMoves;
    TodayChanges changes{[this](const QString &key, const QDateTime &) { laterMoves.append(key); },
                         [](const std::function<void()> &work) { work(); }};
};

TEST_F(QueueProcessesTest, CommandsOfAnotherProcessAreAppliedInOrder)
{
    const CalendarEvent a = addEvent("a", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    const CalendarEvent b = addEvent("b", at(2024, 3, 20, 13), at(2024, 3, 20, 14));
    manager()->setStarWithEvent(b);
    runHelper({"CMD_STARREMOVE", keyOf(b), "CMD_CHECKON", keyOf(a), "CMD_MOVE1H", keyOf(a), "CMD_STARADD", keyOf(b),
               "CMD_STARREMOVE", keyOf(a), "CMD_CHECKON", "not a key"});
    EXPECT_TRUE(changes.reflectTodayChanged());
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(a)));
    EXPECT_TRUE(manager()->getStarWithEventkey(keyOf(b)));
    EXPECT_FALSE(manager()->getStarWithEventkey(keyOf(a)));
    EXPECT_EQ(laterMoves, QStringList{keyOf(a)});
    EXPECT_TRUE(UtilExtEvent::getCommandArray().isEmpty());
    EXPECT_FALSE(changes.reflectTodayChanged());
}

TEST_F(QueueProcessesTest, NothingIsLostOrTakenTwiceWhileAnotherProcessAppends)
{
    constexpr int kCount = 300;
    QStringList arguments;
    QStringList expected;
    for (int i = 0; i < kCount; ++i) {
        const QDateTime start = at(2024, 3, 20, 10).addSecs(60 * i);
        expected.append(keyOf(addEvent(QStringLiteral("widget %1").arg(i), start, start.addSecs(1800))));
        arguments << QStringLiteral("CMD_MOVE1H") << expected.back();
    }
    QProcess helper;
    helper.start(QStringLiteral(PLOVIK_QUEUEHELPER), arguments);
    ASSERT_TRUE(helper.waitForStarted(testenv::kHangGuardMs));
    int passes = 0;
    while (helper.state() != QProcess::NotRunning) {
        changes.reflectTodayChanged();
        ++passes;
        helper.waitForFinished(5);
    }
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    changes.reflectTodayChanged();
    // Every command once, in the order written.
    EXPECT_EQ(laterMoves, expected);
    EXPECT_GT(passes, 1);
}

} // namespace
