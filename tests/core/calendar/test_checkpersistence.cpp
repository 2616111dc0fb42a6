/*
 * Tests how the event manager keeps its tick and star tables in several copies: two files read and
 * written through CheckFiles, a group copy under the GUD_ keys, and a cloud copy under the ICLOUD_
 * keys with the save time under kTimeKey. On load, the save times decide whether the cloud copy
 * replaces the local tables; an older cloud copy only warns. A save writes only the copies of the
 * tables that changed and reports Done, Failed or Deferred. A deferred call runs again half a
 * second later on the main thread.
 */
#include "wrapperfixture.h"
#include "tests/support/gatecodec.h"

#include "core/settings/memorykeyvaluestore.h"
#include "tests/support/logcapture.h"

#include <QFileInfo>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// Both the cloud and the local settings keep the time of the last save under this key, as text
// such as 20240320 10:15:30.
const QString kTimeKey = QStringLiteral("formatStringFromDateTimeFull");
// A mark key is a date and time, then " :" and a name. kTick is set as a tick and kStar as a star
// in most tests.
const QString kTick = QStringLiteral("20240320_00:00:00 :A");
const QString kStar = QStringLiteral("20240320_09:00:00 :B");

class CheckPersistenceTest : public WrapperTest
{
protected:
    // Counts the NOTIFICATION_SEND_WATCH posts. A save that writes posts one; a save with nothing
    // changed posts none.
    int sendWatchCount()
    {
        return int(recordedPosts().count(QStringLiteral("NOTIFICATION_SEND_WATCH")));
    }
    // A missing or unreadable file reads as an empty table here.
    KeyTable fileTable(const QString &path) { return CheckFiles::read(path).value_or(KeyTable{}); }
};

TEST_F(CheckPersistenceTest, FirstLaunchIsEmptyAndTheFirstSaveWritesEveryCopy)
{
    setCloudSync(true);
    auto wrapper = manager();
    EXPECT_TRUE(wrapper->dicChecks().isEmpty());
    EXPECT_TRUE(wrapper->dicStars().isEmpty());

    wrapper->setCheckWithKey(kTick);
    wrapper->setStarWithEventkey(kStar);
    clock->set(at(2024, 3, 20, 10, 15, 30));
    // The clock was set just before the save, so its time appears as 20240320 10:15:30 in the
    // cloud and in the settings.
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);
    EXPECT_FALSE(wrapper->isChanged());

    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).keys(), QStringList{kTick});
    EXPECT_EQ(fileTable(CheckFiles::starsPath()).keys(), QStringList{kStar});
    EXPECT_EQ(GudManager::sharedManager()->dictionaryForKey(QStringLiteral("GUD_CHECKS"))->keys(), QStringList{kTick});
    // The save copies only the ticks to the group. The stars and the time reach the group through
    // saveGUDCheck below.
    EXPECT_FALSE(GudManager::sharedManager()->objectForKey(QStringLiteral("GUD_STARS")).isValid());
    EXPECT_EQ(cloud()->dictionaryForKey(QStringLiteral("ICLOUD_CHECK"))->keys(), QStringList{kTick});
    EXPECT_EQ(cloud()->dictionaryForKey(QStringLiteral("ICLOUD_STARS"))->keys(), QStringList{kStar});
    EXPECT_EQ(cloud()->stringForKey(kTimeKey), QStringLiteral("20240320 10:15:30"));
    EXPECT_EQ(settings()->stringForKey(kTimeKey), QStringLiteral("20240320 10:15:30"));
    EXPECT_EQ(sendWatchCount(), 1);

    wrapper->saveGUDCheck();
    EXPECT_EQ(GudManager::sharedManager()->dictionaryForKey(QStringLiteral("GUD_STARS"))->keys(), QStringList{kStar});
    EXPECT_EQ(GudManager::sharedManager()->stringForKey(kTimeKey), QStringLiteral("20240320 10:15:30"));
}

TEST_F(CheckPersistenceTest, TheFirstSaveCreatesBothFilesEvenWithOneTableEmpty)
{
    auto wrapper = manager();
    wrapper->setCheckWithKey(kTick);
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).keys(), QStringList{kTick});
    // The star file exists and holds an empty table, though no star was ever set.
    const auto stars = CheckFiles::read(CheckFiles::starsPath());
    ASSERT_TRUE(stars.has_value());
    EXPECT_TRUE(stars->isEmpty());
}

TEST_F(CheckPersistenceTest, ASaveWritesOnlyTheCopiesOfTheTablesThatChanged)
{
    // Files and the group's copy overwritten by hand with a marker: a save
    // that leaves a copy alone leaves the marker.
    const KeyTable marker{{QStringLiteral("20240301_00:00:00 :MARK"), QStringLiteral("*")}};
    const QString later = QStringLiteral("20240321_00:00:00 :C");
    const auto groupTicks = [] {
        return GudManager::sharedManager()->dictionaryForKey(QStringLiteral("GUD_CHECKS")).value_or(QVariantMap()).keys();
    };
    auto wrapper = manager();
    wrapper->setCheckWithKey(kTick);
    wrapper->setStarWithEventkey(kStar);
    ASSERT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);

    // A marker goes into the star file. The next save changes only ticks, so the marker has to
    // survive it.
    ASSERT_TRUE(CheckFiles::write(CheckFiles::starsPath(), marker));
    wrapper->setCheckWithKey(later);
    ASSERT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).keys(), QStringList({kTick, later}));
    EXPECT_EQ(groupTicks(), QStringList({kTick, later}));
    EXPECT_EQ(fileTable(CheckFiles::starsPath()), marker);

    // Now the tick file and the group's tick copy hold the marker while only a star changes.
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), marker));
    GudManager::sharedManager()->setObject(CheckFiles::toVariantMap(marker), QStringLiteral("GUD_CHECKS"));
    wrapper->setStarWithEventkey(later);
    ASSERT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(fileTable(CheckFiles::starsPath()).keys(), QStringList({kStar, later}));
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()), marker);
    EXPECT_EQ(groupTicks(), marker.keys());

    // Removing what is not there is a change of nothing: no copy is written.
    ASSERT_TRUE(CheckFiles::write(CheckFiles::starsPath(), marker));
    wrapper->removecheckWithKey(QStringLiteral("20240322_00:00:00 :NONE"));
    wrapper->removeStarWithEventkey(QStringLiteral("20240322_00:00:00 :NONE"));
    // isChanged reports true after the removals, yet that flag alone does not decide which copies
    // get written.
    EXPECT_TRUE(wrapper->isChanged());
    ASSERT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()), marker);
    EXPECT_EQ(fileTable(CheckFiles::starsPath()), marker);
    EXPECT_EQ(groupTicks(), marker.keys());
}

TEST_F(CheckPersistenceTest, TablesLoadedFromTheCloudReachBothFilesAtTheNextSave)
{
    // The files must hold what the tables hold, or switching the cloud copy
    // off would bring back older files.
    setCloudSync(true);
    const QString local = QStringLiteral("20240319_00:00:00 :LOCAL");
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), {{local, QStringLiteral("*")}}));
    ASSERT_TRUE(CheckFiles::write(CheckFiles::starsPath(), {{local, QStringLiteral("*")}}));
    cloud()->setValue(QStringLiteral("ICLOUD_CHECK"), QVariantMap{{kTick, QStringLiteral("*")}});
    cloud()->setValue(QStringLiteral("ICLOUD_STARS"), QVariantMap{{kStar, QStringLiteral("*")}});
    // No save time is stored locally, so the cloud copy, with its usable time, replaces the files'
    // LOCAL marks on load.
    cloud()->setValue(kTimeKey, QStringLiteral("20240320 09:00:00"));
    auto wrapper = relaunch();
    ASSERT_EQ(wrapper->dicChecks().keys(), QStringList{kTick});

    const QString later = QStringLiteral("20240321_00:00:00 :C");
    wrapper->setStarWithEventkey(later);
    ASSERT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    // Only a star changed, yet the tick file now holds the cloud's tick table too.
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).keys(), QStringList{kTick});
    EXPECT_EQ(fileTable(CheckFiles::starsPath()).keys(), QStringList({kStar, later}));

    setCloudSync(false);
    wrapper = relaunch();
    // With the cloud off, the relaunch reads only the files, and they now match what came from the
    // cloud.
    EXPECT_EQ(wrapper->dicChecks().keys(), QStringList{kTick});
    EXPECT_EQ(wrapper->dicStars().keys(), QStringList({kStar, later}));
}

TEST_F(CheckPersistenceTest, AutoSaveWritesOnlyAfterAChange)
{
    auto wrapper = manager();
    wrapper->setCheckWithKey(kTick);
    EXPECT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(sendWatchCount(), 1);
    // No change since the last save, so there is no second post.
    EXPECT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(sendWatchCount(), 1);
}

TEST_F(CheckPersistenceTest, WithCloudSynchronisationOffNothingReachesTheCloud)
{
    setCloudSync(false);
    auto wrapper = manager();
    wrapper->setCheckWithKey(kTick);
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);
    EXPECT_FALSE(cloud()->contains(QStringLiteral("ICLOUD_CHECK")));
    EXPECT_FALSE(cloud()->contains(kTimeKey));
    // The save's time is kept here all the same, for a later switch to the cloud.
    EXPECT_FALSE(settings()->stringForKey(kTimeKey).isEmpty());
    // The files are written as usual.
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).keys(), QStringList{kTick});
}

TEST_F(CheckPersistenceTest, CloudTicksWithLocalStars)
{
    setCloudSync(true);
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), {{QStringLiteral("20240319_00:00:00 :LOCAL"), QStringLiteral("*")}}));
    ASSERT_TRUE(CheckFiles::write(CheckFiles::starsPath(), {{kStar, QStringLiteral("*")}}));
    // The cloud ticks include a key not in mark form and an entry whose value is not text. Only
    // kTick survives the load.
    QVariantMap cloudTicks{{kTick, QStringLiteral("*")},
                           {QStringLiteral("not a key"), QStringLiteral("*")},
                           {QStringLiteral("20240320_00:00:00 :N"), 7}};
    cloud()->setValue(QStringLiteral("ICLOUD_CHECK"), cloudTicks);
    // No local save time is stored, so the cloud's tick table replaces the file's LOCAL mark. The
    // cloud holds no star table, so the stars come from the local file.
    auto wrapper = relaunch();
    EXPECT_EQ(wrapper->dicChecks().keys(), QStringList{kTick});
    EXPECT_EQ(wrapper->dicStars().keys(), QStringList{kStar});
}

TEST_F(CheckPersistenceTest, OlderCloudCopyWarnsButNeverReplacesNewerLocalTables)
{
    setCloudSync(true);
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), {{kTick, QStringLiteral("*")}}));
    cloud()->setValue(QStringLiteral("ICLOUD_CHECK"), QVariantMap{{QStringLiteral("20240101_00:00:00 :OLD"), QStringLiteral("*")}});
    cloud()->setValue(kTimeKey, QStringLiteral("20240101 10:00:00"));
    settings()->setString(QStringLiteral("20240102 09:00:00"), kTimeKey);

    auto wrapper = relaunch();
    // The cloud time (January 1) is older than the local one (January 2), so the file's tables
    // stay. The manager is marked changed, so the next save pushes them to the cloud.
    EXPECT_EQ(wrapper->dicChecks().keys(), QStringList{kTick});
    EXPECT_TRUE(wrapper->isChanged());
    // One second later.
    clock->advanceMSecs(999);
    testenv::pumpTurns();
    EXPECT_TRUE(recordedToasts().isEmpty());
    // The warning comes exactly one second after the load: nothing at 999 ms, the toast at 1000
    // ms.
    clock->advanceMSecs(1);
    ASSERT_TRUE(testenv::pumpUntil([&] { return !recordedToasts().isEmpty(); }));
    EXPECT_EQ(recordedToasts(),
              QStringList{QStringLiteral("<<クラウドフォルダ>>\n\n(NG)クラウドフォルダから古いデータが読み込まれ、チェック/"
                                         "スターがはずれてしまった可能性があります。\n Cloud [20240101 10:00:00]\n Local "
                                         "[20240102 09:00:00] ")});

    // The third warning adds the advice to switch synchronisation off.
    for (int load = 2; load <= 3; ++load) {
        EXPECT_EQ(wrapper->loadCheck(), EventManager::Outcome::Done);
        clock->advanceSeconds(1);
        // Each further load warns one second later. The third also adds the advice toast, so four
        // toasts are expected after load 3.
        ASSERT_TRUE(testenv::pumpUntil([&] { return recordedToasts().size() >= load + (load == 3 ? 1 : 0); }));
    }
    const QStringList toasts = recordedToasts();
    ASSERT_EQ(toasts.size(), 4);
    EXPECT_EQ(toasts.last(), QStringLiteral("クラウドフォルダでの同期をお使いでないのであれば、設定をオフにすることをおすすめ"
                                            "します。\n\n[Settings]>[基本設定][チェック・スターの同期]"));
    // The settings count the three loads that found an older cloud copy.
    EXPECT_EQ(settings()->integerForKey(QStringLiteral("USERDEF_ICLOUD_DATEERROR_CNT_1")), 3);

    // The next save pushes the local tables to the cloud.
    EXPECT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(cloud()->dictionaryForKey(QStringLiteral("ICLOUD_CHECK"))->keys(), QStringList{kTick});
}

TEST_F(CheckPersistenceTest, OnlyACloudCopyWithAUsableNewerTimeReplacesTheLocalTables)
{
    // Now is 2024-03-20 10:00. A cloud time that is no real time, or lies more
    // than a day ahead, counts as absent; a copy without a usable time cannot be
    // newer than this device's last save. No case is an older copy: no warning.
    setCloudSync(true);
    const QString local = QStringLiteral("20240319_00:00:00 :L");
    const struct
    {
        const char *cloudTime; // nullptr: absent
        const char *localTime; // nullptr: this device never saved to the cloud
        bool cloudWins;
    } cases[] = {
        {"20240320 09:00:00", "20240319 09:00:00", true},
        {"20240321 10:00:00", "20240319 09:00:00", true},
        {"99999999 99:99:99", "20240319 09:00:00", false},
        {"20240230 10:00:00", "20240319 09:00:00", false},
        {"20240320 24:00:00", "20240319 09:00:00", false},
        {"20240321 10:00:01", "20240319 09:00:00", false},
        {"garbage", "20240319 09:00:00", false},
        {nullptr, "20240319 09:00:00", false},
        {"99999999 99:99:99", nullptr, true},
        {"20240320 09:00:00", "99999999 99:99:99", true},
    };
    // Example: now is 2024-03-20 10:00. A cloud time of 20240321 10:00:00 lies exactly a day ahead
    // and still wins. One second later it counts as absent, and the local mark stays.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cloudTime ? c.cloudTime : "absent") + " / " + (c.localTime ? c.localTime : "absent"));
        ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), {{local, QStringLiteral("*")}}));
        if (c.cloudTime)
            cloud()->setValue(kTimeKey, QString::fromLatin1(c.cloudTime));
        else
            cloud()->remove(kTimeKey);
        if (c.localTime)
            settings()->setString(QString::fromLatin1(c.localTime), kTimeKey);
        else
            settings()->removeObjectForKey(kTimeKey);
        // The cloud tick table is empty, so a winning cloud copy shows as no ticks and a losing
        // one leaves the file's mark.
        cloud()->setValue(QStringLiteral("ICLOUD_CHECK"), QVariantMap{});
        // Dropping the manager makes the next manager() call load afresh with this case's times.
        EventManager::dropManager();
        EXPECT_EQ(manager()->dicChecks().keys(), c.cloudWins ? QStringList() : QStringList{local});
        // The next save puts the local tables and a good time into the cloud.
        EXPECT_EQ(manager()->isChanged(), !c.cloudWins);
    }
    // Two seconds is past the one-second warning delay. No toast and no waiting work mean that no
    // case scheduled a warning.
    clock->advanceSeconds(2);
    testenv::pumpTurns();
    EXPECT_TRUE(recordedToasts().isEmpty());
    EXPECT_EQ(clock->waitingWork(), 0);
}

TEST_F(CheckPersistenceTest, AFailedWriteIsNotASaveIsToldOnceAndTheNextSaveRetries)
{
    auto wrapper = manager();
    wrapper->setCheckWithKey(kTick);
    BlockedFolder blocked(DataPaths::documentsDir());
    ASSERT_TRUE(blocked.isBlocked());
    // With the documents folder blocked, writing the files fails. The save reports Failed and the
    // change stays pending.
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Failed);
    EXPECT_TRUE(wrapper->isChanged());
    ASSERT_EQ(shell->alerts().size(), 1u) << "the user is told, not only the log";
    // The alert is matched only on the first 20 characters of the localized message.
    EXPECT_TRUE(shell->alerts().front().message.contains(L(QStringLiteral("CHECK_FILES_NOT_SAVED")).left(20)));
    wrapper->setStarWithEventkey(kStar);
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Failed);
    EXPECT_EQ(shell->alerts().size(), 1u) << "once for a run of failures";

    blocked.release();
    // Once the folder is released, the next save writes the pending tick and clears the changed
    // state.
    EXPECT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    EXPECT_FALSE(wrapper->isChanged());
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).keys(), QStringList{kTick});

    BlockedFolder again(DataPaths::documentsDir());
    ASSERT_TRUE(again.isBlocked());
    wrapper->removecheckWithKey(kTick);
    // A removal after the successful save starts a new run of failures, so the user is alerted
    // again.
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Failed);
    EXPECT_EQ(shell->alerts().size(), 2u) << "a new run is told again";
}

TEST_F(CheckPersistenceTest, AnythingButAPlainFileAtATableFileIsSetAsideAndTheMarksOutliveARestart)
{
    setCloudSync(false);
    const QString elsewhere = DataPaths::dataDir() + QStringLiteral("/elsewhere.plist");
    const KeyTable old{{QStringLiteral("20240301_00:00:00 :OLD"), QStringLiteral("*")}};
    // Four kinds of things that are not a plain file, each of which can be planted at a table
    // file's path.
    const std::vector<std::pair<const char *, std::function<bool(const QString &)>>> kinds = {
        {"a link leading nowhere", [](const QString &at) { return QFile::link(at + ".nowhere/none", at); }},
        {"a link to a file",
         [&](const QString &at) { return CheckFiles::write(elsewhere, old) && QFile::link(elsewhere, at); }},
        {"a folder", [](const QString &at) { return QDir().mkpath(at + "/inside"); }},
        {"a pipe", [](const QString &at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
    };
    // Runs every combination: both table paths, each kind, and both moments of planting (before
    // the relaunch, or between the relaunch and the save).
    for (const QString &path : {CheckFiles::ticksPath(), CheckFiles::starsPath()}) {
        for (const auto &[kind, plant] : kinds) {
            for (const bool beforeTheStart : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, %3")
                                 .arg(kind, QFileInfo(path).fileName(),
                                      beforeTheStart ? "before the start" : "between the start and the save")
                                 .toStdString());
                // Each case starts from an empty documents folder, with no link target left over
                // from the case before.
                QDir(DataPaths::documentsDir()).removeRecursively();
                QFile::remove(elsewhere);
                ASSERT_TRUE(QDir().mkpath(DataPaths::documentsDir()));
                LogCapture log;
                if (beforeTheStart) {
                    ASSERT_TRUE(plant(path));
                }
                auto wrapper = relaunch();
                if (!beforeTheStart) {
                    ASSERT_TRUE(plant(path));
                }
                shell->clear();

                wrapper->setCheckWithKey(kTick);
                wrapper->setStarWithEventkey(kStar);
                // The save still succeeds. What sat at the path is renamed aside, and a plain file
                // is written in its place.
                EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);
                wrapper = relaunch();
                EXPECT_TRUE(wrapper->getCheckWithEventkey(kTick)) << "acknowledged, so kept";
                EXPECT_TRUE(wrapper->getStarWithEventkey(kStar));

                struct stat info {};
                // lstat does not follow links, so a link left at the path would fail the
                // regular-file test.
                EXPECT_TRUE(::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
                    << "a plain file in its place";
                const QStringList aside =
                    QDir(DataPaths::documentsDir())
                        .entryList({QFileInfo(path).fileName() + ".unreadable-*"},
                                   QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
                EXPECT_EQ(aside.size(), 1) << "what was there is kept under another name";
                const QStringList warnings = log.messages().filter(path + " ");
                EXPECT_EQ(warnings.filter("set aside").size(), 1) << warnings.join("\n").toStdString();
                EXPECT_TRUE(shell->alerts().empty());
                // Only the link-to-a-file kind creates this target, and it must still hold the old
                // table after the save.
                if (QFileInfo::exists(elsewhere)) {
                    EXPECT_EQ(CheckFiles::read(elsewhere), old) << "nothing written through the link";
                }
            }
        }
    }
}

// A cloud store that counts its writes and refuses every write of the tick
// table while refuseTicks is set.
class RecordingCloud : public MemoryKeyValueStore
{
public:
    // Counts every write attempt, refused ones included.
    WriteResult setValue(const QString &key, const QVariant &value) override
    {
        ++writes;
        // A refusal returns false and leaves the stored value as it was.
        if (refuseTicks && key == QStringLiteral("ICLOUD_CHECK"))
            return false;
        return MemoryKeyValueStore::setValue(key, value);
    }
    bool modifyValues(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change) override
    {
        ++writes;
        // A write of several keys is refused as a whole if its keys include the tick table.
        if (refuseTicks && keys.contains(QStringLiteral("ICLOUD_CHECK")))
            return false;
        return MemoryKeyValueStore::modifyValues(keys, change);
    }
    std::atomic_bool refuseTicks{false};
    std::atomic_int writes{0};
};

TEST_F(CheckPersistenceTest, ASaveCopiesBothTablesWithItsTimeToTheCloudInOneWrite)
{
    auto recording = std::make_shared<RecordingCloud>();
    storage->setCloudStore(recording);
    setCloudSync(true);
    auto wrapper = relaunch();
    wrapper->setStarWithEventkey(kStar);
    ASSERT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);

    // Only the writes of the save below are counted, after the first save has already filled the
    // cloud.
    recording->writes = 0;
    clock->set(at(2024, 3, 20, 10, 15, 30));
    wrapper->setCheckWithKey(kTick);
    ASSERT_EQ(wrapper->autoSaveCheck(), EventManager::Outcome::Done);
    // A single write carries both tables and the save time.
    EXPECT_EQ(recording->writes, 1);
    EXPECT_EQ(recording->dictionaryForKey(QStringLiteral("ICLOUD_CHECK"))->keys(), QStringList{kTick});
    EXPECT_EQ(recording->dictionaryForKey(QStringLiteral("ICLOUD_STARS"))->keys(), QStringList{kStar});
    EXPECT_EQ(recording->stringForKey(kTimeKey), QStringLiteral("20240320 10:15:30"));
    EXPECT_EQ(settings()->stringForKey(kTimeKey), QStringLiteral("20240320 10:15:30"));
}

TEST_F(CheckPersistenceTest, ACloudCopyWhoseTablesDidNotArriveNeverReplacesTheNewerFiles)
{
    auto refusing = std::make_shared<RecordingCloud>();
    storage->setCloudStore(refusing);
    setCloudSync(true);
    auto wrapper = relaunch();
    wrapper->setCheckWithKey(kTick);
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);

    const QString later = QStringLiteral("20240321_00:00:00 :C");
    // From here on, every write touching the tick table is refused. The clock moves 60 s, so the
    // second save gets a later time.
    refusing->refuseTicks = true;
    clock->advanceSeconds(60);
    wrapper->setCheckWithKey(later);
    // A refused cloud write does not make the save fail, and the files get both ticks.
    EXPECT_EQ(wrapper->saveCheck(), EventManager::Outcome::Done);
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).keys(), QStringList({kTick, later}));

    // The cloud still holds the first table: the next load keeps the files.
    wrapper = relaunch();
    EXPECT_EQ(wrapper->dicChecks().keys(), QStringList({kTick, later}));
}

TEST_F(CheckPersistenceTest, CallsThatFindTheBusyFlagRunHalfASecondLaterEvenFromThreadsWithoutEventLoop)
{
    // The first save is held at the gate until release, which keeps the busy flag set while the
    // other calls arrive.
    auto gate = std::make_shared<GateCodec>(std::make_shared<LibplistCodec>());
    standIns.propertyListCodec = gate;
    auto wrapper = relaunch();
    wrapper->setCheckWithKey(kTick);
    EventManager::Outcome busy = EventManager::Outcome::Failed;
    std::thread busySaver([wrapper, &busy] { busy = wrapper->saveCheck(); });
    // Waits until the busy saver is held at the gate.
    gate->waitUntilEntered();

    // A tick and a save from a thread that runs no event loop (the watch).
    EventManager::Outcome fromWorker = EventManager::Outcome::Done;
    std::thread worker([&] {
        wrapper->setCheckWithKey(kStar);
        fromWorker = wrapper->saveCheck();
    });
    worker.join();
    // A call that finds the flag set returns Deferred at once instead of waiting. Here that
    // happens to the worker's save and to the main thread's load.
    EXPECT_EQ(fromWorker, EventManager::Outcome::Deferred);
    EXPECT_EQ(wrapper->loadCheck(), EventManager::Outcome::Deferred);

    gate->release();
    busySaver.join();
    EXPECT_EQ(busy, EventManager::Outcome::Done);
    // Half a second later both run again, on the main thread.
    clock->advanceMSecs(499);
    testenv::pumpTurns();
    // At 499 ms the file holds only the busy save's tick, and two repeats wait: the worker's save
    // and the main thread's load.
    EXPECT_EQ(fileTable(CheckFiles::ticksPath()).size(), 1);
    EXPECT_EQ(clock->waitingWork(), 2);
    clock->advanceMSecs(1);
    // At 500 ms the repeated save also writes the worker's mark.
    ASSERT_TRUE(testenv::pumpUntil([&] { return fileTable(CheckFiles::ticksPath()).size() == 2; }));
    testenv::pumpTurns();
    // After the repeated load the table still holds both marks.
    EXPECT_EQ(wrapper->dicChecks().size(), 2);
}

TEST_F(CheckPersistenceTest, OverlappingTicksSavesAndLoadsFromSeveralThreadsLoseNothing)
{
    setCloudSync(false);
    auto wrapper = manager();
    constexpr int kTicks = 300;
    std::atomic_bool done{false};
    // Sets 300 distinct ticks, saving after every tenth one with a short pause.
    std::thread ticker([&] {
        for (int i = 0; i < kTicks; ++i) {
            wrapper->setCheckWithKey(QStringLiteral("20240320_00:00:00 :T%1").arg(i));
            if (i % 10 == 0) {
                // Any outcome: a deferred save repeats, a later one catches up.
                (void)wrapper->saveCheck();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        done = true;
    });
    std::thread loader([&] {
        // Loads and saves until the ticker is done or 40 rounds have passed.
        for (int round = 0; round < 40 && !done; ++round) {
            (void)wrapper->loadCheck();
            (void)wrapper->saveCheck();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // The main thread reads and saves too, and serves the threads' requests.
    EXPECT_TRUE(testenv::waitUntil([&] { return done.load(); }, [&] {
        (void)wrapper->dicChecks();
        (void)wrapper->autoSaveCheck();
        testenv::pumpTurns(1);
    }));
    ticker.join();
    loader.join();
    // Every tick is still in the table, none lost to an overlapping load.
    EXPECT_EQ(wrapper->dicChecks().size(), kTicks);
    // Pending repeats end; the last save holds every tick.
    clock->advanceSeconds(1);
    testenv::pumpTurns();
    // Autosaves on each turn until a save has written all 300 ticks to the file.
    ASSERT_TRUE(testenv::pumpUntil([&] {
        (void)wrapper->autoSaveCheck();
        return fileTable(CheckFiles::ticksPath()).size() == kTicks;
    }));
    // A fresh manager reads all 300 ticks back from the file.
    EXPECT_EQ(relaunch()->dicChecks().size(), kTicks);
}

} // namespace
