#include "platform/settings/keyvaluefile.h"
#include "tests/platform/settings/useronly.h"
#include "tests/support/fakeclock.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSize>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class KeyValueFileTest : public ::testing::Test
{
protected:
    QString path() const { return dir.path() + "/store/values.json"; }

    void writeRaw(const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // A second process that holds the store's lock for ms milliseconds (for
    // ever when negative); returns once it holds it. With writeBack (a key and
    // a text), it reads the store when it takes the lock and writes it back
    // with that value just before it lets go.
    std::unique_ptr<QProcess> holdLock(int ms, const QStringList &writeBack = {}) const
    {
        return holdLockFor(QString::number(ms), writeBack);
    }

    // The same, holding it until the file release exists.
    std::unique_ptr<QProcess> holdLockUntil(const QString &release, const QStringList &writeBack = {}) const
    {
        return holdLockFor(QStringLiteral("until:") + release, writeBack);
    }

    QStringList setAside() const
    {
        return QDir(QFileInfo(path()).absolutePath()).entryList({"values.json.unreadable-*"}, QDir::Files);
    }

    static bool create(const QString &file) { return QFile(file).open(QIODevice::WriteOnly); }

    QTemporaryDir dir;

private:
    std::unique_ptr<QProcess> holdLockFor(const QString &howLong, const QStringList &writeBack) const
    {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        auto helper = std::make_unique<QProcess>();
        QStringList arguments{"hold", path() + ".lock", howLong};
        if (!writeBack.isEmpty())
            arguments << path() << writeBack;
        helper->start(PLOVIK_KVHELPER, arguments);
        EXPECT_TRUE(helper->waitForReadyRead(testenv::kHangGuardMs));
        EXPECT_EQ(helper->readLine().trimmed(), "locked");
        return helper;
    }

};

} // namespace

TEST_F(KeyValueFileTest, TypedValuesSurviveInAUserOnlyFile)
{
    const QDateTime date(QDate(2026, 5, 6), QTime(7, 8, 9, 10));
    const QVariantMap nested{{"20260506 cal:uid", "*"}, {"when", date}, {"list", QStringList{"x"}}};
    {
        KeyValueFile store(path());
        ASSERT_TRUE(store.setInteger(9007199254740000LL, "big"));
        ASSERT_TRUE(store.setValue("ratio", 0.25));
        ASSERT_TRUE(store.setBool(true, "flag"));
        ASSERT_TRUE(store.setValue("CALCOLOR_local/Home:1", "UIExtendedSRGBColorSpace 1 0 0 1"));
        ASSERT_TRUE(store.setValue("date", date));
        ASSERT_TRUE(store.setValue("history", QStringList{"b", "a"}));
        ASSERT_TRUE(store.setValue("table", nested));
        EXPECT_FALSE(store.setValue("object", QVariant::fromValue(QSize(1, 2))));
    }
    KeyValueFile reopened(path());
    EXPECT_EQ(reopened.integerForKey("big"), 9007199254740000LL);
    EXPECT_EQ(reopened.value("ratio").toDouble(), 0.25);
    EXPECT_TRUE(reopened.boolForKey("flag"));
    EXPECT_EQ(reopened.stringForKey("CALCOLOR_local/Home:1"), "UIExtendedSRGBColorSpace 1 0 0 1");
    EXPECT_EQ(reopened.dateForKey("date"), date);
    EXPECT_EQ(reopened.stringArrayForKey("history"), QStringList({"b", "a"}));
    const QVariantMap table = reopened.dictionaryForKey("table").value();
    EXPECT_EQ(table.value("when").toDateTime(), date);
    EXPECT_EQ(table.value("list").toStringList(), QStringList{"x"});
    EXPECT_FALSE(reopened.contains("object"));
    EXPECT_TRUE(userOnly(path()));
    EXPECT_TRUE(userOnly(QFileInfo(path()).absolutePath()));
}

TEST_F(KeyValueFileTest, UnreadableFileIsSetAsideAndReportedOnce)
{
    const QByteArray cases[] = {"{\"a\": 1, \"b\": [1, 2", "", "[1, 2]", QByteArray("\x00\xff\xfe", 3), "null"};
    for (const QByteArray &content : cases) {
        SCOPED_TRACE(content.toStdString());
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        writeRaw(content);
        KeyValueFile store(path());
        EXPECT_FALSE(store.contains("a"));
        EXPECT_FALSE(store.takeFault().isEmpty());
        EXPECT_TRUE(store.takeFault().isEmpty());
        const QStringList aside = setAside();
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QFileInfo(path()).absolutePath() + "/" + aside.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content) << "the damaged copy is kept as it was";
        EXPECT_TRUE(store.setInteger(1, "a"));
        EXPECT_EQ(KeyValueFile(path()).integerForKey("a"), 1);
    }
}

TEST_F(KeyValueFileTest, DamageWhileRunningKeepsTheValuesInMemoryAndWritesThemBack)
{
    KeyValueFile store(path());
    ASSERT_TRUE(store.setInteger(6, "SETTINGS_DEFAULT_LENGTH"));
    writeRaw("{\"SETTINGS_DEFAULT_LENGTH\": ");
    EXPECT_EQ(store.integerForKey("SETTINGS_DEFAULT_LENGTH"), 6);
    EXPECT_FALSE(store.takeFault().isEmpty());
    ASSERT_TRUE(store.setInteger(2, "USERDEF_SOUNDON"));
    KeyValueFile reopened(path());
    EXPECT_EQ(reopened.integerForKey("SETTINGS_DEFAULT_LENGTH"), 6);
    EXPECT_EQ(reopened.integerForKey("USERDEF_SOUNDON"), 2);
}

TEST_F(KeyValueFileTest, AnotherWritersChangeIsSeenAtTheNextRead)
{
    KeyValueFile mine(path());
    KeyValueFile theirs(path());
    EXPECT_FALSE(mine.contains("k"));
    ASSERT_TRUE(theirs.setValue("k", "one"));
    EXPECT_EQ(mine.stringForKey("k"), "one");
    ASSERT_TRUE(mine.setValue("other", "two"));
    ASSERT_TRUE(theirs.setValue("k", "three"));
    EXPECT_EQ(mine.stringForKey("k"), "three");
    EXPECT_EQ(theirs.stringForKey("other"), "two");
    ASSERT_TRUE(theirs.remove("other"));
    EXPECT_FALSE(mine.contains("other"));
    EXPECT_EQ(mine.takeForeignChanges(), QStringList({"k", "other"}));
}

// A set of the value the file already holds leaves the file alone; a value
// another writer changed meanwhile is written again.
TEST_F(KeyValueFileTest, AWriteThatChangesNothingLeavesTheFileAlone)
{
    KeyValueFile mine(path());
    KeyValueFile theirs(path());
    ASSERT_TRUE(mine.setValue("time", "20260304 10:00:00"));
    ASSERT_TRUE(mine.setInteger(1, "count"));
    // A rewrite puts a new file in place; a second name keeps the old one.
    const QString kept = dir.path() + "/kept.json";
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(kept).constData()), 0);
    const auto inode = [](const QString &file) {
        struct stat status {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    ASSERT_TRUE(mine.setValue("time", "20260304 10:00:00"));
    ASSERT_TRUE(mine.setInteger(1, "count"));
    ASSERT_TRUE(mine.remove("absent"));
    EXPECT_EQ(inode(path()), inode(kept));

    // The same number as a text is another value.
    ASSERT_TRUE(mine.setValue("count", "1"));
    EXPECT_EQ(KeyValueFile(path()).value("count").metaType().id(), QMetaType::QString);

    ASSERT_TRUE(theirs.setValue("time", "20260304 11:00:00"));
    ASSERT_TRUE(mine.setValue("time", "20260304 10:00:00"));
    EXPECT_EQ(KeyValueFile(path()).stringForKey("time"), "20260304 10:00:00");

    // A file gone is written again, whatever the value.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(mine.setValue("time", "20260304 10:00:00"));
    EXPECT_EQ(KeyValueFile(path()).stringForKey("time"), "20260304 10:00:00");
}

TEST_F(KeyValueFileTest, DeferredWritesReachTheFileAtSynchronize)
{
    KeyValueFile store(path());
    store.setWritesDeferred(true);
    store.setInteger(1, "a");
    store.setInteger(2, "b");
    store.remove("a");
    EXPECT_EQ(store.integerForKey("b"), 2);
    EXPECT_FALSE(QFile::exists(path()));
    store.setWritesDeferred(false);
    ASSERT_TRUE(store.synchronize());
    KeyValueFile reopened(path());
    EXPECT_EQ(reopened.integerForKey("b"), 2);
    EXPECT_FALSE(reopened.contains("a"));
}

TEST_F(KeyValueFileTest, ValuesOfTheWrongShapeAndOversizedFilesAreNotUsed)
{
    writeRaw(R"({"ICLOUD_CHECK": {"k1": "*", "k2": 5}, "ICLOUD_STARS": "x", "formatStringFromDateTimeFull": 7,
                 "other": [1, "a"]})");
    KeyValueFile::Options options;
    options.shapes = {{"ICLOUD_CHECK", ValueShape::TextMap},
                      {"ICLOUD_STARS", ValueShape::TextMap},
                      {"formatStringFromDateTimeFull", ValueShape::Text}};
    options.maxFileSize = 4096;
    {
        KeyValueFile store(path(), options);
        EXPECT_EQ(store.dictionaryForKey("ICLOUD_CHECK"), QVariantMap({{"k1", "*"}}));
        EXPECT_FALSE(store.contains("ICLOUD_STARS"));
        EXPECT_FALSE(store.contains("formatStringFromDateTimeFull"));
        EXPECT_EQ(store.arrayForKey("other"), QVariantList({1LL, "a"}));
        EXPECT_TRUE(store.takeFault().isEmpty());
    }
    writeRaw("{\"big\": \"" + QByteArray(8192, 'x') + "\"}");
    KeyValueFile store(path(), options);
    EXPECT_FALSE(store.contains("big"));
    EXPECT_FALSE(store.takeFault().isEmpty());
}

TEST_F(KeyValueFileTest, DamageFoundByAWriteIsSetAsideNotOverwritten)
{
    // The write holds the store's lock while it finds the damage: setting the
    // file aside must not wait for that same lock, nor write over the damaged copy.
    for (const bool loadedBefore : {false, true}) {
        SCOPED_TRACE(loadedBefore ? "loaded before" : "first access");
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        KeyValueFile store(path());
        if (loadedBefore) {
            ASSERT_TRUE(store.setInteger(6, "a"));
        }
        writeRaw("{\"a\": 6, \"userValue\": ");
        // A second lock of the same file would wait out its time and fail.
        ASSERT_TRUE(store.setInteger(2, "b"));
        ASSERT_EQ(setAside().size(), 1) << "the damaged copy is kept";
        EXPECT_FALSE(store.takeFault().isEmpty());
        KeyValueFile reopened(path());
        EXPECT_EQ(reopened.integerForKey("b"), 2);
        EXPECT_EQ(reopened.integerForKey("a"), loadedBefore ? 6 : 0);
    }
}

TEST_F(KeyValueFileTest, DamageSeenWhileAnotherProcessHeldTheLockIsForgottenOnceTheFileIsWholeOrGone)
{
    // Damage seen without the lock cannot be set aside; if the other writer
    // then mends the file, or removes it, later writes must go through.
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "mended");
        QDir(QFileInfo(path()).absolutePath()).removeRecursively();
        KeyValueFile::Options options;
        options.lockWaitMs = 50;
        KeyValueFile store(path(), options);
        ASSERT_TRUE(store.setInteger(1, "a"));
        {
            auto holder = holdLock(-1);
            writeRaw("{\"a\": ");
            EXPECT_EQ(store.integerForKey("a"), 1) << "what was read stays in memory";
            EXPECT_TRUE(setAside().isEmpty()) << "not set aside without the lock";
            if (removed)
                ASSERT_TRUE(QFile::remove(path()));
            else
                writeRaw("{\"a\": 5}");
            holder->kill();
            ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
        }
        EXPECT_TRUE(store.setInteger(2, "b")) << store.lastError().toStdString();
        const KeyValueFile reopened(path());
        EXPECT_EQ(reopened.integerForKey("b"), 2);
        EXPECT_EQ(reopened.integerForKey("a"), removed ? 1 : 5);
        EXPECT_TRUE(setAside().isEmpty());
    }
}

TEST_F(KeyValueFileTest, ALockLeftByAKilledProcessDoesNotDelayWrites)
{
    // An empty lock file (a holder killed before it wrote anything into it),
    // then a holder killed while it held the lock.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile empty(path() + ".lock");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // No wait at all: a lock nobody holds is taken at the first try.
    KeyValueFile::Options options;
    options.lockWaitMs = 0;
    KeyValueFile store(path(), options);
    ASSERT_TRUE(store.setInteger(1, "a"));

    auto holder = holdLock(-1);
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
    ASSERT_TRUE(store.setInteger(2, "a"));
    EXPECT_EQ(KeyValueFile(path()).integerForKey("a"), 2);
}

TEST_F(KeyValueFileTest, ALockHeldByALiveProcessIsWaitedForOffTheMainThread)
{
    // However long a busy machine keeps the other process from letting go.
    KeyValueFile::Options options;
    options.lockWaitMs = testenv::kHangGuardMs;
    KeyValueFile store(path(), options);
    ASSERT_TRUE(store.setInteger(1, "a"));
    // The other process writes back what it read under the lock: a write that
    // did not wait for it would be lost under that.
    auto holder = holdLock(300, {"held", "theirs"});
    KeyValueStore::WriteResult set = KeyValueStore::WriteResult::Failed;
    std::thread([&] { set = store.setInteger(2, "a"); }).join();
    ASSERT_TRUE(set);
    const KeyValueFile reopened(path());
    EXPECT_EQ(reopened.integerForKey("a"), 2) << "written after the other process let go";
    EXPECT_EQ(reopened.stringForKey("held"), "theirs");
    ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
    EXPECT_EQ(holder->exitCode(), 0);
}

TEST_F(KeyValueFileTest, ALockHeldBeyondTheWaitKeepsTheChangeUnsavedAndTriesAgainOnTheClock)
{
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 5, 6), QTime(9, 0)));
    Clock::install(clock);
    const auto restore = qScopeGuard([] { Clock::install(nullptr); });
    KeyValueFile::Options options;
    options.lockWaitMs = 50;
    KeyValueFile store(path(), options);
    ASSERT_TRUE(store.setInteger(1, "a"));
    auto holder = holdLock(-1);

    // A timeout is no failure of the store, and no save either: the change is
    // kept, seen by reads, and reported as not saved yet.
    const KeyValueStore::WriteResult set = store.setInteger(2, "a");
    EXPECT_TRUE(set.isPending());
    EXPECT_FALSE(set) << "a change that is not on disk is never taken for saved";
    EXPECT_TRUE(store.remove("gone").isPending());
    EXPECT_EQ(store.integerForKey("a"), 2);
    EXPECT_EQ(KeyValueFile(path()).integerForKey("a"), 1);
    EXPECT_FALSE(store.synchronize());
    // A read-modify-write cannot be kept for later.
    EXPECT_FALSE(store.modify("b", [](const QVariant &) { return QVariant(1); }));
    EXPECT_TRUE(store.lastError().contains("held by another process")) << store.lastError().toStdString();
    // Later writes are kept as well.
    EXPECT_TRUE(store.setInteger(3, "c").isPending());

    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
    // The retry waits on the clock: what is already due has its turn first.
    testenv::pumpTurns();
    EXPECT_EQ(KeyValueFile(path()).integerForKey("a"), 1) << "not before the clock says so";
    // Tried again on the clock, without another read or write.
    clock->advanceMSecs(KeyValueFile::kRetryMs);
    EXPECT_TRUE(testenv::pumpUntil([&] { return KeyValueFile(path()).integerForKey("a") == 2; }));
    const KeyValueFile reopened(path());
    EXPECT_EQ(reopened.integerForKey("c"), 3);
    EXPECT_TRUE(store.synchronize());
    EXPECT_TRUE(store.setInteger(4, "a"));
}

TEST_F(KeyValueFileTest, TheEndWaitsABoundedTimeForChangesKeptForAHeldFile)
{
    KeyValueFile::Options options;
    options.lockWaitMs = 50;
    {
        KeyValueFile store(path(), options);
        auto holder = holdLock(-1);
        ASSERT_TRUE(store.setInteger(2, "a").isPending());
        LogCapture log;
        EXPECT_FALSE(store.writePendingBeforeExit(200));
        EXPECT_EQ(log.messages().filter("not saved").size(), 1) << log.messages().join("\n").toStdString();
        holder->kill();
        ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
    }
    KeyValueFile store(path(), options);
    // Let go only once the end waits for it, however late that comes.
    const QString release = dir.path() + "/release";
    auto holder = holdLockUntil(release);
    ASSERT_TRUE(store.setInteger(3, "a").isPending());
    ASSERT_TRUE(create(release));
    EXPECT_TRUE(store.writePendingBeforeExit(testenv::kHangGuardMs));
    EXPECT_EQ(KeyValueFile(path()).integerForKey("a"), 3);
    ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
}

TEST_F(KeyValueFileTest, AChangeKeptForAHeldFileReachesItBeforeAKillOnceTheFileIsFree)
{
    auto holder = holdLock(-1);
    QProcess writer;
    writer.start(PLOVIK_KVHELPER, {"setheld", path(), "a", "written"});
    ASSERT_TRUE(writer.waitForReadyRead(testenv::kHangGuardMs));
    EXPECT_EQ(writer.readLine().trimmed(), "pending");
    holder->kill();
    ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
    // The writer tries again by itself while it runs; killed after that, it lost nothing.
    EXPECT_TRUE(testenv::pumpUntil([&] { return KeyValueFile(path()).stringForKey("a") == "written"; }));
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(testenv::kHangGuardMs));
    EXPECT_EQ(KeyValueFile(path()).stringForKey("a"), "written");
}

// A change kept while another process holds the file, which that process
// then writes back with what it read before the change: the change outlives
// that write, in memory and on disk, and so does the other process's value.
namespace {

struct HeldChangeRow
{
    const char *name;
    const char *value; // of "a"; null: "a" is removed
};

void PrintTo(const HeldChangeRow &row, std::ostream *out)
{
    *out << row.name;
}

const HeldChangeRow kHeldChangeRows[] = {
    {"Set", "mine"},
    {"Removal", nullptr},
};

class KeyValueFileHeldChange : public KeyValueFileTest, public ::testing::WithParamInterface<HeldChangeRow>
{
};

} // namespace

TEST_P(KeyValueFileHeldChange, OutlivesTheOtherProcesssWrite)
{
    const HeldChangeRow &row = GetParam();
    const QVariant expected = row.value ? QVariant(QString::fromLatin1(row.value)) : QVariant();
    KeyValueFile::Options options;
    options.lockWaitMs = 50;
    KeyValueFile store(path(), options);
    ASSERT_TRUE(store.setValue("a", "old"));
    const QString release = dir.path() + "/release";
    auto holder = holdLockUntil(release, {"held", "theirs"});

    const KeyValueStore::WriteResult changed =
        row.value ? store.setValue("a", expected) : store.remove("a");
    ASSERT_TRUE(changed.isPending());
    EXPECT_EQ(store.value("a"), expected);
    ASSERT_TRUE(create(release));
    ASSERT_TRUE(holder->waitForFinished(testenv::kHangGuardMs));
    ASSERT_EQ(holder->exitCode(), 0);

    EXPECT_EQ(store.value("a"), expected) << "in memory, after the other process's write";
    EXPECT_EQ(store.keys().contains("a"), expected.isValid());
    EXPECT_EQ(store.stringForKey("held"), "theirs");
    EXPECT_TRUE(store.synchronize());
    const KeyValueFile reopened(path());
    EXPECT_EQ(reopened.value("a"), expected) << "on disk";
    EXPECT_EQ(reopened.stringForKey("held"), "theirs");
}

INSTANTIATE_TEST_SUITE_P(Changes, KeyValueFileHeldChange, ::testing::ValuesIn(kHeldChangeRows),
                         [](const ::testing::TestParamInfo<HeldChangeRow> &info) { return std::string(info.param.name); });

TEST_F(KeyValueFileTest, TemporariesOfKilledWritersAreRemovedAtTheFirstWrite)
{
    // Under the store's lock no write of ours is half way, however fresh the
    // temporary; files of other names stay.
    KeyValueFile first(path());
    ASSERT_TRUE(first.setInteger(1, "a"));
    const QString folder = QFileInfo(path()).absolutePath();
    for (const char *name : {"values.json.XyZabc", "values.json.lock.XyZabc", "notes.txt"}) {
        QFile file(folder + "/" + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"a\": ");
    }
    KeyValueFile store(path());
    EXPECT_EQ(store.integerForKey("a"), 1);
    ASSERT_TRUE(store.setInteger(2, "a"));
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"notes.txt", "values.json", "values.json.lock", "values.json.lock.XyZabc"}));
}

TEST_F(KeyValueFileTest, AWriterDyingHalfWayLeavesTheOldValuesReadable)
{
    // Another process dies in the middle of its write (it reaches a file-size
    // limit): the file must still hold the values written before.
    {
        KeyValueFile store(path());
        ASSERT_TRUE(store.setInteger(1, "a"));
        ASSERT_TRUE(store.setValue("b", QString(3000, 'o')));
    }
    QProcess writer;
    writer.start(PLOVIK_KVHELPER, {"fill", path(), "b", "100000", "8192"});
    ASSERT_TRUE(writer.waitForFinished(testenv::kHangGuardMs));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer was to die half way";

    KeyValueFile store(path());
    EXPECT_EQ(store.integerForKey("a"), 1);
    EXPECT_TRUE(store.stringForKey("b") == QString(3000, 'o')) << "the old text";
    EXPECT_TRUE(store.takeFault().isEmpty());
    EXPECT_TRUE(setAside().isEmpty());
}

namespace {

QVariantMap command(const QString &key)
{
    return QVariantMap{{"CMD_COMMAND", "CMD_CHECKON"}, {"CMD_KEY", key}};
}

QStringList commandKeys(const QVariant &list)
{
    QStringList keys;
    for (const QVariant &entry : list.toList())
        keys.append(entry.toMap().value("CMD_KEY").toString());
    return keys;
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

KeyValueFile::Options queueOptions()
{
    KeyValueFile::Options options;
    options.shapes = {{"Q", ValueShape::CommandList}};
    return options;
}

} // namespace

TEST_F(KeyValueFileTest, AppendsLeaveTheFileAloneUntilATakeFoldsThemIn)
{
    // A queue as an earlier version stored it, inside the file.
    writeRaw(R"({"Q": [{"CMD_COMMAND": "CMD_CHECKON", "CMD_KEY": "old"}], "other": 1})");
    KeyValueFile store(path(), queueOptions());
    ASSERT_EQ(store.appendToList("Q", command("a0"), 10000), KeyValueStore::AppendResult::Appended);
    const QByteArray settled = fileContent(path());
    for (int i = 1; i < 50; ++i)
        ASSERT_EQ(store.appendToList("Q", command("a" + QString::number(i)), 10000),
                  KeyValueStore::AppendResult::Appended);
    EXPECT_EQ(fileContent(path()), settled) << "an append does not rewrite the file";

    KeyValueFile other(path(), queueOptions());
    QStringList expected{"old"};
    for (int i = 0; i < 50; ++i)
        expected.append("a" + QString::number(i));
    EXPECT_EQ(commandKeys(other.value("Q")), expected);
    EXPECT_EQ(other.integerForKey("other"), 1);
    EXPECT_EQ(other.takeForeignChanges(), QStringList());
    ASSERT_EQ(store.appendToList("Q", command("late"), 10000), KeyValueStore::AppendResult::Appended);
    EXPECT_EQ(other.takeForeignChanges(), QStringList{"Q"});

    const std::optional<QVariant> taken = other.take("Q");
    ASSERT_TRUE(taken.has_value());
    expected.append("late");
    EXPECT_EQ(commandKeys(*taken), expected);
    EXPECT_FALSE(store.contains("Q"));
    EXPECT_FALSE(KeyValueFile(path(), queueOptions()).contains("Q"));
    EXPECT_EQ(store.integerForKey("other"), 1);
    const QStringList journals =
        QDir(QFileInfo(path()).absolutePath()).entryList({"values.json.journal-*"}, QDir::Files);
    EXPECT_TRUE(journals.isEmpty()) << journals.join(" ").toStdString();

    ASSERT_EQ(store.appendToList("Q", command("next"), 10000), KeyValueStore::AppendResult::Appended);
    EXPECT_EQ(commandKeys(other.value("Q")), QStringList{"next"});
    // Writing the list as a whole replaces what was appended.
    ASSERT_TRUE(other.setValue("Q", QVariantList{command("whole")}));
    EXPECT_EQ(commandKeys(store.value("Q")), QStringList{"whole"});
}

TEST_F(KeyValueFileTest, ATornAppendIsNeitherReadNorGluedToTheNextOne)
{
    KeyValueFile store(path(), queueOptions());
    ASSERT_EQ(store.appendToList("Q", command("a"), 10000), KeyValueStore::AppendResult::Appended);
    const QStringList journals =
        QDir(QFileInfo(path()).absolutePath()).entryList({"values.json.journal-*"}, QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    {
        // What a writer killed in the middle of its append leaves.
        QFile journal(QFileInfo(path()).absolutePath() + "/" + journals.front());
        ASSERT_TRUE(journal.open(QIODevice::Append));
        journal.write(R"({"k":"Q","v":{"CMD_COMMAND":"CMD_CHECKON","CMD_KE)");
    }
    EXPECT_EQ(commandKeys(KeyValueFile(path(), queueOptions()).value("Q")), QStringList{"a"});
    ASSERT_EQ(store.appendToList("Q", command("b"), 10000), KeyValueStore::AppendResult::Appended);
    EXPECT_EQ(commandKeys(KeyValueFile(path(), queueOptions()).value("Q")), QStringList({"a", "b"}));
}

TEST_F(KeyValueFileTest, TheBoundCountsTheFileAndTheJournal)
{
    QVariantList queue;
    for (int i = 0; i < 98; ++i)
        queue.append(command("f" + QString::number(i)));
    {
        KeyValueFile store(path(), queueOptions());
        ASSERT_TRUE(store.setValue("Q", queue));
    }
    KeyValueFile store(path(), queueOptions());
    EXPECT_EQ(store.appendToList("Q", command("j0"), 100), KeyValueStore::AppendResult::Appended);
    EXPECT_EQ(store.appendToList("Q", command("j1"), 100), KeyValueStore::AppendResult::Appended);
    EXPECT_EQ(store.appendToList("Q", command("j2"), 100), KeyValueStore::AppendResult::Full);
    EXPECT_EQ(store.value("Q").toList().size(), 100);
}

TEST_F(KeyValueFileTest, AJournalOverTheReadBoundIsSetAsideNotDropped)
{
    KeyValueFile store(path(), queueOptions());
    ASSERT_TRUE(store.setValue("Q", QVariantList{command("kept")}));
    ASSERT_EQ(store.appendToList("Q", command("a"), 10000), KeyValueStore::AppendResult::Appended);
    const QString folder = QFileInfo(path()).absolutePath();
    const QStringList journals = QDir(folder).entryList({"values.json.journal-*"}, QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    {
        // Another program appends far more than an append of ours allows.
        QFile journal(folder + "/" + journals.front());
        ASSERT_TRUE(journal.open(QIODevice::Append));
        const QByteArray line = R"({"k":"Q","v":{"CMD_COMMAND":"CMD_CHECKON","CMD_KEY":"x"}})" "\n";
        journal.write(line.repeated(kMaxOutsideEntries));
    }
    KeyValueFile reader(path(), queueOptions());
    EXPECT_EQ(commandKeys(reader.value("Q")), QStringList{"kept"});
    EXPECT_FALSE(reader.takeFault().isEmpty());
    const QStringList aside = QDir(folder).entryList({"values.json.journal-*.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_GT(QFileInfo(folder + "/" + aside.front()).size(), kMaxOutsideEntries * 50);
    ASSERT_EQ(reader.appendToList("Q", command("b"), 10000), KeyValueStore::AppendResult::Appended);
    EXPECT_EQ(commandKeys(store.value("Q")), QStringList({"kept", "b"}));
}
