// The commands from outside as the application delegate drives them.
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "platform/watch/watchsession.h"
#include "shell/commands/extcommands.h"
#include "shell/commands/externalcommands.h"
#include "shell/commands/shortcutmenu.h"
#include "tests/core/moves/movefixture.h"
#include "tests/platform/watch/watchpeer.h"
#include "tests/shell/commands/manualticks.h"

#include <QAction>

namespace {

class RecordingCommandsHost final : public ExternalCommandsHost
{
public:
    void swithSettingTabWithMenuNo(int menuNo) override { log.append(QStringLiteral("setting %1").arg(menuNo)); }
    bool addEventFromScheme(const QString &title, const QString &notes) override
    {
        log.append("add " + title + "|" + notes);
        return true;
    }
    void openListViewTargetdateOffset(int dayOffset) override { log.append(QStringLiteral("open %1").arg(dayOffset)); }
    void doBtnAdd(const QuickAddTime &) override { log.append("doBtnAdd"); }
    void forceGoToday() override { log.append("today"); }
    void armReadOut() override { log.append("arm"); }
    void setIsBackFetch(bool) override {}
    void startupCheckProc() override {}
    void refreshOrder(int) override {}
    bool isRefreshOrderPending(int) const override { return false; }
    void setAllReloadFlg() override {}
    bool isApplicationActive() const override { return active; }
    void reloadCurrentList() override { log.append("reload"); }

    bool active = false;
    QStringList log;
};

class ExternalCommandsTest : public MoveTest
{
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        options.opener = [this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        };
        options.watchSocketPath = testenv::homeDir() + "/run-external/"
                                  + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sock";
        commands = std::make_unique<ExternalCommands>(host, ticks, options);
    }
    void TearDown() override
    {
        commands.reset();
        MoveTest::TearDown();
    }

    static QString keyOf(const CalendarEvent &event) { return InterlactiveNotificationManager::eventKeyWithEvent(event); }

    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    RecordingCommandsHost host;
    ExternalCommands::Options options;
    std::unique_ptr<ExternalCommands> commands;
    QStringList opened;
};

TEST_F(ExternalCommandsTest, TheStartForgetsAnEarlierReturnTripAndOffersTheItems)
{
    settings()->setString("https://example.com/back", SettingsKeys::CALLBACK_URL_STRING);
    settings()->setBool(true, SettingsKeys::USERDEF_SCHEME_XCALLBACK);
    commands->applicationDidFinishLaunching();
    commands->callbacks().goErrorCallBack();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(commands->shortcutMenu().items().size(), 4);
    EXPECT_TRUE(commands->watchSession().isActivated());
}

TEST_F(ExternalCommandsTest, BecomingActiveTakesOverTheQueueAndReloadsOnce)
{
    const CalendarEvent a = addEvent("a", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    const CalendarEvent b = addEvent("b", at(2024, 3, 20, 13), at(2024, 3, 20, 14));
    UtilExtEvent::afterCheckEventKey(keyOf(a));
    UtilExtEvent::afterMove1hEventKey(keyOf(b));
    EXPECT_TRUE(commands->applicationDidBecomeActive());
    EXPECT_EQ(host.log, QStringList{"reload"});
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(a)));
    // The move runs after the pass: an hour from now.
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(a)));
    testenv::pumpTurns();
    EXPECT_EQ(findEvent("b", at(2024, 3, 20, 11)).endDate(), at(2024, 3, 20, 12));
    EXPECT_FALSE(commands->applicationDidBecomeActive());
    EXPECT_EQ(host.log, QStringList{"reload"});
}

TEST_F(ExternalCommandsTest, ACompleteIsAppliedAtOnceOnlyWhileActive)
{
    const CalendarEvent a = addEvent("a", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    const CalendarEvent b = addEvent("b", at(2024, 3, 20, 13), at(2024, 3, 20, 14));
    commands->didReceiveNotificationResponse(keyOf(a), InterlactiveNotificationManager::kActionCheck);
    EXPECT_FALSE(manager()->getCheckWithEventkey(keyOf(a)));
    EXPECT_TRUE(host.log.isEmpty());

    host.active = true;
    commands->didReceiveNotificationResponse(keyOf(b), InterlactiveNotificationManager::kActionCheck);
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(a)));
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(b)));
    EXPECT_EQ(host.log, QStringList{"reload"});
}

TEST_F(ExternalCommandsTest, LifecycleStepsReachTheWatchTheTrayAndTheFetch)
{
    commands->applicationDidFinishLaunching();
    WatchPeer watch(commands->watchSession().socketPath());
    ASSERT_TRUE(testenv::pumpUntil([&] { return commands->watchSession().isWatchAppInstalled(); }));
    watch.context(); // the one a connecting watch gets
    const int before = int(watch.contexts().size());
    addEvent("new", at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    commands->applicationWillResignActive();
    const QJsonObject dic = watch.context(before + 1).value("VALUE").toObject();
    EXPECT_EQ(dic.value("EVENTS").toArray().size(), 1);

    settings()->setInteger(1, SettingsKeys::USERDEF_BACKGROUNDFETCH_ON);
    settings()->setInteger(3, SettingsKeys::USERDEF_SHORTCUT_SPEECH);
    commands->applicationDidEnterBackground();
    EXPECT_EQ(commands->shortcutMenu().items().size(), 3);
    EXPECT_TRUE(commands->backgroundFetch().isScheduled());
    commands->applicationWillEnterForeground();
    EXPECT_FALSE(commands->backgroundFetch().isScheduled());
}

TEST_F(ExternalCommandsTest, UrlsShortcutsAndActivitiesReachTheirHandlers)
{
    EXPECT_FALSE(commands->openURL("file:///etc/passwd"));
    EXPECT_TRUE(commands->openURL("plovik3://SETTING?menu=12"));
    EXPECT_TRUE(commands->performShortcutItem("speech"));
    EXPECT_FALSE(commands->performShortcutItem("rm"));
    EXPECT_TRUE(commands->continueUserActivity("brenn.Plovik.showToday"));
    EXPECT_FALSE(commands->continueUserActivity("other"));
    ticks->advance(1000);
    EXPECT_EQ(host.log, (QStringList{"arm", "setting 12", "today"}));
}

} // namespace
