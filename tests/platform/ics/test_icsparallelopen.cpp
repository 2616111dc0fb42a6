// The calendar store reads files on several threads: whatever the number of
// threads, a store must hand out the same calendars, events, identifiers and
// occurrences in the same order, skip the same files with the same warnings,
// and after changes by another program read again only what changed.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"
#include "tools/calgen/calendargenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr auto vcalendar = icstest::calendar;
constexpr auto vevent = icstest::event;
// More threads than most machines have cores, so that files are surely
// read side by side.
constexpr int kManyThreads = 8;

IcsFolderStore::Options withThreads(int threads)
{
    IcsFolderStore::Options options;
    options.createMissing = false;
    options.readThreads = threads;
    return options;
}

QString isoOrNone(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::ISODateWithMs) : QStringLiteral("-");
}

// Everything a store tells of one event, as one line.
QString describe(const CalendarEvent &event, bool withRevision)
{
    const CalendarEvent::StoreState &state = event.storeState();
    QStringList alarms;
    for (const EventAlarm &alarm : event.alarms())
        alarms.append(alarm.isAbsolute() ? isoOrNone(alarm.absoluteDate()) : QString::number(alarm.relativeOffset()));
    QStringList fields{state.eventIdentifier,
                       state.calendarItemIdentifier,
                       event.calendar().calendarIdentifier(),
                       event.title(),
                       event.notes(),
                       event.location(),
                       event.url().toString(),
                       isoOrNone(event.startDate()),
                       isoOrNone(event.endDate()),
                       isoOrNone(state.occurrenceDate),
                       QString::fromUtf8(event.timeZone().id()),
                       QString::number(event.isAllDay()),
                       QString::number(state.detached),
                       QString::number(state.hasAttendees),
                       QString::number(int(event.availability())),
                       QString::number(event.recurrenceRules().size()),
                       alarms.join(QLatin1Char(','))};
    if (withRevision)
        fields.append(QString::number(state.revision));
    return fields.join(QLatin1Char('|'));
}

// What the store hands out: its calendars, the occurrences of a week every
// five weeks of the given years from 1 January (in the store's order), and
// each event found there asked for by its identifier.
QStringList contents(const EventStore &store, int firstYear, int lastYear, bool withRevision = true)
{
    QStringList lines;
    for (const EventCalendar &calendar : store.calendarsForEntityType(EventStore::EntityTypeEvent))
        lines.append(QStringLiteral("calendar %1 %2 %3 %4")
                         .arg(calendar.calendarIdentifier(), calendar.title(), calendar.color())
                         .arg(calendar.allowsContentModifications()));
    QStringList identifiers;
    QList<QDate> weeks;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (QDate week(year, 1, 1); week.year() == year; week = week.addDays(35))
            weeks.append(week);
    }
    for (const QDate &week : std::as_const(weeks)) {
        const QList<CalendarEvent> events = store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
            week.startOfDay(), QDateTime(week.addDays(6), QTime(23, 59, 59)), std::nullopt));
        lines.append(QStringLiteral("week %1: %2").arg(week.toString(Qt::ISODate)).arg(events.size()));
        for (const CalendarEvent &event : events) {
            lines.append(describe(event, withRevision));
            if (!identifiers.contains(event.eventIdentifier()))
                identifiers.append(event.eventIdentifier());
        }
    }
    for (const QString &identifier : std::as_const(identifiers))
        lines.append(QStringLiteral("by identifier: ") + describe(store.eventWithIdentifier(identifier), withRevision));
    return lines;
}

struct Opened
{
    QStringList contents;
    QStringList skipped;
    QStringList warnings;
};

Opened openWith(const QString &root, int threads, int firstYear, int lastYear)
{
    LogCapture log;
    IcsFolderStore store(QStringList{root}, withThreads(threads));
    Opened opened;
    opened.contents = contents(store, firstYear, lastYear);
    opened.skipped = store.skippedFiles();
    opened.warnings = log.messages();
    return opened;
}

void expectSame(const Opened &oneThread, const Opened &manyThreads)
{
    EXPECT_EQ(manyThreads.skipped, oneThread.skipped);
    EXPECT_EQ(manyThreads.warnings, oneThread.warnings);
    ASSERT_EQ(manyThreads.contents.size(), oneThread.contents.size());
    for (qsizetype i = 0; i < oneThread.contents.size(); ++i)
        ASSERT_EQ(manyThreads.contents[i], oneThread.contents[i]) << "line " << i;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(IcsParallelOpen, TheGeneratedCalendarReadsAsOnOneThread)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(CalendarGenerator::generate(dir.path(), 2000, 1, &error)) << qPrintable(error);
    const Opened oneThread = openWith(dir.path(), 1, 2025, 2027);
    EXPECT_GT(oneThread.contents.size(), 2000);
    expectSame(oneThread, openWith(dir.path(), kManyThreads, 2025, 2027));
}

// The committed calendar files (the fuzzer's seed corpus: overrides, zones,
// folded lines, nested calendars, broken files) in one calendar; in another,
// files whose exception dates name zones that libical looks up in its own
// table (some of which it loads as it goes), and files that repeat a UID.
TEST(IcsParallelOpen, TheFixtureFilesReadAsOnOneThread)
{
    QTemporaryDir dir;
    const QDir corpus(QStringLiteral(PLOVIK_ICSFILE_CORPUS));
    const QFileInfoList inputs = corpus.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QFileInfo &input : inputs)
        writeFile(dir.path() + QStringLiteral("/corpus/") + input.fileName(),
                  icstest::readAll(input.filePath()));
    const QList<QByteArray> zones = {"US/Eastern", "Asia/Calcutta", "EST5EDT", "Europe/Berlin", "UTC", "GMT",
                                     "/example.org/2024_1/Asia/Tokyo", "No/Such_Zone"};
    for (int i = 0; i < 400; ++i) {
        const QByteArray zone = zones[i % zones.size()];
        writeFile(dir.path() + QStringLiteral("/zones/z%1.ics").arg(i, 4, 10, QLatin1Char('0')),
                  vcalendar(vevent("zone-" + QByteArray::number(i),
                                   "SUMMARY:Zone " + zone + "\nDTSTART;TZID=" + zone
                                       + ":20260101T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=7\nEXDATE;TZID="
                                       + zone + ":20260103T090000\nEXDATE;TZID=" + zone + ":20260105T090000Z")));
    }
    // Two files of one UID: the first by name holds it, the other is
    // warned about.
    for (int i = 0; i < 100; ++i)
        writeFile(dir.path() + QStringLiteral("/zones/d%1.ics").arg(i, 3, 10, QLatin1Char('0')),
                  vcalendar(vevent("twice-" + QByteArray::number(i / 2),
                                   "SUMMARY:Twice " + QByteArray::number(i) + "\nDTSTART:20260102T100000")));
    const Opened oneThread = openWith(dir.path(), 1, 2025, 2027);
    EXPECT_GT(oneThread.contents.filter(QStringLiteral("|Zone ")).size(), 400 * 5);
    EXPECT_EQ(oneThread.warnings.filter(QStringLiteral("repeats the event")).size(), 50);
    expectSame(oneThread, openWith(dir.path(), kManyThreads, 2025, 2027));
}

TEST(IcsParallelOpen, BrokenAndOversizedFilesAmongThousandsAreSkippedWithOneWarningEach)
{
    QTemporaryDir dir;
    const QString calendar = dir.path() + QStringLiteral("/calendar/");
    for (int i = 0; i < 3000; ++i)
        writeFile(calendar + QStringLiteral("e%1.ics").arg(i, 5, 10, QLatin1Char('0')),
                  vcalendar(vevent("e" + QByteArray::number(i),
                                   "SUMMARY:Event " + QByteArray::number(i) + "\nDTSTART:20260105T"
                                       + QByteArray::number(100000 + i % 12 * 10000) + "\nDURATION:PT1H")));
    const QString broken = calendar + QStringLiteral("e01500-broken.ics");
    writeFile(broken, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:No UID, no start\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QString huge = calendar + QStringLiteral("e02500-huge.ics");
    writeFile(huge, vcalendar(vevent("huge", "SUMMARY:Huge\nDTSTART:20260105T120000\nDESCRIPTION:"
                                                 + QByteArray(5 * 1024 * 1024, 'x'))));
    const QString longLine = calendar + QStringLiteral("e02999-long-line.ics");
    writeFile(longLine, vcalendar(vevent("long", "SUMMARY:Long\nDTSTART:20260105T120000\nX-LONG:"
                                                     + QByteArray(1100 * 1024, 'y'))));

    const Opened manyThreads = openWith(dir.path(), kManyThreads, 2026, 2026);
    EXPECT_EQ(manyThreads.skipped, (QStringList{broken, huge, longLine}));
    ASSERT_EQ(manyThreads.warnings.size(), 3) << qPrintable(manyThreads.warnings.join(QLatin1Char('\n')));
    EXPECT_TRUE(manyThreads.warnings[0].contains(broken));
    EXPECT_TRUE(manyThreads.warnings[0].contains(QStringLiteral("no event with UID and DTSTART")));
    EXPECT_TRUE(manyThreads.warnings[1].contains(huge));
    EXPECT_TRUE(manyThreads.warnings[1].contains(QStringLiteral("larger than")));
    EXPECT_TRUE(manyThreads.warnings[2].contains(longLine));
    EXPECT_TRUE(manyThreads.warnings[2].contains(QStringLiteral("longer than")));
    // Each event in its week, and once more asked for by identifier.
    EXPECT_EQ(manyThreads.contents.filter(QStringLiteral("|Event ")).size(), 2 * 3000);
    EXPECT_TRUE(manyThreads.contents.filter(QStringLiteral("|Huge|")).isEmpty());
    expectSame(openWith(dir.path(), 1, 2026, 2026), manyThreads);
}

// Files that together hold more occurrences than a four-week block may:
// the block is cut as when filled on one thread, with the same warnings.
TEST(IcsParallelOpen, ABlockOverItsBudgetIsCutAsOnOneThread)
{
    QTemporaryDir dir;
    const QString calendar = dir.path() + QStringLiteral("/calendar/");
    auto series = [&](const QString &name, const QByteArray &title, const QByteArray &lines) {
        writeFile(calendar + name + QStringLiteral(".ics"), vcalendar(vevent(title, "SUMMARY:" + title + "\n" + lines)));
    };
    for (int i = 0; i < 45; ++i)
        series(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), "Minutely " + QByteArray::number(i),
               "DTSTART:20260101T000000Z\nRRULE:FREQ=MINUTELY");
    for (int i = 0; i < 200; ++i)
        series(QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0')), "Daily " + QByteArray::number(i),
               "DTSTART:20260301T090000Z\nRRULE:FREQ=DAILY");
    auto open = [&](int threads) {
        LogCapture log;
        IcsFolderStore store(QStringList{dir.path()}, withThreads(threads));
        const QDate day(2026, 3, 3);
        QStringList lines;
        for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                 day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt)))
            lines.append(describe(event, true));
        lines.append(log.messages());
        return lines;
    };
    const QStringList oneThread = open(1);
    EXPECT_FALSE(oneThread.filter(QStringLiteral("hold more work or occurrences")).isEmpty());
    EXPECT_EQ(open(kManyThreads), oneThread);
}

// Another program changes, adds and removes files: a rescan reads again
// just those, side by side, and the store then holds what a new store reads.
TEST(IcsParallelOpen, ARescanReadsOnlyChangedFilesAndMatchesANewStore)
{
    QTemporaryDir dir;
    const QString calendar = dir.path() + QStringLiteral("/calendar/");
    auto file = [&](int i) { return calendar + QStringLiteral("f%1.ics").arg(i, 4, 10, QLatin1Char('0')); };
    auto content = [](int i, const QByteArray &title) {
        return vcalendar(vevent("f" + QByteArray::number(i), "SUMMARY:" + title + "\nDTSTART:20260105T"
                                    + QByteArray::number(100000 + i % 10 * 10000) + "\nDURATION:PT1H"));
    };
    for (int i = 0; i < 1000; ++i)
        writeFile(file(i), content(i, "Before"));
    IcsFolderStore store(QStringList{dir.path()}, withThreads(kManyThreads));
    const QStringList before = contents(store, 2026, 2026);
    auto revisionOf = [&](int i) {
        return store.eventWithIdentifier(store.calendarsForEntityType(EventStore::EntityTypeEvent)
                                             .constFirst()
                                             .calendarIdentifier()
                                         + QStringLiteral(":f") + QString::number(i))
            .storeState()
            .revision;
    };
    const quint64 untouchedRevision = revisionOf(1);
    ASSERT_NE(untouchedRevision, 0u);

    // Changed with a different size, so that the stamp tells even within
    // the file system's time resolution.
    for (int i = 0; i < 1000; i += 10)
        writeFile(file(i), content(i, "After, longer"));
    for (int i = 5; i < 1000; i += 50)
        QFile::remove(file(i));
    for (int i = 1000; i < 1100; ++i)
        writeFile(file(i), content(i, "Added"));
    ASSERT_TRUE(testenv::refreshSources(store));

    EXPECT_EQ(revisionOf(1), untouchedRevision) << "an unchanged file is not read again";
    EXPECT_GT(revisionOf(10), untouchedRevision) << "a changed file is read again";
    IcsFolderStore fresh(QStringList{dir.path()}, withThreads(1));
    EXPECT_EQ(contents(store, 2026, 2026, false), contents(fresh, 2026, 2026, false));
    EXPECT_NE(contents(store, 2026, 2026, false), before);
}

} // namespace
