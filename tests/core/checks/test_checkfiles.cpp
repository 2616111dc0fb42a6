/*
 * Tests CheckFiles, which stores tables of string keys and short string values as XML property
 * lists. The tests cover the written format and its permissions, round trips, and reading by an
 * outside tool. They also check that missing, malformed, oversized, too deeply nested or linked
 * files give no table, and that damaged files are moved aside instead of being overwritten. Other
 * tests cover the cleanup of stale temporaries, the dropping of badly shaped entries, the
 * reporting of failed writes and the filtering of variant maps. The fixture removes both table
 * files before each test. The child test WriteForever runs only when
 * KilledWhileWritingLeavesAWholeFile starts it through an environment variable, and is killed
 * partway through a write.
 */
#include "core/checks/checkfiles.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "platform/plist/libplistcodec.h"
#include "tests/support/blockedfolder.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Uses the libplist codec and removes both table files, so each test starts with neither file
// present.
class CheckFilesTest : public EnvironmentTest
{
protected:
    CheckFilesTest()
    {
        standIns.propertyListCodec = std::make_shared<LibplistCodec>();
        QFile::remove(CheckFiles::ticksPath());
        QFile::remove(CheckFiles::starsPath());
    }
};

TEST_F(CheckFilesTest, WrittenTableReadsBackAndIsAnXmlPropertyList)
{
    KeyTable table;
    // The key holds '&', '<' and '>', and the next key holds a non-ASCII letter, so the round trip
    // checks XML escaping and encoding.
    table.insert(QStringLiteral("20240315_14:30:00 :A&<B>"), QStringLiteral("*"));
    table.insert(QStringLiteral("20240315 cal:Ä"), QStringLiteral("2"));
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), table));

    EXPECT_TRUE(CheckFiles::ticksPath().endsWith(QStringLiteral("/Documents/saveCheckdata.plist")));
    QByteArray raw;
    ASSERT_TRUE(AtomicFile::read(CheckFiles::ticksPath(), &raw));
    EXPECT_TRUE(raw.startsWith("<?xml"));
    EXPECT_TRUE(raw.contains("<!DOCTYPE plist"));
    EXPECT_TRUE(raw.contains("<dict>"));
    // Neither the group nor others may read the written file.
    EXPECT_EQ(QFile::permissions(CheckFiles::ticksPath()) & (QFile::ReadOther | QFile::ReadGroup), 0);

    const auto back = CheckFiles::read(CheckFiles::ticksPath());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, table);
}

TEST_F(CheckFilesTest, OtherToolsReadTheFile)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 not installed";
    // Writes a one-entry table, then has python3's plistlib load it and print the value, which
    // must come out as "1".
    ASSERT_TRUE(CheckFiles::write(CheckFiles::starsPath(),
                                  KeyTable{{QStringLiteral("20240315 c:A"), QStringLiteral("1")}}));
    QProcess process;
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import plistlib,sys;"
                                          "print(plistlib.load(open(sys.argv[1],'rb'))['20240315 c:A'])"),
                           CheckFiles::starsPath()});
    ASSERT_TRUE(process.waitForFinished(testenv::kHangGuardMs));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_EQ(process.readAllStandardOutput().trimmed(), QByteArray("1"));
}

TEST_F(CheckFilesTest, MissingOrMalformedFileGivesNothing)
{
    EXPECT_FALSE(CheckFiles::read(CheckFiles::ticksPath()).has_value());
    // Three malformed cases: text that is not XML, a dict cut off after its first key, and a
    // well-formed list whose root is an array instead of a dict.
    const QByteArray broken[] = {
        "garbage",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>",
    };
    for (const QByteArray &content : broken) {
        ASSERT_TRUE(AtomicFile::write(CheckFiles::ticksPath(), content));
        EXPECT_FALSE(CheckFiles::read(CheckFiles::ticksPath()).has_value()) << content.constData();
    }
}

TEST_F(CheckFilesTest, DamagedOrTooDeeplyNestedFileIsSetAside)
{
    // 200,000 nested arrays (3 MB) crashed the reader; a damaged file is kept
    // under another name, out of the way of the next save.
    const QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>20240315 c:A</key>"
                            + QByteArray("<array>").repeated(200000) + QByteArray("</array>").repeated(200000)
                            + "</dict></plist>";
    // Each round clears the documents folder, so exactly one set-aside file is expected, and it
    // must hold the original bytes unchanged.
    for (const QByteArray &content : {deep, QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>")}) {
        QDir(DataPaths::documentsDir()).removeRecursively();
        ASSERT_TRUE(AtomicFile::write(CheckFiles::ticksPath(), content));
        EXPECT_FALSE(CheckFiles::read(CheckFiles::ticksPath()).has_value());
        // After the failed read, the damaged file no longer sits at the ticks path.
        EXPECT_FALSE(QFile::exists(CheckFiles::ticksPath()));
        const QStringList aside =
            QDir(DataPaths::documentsDir()).entryList({"saveCheckdata.plist.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QByteArray kept;
        ASSERT_TRUE(AtomicFile::read(DataPaths::documentsDir() + "/" + aside.front(), &kept));
        EXPECT_EQ(kept, content);
    }
}

TEST_F(CheckFilesTest, AFileThatCannotBeReadIsKeptFromTheNextSave)
{
    // The load gives an empty table; the save after it must not put that
    // table over the ticks still in the file.
    const QString elsewhere = QDir(DataPaths::documentsDir()).filePath(QStringLiteral("synced.plist"));
    const KeyTable old{{QStringLiteral("20240315 c:A"), QStringLiteral("*")}};
    const KeyTable fresh{{QStringLiteral("20240316 c:B"), QStringLiteral("*")}};
    const auto keptAside = [] {
        const QStringList aside =
            QDir(DataPaths::documentsDir()).entryList({"saveCheckdata.plist.unreadable-*"}, QDir::Files | QDir::System);
        // Gives an empty string unless exactly one set-aside file exists, so the assert below
        // fails on zero or several.
        return aside.size() == 1 ? DataPaths::documentsDir() + "/" + aside.front() : QString();
    };
    struct Case
    {
        const char *name;
        std::function<void()> make;
        std::function<void()> expectKept;
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [&] {
             ASSERT_TRUE(CheckFiles::write(elsewhere, old));
             // The ticks path becomes a symbolic link. The read must decline it, and expectKept
             // checks that the later write left the linked file's old table in place.
             ASSERT_TRUE(QFile::link(elsewhere, CheckFiles::ticksPath()));
         },
         [&] { EXPECT_EQ(CheckFiles::read(elsewhere), old); }},
        {"a file over the size bound",
         [&] {
             ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), old));
             // The file is grown one byte past kMaxFileSize, and expectKept checks that a
             // set-aside file of exactly that size exists.
             ASSERT_TRUE(QFile::resize(CheckFiles::ticksPath(), CheckFiles::kMaxFileSize + 1));
         },
         [&] {
             const QString aside = keptAside();
             ASSERT_FALSE(aside.isEmpty());
             EXPECT_EQ(QFileInfo(aside).size(), CheckFiles::kMaxFileSize + 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(DataPaths::documentsDir()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DataPaths::documentsDir()));
        c.make();
        // In both cases the read fails, and a following write of fresh must succeed and read back
        // before the old data is checked.
        EXPECT_FALSE(CheckFiles::read(CheckFiles::ticksPath()).has_value());
        ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), fresh));
        EXPECT_EQ(CheckFiles::read(CheckFiles::ticksPath()), fresh);
        c.expectKept();
    }
}

TEST_F(CheckFilesTest, TemporariesOfAKilledSaveAreRemovedAtTheNextLoad)
{
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), KeyTable{{"20240315 c:A", "*"}}));
    // Looks like a leftover temporary next to the ticks file.
    const QString stale = CheckFiles::ticksPath() + ".AbCdEf";
    ASSERT_TRUE(AtomicFile::write(stale, "<?xml"));
    const std::time_t old = std::time(nullptr) - 3600;
    const struct timespec times[2] = {{old, 0}, {old, 0}};
    // Both the access and modification times are set an hour back, so the temporary counts as old
    // when the next read runs.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), times, 0), 0);
    // The stale temporary did not replace the file: the one saved entry is still read.
    EXPECT_EQ(CheckFiles::read(CheckFiles::ticksPath())->size(), 1);
    EXPECT_FALSE(QFile::exists(stale));
}

TEST_F(CheckFilesTest, EntriesOfTheWrongShapeAreDropped)
{
    // Of the five entries, the integer value, the value "many" and the key "not a key" are
    // dropped. The two kept keys come back with "20240315 c:B" first, because a space sorts before
    // an underscore.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict>"
        "<key>20240315_14:30:00 :A</key><string>*</string>"
        "<key>20240315 c:B</key><string>3</string>"
        "<key>not a key</key><string>*</string>"
        "<key>20240315 c:C</key><integer>1</integer>"
        "<key>20240315 c:D</key><string>many</string>"
        "</dict></plist>";
    ASSERT_TRUE(AtomicFile::write(CheckFiles::starsPath(), content));
    const auto table = CheckFiles::read(CheckFiles::starsPath());
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->keys(),
              QStringList({QStringLiteral("20240315 c:B"), QStringLiteral("20240315_14:30:00 :A")}));
}

TEST_F(CheckFilesTest, AFailedWriteIsReportedAsSuch)
{
    ASSERT_TRUE(CheckFiles::write(CheckFiles::ticksPath(), KeyTable{{"20240315 c:A", "*"}}));
    // With the folder blocked, writing an empty table fails and fills error, and the later read
    // finds no table either.
    const BlockedFolder blocked(DataPaths::documentsDir());
    ASSERT_TRUE(blocked.isBlocked());
    QString error;
    EXPECT_FALSE(CheckFiles::write(CheckFiles::ticksPath(), KeyTable{}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(CheckFiles::read(CheckFiles::ticksPath()).has_value());
}

TEST_F(CheckFilesTest, CloudAndAppGroupValuesAreFiltered)
{
    // A non-map value and a null variant give no table. From a map, only string values under
    // well-shaped keys are kept, so the integer 5 and "../etc" are dropped.
    EXPECT_FALSE(CheckFiles::fromVariant(QVariant(QStringLiteral("x"))).has_value());
    EXPECT_FALSE(CheckFiles::fromVariant(QVariant()).has_value());
    QVariantMap map;
    map.insert(QStringLiteral("20240315 c:A"), QStringLiteral("*"));
    map.insert(QStringLiteral("20240315 c:B"), 5);
    map.insert(QStringLiteral("../etc"), QStringLiteral("*"));
    const auto table = CheckFiles::fromVariant(map);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->keys(), QStringList{QStringLiteral("20240315 c:A")});
    EXPECT_EQ(CheckFiles::toVariantMap(*table).value(QStringLiteral("20240315 c:A")).toString(),
              QStringLiteral("*"));
}

} // namespace

namespace {

using CheckFilesChild = CheckFilesTest;

// Run as a child process: writes the tick file over and over until killed.
TEST_F(CheckFilesChild, WriteForever)
{
    // Skips in a normal run, so it only ever runs inside the child process.
    if (qEnvironmentVariableIsEmpty("PLOVIK_CHILD_TICKS_PATH"))
        GTEST_SKIP() << "only run as a child of KilledWhileWritingLeavesAWholeFile";
    const QString path = qEnvironmentVariable("PLOVIK_CHILD_TICKS_PATH");
    for (int round = 0;; ++round) {
        KeyTable table;
        // Each round writes 2000 to 2006 entries under keys unique to that round, so the file's
        // size and content differ from round to round.
        for (int i = 0; i < 2000 + round % 7; ++i)
            table.insert(QStringLiteral("20240315_00:00:00 :%1-%2").arg(round).arg(i), QStringLiteral("*"));
        // The line is flushed before each write, so the parent sees it at once, even through a
        // pipe.
        std::printf("WRITING %d\n", round);
        std::fflush(stdout);
        ASSERT_TRUE(CheckFiles::write(path, table));
    }
}

TEST_F(CheckFilesTest, KilledWhileWritingLeavesAWholeFile)
{
    const QString path = CheckFiles::ticksPath();
    // Attempt n waits for "WRITING 1+2n" (1, 3, then 5) and then kills the child. That line is
    // printed only after write 2n has returned, so a whole earlier table of at least 2000 entries
    // must still be read.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PLOVIK_CHILD_TICKS_PATH"), path);
        child.setProcessEnvironment(env);
        // Relaunches this test binary, filtered down to the child test.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CheckFilesChild.WriteForever")});
        ASSERT_TRUE(child.waitForStarted(testenv::kHangGuardMs));
        // Killed as it starts a later write, an earlier one being whole: the
        // child tells of each write just before it.
        const QByteArray told = "WRITING " + QByteArray::number(1 + 2 * attempt) + "\n";
        QByteArray output;
        // Output is gathered across reads, because the awaited line can arrive split over several
        // chunks.
        ASSERT_TRUE(testenv::pumpUntil([&] {
            output += child.readAllStandardOutput();
            return output.contains(told);
        }));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(testenv::kHangGuardMs));
        const auto table = CheckFiles::read(path);
        ASSERT_TRUE(table.has_value()) << "attempt " << attempt;
        EXPECT_GE(table->size(), 2000);
    }
}

} // namespace
