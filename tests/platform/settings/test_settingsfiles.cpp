/*
 * Exercises the file-backed settings stores end to end. Each case starts on an empty home folder
 * with a FileSettingsStorage. Values are written through UserDefManager or GudManager and then
 * read straight from disk with KeyValueFile to see what was saved. Between end() and relaunch(),
 * cases damage, remove or replace files, and they run a helper program to act as another process
 * or device. Outcomes are judged by shell alerts and banners, recorded terminations and captured
 * log lines. lockWaitMs is read in prepare(), so a case must set it before the relaunch() it
 * should affect.
 */
#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "core/settings/utilicloudstore.h"
#include "platform/settings/cloudfolderstore.h"
#include "platform/settings/filelock.h"
#include "platform/settings/filesettingsstorage.h"
#include "platform/settings/keyvaluefile.h"
#include "tests/platform/settings/useronly.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every case starts on an empty data folder with file-backed stores.
class SettingsFilesTest : public EnvironmentTest
{
protected:
    // Wipes and recreates the home folder so no file from an earlier case is read; this runs
    // before SetUp, so the stores of the first start find the folder empty.
    SettingsFilesTest()
    {
        QDir(testenv::homeDir()).removeRecursively();
        QDir().mkpath(testenv::homeDir());
    }

    // Each start reads the files anew.
    void prepare() override { standIns.settingsStorage = std::make_shared<FileSettingsStorage>(lockWaitMs); }

    // The observer is removed after the base teardown because the cloud case registers a lambda
    // that captures its own locals by reference; left registered, a later post would write into a
    // finished stack frame.
    void TearDown() override
    {
        EnvironmentTest::TearDown();
        NotificationCenter::defaultCenter().removeObserver(this);
    }

    // As at the next start of the application: new stores read from the files.
    std::shared_ptr<UserDefManager> relaunch()
    {
        // The manager is fetched after the base relaunch, so the caller gets the instance built on
        // the new storage rather than the one from before end().
        EnvironmentTest::relaunch();
        return UserDefManager::sharedManager();
    }

    // Passed to FileSettingsStorage in prepare(); a case that changes it must call relaunch()
    // afterwards before the new wait applies.
    int lockWaitMs = 5000;

    // Builds a new KeyValueFile on each call, so no object is carried from one check to the next.
    static KeyValueFile defaultsFile() { return KeyValueFile(FileSettingsStorage::standardDefaultsPath()); }
    static KeyValueFile mirrorFile() { return KeyValueFile(FileSettingsStorage::keychainMirrorPath()); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; a failing run shows the helper's stderr and still returns whatever it
    // printed.
    static QString runHelper(const QStringList &arguments)
    {
        QProcess helper;
        helper.start(PLOVIK_KVHELPER, arguments);
        EXPECT_TRUE(helper.waitForFinished(testenv::kHangGuardMs));
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        return QString::fromUtf8(helper.readAllStandardOutput());
    }
};

} // namespace

// The integer and the array written through the manager must reach both the settings file and the
// mirror, while a value set directly on userDefault() reaches the settings file only. The two
// files must live in different folders, and a removal must clear the key from both.
TEST_F(SettingsFilesTest, ValuesReachBothFiles)
{
    auto store = UserDefManager::sharedManager();
    store->setInteger(6, "SETTINGS_DEFAULT_LENGTH");
    store->setMutableArray(QStringList{"b", "a"}, "USERDEF_TITLE_HISTORY_ARRAY");
    store->userDefault()->setValue("choiceCalendarName", QStringList{"cal"});
    EXPECT_EQ(defaultsFile().integerForKey("SETTINGS_DEFAULT_LENGTH"), 6);
    EXPECT_EQ(mirrorFile().integerForKey("SETTINGS_DEFAULT_LENGTH"), 6);
    EXPECT_EQ(mirrorFile().stringArrayForKey("USERDEF_TITLE_HISTORY_ARRAY"), QStringList({"b", "a"}));
    EXPECT_FALSE(mirrorFile().contains("choiceCalendarName"));
    EXPECT_NE(QFileInfo(FileSettingsStorage::keychainMirrorPath()).absolutePath(),
              QFileInfo(FileSettingsStorage::standardDefaultsPath()).absolutePath());
    store->removeObjectForKey("SETTINGS_DEFAULT_LENGTH");
    EXPECT_FALSE(defaultsFile().contains("SETTINGS_DEFAULT_LENGTH"));
    EXPECT_FALSE(mirrorFile().contains("SETTINGS_DEFAULT_LENGTH"));
}

// With the settings file gone but the mirror left in place, the next start must enter backup mode
// and serve the mirrored value.
TEST_F(SettingsFilesTest, LostSettingsFileGivesBackupModeFromTheMirror)
{
    UserDefManager::sharedManager()->setInteger(12, "USERDEF_SETTINGS_STYLE_SELECT");
    end();
    ASSERT_TRUE(QFile::remove(FileSettingsStorage::standardDefaultsPath()));

    auto store = relaunch();
    ASSERT_TRUE(store->isBackupMode());
    EXPECT_EQ(store->integerForKey("USERDEF_SETTINGS_STYLE_SELECT"), 12);
    // Keys that were never written still answer with their default values while in backup mode.
    EXPECT_EQ(store->integerForKey("USERDEF_QUICKBAR_START3"), 17);
    EXPECT_EQ(store->integerForKey("USERDEF_SETTINGS_ICLOUD_USE"), 1);

    // After forceAliveSet, the following start is expected to come up out of backup mode.
    store->forceAliveSet();
    EXPECT_FALSE(relaunch()->isBackupMode());
}

// Truncating to half the size, for example 200 bytes down to 100, cuts the JSON mid-way, so the
// file can no longer be parsed.
TEST_F(SettingsFilesTest, DamagedSettingsFileIsReportedOnceAndTheMirrorServes)
{
    UserDefManager::sharedManager()->setInteger(12, "USERDEF_SETTINGS_STYLE_SELECT");
    end();
    QFile file(FileSettingsStorage::standardDefaultsPath());
    ASSERT_TRUE(file.resize(file.size() / 2));

    auto store = relaunch();
    EXPECT_TRUE(store->isBackupMode());
    EXPECT_EQ(store->integerForKey("USERDEF_SETTINGS_STYLE_SELECT"), 12);
    // The damaged start must not write defaults over the mirror, or the saved 12 would be lost.
    EXPECT_EQ(mirrorFile().integerForKey("USERDEF_SETTINGS_STYLE_SELECT"), 12) << "not overwritten by defaults";
    // The report is posted to the main thread.
    testenv::pumpTurns();
    // A second start, with its own pumped turns, must add no banner: one report in all across both
    // starts, and no termination.
    relaunch();
    testenv::pumpTurns();
    EXPECT_EQ(shell->banners().size(), 1);
    EXPECT_TRUE(recordedTerminations().empty());
}

// The mirror is left as an unterminated JSON fragment. The start must stay out of backup mode and
// rewrite the mirror from the settings file, including the alive flag.
TEST_F(SettingsFilesTest, DamagedMirrorIsRebuiltFromTheSettingsFile)
{
    UserDefManager::sharedManager()->setInteger(12, "USERDEF_SETTINGS_STYLE_SELECT");
    end();
    QFile file(FileSettingsStorage::keychainMirrorPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"USERDEF_ALIVE\"");
    file.close();

    auto store = relaunch();
    EXPECT_FALSE(store->isBackupMode());
    EXPECT_EQ(mirrorFile().integerForKey("USERDEF_SETTINGS_STYLE_SELECT"), 12);
    EXPECT_EQ(mirrorFile().integerForKey("USERDEF_ALIVE"), 1);
    EXPECT_TRUE(recordedTerminations().empty());
}

TEST_F(SettingsFilesTest, MirrorThatCannotBeWrittenEndsWithDataError)
{
    auto store = UserDefManager::sharedManager();
    const QString folder = QFileInfo(FileSettingsStorage::keychainMirrorPath()).absolutePath();
    // Removing the folder and then opening a file by its path leaves a plain file where the
    // mirror's folder should be, so the mirror cannot be created.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The expected outcome is one DATA ERROR alert and one nonzero termination, while the settings
    // file still receives the value.
    store->setInteger(3, "USERDEF_SOUNDON");
    ASSERT_EQ(shell->alerts().size(), 1u);
    EXPECT_EQ(shell->alerts().front().title, "DATA ERROR");
    ASSERT_EQ(recordedTerminations().size(), 1u);
    EXPECT_NE(recordedTerminations().front(), 0);
    EXPECT_EQ(defaultsFile().integerForKey("USERDEF_SOUNDON"), 3);
}

TEST_F(SettingsFilesTest, ALockLeftByACrashEndsNothing)
{
    // Empty lock files beside the settings and the mirror, as a process killed
    // while taking them leaves them: a restart right after must work.
    end();
    for (const QString &file : {FileSettingsStorage::standardDefaultsPath(), FileSettingsStorage::keychainMirrorPath()}) {
        // The QFile closes at the end of each loop pass, so the lock files exist but are held by
        // no one.
        QFile lock(file + ".lock");
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // No wait at all: a lock file nobody holds is no lock.
    lockWaitMs = 0;
    auto store = relaunch();
    store->setInteger(3, "USERDEF_SOUNDON");
    EXPECT_TRUE(shell->alerts().empty());
    EXPECT_TRUE(recordedTerminations().empty());
    EXPECT_EQ(defaultsFile().integerForKey("USERDEF_SOUNDON"), 3);
    EXPECT_EQ(mirrorFile().integerForKey("USERDEF_SOUNDON"), 3);
}

// Values written by the helper must be read by GudManager here without a restart, and the reverse
// as well.
TEST_F(SettingsFilesTest, AnotherProcessSeesAppGroupWritesAtOnce)
{
    runHelper({"set", "formatStringFromDateTimeFull", "20260101 10:00:00"});
    EXPECT_EQ(GudManager::sharedManager()->stringForKey("formatStringFromDateTimeFull"), "20260101 10:00:00");
    GudManager::sharedManager()->setString("20260102 11:00:00", "formatStringFromDateTimeFull");
    EXPECT_EQ(runHelper({"get", "formatStringFromDateTimeFull"}), "20260102 11:00:00");
    // Both the app group file and its folder are checked by userOnly.
    EXPECT_TRUE(userOnly(FileSettingsStorage::appGroupPath(GudManager::kSuiteName)));
    EXPECT_TRUE(userOnly(QFileInfo(FileSettingsStorage::appGroupPath(GudManager::kSuiteName)).absolutePath()));
}

// The helper and two threads in this process each append kEach entries, keyed with the prefixes h,
// w and m, to the same queue at the same time.
TEST_F(SettingsFilesTest, ConcurrentAppendsToTheCommandQueueLoseNothing)
{
    constexpr int kEach = 120;
    QProcess helper;
    helper.start(PLOVIK_KVHELPER, {"append", QString::number(kEach), "h"});
    ASSERT_TRUE(helper.waitForStarted());
    // Off the main thread, which waits for no other process.
    const auto appendAll = [gud = GudManager::sharedManager()](QChar writer, int *appended) {
        // appendToArray returns a bool that is added to the counter, so a count equal to kEach
        // means every call reported success.
        for (int i = 0; i < kEach; ++i)
            *appended += gud->appendToArray(
                QVariantMap{{"CMD_COMMAND", "CMD_CHECKON"}, {"CMD_KEY", writer + QString::number(i)}},
                GudManager::kCommandArrayKey);
    };
    int appendedW = 0;
    int appendedM = 0;
    std::thread worker(appendAll, QLatin1Char('w'), &appendedW);
    std::thread another(appendAll, QLatin1Char('m'), &appendedM);
    worker.join();
    another.join();
    EXPECT_EQ(appendedW, kEach);
    EXPECT_EQ(appendedM, kEach);
    // The helper gets up to 60 seconds to finish its own appends.
    ASSERT_TRUE(helper.waitForFinished(60000));
    ASSERT_EQ(helper.exitCode(), 0);

    const QVariantList taken = GudManager::sharedManager()->takeArray(GudManager::kCommandArrayKey);
    QSet<QString> keys;
    QHash<QChar, int> next;
    for (const QVariant &entry : taken) {
        const QString key = entry.toMap().value("CMD_KEY").toString();
        keys.insert(key);
        // Each writer's numbers must come out in sequence. For key "w1", mid(1) gives 1 and
        // next['w'] must hold 1, having advanced past "w0"; the counter is then bumped to 2.
        EXPECT_EQ(key.mid(1).toInt(), next[key.front()]++) << "in order per writer";
    }
    // 360 distinct keys in a list of 360 entries means no append was lost or duplicated.
    EXPECT_EQ(keys.size(), 3 * kEach);
    EXPECT_EQ(taken.size(), 3 * kEach);
    // A second take must find the queue emptied by the first.
    EXPECT_TRUE(GudManager::sharedManager()->takeArray(GudManager::kCommandArrayKey).isEmpty());
}

TEST_F(SettingsFilesTest, CloudChangeFromAnotherDeviceArrivesOnceOnTheMainThread)
{
    auto store = UserDefManager::sharedManager();
    auto cloud = store->iCloudStore();
    ASSERT_NE(cloud, nullptr);
    std::vector<QVariantMap> posts;
    std::vector<bool> onMain;
    // Each post is recorded together with whether it arrived on the main thread.
    NotificationCenter::defaultCenter().addObserver(this, UtilIcloudStore::kDidChangeExternallyNotification,
                                                    [&](const QVariantMap &info) {
                                                        posts.push_back(info);
                                                        onMain.push_back(MainThread::isCurrent());
                                                    });
    // Another device writes key; waits for a post that names it.
    const auto writtenElsewhere = [&](const QString &key, const QString &text) {
        const size_t before = posts.size();
        // The helper writes the key into the default cloud folder, acting as another device; the
        // pump stops once a post naming that key arrives, and the lambda returns whether it did.
        runHelper({"cloudset", FileSettingsStorage::defaultCloudFolder(), key, text});
        return testenv::pumpUntil([&] {
            return posts.size() > before && posts.back().value("changedKeys").toStringList().contains(key);
        });
    };
    const QStringList dateKey{"formatStringFromDateTimeFull"};
    const QStringList otherKey{"anotherDevicesKey"};

    // Our own writes are no external change: the next change from outside
    // is posted alone.
    ASSERT_TRUE(cloud->setValue(dateKey.front(), "20260101 10:00:00"));
    ASSERT_TRUE(writtenElsewhere(otherKey.front(), "first"));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.back().value("changedKeys").toStringList(), otherKey);

    // Posted once: the next change from outside is the next post.
    ASSERT_TRUE(writtenElsewhere(dateKey.front(), "20260105 10:00:00"));
    ASSERT_TRUE(writtenElsewhere(otherKey.front(), "second"));
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts.at(1).value("changedKeys").toStringList(), dateKey);
    EXPECT_EQ(posts.at(2).value("changedKeys").toStringList(), otherKey);
    // All three posts must have been delivered on the main thread.
    EXPECT_EQ(onMain, std::vector<bool>(3, true));
    // The value from outside replaces the one this process wrote earlier.
    EXPECT_EQ(cloud->stringForKey(dateKey.front()), "20260105 10:00:00");
}

// The cloud store is returned only while cloud use is on and its folder can be created.
TEST_F(SettingsFilesTest, CloudStoreAnswersOnlyWhileOnAndItsFolderIsUsable)
{
    auto store = UserDefManager::sharedManager();
    EXPECT_NE(store->iCloudStore(), nullptr);

    const QString blocked = testenv::homeDir() + "/not-a-folder";
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Pointing the folder beneath a plain file makes it unusable, so no store is returned and
    // isTekiseiIcloud reports false.
    store->userDefault()->setValue(FileSettingsStorage::kCloudFolderKey, blocked + "/cloud");
    EXPECT_EQ(store->iCloudStore(), nullptr);
    EXPECT_FALSE(store->isTekiseiIcloud());

    // With cloud use turned off, there is still no store, but isTekiseiIcloud reports true.
    store->setInteger(0, "USERDEF_SETTINGS_ICLOUD_USE");
    EXPECT_EQ(store->iCloudStore(), nullptr);
    EXPECT_TRUE(store->isTekiseiIcloud());

    const QString synced = testenv::homeDir() + "/synced";
    store->userDefault()->setValue(FileSettingsStorage::kCloudFolderKey, synced);
    store->setInteger(1, "USERDEF_SETTINGS_ICLOUD_USE");
    auto cloud = store->iCloudStore();
    ASSERT_NE(cloud, nullptr);
    ASSERT_TRUE(cloud->setValue("ICLOUD_CHECK", QVariantMap{{"k", "*"}}));
    // A write to a usable folder must create the store's file there.
    EXPECT_TRUE(QFile::exists(synced + "/" + CloudFolderStore::kFileName));
}

// A cut JSON cloud file yields a store that returns no value for the key, reports a fault once
// through takeFault, and still accepts a new write.
TEST_F(SettingsFilesTest, DamagedCloudFileIsReportedAndNotUsed)
{
    const QString folder = FileSettingsStorage::defaultCloudFolder();
    QDir().mkpath(folder);
    QFile file(folder + "/" + CloudFolderStore::kFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"ICLOUD_CHECK\": {\"k\": ");
    file.close();

    auto cloud = UserDefManager::sharedManager()->iCloudStore();
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(cloud->dictionaryForKey("ICLOUD_CHECK").has_value());
    EXPECT_FALSE(cloud->takeFault().isEmpty());
    EXPECT_TRUE(cloud->setValue("ICLOUD_CHECK", QVariantMap{{"k", "*"}}));
}

TEST_F(SettingsFilesTest, DamagedOrForeignAppGroupFileNeverBreaksTheApplication)
{
    const QString path = FileSettingsStorage::appGroupPath(GudManager::kSuiteName);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The array mixes one valid command, a bare number and a map whose key is a list; the checks
    // mix a "$date" object with a plain string; the calendars value is a string instead of a list.
    file.write(R"({"GUD_COMMANDARRAY": [{"CMD_COMMAND": "CMD_CHECKON", "CMD_KEY": "k1"}, 5, {"CMD_KEY": [1]}],
                   "GUD_RET_CHECKS": {"k2": {"$date": "2026-01-02T09:00:00.000+01:00"}, "k3": "now"},
                   "GUD_C_CALENDARS": "cal-a"})");
    file.close();
    auto gud = GudManager::sharedManager();
    // A value of the wrong type reads as absent rather than being converted.
    EXPECT_EQ(gud->arrayForKey("GUD_C_CALENDARS"), std::nullopt);
    const QVariantMap ticks = gud->dictionaryForKey("GUD_RET_CHECKS").value();
    // Only the entry whose value is a date object is kept; "k3" is dropped.
    EXPECT_EQ(ticks.keys(), QStringList{"k2"});
    EXPECT_EQ(ticks.value("k2").toDateTime(), at(2026, 1, 2, 9, 0));
    // Only the first, well-formed command is taken from the queue.
    EXPECT_EQ(gud->takeArray(GudManager::kCommandArrayKey).size(), 1);

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is then cut off mid-object.
    file.write("{\"GUD_CHECKS\": {\"k\": \"*\"");
    file.close();
    EXPECT_FALSE(gud->dictionaryForKey("GUD_CHECKS").has_value());
    EXPECT_TRUE(gud->appendToArray(QVariantMap{{"CMD_COMMAND", "CMD_STARADD"}, {"CMD_KEY", "k"}},
                                   GudManager::kCommandArrayKey));
    // The append after the damaged content leaves exactly one entry on disk, so nothing from the
    // broken file was carried over.
    EXPECT_EQ(KeyValueFile(path).arrayForKey(GudManager::kCommandArrayKey)->size(), 1);
}

TEST_F(SettingsFilesTest, AQueueOverTheReadBoundIsSetAsideNotDroppedByTheNextAppend)
{
    const QString path = FileSettingsStorage::appGroupPath(GudManager::kSuiteName);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The queue is written with one more entry than kMaxOutsideEntries, and another value is
        // placed ahead of it in the same file.
        file.write(R"({"GUD_ZURASI_TIME_MODE": 2, "GUD_COMMANDARRAY": [)");
        const QByteArray entry = R"({"CMD_COMMAND": "CMD_CHECKON", "CMD_KEY": "k"},)";
        file.write(entry.repeated(kMaxOutsideEntries));
        file.write(R"({"CMD_COMMAND": "CMD_CHECKON", "CMD_KEY": "last"}]})");
    }
    // The bytes read here are what the set-aside copy must match exactly; a failed open gives an
    // empty array, and the comparison then fails.
    const QByteArray original = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto gud = GudManager::sharedManager();
    ASSERT_TRUE(gud->appendToArray(QVariantMap{{"CMD_COMMAND", "CMD_STARADD"}, {"CMD_KEY", "new"}},
                                   GudManager::kCommandArrayKey));
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList aside = QDir(folder).entryList({"defaults.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "the long queue is kept under another name";
    QFile kept(folder + "/" + aside.front());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll() == original);
    EXPECT_EQ(gud->integerForKey("GUD_ZURASI_TIME_MODE"), 2) << "the other values stay";
    // After the file is set aside, the queue holds only the new entry.
    EXPECT_EQ(gud->takeArray(GudManager::kCommandArrayKey).size(), 1);
}

TEST_F(SettingsFilesTest, AnOverlongTextSetsTheAppGroupFileAsideAndKeepsItsJournal)
{
    const QString path = FileSettingsStorage::appGroupPath(GudManager::kSuiteName);
    auto gud = GudManager::sharedManager();
    gud->setInteger(2, "GUD_ZURASI_TIME_MODE");
    const QVariantMap queued{{"CMD_COMMAND", "CMD_CHECKON"}, {"CMD_KEY", "20260102_09:00:00 :a"}};
    ASSERT_TRUE(gud->appendToArray(queued, GudManager::kCommandArrayKey));
    // Another program puts a long text into the file; the journal of appends stays named in it.
    for (const QString &key : {QStringLiteral("GUD_C_CALENDARS"), QStringLiteral("foreign")}) {
        SCOPED_TRACE(key.toStdString());
        // A text of 2 * 1024 * 1024 characters is written straight into the file, bypassing the
        // manager.
        ASSERT_TRUE(KeyValueFile(path).setValue(key, QStringList{QString(2 * 1024 * 1024, QLatin1Char('x'))}));

        EXPECT_EQ(gud->integerForKey("GUD_ZURASI_TIME_MODE"), 2) << "the other values stay";
        // The overlong value is not served.
        EXPECT_FALSE(gud->objectForKey(key).isValid());
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList aside = QDir(folder).entryList({"defaults.json.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << "the file with the long text is kept under another name";
        QFile kept(folder + "/" + aside.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_GT(kept.size(), 1024 * 1024);
        // The copy is removed so that the next key's pass again finds exactly one set-aside file.
        ASSERT_TRUE(QFile::remove(kept.fileName()));
        // The file left in place is back under 64 KiB.
        EXPECT_LT(QFileInfo(path).size(), 64 * 1024);
        EXPECT_EQ(gud->arrayForKey(GudManager::kCommandArrayKey), QVariantList{queued}) << "the journal stays";
    }
}

// Runs 18 combinations: each of the three store files and their lock files, each with a dangling
// link, a folder or a pipe placed at it.
TEST_F(SettingsFilesTest, ALinkFolderOrPipeAtAStoreFileIsSetAsideWithOneWarning)
{
    const QString group = FileSettingsStorage::appGroupPath(GudManager::kSuiteName);
    const QString mirror = FileSettingsStorage::keychainMirrorPath();
    const QString defaults = FileSettingsStorage::standardDefaultsPath();
    const std::vector<std::pair<const char *, std::function<bool(const QString &)>>> planted = {
        {"a dangling link", [](const QString &at) { return QFile::link(at + ".nowhere/none", at); }},
        {"a folder", [](const QString &at) { return QDir().mkpath(at); }},
        {"a pipe", [](const QString &at) { return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
    };
    for (const QString &path : {mirror, mirror + ".lock", defaults, defaults + ".lock", group, group + ".lock"}) {
        for (const auto &[kind, plant] : planted) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(kind, QFileInfo(path).fileName()).toStdString());
            // Every combination starts over from an empty home folder, with the shell and recorded
            // terminations cleared, so each one is judged alone.
            end();
            QDir(testenv::homeDir()).removeRecursively();
            QDir().mkpath(QFileInfo(path).absolutePath());
            ASSERT_TRUE(plant(path));
            shell->clear();
            clearRecordedTerminations();

            LogCapture log;
            auto store = relaunch();
            store->setInteger(3, "USERDEF_SOUNDON");
            const QVariantMap command{{"CMD_COMMAND", "CMD_CHECKON"}, {"CMD_KEY", "k"}};
            EXPECT_TRUE(GudManager::sharedManager()->appendToArray(command, GudManager::kCommandArrayKey));
            EXPECT_EQ(GudManager::sharedManager()->takeArray(GudManager::kCommandArrayKey), QVariantList{command});
            testenv::pumpTurns();

            EXPECT_TRUE(recordedTerminations().empty());
            EXPECT_TRUE(shell->alerts().empty());
            EXPECT_EQ(defaultsFile().integerForKey("USERDEF_SOUNDON"), 3);
            EXPECT_EQ(mirrorFile().integerForKey("USERDEF_SOUNDON"), 3);
            struct stat info {};
            // lstat rather than stat is used so that a link at the path is seen as a link instead
            // of as its target.
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << "a plain file in its place";
            const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                          .entryList({QFileInfo(path).fileName() + ".unreadable-*"},
                                                     QDir::AllEntries | QDir::System | QDir::Hidden);
            EXPECT_EQ(aside.size(), 1) << "what was there is kept under another name";
            // Filtering on the path followed by a space keeps lines about, for example,
            // "defaults.json.lock" out of the count when the path is "defaults.json".
            const QStringList warnings = log.messages().filter(path + " ");
            EXPECT_EQ(warnings.filter("set aside").size(), 1) << warnings.join("\n").toStdString();
            EXPECT_LE(shell->banners().size(), 1);
        }
    }
}

TEST_F(SettingsFilesTest, TheWindowNeverWaitsForAnAppGroupFileAnotherProcessHolds)
{
    // So long that a write which waited could only end by the guard's release below.
    lockWaitMs = 10 * 60 * 1000;
    relaunch();
    const QString path = FileSettingsStorage::appGroupPath(GudManager::kSuiteName);
    const QString key = QStringLiteral("formatStringFromDateTimeFull");
    auto gud = GudManager::sharedManager();
    ASSERT_TRUE(gud->setObject(QStringLiteral("20260101 10:00:00"), key));
    FileLock other(path + ".lock");
    // Takes the store's own lock file with no wait, as another process would.
    ASSERT_EQ(other.lock(0), FileLock::Result::Locked);

    std::mutex mutex;
    std::condition_variable answeredChanged;
    bool answered = false;
    bool released = false;
    // A hang guard, ahead of the test's own watchdog: a write that waited is
    // let go and then reported.
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        // If no answer comes within 45 seconds, the guard unlocks and sets released, so the test
        // ends with a failure instead of hanging.
        if (!answeredChanged.wait_for(lock, std::chrono::seconds(45), [&] { return answered; })) {
            released = true;
            other.unlock();
        }
    });
    // Both calls run while the lock is held; neither may wait on it.
    const KeyValueStore::WriteResult first = gud->setObject(QStringLiteral("20260102 11:00:00"), key);
    const bool modified =
        gud->modify(key, [](const QVariant &) { return QVariant(QStringLiteral("20260103 12:00:00")); });
    {
        std::lock_guard lock(mutex);
        answered = true;
    }
    answeredChanged.notify_all();
    guard.join();
    ASSERT_FALSE(released) << "a write waited for the other process";
    EXPECT_TRUE(first.isPending()) << "the first write is answered at once, as those after it";
    EXPECT_FALSE(modified) << "a read-modify-write cannot be kept for later: refused at once";
    EXPECT_EQ(gud->stringForKey(key), "20260102 11:00:00") << "seen at once";
    EXPECT_EQ(KeyValueFile(path).stringForKey(key), "20260101 10:00:00") << "not saved while held";

    other.unlock();
    // After the unlock, advancing the test clock by one retry interval should let the kept write
    // reach the file during pumping.
    clock->advanceMSecs(KeyValueFile::kRetryMs);
    EXPECT_TRUE(testenv::pumpUntil([&] { return KeyValueFile(path).stringForKey(key) == "20260102 11:00:00"; }));
}

TEST_F(SettingsFilesTest, TheEndWaitsForChangesKeptForAHeldAppGroupFile)
{
    // A short 50 ms wait makes writes give up quickly and keep their changes for later.
    lockWaitMs = 50;
    relaunch();
    const QString path = FileSettingsStorage::appGroupPath(GudManager::kSuiteName);
    // Held until the end waits for it, however late that comes.
    const QString release = testenv::homeDir() + "/release-app-group";
    QProcess holder;
    holder.start(PLOVIK_KVHELPER, {"hold", path + ".lock", "until:" + release});
    // Waiting for the helper's first output ensures the lock is held before the write below.
    ASSERT_TRUE(holder.waitForReadyRead(testenv::kHangGuardMs));
    GudManager::sharedManager()->setInteger(2, "GUD_ZURASI_TIME_MODE");
    EXPECT_EQ(GudManager::sharedManager()->integerForKey("GUD_ZURASI_TIME_MODE"), 2);
    // A key absent from the file reads as 0, which shows the write was kept in memory only.
    EXPECT_EQ(KeyValueFile(path).integerForKey("GUD_ZURASI_TIME_MODE"), 0) << "not saved while held";

    // Creating the release file lets the holder drop the lock, so the exit flush can succeed
    // within the hang guard.
    ASSERT_TRUE(QFile(release).open(QIODevice::WriteOnly));
    EXPECT_TRUE(SettingsStorage::current()->writePendingBeforeExit(testenv::kHangGuardMs));
    EXPECT_EQ(KeyValueFile(path).integerForKey("GUD_ZURASI_TIME_MODE"), 2);
    ASSERT_TRUE(holder.waitForFinished(testenv::kHangGuardMs));
}
