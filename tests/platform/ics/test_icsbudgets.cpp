// The calendar store's budgets against a big honest calendar and against
// many small hostile files: the honest one is answered in full, the hostile
// ones are cut within the budget of a block, with a warning and one notice.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr auto vcalendar = icstest::calendar;
constexpr auto vevent = icstest::event;
const QDate kDay(2026, 3, 4); // a Wednesday

IcsFolderStore::Options options(int threads = 0)
{
    IcsFolderStore::Options options;
    options.createMissing = false;
    options.readThreads = threads;
    return options;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList dayOf(const EventStore &store, const QDate &day)
{
    QStringList lines;
    for (const CalendarEvent &event : store.eventsMatchingPredicate(
             store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt)))
        lines.append(event.eventIdentifier() + QLatin1Char(' ') + event.startDate().toString(Qt::ISODate) + QLatin1Char(' ')
                     + event.title());
    lines.sort();
    return lines;
}

// Ten series a file, in four roots: every day, or every weekday (walked by
// libical), in several zones, all going on today.
// One root holds less than the old budget of a block; the four together
// held more, and lost a fifth of today's rows.
QStringList writeHonestRoots(const QString &base, int filesPerRoot)
{
    const QList<QByteArray> zones = {"", "Z", ";TZID=Europe/Berlin", ";TZID=America/New_York", ";TZID=Asia/Tokyo"};
    QStringList roots;
    int n = 0;
    for (int root = 0; root < 4; ++root) {
        roots.append(base + QStringLiteral("/root%1").arg(root));
        for (int file = 0; file < filesPerRoot; ++file) {
            QByteArray body;
            for (int i = 0; i < 10; ++i, ++n) {
                const QByteArray zone = zones[n % zones.size()];
                const QByteArray wall = QDate(2025, 10, 1).addDays(n % 60).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                    + "T" + QByteArray::number(100000 + n % 12 * 10000);
                const QByteArray start = zone == "Z" ? ":" + wall + "Z" : zone + ":" + wall;
                const QByteArray rule = n % 5 == 0 ? "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" : "FREQ=DAILY";
                body += vevent("honest-" + QByteArray::number(n),
                               "SUMMARY:Honest " + QByteArray::number(n) + "\nDTSTART" + start
                                   + "\nDURATION:PT45M\nRRULE:" + rule);
            }
            writeFile(roots.last() + QStringLiteral("/calendar/f%1.ics").arg(file, 4, 10, QLatin1Char('0')),
                      vcalendar(body));
        }
    }
    return roots;
}

TEST(IcsBudgets, ABigHonestCalendarShowsEveryOccurrenceOfTheDay)
{
    QTemporaryDir dir;
    const QStringList roots = writeHonestRoots(dir.path(), 300); // 12,000 series
    QStringList oneByOne;
    for (const QString &root : roots) {
        IcsFolderStore part(QStringList{root}, options());
        oneByOne += dayOf(part, kDay);
    }
    oneByOne.sort();
    LogCapture log;
    IcsFolderStore whole(roots, options());
    QSignalSpy cuts(&whole, &EventStore::occurrencesCut);
    const QStringList together = dayOf(whole, kDay);
    // Every daily series shows, and every series that falls on the day.
    EXPECT_GT(together.size(), 11000);
    EXPECT_EQ(together, oneByOne);
    EXPECT_TRUE(log.messages().isEmpty()) << qPrintable(log.messages().join(QLatin1Char('\n')));
    EXPECT_EQ(cuts.count(), 0);
}

// 600 small files of 20 series every second each, beside an honest file:
// the block's budget is checked as the files are expanded, so the work does
// not grow with their number, and the honest file still shows.
TEST(IcsBudgets, ManySmallHostileFilesAreCutByTheBlockWithOneNotice)
{
    QTemporaryDir dir;
    const QString calendar = dir.path() + QStringLiteral("/calendar/");
    writeFile(calendar + QStringLiteral("a-sentinel.ics"),
              vcalendar(vevent("sentinel", "SUMMARY:Sentinel\nDTSTART:20260301T120000\nDURATION:PT1H\nRRULE:FREQ=DAILY")));
    for (int file = 0; file < 600; ++file) {
        QByteArray body;
        for (int i = 0; i < 20; ++i)
            body += vevent("secondly-" + QByteArray::number(file * 20 + i),
                           "SUMMARY:Secondly\nDTSTART:20260101T000000Z\nRRULE:FREQ=SECONDLY");
        writeFile(calendar + QStringLiteral("s%1.ics").arg(file, 3, 10, QLatin1Char('0')), vcalendar(body));
    }
    LogCapture log;
    IcsFolderStore store(QStringList{dir.path()}, options());
    QSignalSpy cuts(&store, &EventStore::occurrencesCut);
    EXPECT_EQ(dayOf(store, kDay).filter(QStringLiteral(" Sentinel")).size(), 1);
    const QStringList warnings = log.messages();
    EXPECT_EQ(warnings.filter(QStringLiteral("hold more work or occurrences than a query may take")).size(), 1);
    // The files cut by their own budget before the block's ran out are
    // named, one warning each; the others are never expanded.
    EXPECT_LT(warnings.size(), 100);
    EXPECT_EQ(cuts.count(), 1);
    // Asked again: from the kept block, without a new notice.
    dayOf(store, kDay.addDays(1));
    EXPECT_EQ(cuts.count(), 1);
}

// A shared calendar of 600 small files of series repeating every second,
// sorted before an honest calendar of three single events, a daily series
// and a weekly one; an honest single event among the flood's own files.
// The flood fills the block's budget and the day's cap of rows many times
// over (the day is the first of a block, where what each flooding file
// keeps of the block lies): it is cut to its share, each of its files to
// its own, and everything honest shows in full.
TEST(IcsBudgets, AFloodingCalendarIsCutToItsShareAndHidesNothingElse)
{
    const QDate firstOfBlock(2026, 2, 12);
    QTemporaryDir dir;
    const QString flood = dir.path() + QStringLiteral("/a-flood/");
    writeFile(flood + QStringLiteral("displayname"), "Flood\n");
    for (int file = 0; file < 600; ++file)
        writeFile(flood + QStringLiteral("s%1.ics").arg(file, 3, 10, QLatin1Char('0')),
                  vcalendar(vevent("secondly-" + QByteArray::number(file),
                                   "SUMMARY:Secondly\nDTSTART:20260101T000000Z\nRRULE:FREQ=SECONDLY")));
    writeFile(flood + QStringLiteral("z-standup.ics"),
              vcalendar(vevent("standup", "SUMMARY:Standup\nDTSTART:20260212T093000\nDURATION:PT15M")));
    const QString honest = dir.path() + QStringLiteral("/b-honest/");
    writeFile(honest + QStringLiteral("displayname"), "Honest\n");
    const std::pair<const char *, const char *> events[] = {
        {"dentist", "SUMMARY:Dentist\nDTSTART:20260212T080000\nDURATION:PT1H"},
        {"lunch", "SUMMARY:Lunch\nDTSTART:20260212T123000\nDURATION:PT1H"},
        {"call", "SUMMARY:Call\nDTSTART:20260212T220000\nDURATION:PT30M"},
        {"walk", "SUMMARY:Walk\nDTSTART:20260101T070000\nDURATION:PT30M\nRRULE:FREQ=DAILY"},
        {"review", "SUMMARY:Review\nDTSTART:20260108T160000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY"},
    };
    for (const auto &[uid, lines] : events)
        writeFile(honest + QLatin1String(uid) + QStringLiteral(".ics"), vcalendar(vevent(uid, lines)));

    LogCapture log;
    IcsFolderStore store(QStringList{dir.path()}, options());
    QSignalSpy cuts(&store, &EventStore::occurrencesCut);
    const QStringList day = dayOf(store, firstOfBlock);
    for (const char *title : {" Dentist", " Lunch", " Call", " Walk", " Review", " Standup"})
        EXPECT_EQ(day.filter(QLatin1String(title)).size(), 1) << title;
    // The flood keeps its share within the day's cap, spread over its files.
    const QStringList flooding = day.filter(QStringLiteral(" Secondly"));
    EXPECT_GT(flooding.size(), 50000);
    EXPECT_LE(day.size(), 100000);
    QSet<QString> floodingFiles;
    for (const QString &line : flooding)
        floodingFiles.insert(line.section(QLatin1Char(' '), 0, 0));
    EXPECT_EQ(floodingFiles.size(), 600);
    // Named once, as the calendar cut.
    ASSERT_EQ(cuts.count(), 1);
    EXPECT_EQ(cuts.first().first().toString(), QStringLiteral("Flood"));
    EXPECT_FALSE(log.messages().filter(QStringLiteral("\"Flood\"")).isEmpty());

    // The next days of the block are answered from it, as fairly.
    for (int next = 1; next < 3; ++next) {
        const QStringList later = dayOf(store, firstOfBlock.addDays(next));
        EXPECT_EQ(later.filter(QStringLiteral(" Walk")).size(), 1);
    }
    EXPECT_EQ(cuts.count(), 1);
}

// A query over two blocks whose work runs out in the second: that block is
// cut short by what the query had left, not by its own budget, and is built
// again whole when a later query asks for its days.
TEST(IcsBudgets, ABlockCutShortByTheQuerysLeftoverIsNotKept)
{
    QTemporaryDir dir;
    // Six times an hour from 09:00 to 16:50, walked instance by instance.
    writeFile(dir.path() + QStringLiteral("/calendar/often.ics"),
              vcalendar(vevent("often", "SUMMARY:Often\nDTSTART:20260101T090000\nDURATION:PT5M\n"
                                        "RRULE:FREQ=DAILY;BYHOUR=9,10,11,12,13,14,15,16;BYMINUTE=0,10,20,30,40,50")));
    IcsFolderStore::Options enough = options();
    // About one block's work and a half.
    enough.workPerQuery = 2000;
    IcsFolderStore whole(QStringList{dir.path()}, enough);
    const QDate lateInTheSecond = QDate(2026, 3, 10);
    ASSERT_EQ(dayOf(whole, lateInTheSecond).size(), 48);

    IcsFolderStore store(QStringList{dir.path()}, enough);
    const QList<CalendarEvent> both = store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
        QDate(2026, 1, 20).startOfDay(), QDateTime(lateInTheSecond, QTime(23, 59, 59)), std::nullopt));
    ASSERT_LT(both.size(), 48 * 50) << "the second block is cut";
    EXPECT_EQ(dayOf(store, lateInTheSecond), dayOf(whole, lateInTheSecond));
}

} // namespace
