// A start from the cache of parsed files indexes each file by its outline
// and loads a series only when a query reaches its weeks or an edit or a
// look-up needs it: what it answers is what a start that reads every file
// answers; a file changed or removed after the start is seen when its weeks
// are asked for; a cache of an earlier layout is made anew.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestcache.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/fakeclock.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// One series of uid in a file of its own.
QByteArray series(const QByteArray &uid, const QByteArray &lines)
{
    return icstest::calendar(icstest::event(uid, lines));
}

// The revision a store gives a file follows the order it takes files in,
// which is not the same for a store that takes them from the cache as it
// needs them: only that each event has one is told.
QString describe(const CalendarEvent &event)
{
    return QStringList{event.eventIdentifier(), event.title(), event.startDate().toString(Qt::ISODate),
                       event.endDate().toString(Qt::ISODate), event.occurrenceDate().toString(Qt::ISODate),
                       QString::number(event.isDetached()), QString::number(event.storeState().revision > 0)}
        .join(QLatin1Char('|'));
}

QStringList week(IcsFolderStore &store, const QDate &monday)
{
    QStringList lines;
    for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
             monday.startOfDay(), QDateTime(monday.addDays(6), QTime(23, 59, 59)), std::nullopt)))
        lines.append(describe(event));
    return lines;
}

class IcsLazyLoadTest : public ::testing::Test
{
protected:
    IcsLazyLoadTest()
    {
        // The cache keeps the days of instances around now: both weeks asked.
        Clock::install(std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 1), QTime(12, 0))));
        calendar = dir.path() + QStringLiteral("/root/calendar/");
        cachePath = dir.path() + QStringLiteral("/cache/calendars.sqlite");
        QDir().mkpath(calendar);
        QDir().mkpath(QFileInfo(cachePath).path());
        // Series of January, of June, and one without an end.
        write("jan1.ics", series("jan1", "SUMMARY:January one\nDTSTART:20260106T090000Z\nDURATION:PT1H"));
        write("jan2.ics", series("jan2", "SUMMARY:January daily\nDTSTART;TZID=Europe/Berlin:20260105T080000\n"
                                         "DURATION:PT30M\nRRULE:FREQ=DAILY;COUNT=5"));
        write("jun1.ics", series("jun1", "SUMMARY:June one\nDTSTART;VALUE=DATE:20260602"));
        write("jun2.ics", icstest::calendar(icstest::event("jun2", "SUMMARY:June weekly\nDTSTART:20260601T120000\n"
                                                                  "DURATION:PT1H\nRRULE:FREQ=WEEKLY;UNTIL=20260615T120000")
                                            + icstest::event("jun2", "SUMMARY:June moved to January\n"
                                                                     "RECURRENCE-ID:20260608T120000\n"
                                                                     "DTSTART:20260107T120000\nDURATION:PT1H")));
        write("open.ics", series("open", "SUMMARY:Every Monday\nDTSTART:20250106T070000Z\nDURATION:PT1H\n"
                                         "RRULE:FREQ=WEEKLY"));
    }

    ~IcsLazyLoadTest() override { Clock::install(nullptr); }

    void write(const char *name, const QByteArray &content)
    {
        QFile file(calendar + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    IcsFolderStore::Options options(bool cached)
    {
        IcsFolderStore::Options options;
        options.createMissing = false;
        if (cached)
            options.cachePath = cachePath;
        options.fileRead = [this](const QString &path) {
            std::lock_guard lock(mutex);
            read.append(QFileInfo(path).fileName());
        };
        return options;
    }

    QStringList takeRead()
    {
        std::lock_guard lock(mutex);
        QStringList taken = read;
        read.clear();
        taken.sort();
        return taken;
    }

    std::unique_ptr<IcsFolderStore> open(bool cached)
    {
        return std::make_unique<IcsFolderStore>(QStringList{dir.path() + QStringLiteral("/root")}, options(cached));
    }

    void sql(const char *statement) { icstest::runOnCache(cachePath, statement); }

    QTemporaryDir dir;
    QString calendar;
    QString cachePath;
    std::mutex mutex;
    QStringList read;
};

const QDate kJanuary(2026, 1, 5);
const QDate kJune(2026, 6, 1);

// With every cached series damaged, a series read from its file shows that
// it was loaded: a query loads the series that reach its weeks, no other.
TEST_F(IcsLazyLoadTest, AQueryLoadsOnlyTheSeriesThatReachItsWeeks)
{
    QStringList uncachedJanuary;
    QStringList uncachedJune;
    {
        const auto uncached = open(false);
        uncachedJanuary = week(*uncached, kJanuary);
        uncachedJune = week(*uncached, kJune);
    }
    open(true); // fills the cache
    takeRead();
    sql("UPDATE files SET data = x'00'");

    const auto store = open(true);
    EXPECT_EQ(takeRead(), QStringList());
    EXPECT_EQ(week(*store, kJanuary), uncachedJanuary);
    // June's weekly series has an occurrence moved into January.
    EXPECT_EQ(takeRead(), (QStringList{QStringLiteral("jan1.ics"), QStringLiteral("jan2.ics"),
                                       QStringLiteral("jun2.ics"), QStringLiteral("open.ics")}));
    EXPECT_EQ(week(*store, kJune), uncachedJune);
    EXPECT_EQ(takeRead(), QStringList{QStringLiteral("jun1.ics")});
    week(*store, kJanuary.addDays(7));
    EXPECT_EQ(takeRead(), QStringList());

    // What was read is kept in the cache again.
    const auto again = open(true);
    EXPECT_EQ(week(*again, kJanuary), uncachedJanuary);
    EXPECT_EQ(week(*again, kJune), uncachedJune);
    EXPECT_EQ(takeRead(), QStringList());
}

TEST_F(IcsLazyLoadTest, AnEventAskedForByItsIdentifierIsLoadedAndCanBeChanged)
{
    QString identifier;
    {
        const auto uncached = open(false);
        for (const CalendarEvent &event : uncached->eventsMatchingPredicate(uncached->predicateForEventsWithStartDate(
                 kJune.startOfDay(), kJune.addDays(1).startOfDay(), std::nullopt))) {
            if (event.title() == QStringLiteral("June weekly"))
                identifier = event.eventIdentifier();
        }
    }
    ASSERT_FALSE(identifier.isEmpty());
    open(true);
    const auto store = open(true);
    CalendarEvent event = store->eventWithIdentifier(identifier);
    ASSERT_FALSE(event.isNull()) << qPrintable(identifier);
    EXPECT_EQ(event.title(), QStringLiteral("June weekly"));
    event.setTitle(QStringLiteral("June weekly renamed"));
    StoreError error;
    ASSERT_TRUE(store->saveEvent(event, EventSpan::FutureEvents, true, &error)) << qPrintable(error.localizedDescription());
    EXPECT_TRUE(icstest::readAll(calendar + QStringLiteral("jun2.ics")).contains("SUMMARY:June weekly renamed"));
    EXPECT_FALSE(week(*store, kJune).filter(QStringLiteral("|June weekly renamed|")).isEmpty());
}

// Files changed or removed after the start, whose rows another process
// (a second store) renewed meanwhile: the series loaded for the weeks asked
// for are those of the files as they are now, not stale ones.
TEST_F(IcsLazyLoadTest, AFileChangedOrRemovedAfterTheStartIsSeenWhenItsWeeksAreAsked)
{
    open(true);
    const auto store = open(true);
    write("jun1.ics", series("jun1", "SUMMARY:June one longer now\nDTSTART;VALUE=DATE:20260603"));
    QFile::remove(calendar + QStringLiteral("jan1.ics"));
    open(true);
    takeRead();

    const QStringList june = week(*store, kJune);
    EXPECT_FALSE(june.filter(QStringLiteral("|June one longer now|2026-06-03")).isEmpty()) << june.join('\n').toStdString();
    EXPECT_TRUE(june.filter(QStringLiteral("|June one|")).isEmpty());
    const QStringList january = week(*store, kJanuary);
    EXPECT_TRUE(january.filter(QStringLiteral("|January one|")).isEmpty()) << january.join('\n').toStdString();
    EXPECT_FALSE(january.filter(QStringLiteral("|January daily|")).isEmpty());
    // The other store read them; this one takes the rows it renewed, and
    // never looks for a file whose row went with it.
    EXPECT_EQ(takeRead(), QStringList());

    const auto uncached = open(false);
    EXPECT_EQ(week(*store, kJune).size(), week(*uncached, kJune).size());
    EXPECT_EQ(week(*store, kJanuary).size(), week(*uncached, kJanuary).size());
}

// The store's occurrences lie in blocks of four weeks; one starts on
// 2026-01-15 (UTC), and a series reaches a block from three days before its
// start. A file first read while a later block is built, and changed
// meanwhile, updates the blocks built before it: what the query had found in
// those must be gathered again, not handed out as it lay.
TEST_F(IcsLazyLoadTest, AFileChangedIntoAnEarlierBlockOfTheQueryShowsThere)
{
    write("late.ics", series("late", "SUMMARY:Late one\nDTSTART:20260118T120000Z\nDURATION:PT1H"));
    open(true);
    const auto store = open(true);
    write("late.ics", series("late", "SUMMARY:Late moved forward\nDTSTART:20260113T100000Z\nDURATION:PT1H"));
    open(true); // the cache holds the new text, as after another start

    const QStringList lines = week(*store, QDate(2026, 1, 12));
    EXPECT_EQ(lines.filter(QStringLiteral("|Late moved forward|2026-01-13T")).size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("|Late one|")).isEmpty());
    EXPECT_EQ(lines.filter(QStringLiteral("|Every Monday|")).size(), 1);
    EXPECT_EQ(lines.size(), week(*open(false), QDate(2026, 1, 12)).size());
}

// The same when the earlier block is not kept (the query's work cut it):
// the change then drops the blocks instead of updating them, and a file that
// repeated a UID of the changed one takes it over, so the series the earlier
// block pointed at are freed.
TEST_F(IcsLazyLoadTest, AQueryGathersAgainWhenALaterBlockDropsAnEarlierOneItStillHolds)
{
    const QString other = dir.path() + QStringLiteral("/root/other/");
    QDir().mkpath(other);
    const auto writeTo = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    write("often.ics", series("often", "SUMMARY:Often\nDTSTART:20260101T090000Z\nDURATION:PT5M\n"
                                       "RRULE:FREQ=DAILY;BYHOUR=9,10,11,12,13,14,15,16;BYMINUTE=0,10,20,30,40,50"));
    QByteArray singles;
    for (int i = 0; i < 2000; ++i)
        singles += icstest::event("single-" + QByteArray::number(i),
                                  "SUMMARY:Single\nDTSTART:20260102T080000Z\nDURATION:PT1H");
    writeTo(other + "singles.ics", icstest::calendar(singles));
    writeTo(other + "late.ics",
            icstest::calendar(icstest::event("late", "SUMMARY:Late one\nDTSTART:20260118T120000Z\nDURATION:PT1H")
                              + icstest::event("dup", "SUMMARY:Dup in late\nDTSTART:20260120T120000Z\nDURATION:PT1H")));
    writeTo(other + "zz.ics",
            icstest::calendar(icstest::event("h2", "SUMMARY:Held in zz\nDTSTART:20260113T150000Z\nDURATION:PT1H")
                              + icstest::event("dup", "SUMMARY:Dup in zz\nDTSTART:20260220T120000Z\nDURATION:PT1H")));
    open(true);
    IcsFolderStore::Options small = options(true);
    small.workPerQuery = 400;
    IcsFolderStore store(QStringList{dir.path() + QStringLiteral("/root")}, small);
    writeTo(other + "late.ics", series("late", "SUMMARY:Late moved forward\nDTSTART:20260113T100000Z\nDURATION:PT1H"));
    open(true);

    const QStringList lines = week(store, QDate(2026, 1, 12));
    EXPECT_EQ(lines.filter(QStringLiteral("|Late moved forward|2026-01-13T")).size(), 1)
        << lines.filter(QStringLiteral("Late")).join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("|Late one|")).isEmpty());
    EXPECT_EQ(lines.filter(QStringLiteral("|Held in zz|")).size(), 1);
}

// Rows of an earlier layout (no outlines; outlines without the indexes of
// spans and UIDs; days of instances kept with the rows) are not used: the cache is made anew from the files, and
// answers as the files do.
TEST_F(IcsLazyLoadTest, ACacheOfAnEarlierLayoutIsMadeAnew)
{
    const char *const layouts[] = {
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE files (folder TEXT, name TEXT, size INTEGER, modified INTEGER, changed INTEGER, "
        "inode INTEGER, data BLOB, PRIMARY KEY (folder, name));"
        "INSERT INTO files VALUES ('/nowhere', 'a.ics', 1, 2, 3, 4, x'00');"
        "PRAGMA user_version=2",
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE files (folder TEXT, name TEXT, size INTEGER, modified INTEGER, changed INTEGER, "
        "inode INTEGER, data BLOB, outline BLOB, PRIMARY KEY (folder, name));"
        "CREATE INDEX outlines ON files (folder, name, size, modified, changed, inode, outline);"
        "INSERT INTO files VALUES ('/nowhere', 'a.ics', 1, 2, 3, 4, x'00', x'00');"
        "PRAGMA user_version=3",
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value);"
        "CREATE TABLE files (folder TEXT, name TEXT, size INTEGER, modified INTEGER, changed INTEGER, "
        "inode INTEGER, written INTEGER, always INTEGER, data BLOB, days BLOB, PRIMARY KEY (folder, name));"
        "CREATE VIRTUAL TABLE spans USING rtree_i32 (id, first, last, folderLow, folderHigh);"
        "CREATE TABLE uids (hash INTEGER, file INTEGER, PRIMARY KEY (hash, file)) WITHOUT ROWID;"
        "INSERT INTO files VALUES ('/nowhere', 'a.ics', 1, 2, 3, 4, 1, 0, x'00', NULL);"
        "PRAGMA user_version=5",
    };
    for (const char *layout : layouts) {
        SCOPED_TRACE(layout);
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(cachePath + QLatin1String(suffix));
        sql(layout);
        LogCapture log;
        const auto store = open(true);
        EXPECT_FALSE(log.messages().filter(QStringLiteral("made anew")).isEmpty());
        EXPECT_EQ(takeRead().size(), 5);
        const auto uncached = open(false);
        EXPECT_EQ(week(*store, kJanuary).size(), week(*uncached, kJanuary).size());
        EXPECT_EQ(week(*store, kJune).size(), week(*uncached, kJune).size());
        takeRead();
        const auto again = open(true);
        week(*again, kJanuary);
        week(*again, kJune);
        EXPECT_EQ(takeRead(), QStringList());
    }
}

// Cached and uncached starts answer alike in any zone, whichever weeks are
// asked first.
TEST_F(IcsLazyLoadTest, CachedAndUncachedStartsAnswerAlikeInAnyZone)
{
    open(true);
    for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/Berlin"}) {
        testenv::ScopedTimeZone scoped(zone);
        const auto cached = open(true);
        const auto uncached = open(false);
        for (const QDate &monday : {kJune, kJanuary, kJanuary.addDays(-7), kJune.addDays(14)})
            EXPECT_EQ(week(*cached, monday), week(*uncached, monday)) << zone;
    }
}

} // namespace
