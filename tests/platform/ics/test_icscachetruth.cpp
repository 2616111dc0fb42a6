// The files are the truth, with or without the cache of parsed files: a
// start from the cache answers every day as a start that reads every file
// does, whichever of two files holding one UID changed while no run was
// there, whatever the time of day the cache's rows were written, whether or
// not the cache can be written, and whatever the database at its path holds.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestcache.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/fakeclock.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using icstest::dayOf;

class IcsCacheTruth : public ::testing::Test
{
protected:
    IcsCacheTruth()
    {
        root = dir.path() + QStringLiteral("/root");
        cachePath = dir.path() + QStringLiteral("/cache/calendars.sqlite");
        QDir().mkpath(QFileInfo(cachePath).path());
    }
    ~IcsCacheTruth() override { Clock::install(nullptr); }

    void setNow(const QDateTime &now) { Clock::install(std::make_shared<FakeClock>(now)); }

    QString file(const char *calendar, const char *name) const
    {
        return root + QLatin1Char('/') + QLatin1String(calendar) + QLatin1Char('/') + QLatin1String(name);
    }

    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }

    // As a sync tool writes: whole, under the name at once.
    static void replace(const QString &path, const QByteArray &content)
    {
        write(path + QStringLiteral(".sync"), content);
        ASSERT_EQ(std::rename(QFile::encodeName(path + QStringLiteral(".sync")).constData(),
                              QFile::encodeName(path).constData()),
                  0);
    }

    std::unique_ptr<IcsFolderStore> open(bool cached, bool checkBehind = false)
    {
        IcsFolderStore::Options options = icstest::storeOptions(cached ? cachePath : QString(), checkBehind);
        options.fileRead = [this](const QString &) { ++filesRead; };
        auto store = std::make_unique<IcsFolderStore>(QStringList{root}, options);
        store->setAnnounceDelay(0);
        return store;
    }

    // A start that fills the cache with every file as it is now.
    void fillCache() { open(true); }

    // Runs a statement on the cache's database, as another process would.
    void sql(const char *statement) { icstest::runOnCache(cachePath, statement); }

    QTemporaryDir dir;
    QString root;
    QString cachePath;
    std::atomic_int filesRead{0}; // by the stores opened, from disk
};

QByteArray series(const QByteArray &uid, const QByteArray &lines)
{
    return icstest::calendar(icstest::event(uid, lines));
}

// Two files of one calendar hold one UID; one of them changes while no run
// is there, or while the store is open with both left to the cache. The
// first by name holds the event, with the cache as without it.
TEST_F(IcsCacheTruth, TheFirstFileByNameHoldsARepeatedUidWhicheverChanged)
{
    setNow(QDateTime(QDate(2026, 6, 10), QTime(12, 0)));
    const QDate today(2026, 6, 10);
    const QByteArray weekly = series("walk", "SUMMARY:Weekly walk\nDTSTART:20260107T100000\nDURATION:PT1H\n"
                                             "RRULE:FREQ=WEEKLY");
    const auto overrideTitled = [](const QByteArray &title) {
        return series("walk", "SUMMARY:" + title + "\nRECURRENCE-ID:20260610T100000\nDTSTART:20260610T150000\n"
                                                   "DURATION:PT1H");
    };
    const struct
    {
        const char *name;
        QByteArray first;  // a-*.ics
        QByteArray second; // b-*.ics
        QByteArray changed; // b's new text; empty: only touched
        bool whileOpen;
    } cases[] = {
        {"the second touched while closed",
         series("dup", "SUMMARY:Dup a\nDTSTART:20260610T100000\nDURATION:PT1H"),
         series("dup", "SUMMARY:Dup b\nDTSTART:20260610T110000\nDURATION:PT1H"), {}, false},
        {"an override in the second edited while closed", weekly, overrideTitled("Walk moved"),
         overrideTitled("Walk moved again"), false},
        {"an override in the second written by a sync tool while open", weekly, overrideTitled("Walk moved"),
         overrideTitled("Walk moved by sync"), true},
    };
    for (const auto &c : cases) {
        for (const bool checkBehind : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (checkBehind ? ", checked behind the start" : ", listed at the start"));
            QDir(root).removeRecursively();
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(cachePath + QLatin1String(suffix));
            const QString first = file("home", "a-first.ics");
            const QString second = file("home", "b-second.ics");
            write(first, c.first);
            write(second, c.second);
            fillCache();

            const auto change = [&] {
                if (c.changed.isEmpty()) {
                    QFile touched(second);
                    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
                    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                                    QFileDevice::FileModificationTime));
                } else {
                    replace(second, c.changed);
                }
            };
            if (!c.whileOpen)
                change();
            const auto warm = open(true, checkBehind);
            // A day before the series: both files stay left to the cache;
            // the look-up waits for the check behind the start.
            dayOf(*warm, today.addDays(-200));
            if (c.whileOpen) {
                change();
                ASSERT_TRUE(testenv::refreshSources(*warm));
            }
            EXPECT_TRUE(warm->eventWithIdentifier(QStringLiteral("none")).isNull());
            const QStringList expected = dayOf(*open(false), today);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(dayOf(*warm, today), expected);
        }
    }
}

// A file made while no run was there comes after another by name and holds
// its UID. The start lists the folders and is asked for the event first; or
// it answers a day from the cache (the first file left to it), and then a
// look-up has the store look at the files before the check behind the start
// does. Either way the first file by name holds the event, for the look-up
// and on the day.
TEST_F(IcsCacheTruth, AFileMadeWhileClosedNeverTakesTheEventOfAFileBeforeIt)
{
    const QDate today(2026, 6, 10);
    setNow(QDateTime(today, QTime(12, 0)));
    const QString second = file("home", "b-second.ics");
    write(file("home", "a-first.ics"), series("dup", "SUMMARY:Dup a\nDTSTART:20260701T100000\nDURATION:PT1H"));
    write(file("home", "other.ics"), series("other", "SUMMARY:Other\nDTSTART:20260610T090000\nDURATION:PT1H"));
    write(second, series("dup", "SUMMARY:Dup b\nDTSTART:20260610T110000\nDURATION:PT1H"));
    const auto files = open(false);
    const QStringList expected = dayOf(*files, today);
    const QString dup = files->calendarsForEntityType(EventStore::EntityTypeEvent).value(0).calendarIdentifier()
        + QStringLiteral(":dup");
    ASSERT_EQ(files->eventWithIdentifier(dup).title(), QStringLiteral("Dup a"));

    for (const bool checkBehind : {false, true}) {
        SCOPED_TRACE(checkBehind ? "a day answered, then a look-up before the check" : "listed at the start");
        // The cache as the last run left it, before the second file came.
        const QByteArray secondText = icstest::readAll(second);
        ASSERT_TRUE(QFile::remove(second));
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(cachePath + QLatin1String(suffix));
        fillCache();
        write(second, secondText);
        // The check behind the start held at its first file.
        QSemaphore checking;
        QSemaphore mayGoOn;
        std::atomic_bool first{true};
        IcsFolderStore::Options options = icstest::storeOptions(cachePath, checkBehind);
        options.fileStamped = [&](const QString &path) {
            if (checkBehind && path.endsWith(QLatin1String("/a-first.ics")) && first.exchange(false)) {
                checking.release();
                mayGoOn.tryAcquire(1, testenv::kHangGuardMs);
            }
        };
        IcsFolderStore warm(QStringList{root}, options);
        if (checkBehind) {
            dayOf(warm, today);
            ASSERT_TRUE(testenv::pumpUntil([&] { return checking.available() > 0; }));
        }
        EXPECT_EQ(warm.eventWithIdentifier(dup).title(), QStringLiteral("Dup a"));
        EXPECT_EQ(dayOf(warm, today), expected);
        mayGoOn.release();
    }
}

// A first read a quit cut short goes on at the next start from the rows it
// kept: a file it reads then holds the UID of a file before it by name that
// it leaves to the cache. The first file holds the event, for the look-up and
// on the day, as without the cache.
TEST_F(IcsCacheTruth, AFirstReadThatGoesOnLeavesARepeatedUidToTheFirstFileByName)
{
    const QDate today(2026, 6, 10);
    setNow(QDateTime(today, QTime(12, 0)));
    write(file("home", "a-first.ics"), series("dup", "SUMMARY:Dup a\nDTSTART:20260701T100000\nDURATION:PT1H"));
    write(file("home", "m-middle.ics"), series("other", "SUMMARY:Other\nDTSTART:20260610T090000\nDURATION:PT1H"));
    write(file("home", "z-second.ics"), series("dup", "SUMMARY:Dup b\nDTSTART:20260610T110000\nDURATION:PT1H"));
    const auto files = open(false);
    const QStringList expected = dayOf(*files, today);
    const QString dup = files->calendarsForEntityType(EventStore::EntityTypeEvent).value(0).calendarIdentifier()
        + QStringLiteral(":dup");
    ASSERT_EQ(files->eventWithIdentifier(dup).title(), QStringLiteral("Dup a"));

    // The files read one after the other by name.
    const auto firstReadOptions = [this] {
        IcsFolderStore::Options options = icstest::storeOptions(cachePath, true);
        options.firstReadBehind = true;
        options.readThreads = 1;
        return options;
    };
    {
        // The quit comes while the middle file is read: the next start
        // has the rows of the first two.
        QSemaphore reading;
        QSemaphore closing;
        IcsFolderStore::Options options = firstReadOptions();
        options.fileRead = [&](const QString &path) {
            if (path.endsWith(QLatin1String("/m-middle.ics"))) {
                reading.release();
                closing.tryAcquire(1, testenv::kHangGuardMs);
            }
        };
        options.closing = [&] { closing.release(); };
        IcsFolderStore cut(QStringList{root}, options);
        ASSERT_TRUE(reading.tryAcquire(1, testenv::kHangGuardMs));
    }
    icstest::FilesRead read;
    IcsFolderStore::Options options = firstReadOptions();
    options.fileRead = [&read](const QString &path) { read(path); };
    IcsFolderStore store(QStringList{root}, options);
    ASSERT_TRUE(testenv::pumpUntil([&] { return !store.firstRead(); }));
    EXPECT_EQ(read.take(), QStringList{QStringLiteral("z-second.ics")});
    EXPECT_EQ(store.eventWithIdentifier(dup).title(), QStringLiteral("Dup a"));
    EXPECT_EQ(dayOf(store, today), expected);
}

// The cache's rows written late in the day: an instance that ends early on
// the first day the row tells of, and one that begins late on its last,
// show on those days as a start without the cache shows them.
TEST_F(IcsCacheTruth, TheDaysAtBothEndsOfARowAreWhole)
{
    // The first day a row tells of is a hundred days before, its last seven
    // hundred days after.
    const QDateTime written(QDate(2026, 12, 16), QTime(22, 30));
    const QDate firstDay = written.date().addDays(-100);
    const QDate lastDay = written.date().addDays(700);
    const auto at = [](const QDate &day, int hour) {
        return day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + 'T' + QByteArray::number(hour).rightJustified(2, '0')
            + "0000";
    };
    write(file("home", "early.ics"), series("early", "SUMMARY:Ends early\nDTSTART:" + at(firstDay.addDays(-1), 9)
                                                         + "\nDTEND:" + at(firstDay, 8)));
    write(file("home", "late.ics"), series("late", "SUMMARY:Begins late\nDTSTART:" + at(lastDay, 23)
                                                       + "\nDURATION:PT30M"));
    // A weekly series of 33-hour instances that end on the first day.
    write(file("home", "long.ics"), series("long", "SUMMARY:Thirty-three hours\nDTSTART:" + at(firstDay.addDays(-1), 1)
                                                       + "\nDURATION:PT33H\nRRULE:FREQ=WEEKLY"));
    setNow(written);
    fillCache();
    // Asked later, on another day: the rows stand as they were written.
    setNow(QDateTime(written.date().addDays(3), QTime(8, 0)));
    for (const QDate &day : {firstDay, lastDay}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QStringList expected = dayOf(*open(false), day);
        ASSERT_EQ(expected.size(), day == firstDay ? 2 : 1) << expected.join('\n').toStdString();
        EXPECT_EQ(dayOf(*open(true), day), expected);
        EXPECT_EQ(dayOf(*open(true, true), day), expected);
    }
}

// Events removed and moved to another calendar while no run was there,
// and a cache that cannot be written: the rows of the files that went are
// never taken in, on the day of the start nor on a day asked later, with a
// start that lists the folders and one that checks them behind its first
// answer. The failed write is told once.
TEST_F(IcsCacheTruth, RowsOfFilesThatWentAreNeverTakenInWhenTheCacheCannotBeWritten)
{
    const QDate today(2026, 6, 10);
    const QDate later = today.addDays(70);
    setNow(QDateTime(today, QTime(12, 0)));
    const auto daily = [](const QByteArray &uid, const QByteArray &title, int hour) {
        return series(uid, "SUMMARY:" + title + "\nDTSTART:20260101T" + QByteArray::number(hour) + "0000\n"
                                                "DURATION:PT30M\nRRULE:FREQ=DAILY");
    };
    write(file("home", "gone.ics"), daily("gone", "Gone", 10));
    write(file("home", "moved.ics"), daily("moved", "Moved", 11));
    write(file("home", "stays.ics"), daily("stays", "Stays", 12));
    write(file("work", "work.ics"), daily("work", "Work", 13));
    fillCache();
    ASSERT_TRUE(QFile::remove(file("home", "gone.ics")));
    ASSERT_TRUE(QFile::rename(file("home", "moved.ics"), file("work", "moved.ics")));
    QStringList expectedToday;
    QStringList expectedLater;
    {
        const auto files = open(false);
        expectedToday = dayOf(*files, today);
        expectedLater = dayOf(*files, later);
    }
    ASSERT_EQ(expectedToday.size(), 3) << expectedToday.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(expectedToday.filter(QStringLiteral("|Gone|")).size(), 0);

    const icstest::CacheHeld held(cachePath);
    ASSERT_TRUE(held.held());
    for (const bool checkBehind : {false, true}) {
        SCOPED_TRACE(checkBehind ? "checked behind the start" : "listed at the start");
        LogCapture log;
        {
            const auto store = open(true, checkBehind);
            // Behind a start from the cache, the files are checked at the
            // first look-up at the latest.
            EXPECT_TRUE(store->eventWithIdentifier(QStringLiteral("none")).isNull());
            EXPECT_EQ(dayOf(*store, today), expectedToday);
            EXPECT_EQ(dayOf(*store, later), expectedLater);
        }
        EXPECT_EQ(log.messages().filter(QStringLiteral("Cannot write the cache")).size(), 1)
            << log.messages().join('\n').toStdString();
    }
}

// A database at the cache's path whose layout is not the one the store
// speaks, though its number is (the table of spans with other columns), is
// made anew; a question the cache cannot answer (its tables gone from under
// an open store) has the store read the files left to it. Either way the
// day shows every event.
TEST_F(IcsCacheTruth, ACacheThatCannotAnswerIsNeverTakenAtItsWord)
{
    const QDate today(2026, 6, 10);
    setNow(QDateTime(today, QTime(12, 0)));
    for (int i = 0; i < 12; ++i) {
        const QByteArray n = QByteArray::number(i);
        write(file("home", ("single-" + n + ".ics").constData()),
              series("single-" + n, "SUMMARY:Single " + n + "\nDTSTART:20260610T" + QByteArray::number(8 + i).rightJustified(2, '0')
                                        + "0000\nDURATION:PT30M"));
    }
    write(file("home", "weekly.ics"), series("weekly", "SUMMARY:Weekly\nDTSTART:20260107T070000\nDURATION:PT30M\n"
                                                       "RRULE:FREQ=WEEKLY"));
    const QStringList expected = dayOf(*open(false), today);
    ASSERT_EQ(expected.size(), 13);
    const QString single3 =
        open(false)->calendarsForEntityType(EventStore::EntityTypeEvent).value(0).calendarIdentifier()
        + QStringLiteral(":single-3");

    // Another layout under the same number.
    fillCache();
    sql("DROP TABLE spans; CREATE TABLE spans (folder INTEGER, last INTEGER, first INTEGER, file INTEGER, "
        "days BLOB, PRIMARY KEY (folder, last, file)) WITHOUT ROWID");
    {
        const auto store = open(true);
        EXPECT_EQ(dayOf(*store, today), expected);
    }
    // The next start finds a cache of its own layout, and answers from it.
    filesRead = 0;
    EXPECT_EQ(dayOf(*open(true), today), expected);
    EXPECT_EQ(filesRead, 0);

    // The questions fail under an open store.
    for (const bool lookUp : {false, true}) {
        SCOPED_TRACE(lookUp ? "a look-up" : "a day");
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(cachePath + QLatin1String(suffix));
        fillCache();
        const auto store = open(true);
        sql("ALTER TABLE spans RENAME TO spansElsewhere; ALTER TABLE uids RENAME TO uidsElsewhere");
        if (lookUp) {
            EXPECT_EQ(store->eventWithIdentifier(single3).title(), QStringLiteral("Single 3"));
        }
        EXPECT_EQ(dayOf(*store, today), expected);
    }
}

} // namespace
