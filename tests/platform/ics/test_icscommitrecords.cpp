// The records of commits are this installation's own: records that a sync
// tool carried into a calendar folder change no file, and a record of our
// own that does not read is dropped without acting. A save never puts its
// text over another program's write that it did not read.

#include "platform/ics/icscommitrecord.h"
#include "platform/ics/icscommitrecovery.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsparsecache.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

namespace {

const QDate kDay(2026, 3, 10);

class IcsCommitRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(IcsCommitRecord::defaultFolder()).removeRecursively();
        QDir().mkpath(home());
        for (char name = 'a'; name <= 't'; ++name) {
            const QByteArray uid(1, name);
            write(home() + QLatin1Char('/') + QLatin1Char(name) + QStringLiteral(".ics"),
                  icstest::calendar(icstest::event(uid, "SUMMARY:Event " + uid
                                                            + "\nDTSTART:20260310T090000\nDURATION:PT1H")));
        }
        write(home() + QStringLiteral("/displayname"), "Home\n");
    }

    QString root() const { return dir.path() + QStringLiteral("/cals"); }
    QString home() const { return root() + QStringLiteral("/home"); }
    QString file(const char *name) const { return home() + QLatin1Char('/') + QLatin1String(name); }

    static void write(const QString &path, const QByteArray &text)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
    }

    // Each file of the calendar with its content and inode, and how many
    // records of commits lie there.
    QHash<QString, std::pair<QByteArray, quint64>> files() const
    {
        QHash<QString, std::pair<QByteArray, quint64>> found;
        qsizetype records = 0;
        for (const QString &name : QDir(home()).entryList(QDir::Files | QDir::Hidden)) {
            if (name.endsWith(QLatin1String(".commit")))
                ++records;
            else
                found.insert(name, {icstest::readAll(home() + QLatin1Char('/') + name),
                                    IcsFileStamp::of(home() + QLatin1Char('/') + name).inode});
        }
        found.insert(QStringLiteral("records"), {QByteArray::number(records), 0});
        return found;
    }

    qsizetype eventsOn(const IcsFolderStore &store) const
    {
        return store
            .eventsMatchingPredicate(store.predicateForEventsWithStartDate(kDay.startOfDay(),
                                                                           QDateTime(kDay, QTime(23, 59, 59)),
                                                                           std::nullopt))
            .size();
    }

    static QByteArray stampFields(const QString &path)
    {
        const IcsFileStamp stamp = IcsFileStamp::of(path);
        return QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modified) + ' '
            + QByteArray::number(stamp.changed) + ' ' + QByteArray::number(stamp.inode);
    }

    static QByteArray encoded(const QString &path) { return QFile::encodeName(path).toPercentEncoding(); }

    // The text of a record of these lines, as the machine named wrote it.
    static QByteArray record(const QByteArray &lines, const QByteArray &machine = IcsCommitRecord::thisMachine())
    {
        return "PLOVIK-COMMIT 3\nmachine " + machine + '\n' + lines + "\nend\n";
    }
    // The file system of the folder of path, as a record names it.
    static QByteArray device(const QString &path) { return QByteArray::number(IcsCommitRecord::deviceOf(path)); }
    static void writeRecord(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(IcsCommitRecord::defaultFolder());
        write(IcsCommitRecord::defaultFolder() + QLatin1Char('/') + name, text);
    }
    static QStringList recordsLeft()
    {
        return QDir(IcsCommitRecord::defaultFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
};

TEST_F(IcsCommitRecords, RecordsInACalendarFolderChangeNoFile)
{
    // As an earlier version wrote them, and a sync tool may carry them from
    // another device: a conflict whose created files are named by their true
    // inode numbers, a range of inode numbers, a name cut by a NUL, and
    // thousands of them.
    const quint64 inodeA = IcsFileStamp::of(file("a.ics")).inode;
    QByteArray conflict = "PLOVIK-COMMIT 1\ncreate .plovik-1.tmp a.ics " + QByteArray::number(inodeA) + "\n";
    for (const char *name : {"b.ics", "c.ics", "d.ics"}) {
        const quint64 inode = IcsFileStamp::of(file(name)).inode;
        for (quint64 near = inode - 40; near <= inode + 40; ++near)
            conflict += "create .plovik-2.tmp " + QByteArray(name) + ' ' + QByteArray::number(near) + '\n';
    }
    conflict += "replace .plovik-3.tmp e.ics 1 1 2 3 4\nend\n";
    write(home() + QStringLiteral("/.plovik-conflict.commit"), conflict);
    write(home() + QStringLiteral("/.plovik-nul.commit"),
          "PLOVIK-COMMIT 1\nremove displayname%00.ics " + stampFields(file("displayname")) + "\nend\n");
    for (int i = 0; i < 20000; ++i)
        write(home() + QStringLiteral("/.plovik-%1.commit").arg(i), conflict);
    const auto before = files();

    LogCapture log;
    for (const bool fromCache : {false, true}) {
        SCOPED_TRACE(fromCache ? "start from the cache" : "start without a cache");
        IcsFolderStore::Options options;
        options.createMissing = false;
        options.cachePath = dir.path() + QStringLiteral("/cache.sqlite");
        options.checkBehind = fromCache;
        IcsFolderStore store(QStringList{root()}, options);
        EXPECT_EQ(eventsOn(store), 20);
        // Behind a start from the cache, the files are checked at the first
        // lookup at the latest.
        EXPECT_TRUE(store.eventWithIdentifier(QStringLiteral("none")).isNull());
        EXPECT_TRUE(files() == before);
    }
    // Told once a start, never acted on.
    EXPECT_EQ(log.messages().filter(QStringLiteral("records of commits")).size(), 2) << log.messages().join('\n').toStdString();
}

TEST_F(IcsCommitRecords, OurOwnRecordThatDoesNotReadIsDroppedWithoutActing)
{
    // Each line, were it taken, would remove a file of the calendar.
    const QString aside = home() + QStringLiteral("/.plovik-x.tmp");
    const QByteArray dev = device(file("a.ics"));
    const struct
    {
        const char *name;
        QByteArray line;
        bool reads;
    } cases[] = {
        {"a well-formed removal, taken", "remove " + dev + ' ' + encoded(aside) + ' ' + encoded(file("a.ics")) + ' ' + stampFields(file("a.ics")), true},
        {"a NUL ends the name early", "remove " + dev + ' ' + encoded(aside) + ' ' + encoded(home()) + "%2Fdisplayname%00.ics " + stampFields(file("displayname")), false},
        {"a relative path", "remove " + dev + " .plovik-x.tmp c.ics " + stampFields(file("c.ics")), false},
        {"a path through ..", "remove " + dev + ' ' + encoded(aside) + ' ' + encoded(home() + QStringLiteral("/../home/d.ics")) + ' ' + stampFields(file("d.ics")), false},
        {"not a calendar file", "remove " + dev + ' ' + encoded(aside) + ' ' + encoded(file("displayname")) + ' ' + stampFields(file("displayname")), false},
        {"put aside in another folder", "remove " + dev + ' ' + encoded(dir.path() + QStringLiteral("/.plovik-x.tmp")) + ' ' + encoded(file("e.ics")) + ' ' + stampFields(file("e.ics")), false},
        {"a hash that is none", "create " + dev + ' ' + encoded(aside) + ' ' + encoded(home() + QStringLiteral("/new.ics")) + " 1 4 nothash", false},
        {"no device", "remove " + encoded(aside) + ' ' + encoded(file("f.ics")) + ' ' + stampFields(file("f.ics")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = files();
        const QString records = IcsCommitRecord::defaultFolder();
        writeRecord(QStringLiteral("commit-test.record"), record(c.line));
        IcsFolderStore::Options options;
        options.createMissing = false;
        IcsFolderStore store(QStringList{root()}, options);
        EXPECT_EQ(QDir(records).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(files() == before, !c.reads);
        EXPECT_EQ(files().size(), before.size() - (c.reads ? 1 : 0));
    }
}

TEST_F(IcsCommitRecords, AWriteRightAfterTheLastCheckIsNeitherOverwrittenNorRemoved)
{
    for (const bool removal : {false, true}) {
        SCOPED_TRACE(removal ? "a removal" : "a save");
        const QString path = file(removal ? "b.ics" : "a.ics");
        const QByteArray outside = icstest::calendar(
            icstest::event(removal ? "b" : "a", "SUMMARY:Outside\nDTSTART:20260310T090000\nDURATION:PT1H"));
        IcsFolderStore::Options options;
        options.createMissing = false;
        options.afterLastCheck = [&](const QString &checked) {
            // As a sync tool writes: whole, under the name at once.
            if (checked == path) {
                write(path + QStringLiteral(".sync"), outside);
                ASSERT_EQ(std::rename(QFile::encodeName(path + QStringLiteral(".sync")).constData(),
                                      QFile::encodeName(path).constData()),
                          0);
            }
        };
        IcsFolderStore store(QStringList{root()}, options);
        CalendarEvent event = store.eventWithIdentifier(
            store.calendarsForEntityType(EventStore::EntityTypeEvent).value(0).calendarIdentifier()
            + (removal ? QStringLiteral(":b") : QStringLiteral(":a")));
        ASSERT_FALSE(event.isNull());
        event.setTitle(QStringLiteral("Saved"));
        StoreError error;
        EXPECT_FALSE(removal ? store.removeEvent(event, EventSpan::ThisEvent, &error)
                             : store.saveEvent(event, EventSpan::ThisEvent, true, &error));
        EXPECT_EQ(error.code(), StoreError::StaleData);
        EXPECT_EQ(icstest::readAll(path), outside);
        EXPECT_EQ(QDir(home()).entryList({QStringLiteral(".plovik-*")}, QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST_F(IcsCommitRecords, ASaveNeverReplacesAnotherProgramsWriteItDidNotRead)
{
    // A calendar of this one file: each save opens it anew.
    const QString race = dir.path() + QStringLiteral("/race");
    QDir().mkpath(race + QStringLiteral("/calendar"));
    const QString shared = race + QStringLiteral("/calendar/shared.ics");
    write(shared, icstest::calendar(icstest::event(
                      "shared", "SUMMARY:Outside 0\nDTSTART:20260310T090000\nDURATION:PT1H")));
    QProcess writer;
    writer.start(QStringLiteral(PLOVIK_ICSOUTSIDEWRITER), {shared});
    ASSERT_TRUE(writer.waitForStarted());

    // Saves one after another, each from a store opened anew that reads
    // the file as it is then; what each read, by the save's title.
    const auto sharedIn = [](const IcsFolderStore &store) {
        return store.eventWithIdentifier(
            store.calendarsForEntityType(EventStore::EntityTypeEvent).value(0).calendarIdentifier()
            + QStringLiteral(":shared"));
    };
    const auto titleNow = [&] {
        IcsFolderStore::Options options;
        options.createMissing = false;
        return sharedIn(IcsFolderStore(QStringList{race}, options)).title();
    };
    // Until enough saves went through: most are refused, as the writer
    // changed the file since they read it.
    QHash<QString, QString> readBy;
    for (int round = 1; readBy.size() < 40 && round <= 1500; ++round) {
        IcsFolderStore::Options options;
        options.createMissing = false;
        IcsFolderStore store(QStringList{race}, options);
        CalendarEvent event = sharedIn(store);
        ASSERT_FALSE(event.isNull());
        const QString read = event.title();
        const QString title = QStringLiteral("Save %1").arg(round);
        event.setTitle(title);
        if (store.saveEvent(event, EventSpan::ThisEvent, true))
            readBy.insert(title, read);
    }
    write(shared + QStringLiteral(".stop"), {});
    ASSERT_TRUE(writer.waitForFinished(60000));
    if (writer.exitCode() == 3)
        GTEST_SKIP() << "the file system cannot exchange names";
    ASSERT_EQ(writer.exitCode(), 0);
    const QStringList replacedByWriter =
        QString::fromUtf8(writer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(readBy.size(), 0) << "no save went through";

    // Every version that was ever in place went once: taken out by the
    // writer's next version, by a save that had read it, or it is the file
    // now. The writer's version right after a save that was refused may
    // have taken that save's text out: the version before it went then as
    // the writer's next would have put it out.
    QHash<QString, int> wentBy;
    const auto went = [&](const QString &title) { ++wentBy[title]; };
    for (const QString &title : replacedByWriter)
        went(title);
    for (const QString &read : std::as_const(readBy))
        went(read);
    went(titleNow());
    for (qsizetype i = 0; i < replacedByWriter.size(); ++i) {
        const QString &out = replacedByWriter[i];
        if (out.startsWith(QLatin1String("Save ")) && !readBy.contains(out))
            went(QStringLiteral("Outside %1").arg(i));
    }
    int lost = 0;
    for (qsizetype version = 0; version <= replacedByWriter.size(); ++version)
        lost += wentBy.value(QStringLiteral("Outside %1").arg(version)) == 0;
    for (auto it = readBy.cbegin(); it != readBy.cend(); ++it)
        lost += wentBy.value(it.key()) == 0;
    EXPECT_EQ(lost, 0) << "of " << replacedByWriter.size() << " outside versions and " << readBy.size()
                       << " acknowledged saves";
}

// A move that another machine finished before it was killed, as this
// machine finds it through a home they share: the record names a file made
// (here a copy with the same text, as the sync tool brought it) and a file
// removed (here this machine's own copy of it). Another machine's record
// is kept and never acted on, told once; this machine's own takes back only
// the very file the commit made, never a copy of its text.
TEST_F(IcsCommitRecords, OnlyThisMachinesRecordActsAndOnlyOnTheFileTheCommitMade)
{
    const QString made = file("moved.ics");
    const QByteArray text = icstest::calendar(icstest::event("moved", "SUMMARY:Moved\nDTSTART:20260310T100000\nDURATION:PT1H"));
    const struct
    {
        const char *name;
        QByteArray machine;
        bool ownFile; // the file made is the commit's very file, not a copy
        bool removed; // the file made is taken back
        bool kept;    // the record stays
    } cases[] = {
        {"another machine's record", "0123456789abcdef0123456789abcdef", false, false, true},
        {"another machine's record of its own file", "0123456789abcdef0123456789abcdef", true, false, true},
        {"this machine's record, a copy of the text", IcsCommitRecord::thisMachine(), false, false, false},
        {"this machine's record, the file it made", IcsCommitRecord::thisMachine(), true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(IcsCommitRecord::defaultFolder()).removeRecursively();
        write(made, text);
        const quint64 inode = IcsFileStamp::of(made).inode;
        // The file removed was read on the other side as another version.
        const QByteArray lines = "create " + device(made) + ' ' + encoded(home() + QStringLiteral("/.plovik-made.tmp"))
            + ' ' + encoded(made) + ' ' + QByteArray::number(c.ownFile ? inode : inode + 1) + ' '
            + QByteArray::number(text.size()) + ' ' + IcsCommitRecord::hashOf(text) + "\nremove " + device(made) + ' '
            + encoded(home() + QStringLiteral("/.plovik-gone.tmp")) + ' ' + encoded(file("b.ics")) + " 1 2 3 4";
        writeRecord(QStringLiteral("commit-000000000000001-x.record"), record(lines, c.machine));
        const auto before = files();

        LogCapture log;
        IcsFolderStore::Options options;
        options.createMissing = false;
        IcsFolderStore store(QStringList{root()}, options);
        EXPECT_EQ(QFile::exists(made), !c.removed);
        if (!c.removed) {
            EXPECT_TRUE(files() == before);
        }
        EXPECT_EQ(recordsLeft().size(), c.kept ? 1 : 0);
        EXPECT_EQ(log.messages().filter(QStringLiteral("another machine")).size(), c.kept ? 1 : 0)
            << log.messages().join('\n').toStdString();
        QFile::remove(made);
    }
}

// The folder of records is a link to another folder: nothing there is read
// or acted on, its mode stays, no record is written there; a save of one
// file goes on, a move between calendars (which a kill could leave half
// done) is refused with the reason.
TEST_F(IcsCommitRecords, ALinkInPlaceOfTheFolderOfRecordsIsNeverFollowed)
{
    const QString records = IcsCommitRecord::defaultFolder();
    QDir(records).removeRecursively();
    const QString elsewhere = dir.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    // A record of this machine there that would remove a calendar file.
    write(elsewhere + QStringLiteral("/commit-000000000000001-x.record"),
          record("remove " + device(file("a.ics")) + ' ' + encoded(home() + QStringLiteral("/.plovik-x.tmp")) + ' '
                 + encoded(file("a.ics")) + ' ' + stampFields(file("a.ics"))));
    QDir().mkpath(QFileInfo(records).path());
    ASSERT_TRUE(QFile::link(elsewhere, records));
    QDir().mkpath(root() + QStringLiteral("/work"));
    const auto elsewhereNow = [&] {
        struct stat info;
        ::stat(QFile::encodeName(elsewhere).constData(), &info);
        return std::make_pair(int(info.st_mode & 07777), QDir(elsewhere).entryList(QDir::Files | QDir::Hidden));
    };
    const auto before = elsewhereNow();

    LogCapture log;
    IcsFolderStore::Options options;
    options.createMissing = false;
    IcsFolderStore store(QStringList{root()}, options);
    EXPECT_TRUE(QFile::exists(file("a.ics")));
    const QString home = store.calendarsForEntityType(EventStore::EntityTypeEvent).value(0).calendarIdentifier();
    CalendarEvent saved = store.eventWithIdentifier(home + QStringLiteral(":a"));
    ASSERT_FALSE(saved.isNull());
    saved.setTitle(QStringLiteral("Saved"));
    StoreError error;
    EXPECT_TRUE(store.saveEvent(saved, EventSpan::ThisEvent, true, &error)) << error.localizedDescription().toStdString();
    EXPECT_TRUE(icstest::readAll(file("a.ics")).contains("SUMMARY:Saved"));

    CalendarEvent moved = store.eventWithIdentifier(home + QStringLiteral(":b"));
    ASSERT_FALSE(moved.isNull());
    EventCalendar work;
    for (const EventCalendar &calendar : store.calendarsForEntityType(EventStore::EntityTypeEvent)) {
        if (calendar.title() == QLatin1String("work"))
            work = calendar;
    }
    ASSERT_FALSE(work.calendarIdentifier().isEmpty());
    moved.setCalendar(work);
    EXPECT_FALSE(store.saveEvent(moved, EventSpan::ThisEvent, true, &error));
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("refused"))) << error.localizedDescription().toStdString();
    EXPECT_TRUE(QFile::exists(file("b.ics")));
    EXPECT_EQ(QDir(root() + QStringLiteral("/work")).entryList({QStringLiteral("*.ics")}, QDir::Files), QStringList());

    EXPECT_EQ(elsewhereNow(), before);
    EXPECT_EQ(log.messages().filter(QStringLiteral("it is not used")).size(), 1) << log.messages().join('\n').toStdString();
    QFile::remove(records);
}

// Records of calendars this store does not have stay (a calendar may be
// away for a while), but a start opens no more than its cap of records,
// the newest first, so that a record it can act on is not left behind
// them; those whose folders are all gone go once they are months old.
TEST_F(IcsCommitRecords, AStartOpensAtMostItsCapOfRecords)
{
    const QString records = IcsCommitRecord::defaultFolder();
    QDir(records).removeRecursively();
    const QString gone = dir.path() + QStringLiteral("/gone/calendar");
    for (int i = 0; i < 100; ++i) {
        writeRecord(QStringLiteral("commit-%1-x.record").arg(100 + i, 15, 10, QLatin1Char('0')),
                    record("remove " + device(file("a.ics")) + ' ' + encoded(gone + QStringLiteral("/.plovik-x.tmp"))
                           + ' ' + encoded(gone + QStringLiteral("/x%1.ics").arg(i)) + " 1 2 3 4"));
    }
    // The newest: this store's own, taking a file out.
    writeRecord(QStringLiteral("commit-999999999999999-x.record"),
                record("remove " + device(file("a.ics")) + ' ' + encoded(home() + QStringLiteral("/.plovik-x.tmp")) + ' '
                       + encoded(file("a.ics")) + ' ' + stampFields(file("a.ics"))));
    const auto isHome = [this](const QString &path) { return path == home(); };

    IcsCommitRecovery::Outcome outcome = IcsCommitRecovery::recover(records, isHome, 64);
    EXPECT_EQ(outcome.opened, 64);
    EXPECT_EQ(outcome.recovered, 1);
    EXPECT_FALSE(QFile::exists(file("a.ics")));
    EXPECT_EQ(recordsLeft().size(), 100);

    // Months later.
    const QDateTime monthsAgo = QDateTime::currentDateTime().addDays(-200);
    for (const QString &name : recordsLeft()) {
        QFile record(records + QLatin1Char('/') + name);
        ASSERT_TRUE(record.open(QIODevice::ReadWrite));
        ASSERT_TRUE(record.setFileTime(monthsAgo, QFileDevice::FileModificationTime));
    }
    LogCapture log;
    outcome = IcsCommitRecovery::recover(records, isHome, 64);
    EXPECT_EQ(outcome.opened, 64);
    EXPECT_EQ(recordsLeft().size(), 36);
    EXPECT_EQ(log.messages().filter(QStringLiteral("gone for months")).size(), 1) << log.messages().join('\n').toStdString();
    outcome = IcsCommitRecovery::recover(records, isHome, 64);
    EXPECT_EQ(outcome.opened, 36);
    EXPECT_EQ(recordsLeft(), QStringList());
}

} // namespace
