// The calendar store under bad luck and other programs' mischief: failing
// writes in the middle of a commit, links planted in a calendar folder, two
// files with one UID, UIDs that look like detached occurrences, and the small
// things sync tools do (byte-order marks, readable file modes).

#include "core/checks/keyutil.h"
#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

namespace {

// Runs a real IcsFolderStore over a temporary folder tree and injects faults through its options:
// failWrite makes chosen writes fail, and beforePlacing runs just before a written file takes its
// name. Each test writes calendar folders under root, opens a store, edits or removes through it,
// then checks the bytes on disk and what a newly opened store lists. The helpers reduce a day's
// occurrences to a sorted title@calendar string, so one comparison covers every event of that day.
// As the assertions show, a calendar is titled by its displayname file when there is one,
// otherwise by its folder name.
const QDate kMon(2026, 3, 2);

using icstest::readAll;
// Short aliases keep the inline calendar texts readable.
constexpr auto vcalendar = icstest::calendar;
constexpr auto vevent = icstest::event;

class IcsFaultsTest : public ::testing::Test
{
protected:
    // root is a subfolder of the temporary directory, so files placed directly in dir lie outside
    // every calendar; its name, cals, is the source title the link test expects.
    IcsFaultsTest() { root = dir.path() + QStringLiteral("/cals"); }

    QString path(const QString &calendar, const QString &name) const
    {
        // No check that the calendar folder exists; write creates it.
        return root + QLatin1Char('/') + calendar + QLatin1Char('/') + name;
    }

    // The folder is created on each call. An ASSERT here only returns from this helper, so a
    // failed open does not stop the calling test.
    void write(const QString &calendar, const QString &name, const QByteArray &content)
    {
        QDir().mkpath(root + QLatin1Char('/') + calendar);
        QFile file(path(calendar, name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Each call opens an independent store on the same root, which lets tests reopen to see only
    // what reached disk.
    std::unique_ptr<IcsFolderStore> open(const IcsFolderStore::Options &options = {})
    {
        auto store = std::make_unique<IcsFolderStore>(QStringList{root}, options);
        store->setAnnounceDelay(20);
        return store;
    }

    // The range runs from the start of the day to 23:59:59, with no calendar list given to the
    // predicate.
    static QList<CalendarEvent> eventsOn(const EventStore &store, const QDate &day)
    {
        return store.eventsMatchingPredicate(
            store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt));
    }

    // "title@calendar" of each occurrence, sorted and joined.
    static std::string titlesOn(const EventStore &store, const QDate &day)
    {
        QStringList titles;
        for (const CalendarEvent &event : eventsOn(store, day))
            titles.append(event.title() + QLatin1Char('@') + event.calendar().title());
        titles.sort();
        return titles.join(QStringLiteral(", ")).toStdString();
    }

    // Returns a null event when no occurrence has the title; most callers use the result directly.
    static CalendarEvent titled(const EventStore &store, const QDate &day, const QString &title)
    {
        for (const CalendarEvent &event : eventsOn(store, day)) {
            if (event.title() == title)
                return event;
        }
        return {};
    }

    // Returns a null calendar when no calendar has the title.
    static EventCalendar calendarTitled(const EventStore &store, const QString &title)
    {
        for (const EventCalendar &calendar : store.calendarsForEntityType(EventStore::EntityTypeEvent)) {
            if (calendar.title() == title)
                return calendar;
        }
        return {};
    }

    // Every file of a calendar folder, hidden ones (temporaries) included.
    QStringList filesOf(const QString &calendar) const
    {
        // QDir::Hidden makes dot-prefixed temporaries visible, so leftovers from a failed write
        // show up; name order keeps the joined string stable.
        return QDir(root + QLatin1Char('/') + calendar).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::string fileNamesOf(const QString &calendar) const
    {
        return filesOf(calendar).join(QStringLiteral(", ")).toStdString();
    }

    QTemporaryDir dir;
    QString root;
};

// ---------------------------------------------------------------------------
// A commit that fails half-way never loses an event.

struct CommitFaultCase
{
    const char *name;
    bool sharedSource;   // the moved event shares its file with another event
    const char *failing; // "target": the new file; "source": the rewritten source file
};

TEST_F(IcsFaultsTest, AMoveWhoseCommitFailsKeepsTheEventWhereItWas)
{
    // The whole-file case has no source rewrite to fail, since the event is its file's only one.
    const CommitFaultCase cases[] = {
        {"whole file, the target write fails", false, "target"},
        {"shared file, the target write fails", true, "target"},
        {"shared file, the source rewrite fails", true, "source"},
    };
    for (const CommitFaultCase &c : cases) {
        // The order of the files in a commit once depended on their random
        // names: several rounds make a lucky order unlikely.
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            // Each round starts from an empty root, because write only adds files.
            QDir(root).removeRecursively();
            write(QStringLiteral("home"), QStringLiteral("displayname"), "Home\n");
            write(QStringLiteral("work"), QStringLiteral("displayname"), "Work\n");
            write(QStringLiteral("home"), QStringLiteral("walk.ics"),
                  vcalendar(vevent("walk", "SUMMARY:Walk\nDTSTART:20260302T090000\nDURATION:PT1H")
                            + (c.sharedSource ? vevent("talk", "SUMMARY:Talk\nDTSTART:20260302T110000\nDURATION:PT1H")
                                              : QByteArray())));
            const QString source = path(QStringLiteral("home"), QStringLiteral("walk.ics"));
            const QByteArray before = readAll(source);
            // Written paths are compared by directory against the canonical form of the work
            // folder.
            const QString workFolder = QFileInfo(root + QStringLiteral("/work")).canonicalFilePath();
            IcsFolderStore::Options options;
            // "target" fails any write into the work folder; "source" fails any write to a file
            // named walk.ics, which exists only in home.
            options.failWrite = [&](const QString &written) {
                return QLatin1String(c.failing) == QLatin1String("target")
                    ? QFileInfo(written).path() == workFolder
                    : QFileInfo(written).fileName() == QLatin1String("walk.ics");
            };
            auto store = open(options);
            CalendarEvent walk = titled(*store, kMon, QStringLiteral("Walk"));
            walk.setCalendar(calendarTitled(*store, QStringLiteral("Work")));
            StoreError error;
            // Moving to another calendar with commit set; the failure must surface as an I/O
            // error.
            EXPECT_FALSE(store->saveEvent(walk, EventSpan::ThisEvent, true, &error));
            EXPECT_EQ(error.code(), StoreError::IoFailure);

            // Nothing may change: the source bytes stay identical, work holds no new or temporary
            // file, and a reopened store still lists the event in Home.
            EXPECT_TRUE(readAll(source) == before);
            EXPECT_EQ(fileNamesOf(QStringLiteral("work")), "displayname");
            EXPECT_EQ(fileNamesOf(QStringLiteral("home")), "displayname, walk.ics");
            EXPECT_EQ(titlesOn(*open(), kMon), c.sharedSource ? "Talk@Home, Walk@Home" : "Walk@Home");
        }
    }
}

TEST_F(IcsFaultsTest, ASplitWhoseCommitFailsLeavesTheSeriesWhole)
{
    // "rest" fails every write except walk.ics, which is the new file for the rest of the series;
    // "old" fails the rewrite of walk.ics itself.
    for (const char *failing : {"rest", "old"}) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(failing) + ", round " + std::to_string(round));
            QDir(root).removeRecursively();
            write(QStringLiteral("home"), QStringLiteral("walk.ics"),
                  vcalendar(vevent("walk", "SUMMARY:Walk\nDTSTART:20260302T090000\nDURATION:PT1H\n"
                                           "RRULE:FREQ=DAILY;COUNT=5")));
            const QString source = path(QStringLiteral("home"), QStringLiteral("walk.ics"));
            const QByteArray before = readAll(source);
            IcsFolderStore::Options options;
            options.failWrite = [&](const QString &written) {
                const bool old = QFileInfo(written).fileName() == QLatin1String("walk.ics");
                return QLatin1String(failing) == QLatin1String("old") ? old : !old;
            };
            auto store = open(options);
            // The third occurrence, 4 March; value(0) yields a null event if the day is empty.
            CalendarEvent third = eventsOn(*store, kMon.addDays(2)).value(0);
            third.setTitle(QStringLiteral("Run"));
            StoreError error;
            EXPECT_FALSE(store->saveEvent(third, EventSpan::FutureEvents, true, &error));
            EXPECT_EQ(error.code(), StoreError::IoFailure);
            EXPECT_TRUE(readAll(source) == before);
            EXPECT_EQ(fileNamesOf(QStringLiteral("home")), "walk.ics");
            auto fresh = open();
            // With no displayname file the calendar is titled by its folder name, so each of the
            // five days still shows the unsplit series.
            for (int day = 0; day < 5; ++day)
                EXPECT_EQ(titlesOn(*fresh, kMon.addDays(day)), "Walk@home");
        }
    }
}

TEST_F(IcsFaultsTest, AFailedCommitCanBeRetried)
{
    write(QStringLiteral("home"), QStringLiteral("walk.ics"),
          vcalendar(vevent("walk", "SUMMARY:Walk\nDTSTART:20260302T090000\nDURATION:PT1H")));
    write(QStringLiteral("work"), QStringLiteral("displayname"), "Work\n");
    bool full = true;
    IcsFolderStore::Options options;
    // Every write fails while full is set; it is read at each write, so clearing it later takes
    // effect.
    options.failWrite = [&](const QString &) { return full; };
    auto store = open(options);
    CalendarEvent walk = titled(*store, kMon, QStringLiteral("Walk"));
    walk.setCalendar(calendarTitled(*store, QStringLiteral("Work")));
    // The failed save leaves its change pending; commit below writes it once writes succeed again.
    EXPECT_FALSE(store->saveEvent(walk, EventSpan::ThisEvent, true));
    full = false;
    StoreError error;
    EXPECT_TRUE(store->commit(&error)) << qPrintable(error.localizedDescription());
    EXPECT_EQ(titlesOn(*open(), kMon), "Walk@Work");
}

TEST_F(IcsFaultsTest, TemporariesOfAKilledWriteGoWhenTheStoreOpens)
{
    // Two temporaries with the store's prefix: one is backdated an hour below, the other keeps the
    // current time.
    write(QStringLiteral("home"), QStringLiteral(".plovik-0123.tmp"), "half a file");
    write(QStringLiteral("home"), QStringLiteral(".plovik-4567.tmp"), "a write going on now");
    write(QStringLiteral("home"), QStringLiteral(".other.tmp"), "not ours");
    QFile old(path(QStringLiteral("home"), QStringLiteral(".plovik-0123.tmp")));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // An hour-old temporary counts as left by a killed write; the fresh one may belong to a write
    // still going on, and the other prefix is never touched.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    auto store = open();
    EXPECT_EQ(fileNamesOf(QStringLiteral("home")), ".other.tmp, .plovik-4567.tmp");
}

// ---------------------------------------------------------------------------
// Links planted in a calendar folder are not followed.

TEST_F(IcsFaultsTest, NameAndColourFilesThatAreLinksAreIgnored)
{
    write(QStringLiteral("home"), QStringLiteral("walk.ics"),
          vcalendar(vevent("walk", "SUMMARY:Walk\nDTSTART:20260302T090000\nDURATION:PT1H")));
    // The target lies outside root, and its text would serve as both a name and a colour if the
    // links were read.
    QFile secret(dir.path() + QStringLiteral("/secret"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("#123456\n");
    secret.close();
    ASSERT_TRUE(QFile::link(secret.fileName(), path(QStringLiteral("home"), QStringLiteral("displayname"))));
    ASSERT_TRUE(QFile::link(secret.fileName(), path(QStringLiteral("home"), QStringLiteral("color"))));
    // A link for the root's own display name too, which would otherwise change the source title.
    ASSERT_TRUE(QFile::link(secret.fileName(), root + QStringLiteral("/displayname")));
    auto store = open();
    const QList<EventCalendar> calendars = store->calendarsForEntityType(EventStore::EntityTypeEvent);
    // With the links ignored, the title falls back to the folder name, the colour stays empty and
    // the source title to the root folder name.
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars[0].title().toStdString(), "home");
    EXPECT_TRUE(calendars[0].color().isEmpty());
    EXPECT_EQ(calendars[0].sourceTitle().toStdString(), "cals");
}

// ---------------------------------------------------------------------------
// Two files with one UID: the second stands in when the first goes.

TEST_F(IcsFaultsTest, TheOtherFileOfARepeatedUidTakesOverWhenTheFirstGoes)
{
    // The first file either goes entirely or is rewritten with a different event, so both paths of
    // losing the UID are covered.
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "first file deleted" : "first file rewritten without it");
        QDir(root).removeRecursively();
        write(QStringLiteral("home"), QStringLiteral("a.ics"),
              vcalendar(vevent("dup", "SUMMARY:First\nDTSTART:20260302T090000\nDURATION:PT1H")));
        write(QStringLiteral("home"), QStringLiteral("b.ics"),
              vcalendar(vevent("dup", "SUMMARY:Second\nDTSTART:20260302T100000\nDURATION:PT1H")));
        auto store = open();
        // With both files present, only the event from a.ics is listed.
        EXPECT_EQ(titlesOn(*store, kMon), "First@home");
        if (deleted) {
            QFile::remove(path(QStringLiteral("home"), QStringLiteral("a.ics")));
        } else {
            write(QStringLiteral("home"), QStringLiteral("a.ics"),
                  vcalendar(vevent("other", "SUMMARY:Other\nDTSTART:20260302T120000\nDURATION:PT1H")));
        }
        // The store rescans here; without it the change on disk would not be seen.
        ASSERT_TRUE(testenv::refreshSources(*store));
        EXPECT_EQ(titlesOn(*store, kMon), deleted ? "Second@home" : "Other@home, Second@home");
        // And it can be edited there.
        CalendarEvent second = titled(*store, kMon, QStringLiteral("Second"));
        second.setTitle(QStringLiteral("Second edited"));
        StoreError error;
        EXPECT_TRUE(store->saveEvent(second, EventSpan::ThisEvent, true, &error))
            << qPrintable(error.localizedDescription());
        // The edit lands in b.ics, the file the listed copy came from.
        EXPECT_TRUE(readAll(path(QStringLiteral("home"), QStringLiteral("b.ics"))).contains("Second edited"));
    }
}

// ---------------------------------------------------------------------------
// A UID that looks like a detached occurrence of another series.

TEST_F(IcsFaultsTest, AUidWithARecurrenceMarkerNeverReachesAnotherSeries)
{
    // A five-day series whose third occurrence, 4 March, is what the intruder's UID names.
    write(QStringLiteral("home"), QStringLiteral("victim.ics"),
          vcalendar(vevent("victim", "SUMMARY:Victim\nDTSTART:20260302T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=5")));
    write(QStringLiteral("home"), QStringLiteral("intruder.ics"),
          vcalendar(vevent("victim/RID=20260304T090000", "SUMMARY:Intruder\nDTSTART:20260304T120000\nDURATION:PT1H")));
    const QByteArray victimBefore = readAll(path(QStringLiteral("home"), QStringLiteral("victim.ics")));
    auto store = open();
    // The folder has a single calendar, so the first entry is it.
    const QString calendar = store->calendarsForEntityType(EventStore::EntityTypeEvent)[0].calendarIdentifier();
    const CalendarEvent victim = titled(*store, kMon.addDays(2), QStringLiteral("Victim"));
    CalendarEvent intruder = titled(*store, kMon.addDays(2), QStringLiteral("Intruder"));
    // Ordinary identifiers stay as they were: they are parts of stored keys.
    EXPECT_EQ(victim.eventIdentifier(), calendar + QStringLiteral(":victim"));
    ASSERT_FALSE(intruder.isNull());
    // The intruder's identifier is not built from its raw UID, so its key part cannot coincide
    // with the victim's.
    EXPECT_NE(intruder.eventIdentifier(), calendar + QStringLiteral(":victim/RID=20260304T090000"));
    EXPECT_NE(KeyUtil::identifierPart(intruder.eventIdentifier()), KeyUtil::identifierPart(victim.eventIdentifier()));
    // The UID itself is reported unchanged.
    EXPECT_EQ(intruder.calendarItemIdentifier(), QStringLiteral("victim/RID=20260304T090000"));
    EXPECT_EQ(store->eventWithIdentifier(intruder.eventIdentifier()).title(), QStringLiteral("Intruder"));
    EXPECT_EQ(store->eventWithIdentifier(victim.eventIdentifier()).title(), QStringLiteral("Victim"));

    intruder.setTitle(QStringLiteral("Intruder edited"));
    StoreError error;
    ASSERT_TRUE(store->saveEvent(intruder, EventSpan::ThisEvent, true, &error))
        << qPrintable(error.localizedDescription());
    EXPECT_EQ(intruder.title(), QStringLiteral("Intruder edited"));
    // Editing the intruder rewrites only its own file; victim.ics stays byte for byte.
    EXPECT_TRUE(readAll(path(QStringLiteral("home"), QStringLiteral("victim.ics"))) == victimBefore);
    EXPECT_TRUE(readAll(path(QStringLiteral("home"), QStringLiteral("intruder.ics"))).contains("Intruder edited"));
    EXPECT_EQ(titlesOn(*open(), kMon.addDays(2)), "Intruder edited@home, Victim@home");

    // Its removal stays in its own file too.
    auto fresh = open();
    // A fresh store, so removal is tested on identifiers as they are read from disk.
    ASSERT_TRUE(fresh->removeEvent(titled(*fresh, kMon.addDays(2), QStringLiteral("Intruder edited")),
                                   EventSpan::ThisEvent));
    EXPECT_TRUE(readAll(path(QStringLiteral("home"), QStringLiteral("victim.ics"))) == victimBefore);
    EXPECT_EQ(titlesOn(*open(), kMon.addDays(2)), "Victim@home");
}

// ---------------------------------------------------------------------------
// What sync tools leave: byte-order marks and files readable by others.

TEST_F(IcsFaultsTest, AFileWithAByteOrderMarkIsRead)
{
    // A UTF-8 byte-order mark ahead of the calendar text.
    write(QStringLiteral("home"), QStringLiteral("bom.ics"),
          "\xEF\xBB\xBF" + vcalendar(vevent("bom", "SUMMARY:Marked\nDTSTART:20260302T090000\nDURATION:PT1H")));
    auto store = open();
    // The file must be read rather than skipped, and must remain readable after the store rewrites
    // it.
    EXPECT_TRUE(store->skippedFiles().isEmpty());
    EXPECT_EQ(titlesOn(*store, kMon), "Marked@home");
    CalendarEvent marked = titled(*store, kMon, QStringLiteral("Marked"));
    marked.setTitle(QStringLiteral("Marked and edited"));
    ASSERT_TRUE(store->saveEvent(marked, EventSpan::ThisEvent, true));
    EXPECT_EQ(titlesOn(*open(), kMon), "Marked and edited@home");
}

TEST_F(IcsFaultsTest, EditingKeepsTheModeOfTheFile)
{
    write(QStringLiteral("home"), QStringLiteral("walk.ics"),
          vcalendar(vevent("walk", "SUMMARY:Walk\nDTSTART:20260302T090000\nDURATION:PT1H")));
    const QByteArray file = QFile::encodeName(path(QStringLiteral("home"), QStringLiteral("walk.ics")));
    // Readable by others, a mode an existing file may already have.
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    auto store = open();
    CalendarEvent walk = titled(*store, kMon, QStringLiteral("Walk"));
    walk.setTitle(QStringLiteral("Stroll"));
    ASSERT_TRUE(store->saveEvent(walk, EventSpan::ThisEvent, true));
    struct stat info;
    ASSERT_EQ(::stat(file.constData(), &info), 0);
    // Masking with 07777 drops the file-type bits and leaves the permission, setuid, setgid and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    // New files are the user's own.
    CalendarEvent fresh = CalendarEvent::eventWithEventStore(*store);
    fresh.setTitle(QStringLiteral("New"));
    fresh.setCalendar(store->defaultCalendarForNewEvents());
    fresh.setStartDate(QDateTime(kMon, QTime(14, 0)));
    fresh.setEndDate(QDateTime(kMon, QTime(15, 0)));
    ASSERT_TRUE(store->saveEvent(fresh, EventSpan::ThisEvent, true));
    // Every other file in home, hidden ones included, is one the store created, and each must be
    // readable by its owner only.
    for (const QString &name : filesOf(QStringLiteral("home"))) {
        if (name == QLatin1String("walk.ics"))
            continue;
        ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("home"), name)).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u) << qPrintable(name);
    }
}

// A sync tool renames its new version over a file after the commit checked
// it and wrote its own text beside it, just before that takes the file's
// name: the commit is refused as stale, the tool's version stays, and a
// split takes back the file it made for the rest of the series.
TEST_F(IcsFaultsTest, AnotherProgramsWriteJustBeforeTheRenameIsNeverOverwritten)
{
    for (const EventSpan span : {EventSpan::ThisEvent, EventSpan::FutureEvents}) {
        SCOPED_TRACE(int(span));
        QDir(root).removeRecursively();
        write(QStringLiteral("home"), QStringLiteral("walk.ics"),
              vcalendar(vevent("walk", "SUMMARY:Walk\nDTSTART:20260302T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=5")));
        const QByteArray theirs =
            vcalendar(vevent("walk", "SUMMARY:Theirs\nDTSTART:20260302T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=5"));
        const QString walkPath = path(QStringLiteral("home"), QStringLiteral("walk.ics"));
        // Counts every placement, not only those of walk.ics.
        int placing = 0;
        IcsFolderStore::Options options;
        // Just before walk.ics takes its name, a new version is written beside it and renamed over
        // it, so the file changes after the commit checked it.
        options.beforePlacing = [&](const QString &placed) {
            ++placing;
            if (QFileInfo(placed).fileName() != QLatin1String("walk.ics"))
                return;
            write(QStringLiteral("home"), QStringLiteral(".sync-new"), theirs);
            ASSERT_EQ(::rename(QFile::encodeName(path(QStringLiteral("home"), QStringLiteral(".sync-new"))).constData(),
                               QFile::encodeName(walkPath).constData()),
                      0);
        };
        auto store = open(options);
        CalendarEvent third = eventsOn(*store, kMon.addDays(2)).value(0);
        third.setTitle(QStringLiteral("Mine"));
        StoreError error;
        EXPECT_FALSE(store->saveEvent(third, span, true, &error));
        EXPECT_EQ(error.code(), StoreError::StaleData);
        // Saving one occurrence places only walk.ics; a split also places the file for the rest of
        // the series, so the hook runs twice.
        EXPECT_EQ(placing, span == EventSpan::ThisEvent ? 1 : 2);
        // The other program's version stays as written.
        EXPECT_TRUE(readAll(walkPath) == theirs);
        // Neither the split's new file nor .sync-new remains; the latter was renamed onto
        // walk.ics.
        EXPECT_EQ(fileNamesOf(QStringLiteral("home")), "walk.ics");
        auto fresh = open();
        // A reopened store sees only the other program's series on every day.
        for (int day = 0; day < 5; ++day)
            EXPECT_EQ(titlesOn(*fresh, kMon.addDays(day)), "Theirs@home");
    }
}

} // namespace
