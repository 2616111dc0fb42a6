// The cache of parsed calendar files across starts: a start reads only the
// files whose stamp changed (content, removal, addition, or a replacement of
// the same size and time under another inode), a damaged cache or row is
// made anew from the files, and what a cached store answers is what a store
// that reads every file answers, in any zone.

#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsparsecache.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

constexpr auto vcalendar = icstest::calendar;
constexpr auto vevent = icstest::event;

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QString isoOrNone(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::ISODateWithMs) : QStringLiteral("-");
}

// Everything a store tells of one event that a file decides.
QString describe(const CalendarEvent &event)
{
    QStringList rules;
    for (const RecurrenceRule &rule : event.recurrenceRules())
        rules.append(QStringLiteral("%1/%2/%3/%4").arg(rule.frequency).arg(rule.interval)
                         .arg(rule.recurrenceEnd.occurrenceCount())
                         .arg(isoOrNone(rule.recurrenceEnd.endDate())));
    QStringList alarms;
    for (const EventAlarm &alarm : event.alarms())
        alarms.append(alarm.isAbsolute() ? isoOrNone(alarm.absoluteDate()) : QString::number(alarm.relativeOffset()));
    return QStringList{event.eventIdentifier(), event.title(), event.notes(), event.location(), event.url().toString(),
                       isoOrNone(event.startDate()), isoOrNone(event.endDate()),
                       isoOrNone(event.occurrenceDate()), QString::fromUtf8(event.timeZone().id()),
                       QString::number(event.isAllDay()), QString::number(event.isDetached()),
                       QString::number(int(event.availability())), rules.join(QLatin1Char(',')),
                       alarms.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

// A few weeks of 2026 as the store lists them, and what it skipped.
QStringList contents(const IcsFolderStore &store)
{
    QStringList lines;
    for (QDate week(2026, 1, 5); week.year() == 2026; week = week.addDays(49)) {
        for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                 week.startOfDay(), QDateTime(week.addDays(6), QTime(23, 59, 59)), std::nullopt)))
            lines.append(describe(event));
    }
    for (const QString &path : store.skippedFiles())
        lines.append(QStringLiteral("skipped ") + path);
    return lines;
}

class IcsParseCacheTest : public ::testing::Test
{
protected:
    IcsParseCacheTest()
    {
        calendar = dir.path() + QStringLiteral("/root/calendar/");
        cachePath = dir.path() + QStringLiteral("/cache/calendars.sqlite");
        QDir().mkpath(QFileInfo(cachePath).path());
        for (int i = 0; i < 20; ++i)
            writeFile(file(i), vcalendar(vevent("e" + QByteArray::number(i),
                                                "SUMMARY:Event " + QByteArray::number(i) + "\nDTSTART;TZID=Europe/Berlin:"
                                                    + QDate(2026, 1, 5).addDays(49 * (i % 8) + i % 3)
                                                          .toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                                    + "T0" + QByteArray::number(8 + i % 2) + "0000\nDURATION:PT1H")));
        writeFile(file(20), vcalendar(vevent("weekly", "SUMMARY:Weekly\nDESCRIPTION:Notes\nLOCATION:Room\n"
                                                       "URL:https://example.org/a\nDTSTART:20260105T090000Z\n"
                                                       "DTEND:20260105T100000Z\nRRULE:FREQ=WEEKLY;UNTIL=20261231T090000Z\n"
                                                       "EXDATE:20260223T090000Z\nBEGIN:VALARM\nACTION:DISPLAY\n"
                                                       "TRIGGER;VALUE=DATE-TIME:20260105T083000Z\nEND:VALARM")
                                          + vevent("weekly", "SUMMARY:Weekly moved\nRECURRENCE-ID:20260420T090000Z\n"
                                                             "DTSTART:20260421T150000Z\nDURATION:PT2H")));
        writeFile(file(21), vcalendar(vevent("monthly", "SUMMARY:Monthly\nDTSTART;VALUE=DATE:20260103\n"
                                                        "RRULE:FREQ=MONTHLY;BYDAY=1SA;COUNT=40\nTRANSP:TRANSPARENT\n"
                                                        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM")));
        writeFile(file(22), "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:No UID\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }

    QString file(int i) const { return calendar + QStringLiteral("f%1.ics").arg(i, 2, 10, QLatin1Char('0')); }

    struct Opened
    {
        QStringList contents;
        QStringList read; // files read from disk
        QStringList warnings;
    };

    Opened open(bool cached)
    {
        Opened opened;
        std::mutex mutex;
        IcsFolderStore::Options options;
        options.createMissing = false;
        if (cached)
            options.cachePath = cachePath;
        options.fileRead = [&](const QString &path) {
            std::lock_guard lock(mutex);
            opened.read.append(QFileInfo(path).fileName());
        };
        LogCapture log;
        IcsFolderStore store(QStringList{dir.path() + QStringLiteral("/root")}, options);
        opened.contents = contents(store);
        opened.read.sort();
        opened.warnings = log.messages();
        return opened;
    }

    // A cached start answers as a start that reads every file.
    Opened expectAsUncached()
    {
        const Opened cached = open(true);
        const Opened uncached = open(false);
        EXPECT_EQ(cached.contents, uncached.contents);
        return cached;
    }

    void changeRows(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(cachePath).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Changes the bytes of a file's row as damage on disk would.
    void damageRow(const QString &path, const std::function<void(QByteArray &)> &damage)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(cachePath).constData(), &db), SQLITE_OK);
        const QFileInfo file(QFileInfo(path).canonicalFilePath());
        const QByteArray folder = file.path().toUtf8();
        const QByteArray name = file.fileName().toUtf8();
        sqlite3_stmt *select = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT data FROM files WHERE folder = ? AND name = ?", -1, &select, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(select, 1, folder.constData(), int(folder.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(select, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
        QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(select, 0)), sqlite3_column_bytes(select, 0));
        sqlite3_finalize(select);
        damage(bytes);
        sqlite3_stmt *update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE files SET data = ? WHERE folder = ? AND name = ?", -1, &update, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(update, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, folder.constData(), int(folder.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        sqlite3_close(db);
    }

    QTemporaryDir dir;
    QString calendar;
    QString cachePath;
};

TEST_F(IcsParseCacheTest, AStartReadsOnlyTheFilesThatChanged)
{
    const Opened first = expectAsUncached();
    EXPECT_EQ(first.read.size(), 23);
    EXPECT_GT(first.contents.size(), 20);
    EXPECT_EQ(expectAsUncached().read, QStringList());

    // Changed; removed; added; and replaced by a file of the same size and
    // modification time under another inode.
    writeFile(file(3), vcalendar(vevent("e3", "SUMMARY:Changed, longer\nDTSTART:20260105T110000\nDURATION:PT1H")));
    QFile::remove(file(4));
    writeFile(file(30), vcalendar(vevent("added", "SUMMARY:Added\nDTSTART:20260105T120000\nDURATION:PT1H")));
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(file(5)).constData(), &before), 0);
    QByteArray same = icstest::readAll(file(5));
    same.replace("SUMMARY:Event 5", "SUMMARY:Other 5");
    writeFile(file(5) + QStringLiteral(".new"), same);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file(5) + QStringLiteral(".new")).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(file(5) + QStringLiteral(".new")).constData(),
                       QFile::encodeName(file(5)).constData()),
              0);
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(file(5)).constData(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_NE(after.st_ino, before.st_ino);

    const Opened changed = expectAsUncached();
    EXPECT_EQ(changed.read, (QStringList{QStringLiteral("f03.ics"), QStringLiteral("f05.ics"), QStringLiteral("f30.ics")}));
    EXPECT_FALSE(changed.contents.filter(QStringLiteral("|Other 5|")).isEmpty());
    EXPECT_TRUE(changed.contents.filter(QStringLiteral("|Event 4|")).isEmpty());
    EXPECT_EQ(expectAsUncached().read, QStringList());
}

TEST_F(IcsParseCacheTest, ADamagedCacheIsMadeAnewFromTheFiles)
{
    expectAsUncached();
    // Not a database at all.
    writeFile(cachePath, QByteArray(8192, '\x5a'));
    QFile::remove(cachePath + QStringLiteral("-wal"));
    QFile::remove(cachePath + QStringLiteral("-shm"));
    const Opened rebuilt = expectAsUncached();
    EXPECT_EQ(rebuilt.read.size(), 23);
    EXPECT_FALSE(rebuilt.warnings.filter(QStringLiteral("made anew")).isEmpty());
    EXPECT_EQ(expectAsUncached().read, QStringList());

    // One row's bytes damaged, another's cut short: those files are read.
    damageRow(file(20), [](QByteArray &bytes) { bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10); });
    damageRow(file(21), [](QByteArray &bytes) { bytes.chop(3); });
    EXPECT_EQ(expectAsUncached().read, (QStringList{QStringLiteral("f20.ics"), QStringLiteral("f21.ics")}));
    EXPECT_EQ(expectAsUncached().read, QStringList());

    // Rows of another parser are not trusted.
    changeRows("UPDATE meta SET value = 'another parser' WHERE key = 'parser'");
    EXPECT_EQ(expectAsUncached().read.size(), 23);
}

// The cache holds what the user's calendars say: its database and the
// -wal and -shm files beside it are user-only whatever the umask, also
// those an earlier run left readable by others.
TEST_F(IcsParseCacheTest, TheCacheFilesAreUserOnly)
{
    const mode_t umaskBefore = ::umask(022);
    auto modes = [&] {
        QStringList found;
        for (const char *suffix : {"", "-wal", "-shm"}) {
            struct stat info;
            const QByteArray name = QFile::encodeName(cachePath + QLatin1String(suffix));
            found.append(::stat(name.constData(), &info) == 0 ? QString::number(info.st_mode & 07777, 8)
                                                               : QStringLiteral("none"));
        }
        return found.join(QLatin1Char(' '));
    };
    IcsFolderStore::Options options;
    options.createMissing = false;
    options.cachePath = cachePath;
    {
        IcsFolderStore store(QStringList{dir.path() + QStringLiteral("/root")}, options);
        EXPECT_EQ(modes(), QStringLiteral("600 600 600"));
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        ::close(::open(QFile::encodeName(cachePath + QLatin1String(suffix)).constData(), O_WRONLY | O_CREAT, 0644));
    for (const char *suffix : {"", "-wal", "-shm"})
        ::chmod(QFile::encodeName(cachePath + QLatin1String(suffix)).constData(), 0644);
    {
        IcsFolderStore store(QStringList{dir.path() + QStringLiteral("/root")}, options);
        EXPECT_EQ(modes(), QStringLiteral("600 600 600"));
    }
    ::umask(umaskBefore);
}

// Files are matched with their rows in the order of their names' bytes,
// which for names beyond U+FFFF is not the order of their UTF-16 texts.
TEST_F(IcsParseCacheTest, NamesBeyondTheBasicPlaneFindTheirRows)
{
    writeFile(calendar + QString::fromUtf8("f\xEF\xBC\xA1.ics"),
              vcalendar(vevent("wide", "SUMMARY:Wide\nDTSTART:20260105T130000\nDURATION:PT1H")));
    writeFile(calendar + QString::fromUtf8("f\xF0\x9F\x98\x80.ics"),
              vcalendar(vevent("smile", "SUMMARY:Smile\nDTSTART:20260105T140000\nDURATION:PT1H")));
    EXPECT_EQ(expectAsUncached().read.size(), 25);
    EXPECT_EQ(expectAsUncached().read, QStringList());
    QFile::remove(calendar + QString::fromUtf8("f\xEF\xBC\xA1.ics"));
    const Opened after = expectAsUncached();
    EXPECT_EQ(after.read, QStringList());
    EXPECT_TRUE(after.contents.filter(QStringLiteral("|Wide|")).isEmpty());
    EXPECT_FALSE(after.contents.filter(QStringLiteral("|Smile|")).isEmpty());
}

// The cache holds what the files say, not how one zone reads them.
TEST_F(IcsParseCacheTest, RowsWrittenInOneZoneAnswerInAnother)
{
    expectAsUncached();
    testenv::ScopedTimeZone zone("America/New_York");
    const Opened elsewhere = expectAsUncached();
    EXPECT_EQ(elsewhere.read, QStringList());
}

// The application's start: today answered from the cache as the last run
// left it, every file's stamp checked behind the first query.
class StartFromTheCache : public IcsParseCacheTest
{
protected:
    std::unique_ptr<IcsFolderStore> startFromCache()
    {
        IcsFolderStore::Options options;
        options.createMissing = false;
        options.cachePath = cachePath;
        options.checkBehind = true;
        options.fileRead = [this](const QString &path) { readLog(path); };
        auto store = std::make_unique<IcsFolderStore>(QStringList{dir.path() + QStringLiteral("/root")}, options);
        store->setAnnounceDelay(0);
        return store;
    }

    QStringList filesRead() { return readLog.take(); }

    // One query over the weeks of Event 3 and Event 4, so that no check
    // starts halfway through the answer.
    static QStringList titlesOfJune(const IcsFolderStore &store)
    {
        QStringList titles;
        for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                 QDate(2026, 6, 1).startOfDay(), QDate(2026, 7, 31).startOfDay(), std::nullopt)))
            titles.append(event.title());
        return titles;
    }

    void changeWhileClosed()
    {
        writeFile(file(3), vcalendar(vevent("e3", "SUMMARY:Theirs\nDTSTART:20260601T110000\nDURATION:PT1H")));
        QFile::remove(file(4));
        writeFile(file(30), vcalendar(vevent("added", "SUMMARY:Added\nDTSTART:20260602T120000\nDURATION:PT1H")));
    }

    icstest::FilesRead readLog;
};

TEST_F(StartFromTheCache, AnswersWithoutLookingAtTheFilesThenShowsWhatChangedWhileClosed)
{
    expectAsUncached();
    changeWhileClosed();
    const QStringList asTheFilesAre = open(false).contents;
    filesRead();

    auto store = startFromCache();
    EXPECT_EQ(filesRead(), QStringList());
    QSignalSpy changed(store.get(), &EventStore::storeChanged);
    const QStringList lastRun = titlesOfJune(*store);
    EXPECT_TRUE(lastRun.contains(QStringLiteral("Event 4")));
    EXPECT_FALSE(lastRun.contains(QStringLiteral("Added")));
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(contents(*store), asTheFilesAre);
    EXPECT_EQ(filesRead(), (QStringList{QStringLiteral("f03.ics"), QStringLiteral("f30.ics")}));

    // The check kept what it read: the next start answers right at once.
    store.reset();
    store = startFromCache();
    const QStringList next = titlesOfJune(*store);
    EXPECT_TRUE(next.contains(QStringLiteral("Theirs")));
    EXPECT_TRUE(next.contains(QStringLiteral("Added")));
    EXPECT_FALSE(next.contains(QStringLiteral("Event 4")));
    EXPECT_EQ(filesRead(), QStringList());
}

// One kind of change alone while no run was there: the check behind the
// start tells it once, and the days are as a store that reads every file
// shows them.
TEST_F(StartFromTheCache, EachKindOfChangeWhileClosedIsToldOnce)
{
    const QByteArray third = icstest::readAll(file(3));
    const QByteArray fourth = icstest::readAll(file(4));
    const struct
    {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"only a removal", [&] { QFile::remove(file(4)); }},
        {"only a change",
         [&] { writeFile(file(3), vcalendar(vevent("e3", "SUMMARY:Theirs\nDTSTART:20260601T110000\nDURATION:PT1H"))); }},
        {"only an addition",
         [&] { writeFile(file(30), vcalendar(vevent("added", "SUMMARY:Added\nDTSTART:20260602T120000\nDURATION:PT1H"))); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(3), third);
        writeFile(file(4), fourth);
        QFile::remove(file(30));
        expectAsUncached();
        c.change();
        const QStringList asTheFilesAre = open(false).contents;

        auto store = startFromCache();
        QSignalSpy changed(store.get(), &EventStore::storeChanged);
        titlesOfJune(*store);
        ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(changed.size(), 1);
        EXPECT_EQ(contents(*store), asTheFilesAre);
    }
}

// An event handed to an action before the check is the one its file holds:
// a lookup or a save runs the check first.
TEST_F(StartFromTheCache, ALookupOrASaveBeforeTheCheckSeesTheFilesAsTheyAre)
{
    const QStringList before = expectAsUncached().contents;
    changeWhileClosed();
    auto store = startFromCache();
    CalendarEvent stale;
    for (const CalendarEvent &event : store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(
             QDate(2026, 6, 1).startOfDay(), QDate(2026, 7, 31).startOfDay(), std::nullopt))) {
        if (event.title() == QLatin1String("Event 3"))
            stale = event;
    }
    ASSERT_FALSE(stale.title().isEmpty());
    stale.setTitle(QStringLiteral("Mine"));
    StoreError error;
    EXPECT_FALSE(store->saveEvent(stale, EventSpan::ThisEvent, true, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);
    EXPECT_TRUE(icstest::readAll(file(3)).contains("SUMMARY:Theirs"));

    // Removed while closed, looked up before any query (so before the check
    // behind it).
    store.reset();
    const QStringList removed = before.filter(QStringLiteral("|Event 5|"));
    ASSERT_EQ(removed.size(), 1);
    QFile::remove(file(5));
    store = startFromCache();
    EXPECT_TRUE(store->eventWithIdentifier(removed.first().section(QLatin1Char('|'), 0, 0)).title().isEmpty());
}

// The check reads without the store's lock; a save that checked the files
// itself meanwhile is not undone by what the check read before it.
TEST_F(StartFromTheCache, ASaveWhileTheCheckReadsKeepsWhatItWrote)
{
    expectAsUncached();
    changeWhileClosed();
    // The check reads the files in their order: held at the added one, it
    // has read the changed one.
    std::atomic_int readsOfTheAddedFile{0};
    QSemaphore checkReads;
    QSemaphore checkMayGoOn;
    readLog.whileReading = [&](const QString &path) {
        if (path.endsWith(QLatin1String("f30.ics")) && readsOfTheAddedFile++ == 0) {
            checkReads.release();
            checkMayGoOn.acquire();
        }
    };
    auto store = startFromCache();
    titlesOfJune(*store); // the check starts behind it
    ASSERT_TRUE(checkReads.tryAcquire(1, testenv::kHangGuardMs));

    CalendarEvent theirs;
    for (const CalendarEvent &event : store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(
             QDate(2026, 6, 1).startOfDay(), QDate(2026, 6, 2).startOfDay(), std::nullopt))) {
        if (event.title() == QLatin1String("Event 3") || event.title() == QLatin1String("Theirs"))
            theirs = store->eventWithIdentifier(event.eventIdentifier());
    }
    ASSERT_EQ(theirs.title(), QStringLiteral("Theirs"));
    theirs.setTitle(QStringLiteral("Mine"));
    ASSERT_TRUE(store->saveEvent(theirs, EventSpan::ThisEvent, true));
    checkMayGoOn.release();
    store.reset(); // waits for the check

    store = startFromCache();
    const QStringList titles = titlesOfJune(*store);
    EXPECT_TRUE(titles.contains(QStringLiteral("Mine")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Theirs")));
    EXPECT_TRUE(icstest::readAll(file(3)).contains("SUMMARY:Mine"));
}

// A file the last run found changed and could not read (grown past the
// largest read) is not shown at the next start as an older version was;
// whether that run saw it through the check behind its start or through a
// start that stamps every file.
TEST_F(StartFromTheCache, AFileTheLastRunCouldNotReadShowsNothingOfAnOlderVersion)
{
    const QByteArray readable = icstest::readAll(file(3));
    const QByteArray grown = readable + QByteArray(IcsFolderStoreOptions().maxFileSize, '\n');
    for (const bool lastRunFromTheCache : {true, false}) {
        SCOPED_TRACE(lastRunFromTheCache);
        writeFile(file(3), readable);
        expectAsUncached();
        writeFile(file(3), grown);
        if (lastRunFromTheCache) {
            auto store = startFromCache();
            QSignalSpy changed(store.get(), &EventStore::storeChanged);
            EXPECT_TRUE(titlesOfJune(*store).contains(QStringLiteral("Event 3")));
            ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
            EXPECT_TRUE(store->skippedFiles().contains(file(3)));
        } else {
            EXPECT_TRUE(open(true).contents.contains(QStringLiteral("skipped ") + file(3)));
        }
        EXPECT_FALSE(titlesOfJune(*startFromCache()).contains(QStringLiteral("Event 3")));
    }
}

// A calendar the cache holds nothing of is read at the start, once: the
// check behind it looks only at the calendars taken from the cache.
TEST_F(StartFromTheCache, ACalendarNewSinceTheLastRunIsReadAtTheStartOnly)
{
    expectAsUncached();
    changeWhileClosed();
    writeFile(dir.path() + QStringLiteral("/root/other/new.ics"),
              vcalendar(vevent("new", "SUMMARY:New calendar\nDTSTART:20260603T120000\nDURATION:PT1H")));
    filesRead();
    auto store = startFromCache();
    EXPECT_EQ(filesRead(), QStringList{QStringLiteral("new.ics")});
    QSignalSpy changed(store.get(), &EventStore::storeChanged);
    EXPECT_TRUE(titlesOfJune(*store).contains(QStringLiteral("New calendar")));
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(filesRead(), (QStringList{QStringLiteral("f03.ics"), QStringLiteral("f30.ics")}));
    EXPECT_TRUE(titlesOfJune(*store).contains(QStringLiteral("New calendar")));
}

// What a run commits is in the cache for the next start from it.
TEST_F(StartFromTheCache, ARunsOwnSavesAndRemovalsAreWhatTheNextStartShows)
{
    expectAsUncached();
    {
        auto store = startFromCache();
        for (CalendarEvent event : store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(
                 QDate(2026, 6, 1).startOfDay(), QDate(2026, 7, 31).startOfDay(), std::nullopt))) {
            if (event.title() == QLatin1String("Event 3")) {
                event.setTitle(QStringLiteral("Mine"));
                ASSERT_TRUE(store->saveEvent(event, EventSpan::ThisEvent, true));
            } else if (event.title() == QLatin1String("Event 4")) {
                ASSERT_TRUE(store->removeEvent(event, EventSpan::ThisEvent));
            }
        }
    }
    filesRead();
    auto store = startFromCache();
    const QStringList titles = titlesOfJune(*store);
    EXPECT_TRUE(titles.contains(QStringLiteral("Mine")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Event 3")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Event 4")));
    EXPECT_EQ(filesRead(), QStringList());
}

} // namespace
