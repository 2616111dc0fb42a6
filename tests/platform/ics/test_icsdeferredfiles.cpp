// The files a start leaves to the cache of parsed files: a start takes in
// only the files with instances on the days it is asked for (a series from
// years back, an event over weeks among them; not a weekly series of
// another weekday) and the files that decide which file holds their events;
// a later question takes in the rest it needs; what it answers is what a
// start that reads every file answers, also when another process renews
// rows or makes the cache anew meanwhile.

#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsparsecache.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/fakeclock.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Wednesdays; the single events fall a fortnight apart from 2026-01-07, one
// of them on each of these days.
const QDate kToday(2026, 6, 10);
const QDate kApril(2026, 4, 1);
const QDate kMonday(2026, 6, 8);
const QDate kLater(2026, 6, 24); // in the weeks of kToday

using icstest::dayOf;

class IcsDeferredFilesTest : public ::testing::Test
{
protected:
    IcsDeferredFilesTest()
    {
        // The days of instances the cache keeps are those around now.
        Clock::install(std::make_shared<FakeClock>(QDateTime(kToday, QTime(12, 0))));
        calendar = dir.path() + QStringLiteral("/root/calendar/");
        cachePath = dir.path() + QStringLiteral("/cache/calendars.sqlite");
        QDir().mkpath(calendar);
        QDir().mkpath(QFileInfo(cachePath).path());
        write("a-weekly-since-2020.ics", series("weekly", "SUMMARY:Weekly since 2020\nDTSTART:20200108T090000Z\n"
                                                          "DURATION:PT1H\nRRULE:FREQ=WEEKLY"));
        write("h-mondays.ics", series("mondays", "SUMMARY:Mondays\nDTSTART;TZID=Europe/Berlin:20200106T100000\n"
                                                 "DURATION:PT1H\nRRULE:FREQ=WEEKLY;BYDAY=MO"));
        write("b-over-weeks.ics", series("weeks", "SUMMARY:Over weeks\nDTSTART;VALUE=DATE:20260520\n"
                                                  "DTEND;VALUE=DATE:20260620"));
        write("c-daily-from-2024.ics", series("daily", "SUMMARY:Daily from 2024\nDTSTART;TZID=Europe/Berlin:"
                                                       "20240101T070000\nDURATION:PT15M\nRRULE:FREQ=DAILY;COUNT=1000"));
        write("d-ended.ics", series("ended", "SUMMARY:Ended\nDTSTART:20240101T070000Z\nDURATION:PT15M\n"
                                             "RRULE:FREQ=DAILY;COUNT=10"));
        write("e-broken.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:No UID\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        // One UID in two files: the first by name holds it, whichever of
        // them reaches the day asked.
        write("f-dup-early.ics", series("dup", "SUMMARY:Dup early\nDTSTART:20260204T100000Z\nDURATION:PT1H"));
        write("g-dup-late.ics", series("dup", "SUMMARY:Dup late\nDTSTART:20260610T100000Z\nDURATION:PT1H"));
        for (int i = 0; i < 30; ++i)
            write(single(i), series("single-" + QByteArray::number(i),
                                    "SUMMARY:Single " + QByteArray::number(i) + "\nDTSTART:"
                                        + QDate(2026, 1, 7).addDays(14 * i).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                        + "T120000Z\nDURATION:PT1H"));
    }

    ~IcsDeferredFilesTest() override { Clock::install(nullptr); }

    static QByteArray series(const QByteArray &uid, const QByteArray &lines)
    {
        return icstest::calendar(icstest::event(uid, lines));
    }
    static const char *single(int i)
    {
        static std::vector<QByteArray> names;
        while (names.size() <= size_t(i))
            names.push_back("single-" + QByteArray::number(int(names.size())).rightJustified(2, '0') + ".ics");
        return names[size_t(i)].constData();
    }

    void write(const char *name, const QByteArray &content)
    {
        QFile file(calendar + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    std::unique_ptr<IcsFolderStore> open(bool cached, bool checkBehind = false, int readThreads = 0)
    {
        IcsFolderStore::Options options = icstest::storeOptions(cached ? cachePath : QString(), checkBehind);
        options.readThreads = readThreads;
        options.fileRead = [this](const QString &path) { note(&read, path); };
        options.rowTaken = [this](const QString &path) {
            note(&taken, path);
            if (whileTaking)
                whileTaking(QFileInfo(path).fileName());
        };
        auto store = std::make_unique<IcsFolderStore>(QStringList{dir.path() + QStringLiteral("/root")}, options);
        store->setAnnounceDelay(0);
        return store;
    }

    void note(QStringList *names, const QString &path)
    {
        std::lock_guard lock(mutex);
        names->append(QFileInfo(path).fileName());
    }
    QStringList take(QStringList *names)
    {
        std::lock_guard lock(mutex);
        QStringList taken = std::exchange(*names, {});
        taken.sort();
        return taken;
    }
    QStringList rowsTaken() { return take(&taken); }
    QStringList filesRead() { return take(&read); }

    // Another process (a second store) renews the row of a file changed
    // since the cache was filled.
    void renewRow(const char *name, const QByteArray &content)
    {
        write(name, content);
        open(true);
    }

    // The days as a store that reads every file answers them; the cache
    // filled once.
    void expectAsFiles()
    {
        const auto uncached = open(false);
        today = dayOf(*uncached, kToday);
        april = dayOf(*uncached, kApril);
        monday = dayOf(*uncached, kMonday);
        later = dayOf(*uncached, kLater);
        open(true);
        filesRead();
        rowsTaken();
    }

    QTemporaryDir dir;
    QString calendar;
    QString cachePath;
    std::mutex mutex;
    QStringList read;
    QStringList taken;
    // Told, on the thread that takes it, of each row the store takes in.
    std::function<void(const QString &name)> whileTaking;
    QStringList today;
    QStringList april;
    QStringList monday;
    QStringList later;
};

TEST_F(IcsDeferredFilesTest, AStartTakesInOnlyTheFilesItsDaysReach)
{
    expectAsFiles();
    ASSERT_EQ(today.filter(QStringLiteral("|Weekly since 2020|")).size(), 1);
    ASSERT_EQ(today.filter(QStringLiteral("|Over weeks|")).size(), 1);
    ASSERT_EQ(today.filter(QStringLiteral("|Daily from 2024|")).size(), 1);
    ASSERT_EQ(today.filter(QStringLiteral("|Single 11|")).size(), 1);
    ASSERT_TRUE(today.filter(QStringLiteral("|Dup")).isEmpty());
    ASSERT_EQ(monday.filter(QStringLiteral("|Mondays|")).size(), 1);

    for (const bool checkBehind : {true, false}) {
        SCOPED_TRACE(checkBehind);
        const auto store = open(true, checkBehind);
        // Only the file that is skipped, whose warning every start tells.
        EXPECT_EQ(rowsTaken(), QStringList{QStringLiteral("e-broken.ics")});
        EXPECT_EQ(dayOf(*store, kToday), today);
        // The files that reach the day, and the one that holds the UID of
        // one of them.
        EXPECT_EQ(rowsTaken(), (QStringList{QStringLiteral("a-weekly-since-2020.ics"), QStringLiteral("b-over-weeks.ics"),
                                            QStringLiteral("c-daily-from-2024.ics"), QStringLiteral("f-dup-early.ics"),
                                            QStringLiteral("g-dup-late.ics"), QStringLiteral("single-11.ics")}));
        // Another day takes in what it reaches of the rest, once.
        EXPECT_EQ(dayOf(*store, kApril), april);
        EXPECT_EQ(rowsTaken(), QStringList{QStringLiteral("single-06.ics")});
        // Another day of today's weeks: the days from it to today, not the
        // weeks around them; a later day of those weeks, the days up to it.
        EXPECT_EQ(dayOf(*store, kMonday), monday);
        EXPECT_EQ(rowsTaken(), QStringList{QStringLiteral("h-mondays.ics")});
        EXPECT_EQ(dayOf(*store, kLater), later);
        EXPECT_EQ(rowsTaken(), QStringList{QStringLiteral("single-12.ics")});
        EXPECT_EQ(dayOf(*store, kApril), april);
        EXPECT_EQ(dayOf(*store, kToday), today);
        EXPECT_EQ(rowsTaken(), QStringList());
        EXPECT_EQ(store->skippedFiles(), QStringList{calendar + QStringLiteral("e-broken.ics")});
        EXPECT_EQ(filesRead(), QStringList());
    }
}

// The window asks the calendars at every tick, the quick bar and the editor
// the default calendar: they answer while the store holds its lock to take
// files in for a question on another thread.
TEST_F(IcsDeferredFilesTest, TheCalendarsAnswerWhileTheStoreTakesFilesIn)
{
    expectAsFiles();
    const auto store = open(true);
    std::promise<void> holding;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic_bool first = true;
    whileTaking = [&](const QString &) {
        if (first.exchange(false)) {
            holding.set_value();
            released.wait();
        }
    };
    auto day = std::async(std::launch::async, [&] { return dayOf(*store, kApril); });
    holding.get_future().wait();
    auto calendars = std::async(std::launch::async,
                                [&] { return store->calendarsForEntityType(EventStore::EntityTypeEvent); });
    auto defaultCalendar = std::async(std::launch::async, [&] {
        store->setDefaultCalendarIdentifier(QStringLiteral("none such"));
        return store->defaultCalendarForNewEvents();
    });
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(testenv::kHangGuardMs);
    const bool answered = calendars.wait_until(guard) == std::future_status::ready;
    const bool defaultAnswered = defaultCalendar.wait_until(guard) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(answered) << "the calendars waited for the take-in";
    EXPECT_TRUE(defaultAnswered) << "the default calendar waited for the take-in";
    EXPECT_EQ(day.get(), april);
    const QList<EventCalendar> shown = calendars.get();
    ASSERT_EQ(shown.size(), 1);
    // An unknown default falls back to the first calendar that takes changes.
    EXPECT_EQ(defaultCalendar.get().calendarIdentifier(), shown.constFirst().calendarIdentifier());
    whileTaking = nullptr;
}

// An event looked up by its identifier (an action on it) takes in the file
// that holds it, and no other.
TEST_F(IcsDeferredFilesTest, ALookUpTakesInTheFileOfItsEvent)
{
    expectAsFiles();
    const auto store = open(true, true);
    rowsTaken();
    const QString identifier =
        store->calendarsForEntityType(EventStore::EntityTypeEvent).constFirst().calendarIdentifier() + QStringLiteral(":single-5");
    const CalendarEvent event = store->eventWithIdentifier(identifier);
    EXPECT_EQ(event.title(), QStringLiteral("Single 5"));
    EXPECT_EQ(rowsTaken(), QStringList{QStringLiteral("single-05.ics")});
    EXPECT_EQ(filesRead(), QStringList());

    CalendarEvent changed = event;
    changed.setTitle(QStringLiteral("Single 5 renamed"));
    ASSERT_TRUE(store->saveEvent(changed, EventSpan::ThisEvent, true));
    EXPECT_TRUE(icstest::readAll(calendar + QLatin1String(single(5))).contains("SUMMARY:Single 5 renamed"));
}

// Another process (here a second store) renews the rows of files that
// changed: one whose days were not taken in yet shows as it is now when they
// are asked; one moved into days taken in already shows at the next look at
// the folders, as a change.
TEST_F(IcsDeferredFilesTest, RowsAnotherProcessRenewedShowAsTheFilesAreNow)
{
    expectAsFiles();
    const auto store = open(true);
    EXPECT_EQ(dayOf(*store, kToday), today);
    write(single(6), series("single-6", "SUMMARY:Single 6 changed\nDTSTART:20260401T130000Z\nDURATION:PT2H"));
    write(single(3), series("single-3", "SUMMARY:Single 3 moved here\nDTSTART:20260610T150000Z\nDURATION:PT1H"));
    open(true);
    filesRead();
    rowsTaken();

    QSignalSpy changed(store.get(), &EventStore::storeChanged);
    const QStringList inApril = dayOf(*store, kApril);
    EXPECT_EQ(inApril.filter(QStringLiteral("|Single 6 changed|2026-04-01T")).size(), 1) << inApril.join('\n').toStdString();
    EXPECT_TRUE(inApril.filter(QStringLiteral("|Single 6|")).isEmpty());
    EXPECT_EQ(rowsTaken(), QStringList{QString::fromLatin1(single(6))});

    // The watch on the folders may look first, or look while the refresh
    // looks: each takes the row in where the other has not yet, and neither
    // reads the file or takes in another row.
    store->refreshSourcesIfNecessary();
    ASSERT_TRUE(testenv::pumpUntil(
        [&] { return dayOf(*store, kToday).filter(QStringLiteral("|Single 3 moved here|")).size() == 1; }));
    const QStringList takenByTheLooks = rowsTaken();
    EXPECT_FALSE(takenByTheLooks.isEmpty());
    EXPECT_EQ(QSet<QString>(takenByTheLooks.cbegin(), takenByTheLooks.cend()), QSet<QString>{QString::fromLatin1(single(3))});
    EXPECT_EQ(filesRead(), QStringList());
    // Told as changes, as the files' own changes are.
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(dayOf(*store, kToday), dayOf(*open(false), kToday));
}

// A file left to the cache that another process moved to both a day of
// weeks built already (today) and one not asked yet (April): the question
// about April takes its renewed row in as a change, so today shows it too
// without a look at the folders, and the change is told once.
TEST_F(IcsDeferredFilesTest, ARowRenewedIntoDaysBuiltAlreadyShowsThereWhenAnotherDayTakesItIn)
{
    expectAsFiles();
    const auto store = open(true);
    EXPECT_EQ(dayOf(*store, kToday), today);
    renewRow(single(3), series("single-3", "SUMMARY:Single 3 moved\nDTSTART:20260401T150000Z\nDURATION:PT1H\n"
                                           "RDATE:20260610T150000Z"));
    filesRead();
    rowsTaken();

    QSignalSpy changed(store.get(), &EventStore::storeChanged);
    EXPECT_EQ(dayOf(*store, kApril).filter(QStringLiteral("|Single 3 moved|2026-04-01T")).size(), 1);
    EXPECT_EQ(dayOf(*store, kToday).filter(QStringLiteral("|Single 3 moved|2026-06-10T")).size(), 1);
    // With April's own file.
    EXPECT_EQ(rowsTaken(), (QStringList{QString::fromLatin1(single(3)), QString::fromLatin1(single(6))}));
    EXPECT_EQ(filesRead(), QStringList());
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
    testenv::pumpTurns();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(dayOf(*store, kToday), dayOf(*open(false), kToday));
}

// The days of a file's instances worked out anew as its row is taken in
// (they were of another zone) are of the version that row holds: where
// another process renewed the row meanwhile, its days stay, and a start
// after finds the file on its new day.
TEST_F(IcsDeferredFilesTest, DaysOfAnOlderVersionAreNotWrittenOverARowRenewedMeanwhile)
{
    expectAsFiles();
    testenv::ScopedTimeZone zone("America/New_York");
    const QDate tuesday(2026, 6, 9);
    bool renewed = false;
    whileTaking = [&](const QString &name) {
        if (renewed || name != QLatin1String("h-mondays.ics"))
            return;
        renewed = true;
        renewRow("h-mondays.ics", series("mondays", "SUMMARY:Tuesdays now\nDTSTART;TZID=Europe/Berlin:20200107T100000\n"
                                                    "DURATION:PT1H\nRRULE:FREQ=WEEKLY;BYDAY=TU"));
    };
    {
        const auto store = open(true);
        dayOf(*store, kToday);
    }
    ASSERT_TRUE(renewed) << "the row of the Mondays was taken in";
    whileTaking = nullptr;
    const QStringList onTuesday = dayOf(*open(false), tuesday);
    ASSERT_EQ(onTuesday.filter(QStringLiteral("|Tuesdays now|")).size(), 1);
    EXPECT_EQ(dayOf(*open(true), tuesday), onTuesday);
}

// A row renewed by another process after a question found it and before
// its bytes are read is of another version than the question found: the
// file is read instead, and the day shows it as it is.
TEST_F(IcsDeferredFilesTest, ARowRenewedJustBeforeItIsReadLeavesItsFileToBeRead)
{
    // A day that twenty more files reach.
    const QDate july(2026, 7, 1);
    for (int i = 0; i < 20; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
        write(("t-" + n + ".ics").constData(),
              series("t-" + n, "SUMMARY:T " + n + "\nDTSTART:20260701T0" + QByteArray::number(i % 10) + "0000Z\nDURATION:PT1H"));
    }
    expectAsFiles();
    const QString renewedName = QStringLiteral("t-19.ics");
    // One reading thread: the files the question takes in are read in parts
    // one after the other, each part's rows from a look at the cache of its
    // own; the last file by name is in the last part.
    const auto store = open(true, false, 1);
    filesRead();
    rowsTaken();
    bool renewed = false;
    whileTaking = [&](const QString &) {
        if (renewed)
            return;
        renewed = true;
        ASSERT_FALSE(rowsTaken().contains(renewedName)) << "taken in before the row renewed";
        renewRow("t-19.ics", series("t-19", "SUMMARY:T 19 renewed\nDTSTART:20260701T140000Z\nDURATION:PT2H"));
        // What the second store read and took.
        filesRead();
        rowsTaken();
    };
    const QStringList day = dayOf(*store, july);
    ASSERT_TRUE(renewed);
    EXPECT_EQ(filesRead(), QStringList{renewedName});
    EXPECT_FALSE(rowsTaken().contains(renewedName));
    EXPECT_EQ(day.filter(QStringLiteral("|T 19 renewed|2026-07-01T16:00:00")).size(), 1) << day.join('\n').toStdString();
    whileTaking = nullptr;
    EXPECT_EQ(day, dayOf(*open(false), july));
}

// Changes made while no run was there to files the start left to the cache
// (one moved into today, one changed in April, one removed, one added): the
// first answer is the last run's, the check behind the start reads only the
// changed files, tells the change, and every day shows as the files are.
TEST_F(IcsDeferredFilesTest, TheCheckBehindTheStartShowsChangesToFilesLeftToTheCache)
{
    expectAsFiles();
    write(single(3), series("single-3", "SUMMARY:Single 3 moved here\nDTSTART:20260610T150000Z\nDURATION:PT1H"));
    write(single(6), series("single-6", "SUMMARY:Single 6 changed\nDTSTART:20260401T130000Z\nDURATION:PT2H"));
    ASSERT_TRUE(QFile::remove(calendar + QLatin1String(single(20))));
    write("z-added.ics", series("added", "SUMMARY:Added in April\nDTSTART:20260401T080000Z\nDURATION:PT1H"));
    const auto uncached = open(false);
    const QStringList todayNow = dayOf(*uncached, kToday);
    const QStringList aprilNow = dayOf(*uncached, kApril);
    const QStringList dayOfSingle20 = dayOf(*uncached, QDate(2026, 10, 14));
    ASSERT_EQ(todayNow.filter(QStringLiteral("|Single 3 moved here|")).size(), 1);
    ASSERT_EQ(aprilNow.filter(QStringLiteral("|Added in April|")).size(), 1);
    ASSERT_TRUE(dayOfSingle20.filter(QStringLiteral("|Single 20|")).isEmpty());
    filesRead();

    const auto store = open(true, true);
    QSignalSpy changed(store.get(), &EventStore::storeChanged);
    EXPECT_EQ(dayOf(*store, kToday), today);
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(filesRead(), (QStringList{QString::fromLatin1(single(3)), QString::fromLatin1(single(6)),
                                        QStringLiteral("z-added.ics")}));
    EXPECT_EQ(dayOf(*store, kToday), todayNow);
    EXPECT_EQ(dayOf(*store, kApril), aprilNow);
    EXPECT_EQ(dayOf(*store, QDate(2026, 10, 14)), dayOfSingle20);
    EXPECT_EQ(filesRead(), QStringList());
}

// A refresh looked at by the store's own look alone: the event loop is not
// served meanwhile (only the store's own queued calls), so the folder watch
// does not look first.
bool refreshWithoutTheWatch(IcsFolderStore &store)
{
    std::atomic_bool refreshed{false};
    const QMetaObject::Connection connection =
        QObject::connect(&store, &EventStore::sourcesRefreshed, [&refreshed] { refreshed = true; });
    store.refreshSourcesIfNecessary();
    const QDeadlineTimer guard(testenv::kHangGuardMs);
    while (!refreshed && !guard.hasExpired()) {
        QCoreApplication::sendPostedEvents(&store, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QObject::disconnect(connection);
    return refreshed;
}

// Changes made while the store is open to files it left to the cache (one
// moved into the day it answered, one changed in April, one removed, one
// added), found by a refresh: it compares those files with their rows, so
// it reads only the changed ones, once, takes none in beside its row, tells
// the change, and every day shows as the files are.
TEST_F(IcsDeferredFilesTest, ARefreshReadsOnlyTheChangedFilesLeftToTheCache)
{
    expectAsFiles();
    const auto store = open(true);
    EXPECT_EQ(dayOf(*store, kToday), today);
    write(single(3), series("single-3", "SUMMARY:Single 3 moved here\nDTSTART:20260610T150000Z\nDURATION:PT1H"));
    write(single(6), series("single-6", "SUMMARY:Single 6 changed\nDTSTART:20260401T130000Z\nDURATION:PT2H"));
    ASSERT_TRUE(QFile::remove(calendar + QLatin1String(single(20))));
    write("z-added.ics", series("added", "SUMMARY:Added in April\nDTSTART:20260401T080000Z\nDURATION:PT1H"));
    const QDate dayOfSingle20(2026, 10, 14);
    QStringList todayNow;
    QStringList aprilNow;
    QStringList single20Now;
    {
        const auto uncached = open(false);
        todayNow = dayOf(*uncached, kToday);
        aprilNow = dayOf(*uncached, kApril);
        single20Now = dayOf(*uncached, dayOfSingle20);
    }
    ASSERT_EQ(todayNow.filter(QStringLiteral("|Single 3 moved here|")).size(), 1);
    ASSERT_EQ(aprilNow.filter(QStringLiteral("|Single 6 changed|")).size(), 1);
    ASSERT_EQ(aprilNow.filter(QStringLiteral("|Added in April|")).size(), 1);
    ASSERT_TRUE(single20Now.filter(QStringLiteral("|Single 20|")).isEmpty());
    filesRead();
    rowsTaken();

    QSignalSpy changed(store.get(), &EventStore::storeChanged);
    ASSERT_TRUE(refreshWithoutTheWatch(*store));
    EXPECT_EQ(filesRead(), (QStringList{QString::fromLatin1(single(3)), QString::fromLatin1(single(6)),
                                        QStringLiteral("z-added.ics")}));
    EXPECT_EQ(rowsTaken(), QStringList());
    // What the refresh took in, before the watch may look.
    EXPECT_EQ(dayOf(*store, kToday), todayNow);
    EXPECT_EQ(dayOf(*store, kApril), aprilNow);
    EXPECT_EQ(dayOf(*store, dayOfSingle20), single20Now);
    EXPECT_EQ(filesRead(), QStringList());
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changed.isEmpty(); }));

    // Another refresh finds nothing new and takes nothing more in.
    rowsTaken();
    ASSERT_TRUE(refreshWithoutTheWatch(*store));
    EXPECT_EQ(filesRead(), QStringList());
    EXPECT_EQ(rowsTaken(), QStringList());
    EXPECT_EQ(dayOf(*store, kToday), todayNow);
    EXPECT_EQ(dayOf(*store, kApril), aprilNow);
}

// The days of instances the cache keeps are those of the zone they were
// worked out in: in another, a start takes in every file whose series span
// the day, and works their days out anew, so that the next start takes in
// only the files with instances on it.
TEST_F(IcsDeferredFilesTest, DaysOfAnotherZoneAreWorkedOutAnewWhenTakenIn)
{
    expectAsFiles();
    testenv::ScopedTimeZone zone("America/New_York");
    const QStringList inNewYork = dayOf(*open(false), kToday);
    rowsTaken();
    filesRead();
    {
        const auto store = open(true);
        EXPECT_EQ(dayOf(*store, kToday), inNewYork);
        EXPECT_TRUE(rowsTaken().contains(QStringLiteral("h-mondays.ics")));
    }
    const auto again = open(true);
    EXPECT_EQ(dayOf(*again, kToday), inNewYork);
    const QStringList taken = rowsTaken();
    EXPECT_FALSE(taken.contains(QStringLiteral("h-mondays.ics"))) << taken.join(' ').toStdString();
    EXPECT_TRUE(taken.contains(QStringLiteral("single-11.ics")));
    EXPECT_EQ(filesRead(), QStringList());
}

// The cache made anew by another process (it found it damaged) and left
// empty: its rows are of another generation, and the store, which left its
// files to the old rows, compares the folders with the new ones before it
// takes any in: the files it no longer finds rows of are read.
TEST_F(IcsDeferredFilesTest, ACacheMadeAnewByAnotherProcessStillAnswersInFull)
{
    expectAsFiles();
    const auto store = open(true);
    EXPECT_EQ(dayOf(*store, kToday), today);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(cachePath + QLatin1String(suffix));
    ASSERT_TRUE(IcsParseCache(cachePath).isOpen());

    EXPECT_EQ(dayOf(*store, kApril), april);
    EXPECT_EQ(dayOf(*store, kMonday), monday);
    EXPECT_EQ(dayOf(*store, kToday), today);
    EXPECT_TRUE(filesRead().contains(QString::fromLatin1(single(6))));
    // What it read since is in the new cache; the files it held from
    // before have no rows there until a start reads them, once.
    const auto next = open(true);
    EXPECT_EQ(dayOf(*next, kApril), april);
    const QStringList readNext = filesRead();
    EXPECT_FALSE(readNext.contains(QString::fromLatin1(single(6)))) << readNext.join(' ').toStdString();
    const auto third = open(true);
    EXPECT_EQ(dayOf(*third, kApril), april);
    EXPECT_EQ(dayOf(*third, kToday), today);
    EXPECT_EQ(filesRead(), QStringList());
}

} // namespace
