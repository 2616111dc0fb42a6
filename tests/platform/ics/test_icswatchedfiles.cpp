// What another program's write costs the calendar store: the folder watch
// names the files written, and only those are stamped and read, behind the
// main thread, while queries answer with what the store had; where the
// system lost events, every file of the folder is looked at again.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestcache.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kFiles = 300;
constexpr int kDays = 30;

QDate dayOf(int i)
{
    return QDate(2026, 6, 1).addDays(i % kDays);
}

QByteArray eventFile(int uid, const QByteArray &title, const QDate &day)
{
    return icstest::calendar(icstest::event("e" + QByteArray::number(uid),
                                            "SUMMARY:" + title + "\nDTSTART:" + day.toString(u"yyyyMMdd").toLatin1()
                                                + "T090000\nDURATION:PT1H"));
}

QString title(const char *prefix, int i)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i);
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Another program's rename of one file onto another, over it if it is there.
bool renameOver(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QStringList titlesOn(const EventStore &store, const QDate &day)
{
    QStringList titles;
    for (const CalendarEvent &event : store.eventsMatchingPredicate(
             store.predicateForEventsWithStartDate(day.startOfDay(), day.addDays(1).startOfDay(), std::nullopt)))
        titles.append(event.title());
    titles.sort();
    return titles;
}

class WatchedFiles : public ::testing::Test
{
protected:
    WatchedFiles()
    {
        QDir().mkpath(folder);
        QDir().mkpath(dir.path() + QStringLiteral("/cache"));
        for (int i = 0; i < kFiles; ++i)
            writeFile(file(i), eventFile(i, title("Ours", i).toUtf8(), dayOf(i)));
        // The cache holds every file: the next store leaves to it the files
        // of the days no query asked.
        open();
    }

    QString file(int i) const { return folder + QStringLiteral("/e%1.ics").arg(i, 3, 10, QLatin1Char('0')); }

    std::unique_ptr<IcsFolderStore> open()
    {
        IcsFolderStore::Options options;
        options.createMissing = false;
        options.cachePath = cachePath;
        options.fileStamped = [this](const QString &path) { stampLog(path); };
        options.fileRead = [this](const QString &path) { readLog(path); };
        auto store = std::make_unique<IcsFolderStore>(QStringList{dir.path() + QStringLiteral("/root")}, options);
        store->setAnnounceDelay(0);
        return store;
    }

    // Names told since the last call, each once.
    static QStringList names(icstest::FilesRead &log)
    {
        QStringList taken = log.take();
        taken.removeDuplicates();
        return taken;
    }

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/root/calendar");
    const QString cachePath = dir.path() + QStringLiteral("/cache/calendars.sqlite");
    icstest::FilesRead stampLog;
    icstest::FilesRead readLog;
};

// Each way another program changes a file of a folder of hundreds, the file
// held by the store (its day asked before) or left to the cache: only that
// file is stamped and read, its day shows the change, and the cache keeps
// what was read for the next start.
TEST_F(WatchedFiles, AChangedFileIsTheOnlyOneStampedAndItsDayShowsIt)
{
    constexpr int kChanged = 125;
    const QDate day = dayOf(kChanged);
    const QString changed = QFileInfo(file(kChanged)).fileName();
    const QString added = QStringLiteral("new.ics");
    const QString renamed = QStringLiteral("renamed.ics");
    const QString theirs = title("Theirs", kChanged);
    const QString ours = title("Ours", kChanged);
    enum class Write { RenamedOver, InPlace, NewFileMovedIn, Removed, MovedAway, RenamedWithin };
    struct Case
    {
        const char *name;
        Write write;
        bool dayAskedBefore;
        QStringList stamped; // and read
        QStringList gained;  // on the day
        QStringList lost;
    };
    const std::vector<Case> cases = {
        {"renamed over, as a sync tool writes", Write::RenamedOver, true, {changed}, {theirs}, {ours}},
        {"renamed over, left to the cache", Write::RenamedOver, false, {changed}, {theirs}, {ours}},
        {"written in place", Write::InPlace, true, {changed}, {theirs}, {ours}},
        {"written in place, left to the cache", Write::InPlace, false, {changed}, {theirs}, {ours}},
        {"a new file moved in", Write::NewFileMovedIn, true, {added}, {QStringLiteral("Added")}, {}},
        {"removed", Write::Removed, true, {}, {}, {ours}},
        {"moved away", Write::MovedAway, true, {}, {}, {ours}},
        // The event goes from one file to the other in one look.
        {"renamed within the folder", Write::RenamedWithin, true, {renamed}, {}, {}},
    };
    // The day as the files were written.
    QStringList before;
    for (int i = 0; i < kFiles; ++i) {
        if (dayOf(i) == day)
            before.append(title("Ours", i));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(file(kChanged), eventFile(kChanged, ours.toUtf8(), day)));
        QFile::remove(folder + QLatin1Char('/') + added);
        QFile::remove(folder + QLatin1Char('/') + renamed);
        open(); // the cache as the files are now
        auto store = open();
        QSignalSpy changes(store.get(), &EventStore::storeChanged);
        titlesOn(*store, dayOf(0));
        if (c.dayAskedBefore) {
            QStringList sorted = before;
            sorted.sort();
            ASSERT_EQ(titlesOn(*store, day), sorted);
        }
        names(stampLog);
        names(readLog);

        // What a sync tool writes goes to a temporary of its own first.
        const QString temporary = folder + QStringLiteral("/tmp4f2a9c");
        switch (c.write) {
        case Write::RenamedOver:
            ASSERT_TRUE(writeFile(temporary, eventFile(kChanged, theirs.toUtf8(), day)));
            ASSERT_TRUE(renameOver(temporary, file(kChanged)));
            break;
        case Write::InPlace:
            ASSERT_TRUE(writeFile(file(kChanged), eventFile(kChanged, theirs.toUtf8(), day)));
            break;
        case Write::NewFileMovedIn:
            ASSERT_TRUE(writeFile(temporary, eventFile(9999, "Added", day)));
            ASSERT_TRUE(renameOver(temporary, folder + QLatin1Char('/') + added));
            break;
        case Write::Removed:
            ASSERT_TRUE(QFile::remove(file(kChanged)));
            break;
        case Write::MovedAway:
            ASSERT_TRUE(renameOver(file(kChanged), dir.path() + QStringLiteral("/elsewhere.ics")));
            break;
        case Write::RenamedWithin:
            ASSERT_TRUE(renameOver(file(kChanged), dir.path() + QStringLiteral("/elsewhere.ics")));
            ASSERT_TRUE(writeFile(folder + QLatin1Char('/') + renamed, eventFile(kChanged, ours.toUtf8(), day)));
            break;
        }
        ASSERT_TRUE(testenv::pumpUntil([&] { return !changes.isEmpty(); }));
        EXPECT_EQ(names(stampLog), c.stamped);
        EXPECT_EQ(names(readLog), c.stamped);
        QStringList expected = before;
        for (const QString &gone : c.lost)
            expected.removeAll(gone);
        expected += c.gained;
        expected.sort();
        EXPECT_EQ(titlesOn(*store, day), expected);
        // What the look read is in the cache: the next start reads nothing.
        open();
        EXPECT_EQ(names(readLog), QStringList());
        renameOver(dir.path() + QStringLiteral("/elsewhere.ics"), file(kChanged));
    }
}

// A look at what the watch saw runs behind the main thread: while it reads
// the file, a query answers with what the store had; its change comes with
// what it read.
TEST_F(WatchedFiles, AWatchedChangeIsReadBehindTheMainThread)
{
    constexpr int kChanged = 7;
    const QDate day = dayOf(kChanged);
    auto store = open();
    QSignalSpy changes(store.get(), &EventStore::storeChanged);
    ASSERT_TRUE(titlesOn(*store, day).contains(title("Ours", kChanged)));
    QSemaphore reading;
    QSemaphore mayGoOn;
    std::atomic_bool first{true};
    readLog.whileReading = [&](const QString &) {
        if (first.exchange(false)) {
            reading.release();
            mayGoOn.tryAcquire(1, testenv::kHangGuardMs);
        }
    };
    const QString temporary = folder + QStringLiteral("/tmp4f2a9c");
    ASSERT_TRUE(writeFile(temporary, eventFile(kChanged, title("Theirs", kChanged).toUtf8(), day)));
    ASSERT_TRUE(renameOver(temporary, file(kChanged)));
    ASSERT_TRUE(testenv::pumpUntil([&] { return reading.available() > 0; }));
    EXPECT_TRUE(titlesOn(*store, day).contains(title("Ours", kChanged))) << "answered while the look reads";
    EXPECT_TRUE(changes.isEmpty());
    mayGoOn.release();
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changes.isEmpty(); }));
    EXPECT_TRUE(titlesOn(*store, day).contains(title("Theirs", kChanged)));
    readLog.whileReading = nullptr;
}

// A first start reads a calendar the cache holds nothing of behind the
// calls while another program changes it: a file the first read read
// already is removed and another renamed over, one it has yet to read is
// renamed over and another removed, and a new file comes. Once the first
// read has taken its files in, the days show the files as they are, as
// after a start that reads every file.
TEST_F(WatchedFiles, WhatTheWatchNamedDuringAFirstReadShowsOnceItEnds)
{
    constexpr int kHeldAt = 200; // the first read waits at it
    constexpr int kReadAndRemoved = 100;
    constexpr int kReadAndRenamedOver = 150;
    constexpr int kUnreadAndRenamedOver = 250;
    constexpr int kUnreadAndRemoved = 260;
    // A calendar the cache holds, where the watch's look is told.
    const QString other = dir.path() + QStringLiteral("/root/other");
    const QString aside = dir.path() + QStringLiteral("/aside");
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(cachePath + QLatin1String(suffix));
    ASSERT_TRUE(renameOver(folder, aside));
    QDir().mkpath(other);
    ASSERT_TRUE(writeFile(other + QStringLiteral("/o1.ics"), eventFile(5000, "Other", dayOf(0))));
    open();
    ASSERT_TRUE(renameOver(aside, folder));

    QSemaphore held;
    QSemaphore mayGoOn;
    IcsFolderStore::Options options;
    options.createMissing = false;
    options.cachePath = cachePath;
    options.checkBehind = true;
    options.firstReadBehind = true;
    options.readThreads = 1; // the files read one after the other by name
    options.fileRead = [&](const QString &path) {
        if (path == file(kHeldAt)) {
            held.release();
            mayGoOn.tryAcquire(1, testenv::kHangGuardMs);
        }
    };
    options.closing = [&] { mayGoOn.release(); };
    IcsFolderStore store(QStringList{dir.path() + QStringLiteral("/root")}, options);
    store.setAnnounceDelay(0);
    QSignalSpy changes(&store, &EventStore::storeChanged);
    ASSERT_TRUE(testenv::pumpUntil([&] { return held.available() > 0; }));
    ASSERT_TRUE(store.firstRead().has_value());

    const QString temporary = folder + QStringLiteral("/tmp4f2a9c");
    for (const int i : {kReadAndRenamedOver, kUnreadAndRenamedOver}) {
        ASSERT_TRUE(writeFile(temporary, eventFile(i, title("Theirs", i).toUtf8(), dayOf(i))));
        ASSERT_TRUE(renameOver(temporary, file(i)));
    }
    ASSERT_TRUE(QFile::remove(file(kReadAndRemoved)));
    ASSERT_TRUE(QFile::remove(file(kUnreadAndRemoved)));
    ASSERT_TRUE(writeFile(temporary, eventFile(9999, "Added", dayOf(0))));
    ASSERT_TRUE(renameOver(temporary, folder + QStringLiteral("/new.ics")));
    // Seen after the others: once its look is told, the watch's looks have
    // had every name of the calendar read for the first time.
    ASSERT_TRUE(writeFile(temporary, eventFile(5001, "Marker", dayOf(1))));
    ASSERT_TRUE(renameOver(temporary, other + QStringLiteral("/marker.ics")));
    ASSERT_TRUE(testenv::pumpUntil([&] { return titlesOn(store, dayOf(1)).contains(QStringLiteral("Marker")); }));
    ASSERT_TRUE(store.firstRead().has_value());

    mayGoOn.release();
    IcsFolderStore files(QStringList{dir.path() + QStringLiteral("/root")}, icstest::storeOptions(QString()));
    const QList<QDate> days = {dayOf(0), dayOf(kReadAndRemoved), dayOf(kReadAndRenamedOver),
                               dayOf(kUnreadAndRenamedOver), dayOf(kUnreadAndRemoved)};
    const auto answers = [&days](const EventStore &answering) {
        QStringList lines;
        for (const QDate &day : days)
            lines += titlesOn(answering, day);
        return lines;
    };
    const QStringList expected = answers(files);
    ASSERT_TRUE(expected.contains(title("Theirs", kReadAndRenamedOver)));
    ASSERT_FALSE(expected.contains(title("Ours", kReadAndRemoved)));
    EXPECT_TRUE(testenv::pumpUntil([&] { return !store.firstRead() && answers(store) == expected; }))
        << answers(store).join(u',').toStdString();
}

// Events the system could not keep (its queue for the watch overflowed)
// name nothing: every file of the folder is stamped again, and a change
// whose event was lost shows.
TEST_F(WatchedFiles, AnOverflowOfTheWatchListsTheFolderAgain)
{
    QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    const qint64 queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toLongLong() : 0;
    if (queued <= 0 || queued > 1000000)
        GTEST_SKIP() << "no bound on the events the system keeps that a test can reach";
    constexpr int kLost = 42;
    const QDate day = dayOf(kLost);
    auto store = open();
    QSignalSpy changes(store.get(), &EventStore::storeChanged);
    ASSERT_TRUE(titlesOn(*store, day).contains(title("Ours", kLost)));
    names(stampLog);

    // Two files touched in turn (events alike one after the other would be
    // kept as one) until the queue is full, without the event loop reading
    // it; then a change whose events the system has no room for.
    const QByteArray touched[] = {QFile::encodeName(file(1)), QFile::encodeName(file(2))};
    for (qint64 i = 0; i <= queued; ++i)
        ASSERT_EQ(::utimensat(AT_FDCWD, touched[i % 2].constData(), nullptr, 0), 0);
    ASSERT_TRUE(writeFile(file(kLost), eventFile(kLost, title("Theirs", kLost).toUtf8(), day)));

    ASSERT_TRUE(testenv::pumpUntil([&] { return !changes.isEmpty(); }));
    EXPECT_TRUE(titlesOn(*store, day).contains(title("Theirs", kLost)));
    EXPECT_EQ(names(stampLog).size(), kFiles);
}

// Of two files of a calendar that hold one UID, the first by name holds the
// event, whichever of them the watch took in and whichever the store held
// or left to the cache: a file another program adds before the holder takes
// the event over (the holder's instance leaving the days built), one after
// it does not, and when the holder goes the next by name takes over. Each
// day and the look-up answer as a store that reads every file.
TEST_F(WatchedFiles, TheFirstFileByNameHoldsARepeatedUidWhicheverTheWatchTookIn)
{
    constexpr int kHolder = 125;
    const QString holder = file(kHolder);
    // On the first day, which every case asks before the change.
    const QByteArray theirs = eventFile(kHolder, "Theirs", dayOf(0));
    const QString before = folder + QStringLiteral("/a-dup.ics");
    const QString after = folder + QStringLiteral("/z-dup.ics");
    struct Case
    {
        const char *name;
        QString added;     // the file another program adds; none: the holder goes
        QString repeat;    // a file after the holder that holds its UID already
        bool holderHeld;   // the holder's day asked before (else left to the cache)
    };
    const std::vector<Case> cases = {
        {"a file before the holder, held", before, {}, true},
        {"a file before the holder, left to the cache", before, {}, false},
        {"a file after the holder, held", after, {}, true},
        {"a file after the holder, left to the cache", after, {}, false},
        {"the holder removed, a repeat after it", {}, after, true},
    };
    const auto answers = [&](const EventStore &store) {
        const QString calendar = store.calendarsForEntityType(EventStore::EntityTypeEvent).value(0).calendarIdentifier();
        return QStringList{titlesOn(store, dayOf(0)).join(u','), titlesOn(store, dayOf(kHolder)).join(u','),
                           store.eventWithIdentifier(calendar + QStringLiteral(":e125")).title()};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(holder, eventFile(kHolder, title("Ours", kHolder).toUtf8(), dayOf(kHolder))));
        QFile::remove(before);
        QFile::remove(after);
        if (!c.repeat.isEmpty()) {
            ASSERT_TRUE(writeFile(c.repeat, theirs));
        }
        // The cache made anew as the files are now: it notes no UID that
        // an earlier case's files shared.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(cachePath + QLatin1String(suffix));
        open();
        auto store = open();
        QSignalSpy changes(store.get(), &EventStore::storeChanged);
        titlesOn(*store, dayOf(0));
        if (c.holderHeld)
            titlesOn(*store, dayOf(kHolder));

        const QString temporary = folder + QStringLiteral("/tmp4f2a9c");
        if (c.added.isEmpty()) {
            ASSERT_TRUE(QFile::remove(holder));
        } else {
            ASSERT_TRUE(writeFile(temporary, theirs));
            ASSERT_TRUE(renameOver(temporary, c.added));
        }
        ASSERT_TRUE(testenv::pumpUntil([&] { return !changes.isEmpty(); }));

        IcsFolderStore files(QStringList{dir.path() + QStringLiteral("/root")}, icstest::storeOptions(QString()));
        const QStringList expected = answers(files);
        // The event is the first file's by name.
        ASSERT_EQ(expected[2] == QStringLiteral("Theirs"), c.added == before || c.added.isEmpty())
            << expected.join(u'|').toStdString();
        EXPECT_EQ(answers(*store), expected);
    }
}

// Another program removes a file the store left to the cache while the
// cache cannot be written (another process holds it): the row the look
// could not remove is never taken in by a day asked later, as the store's
// own failed removals never are; the failure is told once.
TEST_F(WatchedFiles, TheRowOfAFileTheWatchSawGoIsNeverTakenInWhenTheCacheCannotBeWritten)
{
    constexpr int kGone = 125; // its day not asked: left to the cache
    constexpr int kHeld = 0;
    auto store = open();
    QSignalSpy changes(store.get(), &EventStore::storeChanged);
    ASSERT_TRUE(titlesOn(*store, dayOf(kHeld)).contains(title("Ours", kHeld)));
    LogCapture log;
    const icstest::CacheHeld held(cachePath);
    ASSERT_TRUE(held.held());
    ASSERT_TRUE(QFile::remove(file(kGone)));
    // A change the look tells, seen after the removal.
    ASSERT_TRUE(writeFile(file(kHeld), eventFile(kHeld, title("Theirs", kHeld).toUtf8(), dayOf(kHeld))));
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changes.isEmpty(); }));
    ASSERT_TRUE(titlesOn(*store, dayOf(kHeld)).contains(title("Theirs", kHeld)));

    const QStringList gone = titlesOn(*store, dayOf(kGone));
    EXPECT_FALSE(gone.contains(title("Ours", kGone))) << gone.join(u',').toStdString();
    EXPECT_EQ(gone.size(), kFiles / kDays - 1);
    EXPECT_EQ(log.messages().filter(QStringLiteral("Cannot write the cache")).size(), 1)
        << log.messages().join(u'\n').toStdString();
}

// Another program rewrites a file the store left to the cache and removes
// another while the cache cannot tell the rows of the files the watch named
// (its table of files gone from under the store for a while): the look
// takes neither as the cache has it, and once the cache answers again their
// days show them as the files are.
TEST_F(WatchedFiles, WhatTheWatchNamedShowsThoughTheCacheCouldNotTellTheirRows)
{
    constexpr int kHeld = 0;
    constexpr int kRewritten = 125; // their days not asked: left to the cache
    constexpr int kGone = 126;
    constexpr int kPrimed = 30; // on the same day
    auto store = open();
    QSignalSpy changes(store.get(), &EventStore::storeChanged);
    ASSERT_TRUE(titlesOn(*store, dayOf(kHeld)).contains(title("Ours", kHeld)));
    // The looks' own connection to the cache opened with a change kept.
    ASSERT_TRUE(writeFile(file(kPrimed), eventFile(kPrimed, title("Theirs", kPrimed).toUtf8(), dayOf(kPrimed))));
    ASSERT_TRUE(testenv::pumpUntil([&] { return !changes.isEmpty(); }));
    icstest::runOnCache(cachePath, "ALTER TABLE files RENAME TO filesElsewhere");
    ASSERT_TRUE(QFile::remove(file(kGone)));
    const QString temporary = folder + QStringLiteral("/tmp4f2a9c");
    ASSERT_TRUE(writeFile(temporary, eventFile(kRewritten, title("Theirs", kRewritten).toUtf8(), dayOf(kRewritten))));
    ASSERT_TRUE(renameOver(temporary, file(kRewritten)));
    // A change of a file the store holds, seen after the others: emptied,
    // it names no event whose holders the cache would be asked for.
    ASSERT_TRUE(writeFile(file(kHeld), icstest::calendar({})));
    ASSERT_TRUE(testenv::pumpUntil([&] { return !titlesOn(*store, dayOf(kHeld)).contains(title("Ours", kHeld)); }));
    icstest::runOnCache(cachePath, "ALTER TABLE filesElsewhere RENAME TO files");

    IcsFolderStore files(QStringList{dir.path() + QStringLiteral("/root")}, icstest::storeOptions(QString()));
    for (const int i : {kRewritten, kGone, kHeld}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(titlesOn(*store, dayOf(i)), titlesOn(files, dayOf(i)));
    }
}

// The store's own commits are seen by the watch too, each with its record
// (a move between calendars writes two files): the look finds the files as
// the store wrote them and reads none again, so that the events saved stay
// the store's current ones and a later save of the same event goes through.
TEST_F(WatchedFiles, OurOwnCommitsSeenByTheWatchAreNotReadAgain)
{
    constexpr int kSaved = 7;
    QDir().mkpath(dir.path() + QStringLiteral("/root/other"));
    auto store = open();
    const EventCalendar other = store->calendarsForEntityType(EventStore::EntityTypeEvent).value(1);
    ASSERT_EQ(other.title(), QStringLiteral("other"));
    CalendarEvent event;
    for (const CalendarEvent &found : store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(
             dayOf(kSaved).startOfDay(), dayOf(kSaved).addDays(1).startOfDay(), std::nullopt))) {
        if (found.title() == title("Ours", kSaved))
            event = found;
    }
    ASSERT_FALSE(event.isNull());
    const auto commitSeen = [&](const char *newTitle, const EventCalendar &calendar, const QString &folderPath) {
        event.setTitle(QString::fromLatin1(newTitle));
        event.setCalendar(calendar);
        StoreError error;
        ASSERT_TRUE(store->saveEvent(event, EventSpan::ThisEvent, true, &error))
            << qPrintable(error.localizedDescription());
        // The commit reads and stamps what it wrote once, for the cache; the
        // watched look stamps the file written, and a refresh behind it ends
        // after it (a look still under way would read a file the next
        // commit removes).
        names(readLog);
        names(stampLog);
        QString written;
        for (const QFileInfo &info : QDir(folderPath).entryInfoList({QStringLiteral("*.ics")})) {
            if (icstest::readAll(info.filePath()).contains("SUMMARY:" + QByteArray(newTitle)))
                written = info.fileName();
        }
        ASSERT_FALSE(written.isEmpty());
        ASSERT_TRUE(testenv::pumpUntil([&] { return stampLog.take().contains(written); }));
        ASSERT_TRUE(testenv::refreshSources(*store));
        EXPECT_EQ(names(readLog), QStringList());
    };
    const EventCalendar home = event.calendar();
    commitSeen("Mine", home, folder);
    commitSeen("Moved", other, dir.path() + QStringLiteral("/root/other"));
    commitSeen("Back", home, folder);
    const QStringList day = titlesOn(*store, dayOf(kSaved));
    EXPECT_TRUE(day.contains(QStringLiteral("Back"))) << day.join(u',').toStdString();
    EXPECT_EQ(day.filter(QStringLiteral("Ours 7")).size() + day.filter(QStringLiteral("Moved")).size(), 0);
}

// Calendars another program makes, names, colours or removes show through
// the watch as well: the folders' own changes have the calendars found again.
TEST_F(WatchedFiles, CalendarsMadeNamedOrRemovedShow)
{
    const QString root = dir.path() + QStringLiteral("/root");
    const QString made = dir.path() + QStringLiteral("/made");
    QDir().mkpath(made);
    ASSERT_TRUE(writeFile(made + QStringLiteral("/trip.ics"), eventFile(5000, "Trip", dayOf(0))));
    const auto titles = [](const EventStore &store) {
        QStringList found;
        for (const EventCalendar &calendar : store.calendarsForEntityType(EventStore::EntityTypeEvent))
            found.append(calendar.title() + (calendar.color().isEmpty() ? QString() : u' ' + calendar.color()));
        found.sort();
        return found;
    };
    struct Case
    {
        const char *name;
        std::function<bool()> change;
        QStringList calendars;
        bool trip; // on the first day
    };
    const std::vector<Case> cases = {
        {"a calendar moved in", [&] { return renameOver(made, root + QStringLiteral("/trips")); },
         {QStringLiteral("calendar"), QStringLiteral("trips")}, true},
        {"named", [&] { return writeFile(root + QStringLiteral("/trips/displayname"), "Trips\n"); },
         {QStringLiteral("Trips"), QStringLiteral("calendar")}, true},
        {"coloured", [&] { return writeFile(root + QStringLiteral("/trips/color"), "#3366cc\n"); },
         {QStringLiteral("Trips #3366cc"), QStringLiteral("calendar")}, true},
        {"moved away", [&] { return renameOver(root + QStringLiteral("/trips"), made); },
         {QStringLiteral("calendar")}, false},
    };
    auto store = open();
    ASSERT_FALSE(titlesOn(*store, dayOf(0)).contains(QStringLiteral("Trip")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changes(store.get(), &EventStore::storeChanged);
        ASSERT_TRUE(c.change());
        ASSERT_TRUE(testenv::pumpUntil([&] { return !changes.isEmpty(); }));
        EXPECT_EQ(titles(*store), c.calendars);
        EXPECT_EQ(titlesOn(*store, dayOf(0)).contains(QStringLiteral("Trip")), c.trip);
    }
}

} // namespace
