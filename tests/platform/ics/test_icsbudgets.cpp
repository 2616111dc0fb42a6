// The calendar store's budgets against a big honest calendar and against
// many small hostile files: the honest one is answered in full, the hostile
// ones are cut within the budget of a block, with a warning and one notice.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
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

} // namespace
