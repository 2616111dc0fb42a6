#include "tests/core/settings/settingsfixture.h"

#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "tests/support/fakeclock.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QThread>
#include <QTimeZone>

#include <thread>

using UserDefManagerTest = SettingsTest;

TEST_F(UserDefManagerTest, FirstLaunchMarksBothStoresAliveAndReadsTheUserDefaults)
{
    auto store = launchSettings();
    EXPECT_FALSE(store->isBackupMode());
    EXPECT_EQ(defaults->integerForKey("USERDEF_ALIVE"), 1);
    EXPECT_EQ(mirror->integerForKey("USERDEF_ALIVE"), 1);
    // First-run values go to the user defaults only.
    EXPECT_EQ(defaults->integerForKey("SETTINGS_DEFAULT_LENGTH"), 4);
    EXPECT_FALSE(mirror->contains("SETTINGS_DEFAULT_LENGTH"));
    EXPECT_EQ(store->integerForKey("SETTINGS_DEFAULT_LENGTH"), 4);
}

TEST_F(UserDefManagerTest, WritesReachBothStoresNilChangesNothingRemovalClearsBoth)
{
    auto store = launchSettings();
    store->setString("#ff0000", "CALCOLOR_local/Home:1");
    store->setInteger(42, "USERDEF_ZURASI_ROWS");
    store->setBool(true, "USERDEF_TODAYTAB_ONSTART");
    store->setMutableArray(QStringList{"a", "b"}, "USERDEF_TITLE_HISTORY_ARRAY");
    for (const KeyValueStore *kv : {static_cast<KeyValueStore *>(defaults.get()), static_cast<KeyValueStore *>(mirror.get())}) {
        EXPECT_EQ(kv->stringForKey("CALCOLOR_local/Home:1"), "#ff0000");
        EXPECT_EQ(kv->integerForKey("USERDEF_ZURASI_ROWS"), 42);
        EXPECT_TRUE(kv->boolForKey("USERDEF_TODAYTAB_ONSTART"));
        EXPECT_EQ(kv->stringArrayForKey("USERDEF_TITLE_HISTORY_ARRAY"), QStringList({"a", "b"}));
    }

    store->setString(QString(), "CALCOLOR_local/Home:1");
    store->setObject(QVariant(), "USERDEF_ZURASI_ROWS");
    store->setMutableArray(std::nullopt, "USERDEF_TITLE_HISTORY_ARRAY");
    EXPECT_EQ(store->stringForKey("CALCOLOR_local/Home:1"), "#ff0000");
    EXPECT_EQ(mirror->integerForKey("USERDEF_ZURASI_ROWS"), 42);
    EXPECT_EQ(store->mutablearrayForKey("USERDEF_TITLE_HISTORY_ARRAY"), QStringList({"a", "b"}));

    store->removeObjectForKey("CALCOLOR_local/Home:1");
    EXPECT_FALSE(defaults->contains("CALCOLOR_local/Home:1"));
    EXPECT_FALSE(mirror->contains("CALCOLOR_local/Home:1"));
    EXPECT_TRUE(store->stringForKey("CALCOLOR_local/Home:1").isNull());
}

TEST_F(UserDefManagerTest, TypedGettersAnswerAbsentValuesAndOtherTypes)
{
    auto store = launchSettings();
    EXPECT_EQ(store->integerForKey("NO_SUCH_KEY"), 0);
    EXPECT_FALSE(store->boolForKey("NO_SUCH_KEY"));
    EXPECT_TRUE(store->stringForKey("NO_SUCH_KEY").isNull());
    EXPECT_FALSE(store->objectForKey("NO_SUCH_KEY").isValid());
    EXPECT_EQ(store->mutablearrayForKey("NO_SUCH_KEY"), std::nullopt);

    store->setString("12", "NUMERIC_TEXT");
    EXPECT_EQ(store->integerForKey("NUMERIC_TEXT"), 12);
    store->setObject(QVariantList{"a", 1}, "MIXED");
    EXPECT_EQ(store->mutablearrayForKey("MIXED"), std::nullopt);
    store->setInteger(3, "A_NUMBER");
    EXPECT_TRUE(store->stringForKey("A_NUMBER").isNull());
    EXPECT_TRUE(store->boolForKey("A_NUMBER"));
}

TEST_F(UserDefManagerTest, OptionIndexesTurnIntoTheirValues)
{
    auto store = launchSettings();
    const std::vector<std::pair<int, int>> unit = {{0, 1}, {1, 5}, {2, 10}, {3, 15}, {4, 30}, {6, 30}};
    for (const auto &[index, minutes] : unit) {
        store->setInteger(index, "USERDEF_SETTINGS_DATEPICKER_UNIT");
        EXPECT_EQ(store->getIntResultValueForKey("USERDEF_SETTINGS_DATEPICKER_UNIT"), minutes) << index;
    }
    store->setInteger(3, "USERDEF_SETTINGS_NUMBEROFWEEKS");
    EXPECT_EQ(store->getIntResultValueForKey("USERDEF_SETTINGS_NUMBEROFWEEKS"), 4);
    EXPECT_EQ(store->getIntResultValueForKey("USERDEF_SOUNDON"), 0);
}

TEST_F(UserDefManagerTest, CalendarChoiceKeysStayOutOfTheMirror)
{
    auto store = launchSettings();
    store->setObject(QStringList{"cal-1"}, "choiceCalendarName");
    store->userDefault()->setValue("USERDEF_SETTINGS_AUTODEL_CALENDAR", "cal-2");
    EXPECT_FALSE(mirror->contains("choiceCalendarName"));
    EXPECT_EQ(store->mutablearrayForKey("choiceCalendarName"), QStringList{"cal-1"});
    EXPECT_EQ(store->stringForKey("USERDEF_SETTINGS_AUTODEL_CALENDAR"), "cal-2");
}

TEST_F(UserDefManagerTest, LostUserDefaultsGiveBackupModeUntilForceAliveSet)
{
    {
        auto store = launchSettings();
        store->setInteger(6, "SETTINGS_DEFAULT_LENGTH");
        store->setInteger(12, "USERDEF_SETTINGS_STYLE_SELECT");
    }
    // The user defaults are lost; the mirror survives.
    storage->setStandardDefaults(std::make_shared<MemoryKeyValueStore>());

    auto store = relaunch();
    ASSERT_TRUE(store->isBackupMode());
    EXPECT_EQ(store->integerForKey("SETTINGS_DEFAULT_LENGTH"), 6);
    EXPECT_EQ(store->integerForKey("USERDEF_SETTINGS_STYLE_SELECT"), 12);
    // Never changed by the user: not in the mirror, the first-run value counts.
    EXPECT_EQ(store->integerForKey("USERDEF_SOUNDON"), 2);
    EXPECT_EQ(store->integerForKey("USERDEF_QUICKBAR_START2"), 12);

    store->forceAliveSet();
    EXPECT_TRUE(store->isBackupMode());
    EXPECT_FALSE(relaunch()->isBackupMode());
}

TEST_F(UserDefManagerTest, BackgroundFetchLeavesTheMirrorAlone)
{
    {
        auto store = launchSettings();
        store->setInteger(6, "SETTINGS_DEFAULT_LENGTH");
    }
    storage->setStandardDefaults(std::make_shared<MemoryKeyValueStore>());
    auto store = relaunch();
    ASSERT_TRUE(store->isBackupMode());

    *backFetch = true;
    mirror->failWrites = true;
    store->setString("bf", "USERDEF_LASTSTART_BF");
    store->removeObjectForKey("SETTINGS_DEFAULT_LENGTH");
    EXPECT_FALSE(mirror->contains("USERDEF_LASTSTART_BF"));
    EXPECT_EQ(mirror->integerForKey("SETTINGS_DEFAULT_LENGTH"), 6);
    EXPECT_EQ(store->stringForKey("USERDEF_LASTSTART_BF"), "bf");
    // Reads fall back to the user defaults while the mirror is out of reach.
    EXPECT_EQ(store->integerForKey("SETTINGS_DEFAULT_LENGTH"), 0);
    EXPECT_TRUE(recordedTerminations().empty());
    EXPECT_TRUE(alerts->alerts().empty());
}

TEST_F(UserDefManagerTest, MirrorFailureShowsDataErrorSavesAndEndsWithNonZeroStatus)
{
    clock->set(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30), QTimeZone::utc()));
    auto store = launchSettings();
    int saveRequests = 0;
    NotificationCenter::defaultCenter().addObserver(this, "NOTIFICATION_SAVE_BEFORE_EXIT",
                                                    [&](const QVariantMap &) { ++saveRequests; });
    mirror->failWrites = true;
    store->setInteger(9, "USERDEF_ZURASI_ROWS");
    NotificationCenter::defaultCenter().removeObserver(this);

    ASSERT_EQ(alerts->alerts().size(), 1u);
    const auto alert = alerts->alerts().front();
    EXPECT_EQ(alert.title, "DATA ERROR");
    EXPECT_EQ(alert.button, "OK");
    EXPECT_EQ(alert.message, QStringLiteral("データアクセスエラー。アプリを終了し再起動してください。 \n"
                                            "[2026-03-04 10:20:30 +0000] code[%1]")
                                 .arg(UserDefManager::kErrorMirrorWrite));
    EXPECT_EQ(saveRequests, 1);
    ASSERT_EQ(recordedTerminations().size(), 1u);
    EXPECT_NE(recordedTerminations().front(), 0);
    // The value is not lost with the mirror.
    EXPECT_EQ(defaults->integerForKey("USERDEF_ZURASI_ROWS"), 9);
}

TEST_F(UserDefManagerTest, DataErrorIsLoggedAndAWindowKeepsItsAlertUpUntilAnsweredOrTimedOut)
{
    enum class Ends { AtOnce, WhenAnswered, AfterTheWait };
    const struct
    {
        const char *what;
        bool window;
        bool answer;
        Ends ends;
    } cases[] = {
        {"no window", false, false, Ends::AtOnce},
        {"answered", true, true, Ends::WhenAnswered},
        {"never answered", true, false, Ends::AfterTheWait},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clearRecordedTerminations();
        standIns.dataErrorAlertWaitMs = 300;
        alerts->clear();
        alerts->setHasWindow(c.window);
        auto store = relaunch();
        int saveRequests = 0;
        NotificationCenter::defaultCenter().addObserver(this, "NOTIFICATION_SAVE_BEFORE_EXIT", [&](const QVariantMap &) {
            EXPECT_TRUE(recordedTerminations().empty()) << "saved before the end";
            ++saveRequests;
        });
        LogCapture log;
        const int waitingBefore = clock->waitingWork();
        mirror->failWrites = true;
        store->setInteger(9, "USERDEF_ZURASI_ROWS");
        mirror->failWrites = false;

        ASSERT_EQ(alerts->alerts().size(), 1u);
        const QString message = alerts->alerts().front().message;
        EXPECT_EQ(log.messages(QtCriticalMsg).filter(message).size(), 1) << "the message is in the log";
        EXPECT_EQ(saveRequests, 1);
        if (c.ends == Ends::AtOnce) {
            EXPECT_EQ(recordedTerminations(), std::vector<int>{1});
        } else {
            // The wait runs on the project's clock, so that however long it
            // takes in real time, as on a busy machine, the alert stays up.
            EXPECT_EQ(clock->waitingWork(), waitingBefore + 1) << "the deadline waits on the project's clock";
            clock->advanceMSecs(299);
            testenv::pumpTurns();
            EXPECT_TRUE(recordedTerminations().empty()) << "the alert stays up";
            if (c.answer)
                alerts->answerAlerts();
            else
                clock->advanceMSecs(1);
            EXPECT_TRUE(testenv::pumpUntil([&] { return !recordedTerminations().empty(); }));
            clock->advanceMSecs(1000); // the deadline of an answered alert ends nothing more
            testenv::pumpTurns();
            EXPECT_EQ(recordedTerminations(), std::vector<int>{1});
        }
        NotificationCenter::defaultCenter().removeObserver(this);
    }
}

TEST_F(UserDefManagerTest, ItemNotFoundIsNoError)
{
    auto store = launchSettings();
    store->keychainAccessReceivedError(UserDefManager::kErrorItemNotFound, "not found");
    EXPECT_TRUE(alerts->alerts().empty());
    EXPECT_TRUE(recordedTerminations().empty());
}

TEST_F(UserDefManagerTest, UnreadableMirrorIsRebuiltFromTheUserDefaults)
{
    {
        auto store = launchSettings();
        store->setInteger(12, "USERDEF_SETTINGS_STYLE_SELECT");
    }
    // The mirror file was found damaged and set aside: it starts empty.
    auto fresh = std::make_shared<FaultyKeyValueStore>();
    fresh->setFault("mirror.json could not be read");
    storage->setKeychainMirror(fresh);

    auto store = relaunch();
    EXPECT_FALSE(store->isBackupMode());
    EXPECT_EQ(fresh->integerForKey("USERDEF_SETTINGS_STYLE_SELECT"), 12);
    EXPECT_EQ(fresh->integerForKey("USERDEF_ALIVE"), 1);
    EXPECT_TRUE(recordedTerminations().empty());
}

TEST_F(UserDefManagerTest, KeychainProbeAnswersYesWhenTheValueReadsBack)
{
    auto store = launchSettings();
    EXPECT_TRUE(store->checkKeyChainAvailable());
    EXPECT_EQ(store->integerForKey("UD_KEY_chainAvaiable"), 1);
    EXPECT_TRUE(store->checkKeyChainAvailable());
    EXPECT_EQ(store->integerForKey("UD_KEY_chainAvaiable"), 0);
}

TEST_F(UserDefManagerTest, CloudStoreAnswersOnlyWhileSwitchedOnAndUsable)
{
    auto cloud = std::make_shared<FaultyKeyValueStore>();
    storage->setCloudStore(cloud);
    auto store = launchSettings();

    ASSERT_TRUE(store->isUseIcloud()); // on by default
    EXPECT_EQ(store->iCloudStore(), cloud);
    EXPECT_TRUE(store->isTekiseiIcloud());

    cloud->failSync = true;
    EXPECT_EQ(store->iCloudStore(), nullptr);
    EXPECT_FALSE(store->isTekiseiIcloud());

    store->setInteger(0, "USERDEF_SETTINGS_ICLOUD_USE");
    EXPECT_EQ(store->iCloudStore(), nullptr);
    EXPECT_TRUE(store->isTekiseiIcloud());

    cloud->failSync = false;
    store->setInteger(1, "USERDEF_SETTINGS_ICLOUD_USE");
    EXPECT_EQ(store->iCloudStore(), cloud);
}

TEST_F(UserDefManagerTest, CloudStoreAskedFromAWorkerAndTheMainThreadAtOnce)
{
    // Making the cloud store waits for the main thread, as the file store does.
    class MadeOnTheMainThread : public MemoryKeyValueStore
    {
    public:
        bool synchronize() override
        {
            if (!MainThread::isCurrent())
                workerInside = true;
            return MainThread::runBlocking([] {});
        }
        std::atomic_bool workerInside{false};
    };
    auto cloud = std::make_shared<MadeOnTheMainThread>();
    storage->setCloudStore(cloud);
    auto store = launchSettings();

    std::atomic_bool workerDone{false};
    std::shared_ptr<KeyValueStore> fromWorker;
    std::thread worker([&] {
        fromWorker = store->iCloudStore();
        workerDone = true;
    });
    while (!cloud->workerInside)
        std::this_thread::yield();
    EXPECT_EQ(store->iCloudStore(), cloud);
    EXPECT_TRUE(testenv::pumpUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_EQ(fromWorker, cloud);
}

TEST_F(UserDefManagerTest, AWorkerThatFindsNoneWaitsForTheMainThreadToMakeIt)
{
    launchSettings();
    UserDefManager::dropManager();
    const qsizetype writesBefore = defaults->writtenKeys().size();
    std::atomic_bool workerDone{false};
    std::shared_ptr<UserDefManager> fromWorker;
    std::thread worker([&] {
        fromWorker = UserDefManager::sharedManager();
        workerDone = true;
    });
    QThread::msleep(20);
    // Nothing is made on the worker: it waits for the main thread.
    EXPECT_FALSE(workerDone);
    EXPECT_EQ(defaults->writtenKeys().size(), writesBefore);
    ASSERT_TRUE(testenv::pumpUntil([&] { return workerDone.load(); }));
    worker.join();
    ASSERT_TRUE(fromWorker);
    EXPECT_EQ(UserDefManager::sharedManager(), fromWorker);
    // The first-run values ran once more, for the new instance.
    EXPECT_GT(defaults->writtenKeys().size(), writesBefore);
}

TEST_F(UserDefManagerTest, DroppedInstanceStaysUsableForItsHolders)
{
    auto old = launchSettings();
    UserDefManager::dropManager();
    old->setInteger(5, "USERDEF_ZURASI_ROWS");
    EXPECT_EQ(UserDefManager::sharedManager()->integerForKey("USERDEF_ZURASI_ROWS"), 5);
    EXPECT_NE(UserDefManager::sharedManager(), old);
}
