// Recurrence cases of files as a table, each case a test of its own: each
// rule, a window of local days, and the starts (local time, process zone
// Europe/Berlin) the store must list. The cases every store keeps are in the
// store contract (tests/core/store/storecontract.h).

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One row of the table: the test writes its lines into a single event, lists the window's
// occurrences and compares their sorted starts with expected.
struct RecurrenceCase
{
    // Shown in failure messages through PrintTo and turned into the test's own name at
    // instantiation.
    const char *name;
    const char *lines; // VEVENT lines after UID
    const char *from;  // first local day
    // The window runs from the start of from through 23:59:59 of the last day: "2026-03-01" with 7
    // covers 1 to 7 March.
    int days;
    const char *expected; // "yyyy-MM-dd HH:mm" starts, comma separated
};

// Worked cases: Berlin skips 02:00 to 03:00 on 2026-03-29, so the daily 02:30 start lists as 03:30
// that day and 02:30 again on the 30th. Every fifth month from 2025-09-30 reaches February 2026,
// which has no 30th, so that month gives nothing and the next start is July. The COUNT of 10000
// from 2000-01-01 ends on 2027-05-18, so the third day of that window is empty. The hourly series
// from 00:00Z starts at 01:00 Berlin time, which gives 23 starts in the day.
const RecurrenceCase kCases[] = {
    {"a timed series whose UNTIL is a date keeps its last day",
     "DTSTART:20260302T233000\nDURATION:PT15M\nRRULE:FREQ=DAILY;UNTIL=20260304", "2026-03-01", 7,
     "2026-03-02 23:30,2026-03-03 23:30,2026-03-04 23:30"},
    {"a zoned series whose UNTIL is a date keeps its last day",
     "DTSTART;TZID=Europe/Berlin:20260302T090000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;UNTIL=20260316", "2026-03-01", 21,
     "2026-03-02 09:00,2026-03-09 09:00,2026-03-16 09:00"},
    {"an hourly COUNT gives exactly that many",
     "DTSTART:20260302T090000\nDURATION:PT30M\nRRULE:FREQ=HOURLY;COUNT=3", "2026-03-02", 1,
     "2026-03-02 09:00,2026-03-02 10:00,2026-03-02 11:00"},
    {"a minutely COUNT gives exactly that many",
     "DTSTART:20260302T090000\nRRULE:FREQ=MINUTELY;INTERVAL=20;COUNT=3", "2026-03-02", 1,
     "2026-03-02 09:00,2026-03-02 09:20,2026-03-02 09:40"},
    {"exception dates count toward COUNT",
     "DTSTART:20260302T090000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=3\nEXDATE:20260303T090000", "2026-03-01", 7,
     "2026-03-02 09:00,2026-03-04 09:00"},
    {"extra dates join the rule",
     "DTSTART:20260302T090000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;COUNT=2\nRDATE:20260305T140000", "2026-03-01", 14,
     "2026-03-02 09:00,2026-03-05 14:00,2026-03-09 09:00"},
    {"a daily wall time in the spring gap takes the offset before it",
     "DTSTART;TZID=Europe/Berlin:20260328T023000\nDURATION:PT30M\nRRULE:FREQ=DAILY;COUNT=3", "2026-03-28", 3,
     "2026-03-28 02:30,2026-03-29 03:30,2026-03-30 02:30"},
    {"every second week on its weekday keeps its wall time across the autumn change",
     "DTSTART;TZID=Europe/Berlin:20261020T183000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;COUNT=3",
     "2026-10-19", 35, "2026-10-20 18:30,2026-11-03 18:30,2026-11-17 18:30"},
    {"a weekly rule on other weekdays than its start begins with its start",
     "DTSTART:20260302T090000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;BYDAY=WE;COUNT=3", "2026-03-01", 14,
     "2026-03-02 09:00,2026-03-04 09:00,2026-03-11 09:00"},
    {"an all-day rule every third day ends on its UNTIL day",
     "DTSTART;VALUE=DATE:20260301\nRRULE:FREQ=DAILY;INTERVAL=3;UNTIL=20260310", "2026-03-01", 14,
     "2026-03-01 00:00,2026-03-04 00:00,2026-03-07 00:00,2026-03-10 00:00"},
    {"a daily count from long ago ends on its last day",
     "DTSTART:20000101T080000\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=10000", "2027-05-17", 3,
     "2027-05-17 08:00,2027-05-18 08:00"},
    {"a monthly rule on the 31st skips the months without one and counts only those with it",
     "DTSTART:20260131T090000\nDURATION:PT1H\nRRULE:FREQ=MONTHLY;COUNT=4", "2026-01-01", 300,
     "2026-01-31 09:00,2026-03-31 09:00,2026-05-31 09:00,2026-07-31 09:00"},
    {"a yearly rule on 29 February comes in leap years only",
     "DTSTART;VALUE=DATE:20240229\nRRULE:FREQ=YEARLY;UNTIL=20330101", "2024-01-01", 3660,
     "2024-02-29 00:00,2028-02-29 00:00,2032-02-29 00:00"},
    {"every fifth month on the 30th across February",
     "DTSTART;TZID=Europe/Berlin:20250930T193000\nDURATION:PT1H\nRRULE:FREQ=MONTHLY;INTERVAL=5", "2026-01-01", 730,
     "2026-07-30 19:30,2026-12-30 19:30,2027-05-30 19:30,2027-10-30 19:30"},
    {"a start only timed event lasts no time; a date lasts its day",
     "DTSTART:20260302T090000", "2026-03-02", 1, "2026-03-02 09:00"},
    {"weeks and days of a DURATION are calendar days across a change",
     "DTSTART;TZID=Europe/Berlin:20260328T100000\nDURATION:P1DT1H", "2026-03-29", 1, "2026-03-28 10:00"},
    {"an endless every-second rule is bounded",
     "DTSTART:20260302T000000Z\nRRULE:FREQ=SECONDLY;INTERVAL=3600", "2026-03-02", 1,
     "2026-03-02 01:00,2026-03-02 02:00,2026-03-02 03:00,2026-03-02 04:00,2026-03-02 05:00,2026-03-02 06:00,"
     "2026-03-02 07:00,2026-03-02 08:00,2026-03-02 09:00,2026-03-02 10:00,2026-03-02 11:00,2026-03-02 12:00,"
     "2026-03-02 13:00,2026-03-02 14:00,2026-03-02 15:00,2026-03-02 16:00,2026-03-02 17:00,2026-03-02 18:00,"
     "2026-03-02 19:00,2026-03-02 20:00,2026-03-02 21:00,2026-03-02 22:00,2026-03-02 23:00"},
};

// gtest calls this overload to print a parameter, so a failing case shows its sentence rather than
// the struct's raw bytes.
void PrintTo(const RecurrenceCase &c, std::ostream *out)
{
    *out << c.name;
}

class IcsRecurrenceTable : public ::testing::TestWithParam<RecurrenceCase>
{
};

TEST_P(IcsRecurrenceTable, OccurrenceStarts)
{
    const RecurrenceCase &c = GetParam();
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/cal"));
    QFile file(dir.path() + QStringLiteral("/cal/case.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The case's lines use \n for readability and are turned into CRLF line endings here. They are
    // framed by a fixed calendar header and UID "case", so each case holds exactly one VEVENT.
    file.write(QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:case\r\n")
               + QByteArray(c.lines).replace("\n", "\r\n") + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    // The store is rooted at the temporary directory and finds the file in the cal folder beneath
    // it.
    IcsFolderStore store(QStringList{dir.path()});
    const QDate from = QDate::fromString(QString::fromLatin1(c.from), Qt::ISODate);
    // The window is local. The process zone is Europe/Berlin, so a case's days are Berlin days.
    const QList<CalendarEvent> events = store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
        from.startOfDay(), QDateTime(from.addDays(c.days - 1), QTime(23, 59, 59)), std::nullopt));
    QStringList starts;
    for (const CalendarEvent &event : events)
        starts.append(event.startDate().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // Sorting puts the starts in the order of expected. The zero-padded format sorts as text in
    // time order, so "2026-03-02 23:30" comes before "2026-03-03 09:00".
    starts.sort();
    EXPECT_EQ(starts.join(QLatin1Char(',')), QString::fromLatin1(c.expected));
}

// gtest test names allow only a narrow set of characters, so each case's sentence is passed to
// icstest::testName to build its name.
INSTANTIATE_TEST_SUITE_P(Files, IcsRecurrenceTable, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return icstest::testName(info.param.name); });

// The spring change in Berlin falls on 2026-03-29, so all four events, which start on 28 March,
// run across a 23-hour day.
TEST(IcsRecurrenceTable, LengthsFollowTheTimeRules)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/cal"));
    QFile file(dir.path() + QStringLiteral("/cal/lengths.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
               "BEGIN:VEVENT\r\nUID:nominal\r\nDTSTART;TZID=Europe/Berlin:20260328T100000\r\nDURATION:P1DT1H\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:exact\r\nDTSTART;TZID=Europe/Berlin:20260328T100000\r\n"
               "DTEND;TZID=Europe/Berlin:20260329T110000\r\nRRULE:FREQ=WEEKLY;COUNT=1\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:point\r\nDTSTART:20260328T100000\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:day\r\nDTSTART;VALUE=DATE:20260328\r\nEND:VEVENT\r\n"
               "END:VCALENDAR\r\n");
    file.close();
    IcsFolderStore store(QStringList{dir.path()});
    const QDate day(2026, 3, 28);
    const QList<CalendarEvent> events = store.eventsMatchingPredicate(
        store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt));
    QMap<QString, qint64> lengths;
    // The test expects the UIDs as keys. Each event appears once in this window, so no key is
    // written twice.
    for (const CalendarEvent &event : events)
        lengths.insert(event.calendarItemIdentifier(), event.startDate().secsTo(event.endDate()));
    EXPECT_EQ(lengths.value(QStringLiteral("nominal")), 24 * 3600); // one calendar day (23 h) plus one hour
    // DTEND is an exact instant: 10:00 at +01:00 to 11:00 at +02:00 is 09:00Z to 09:00Z, which is
    // 24 hours.
    EXPECT_EQ(lengths.value(QStringLiteral("exact")), 24 * 3600);
    EXPECT_EQ(lengths.value(QStringLiteral("point")), 0);
    // A one-day all-day event ends one second before the next midnight. 28 March itself is 24
    // hours long, which gives 86399.
    EXPECT_EQ(lengths.value(QStringLiteral("day")), 24 * 3600 - 1);
}

TEST(DayQueryTool, PrintsOccurrencesSortedInTheProcessZone)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/one/cal"));
    QDir().mkpath(dir.path() + QStringLiteral("/two/cal"));
    // An ASSERT inside the lambda returns only from the lambda, not from the test.
    auto write = [](const QString &path, const QByteArray &events) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + events + "END:VCALENDAR\r\n");
    };
    write(dir.path() + QStringLiteral("/one/cal/a.ics"),
          "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Beta\r\nDTSTART:20260302T080000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20260302\r\nDTEND;VALUE=DATE:20260304\r\nEND:VEVENT\r\n");
    write(dir.path() + QStringLiteral("/two/cal/b.ics"),
          "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Alpha\r\nDTSTART;TZID=Europe/Berlin:20260302T090000\r\nDURATION:PT30M\r\n"
          "RRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n");
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // In Asia/Tokyo (UTC+9), Beta at 08:00Z prints as 17:00. Alpha at 09:00 Berlin time (UTC+1 in
    // March) is also 08:00Z, so it prints as 17:00 too.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    tool.setProcessEnvironment(environment);
    // The tool gets two roots, each with its own calendar folder. With --days 2 the window covers
    // 2 and 3 March, so the daily Alpha appears twice.
    tool.start(QStringLiteral(PLOVIK_DAYQUERY),
               {QStringLiteral("--root"), dir.path() + QStringLiteral("/one"), QStringLiteral("--root"),
                dir.path() + QStringLiteral("/two"), QStringLiteral("--from"), QStringLiteral("2026-03-02"),
                QStringLiteral("--days"), QStringLiteral("2")});
    // The wait is bounded, so a tool that hangs fails the test rather than stalling it.
    ASSERT_TRUE(tool.waitForFinished(testenv::kHangGuardMs));
    // On failure, the tool's stderr is printed with the message.
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    // Holiday's DTEND date 20260304 is exclusive, so its printed end is 2026-03-03T23:59. The
    // third column is 1 only on the all-day row. At the 17:00 tie, Alpha comes before Beta, and
    // both its end and its title order that way.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()),
              QStringLiteral("2026-03-02T00:00 2026-03-03T23:59 1 Holiday\n"
                             "2026-03-02T17:00 2026-03-02T17:30 0 Alpha\n"
                             "2026-03-02T17:00 2026-03-02T18:00 0 Beta\n"
                             "2026-03-03T17:00 2026-03-03T17:30 0 Alpha\n"));

    // Titles are outside text: control characters never reach the terminal.
    write(dir.path() + QStringLiteral("/one/cal/c.ics"),
          "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:Red\x1b[31m \x07" "bell\\ntwo\\\\x\r\nDTSTART:20260304T080000Z\r\n"
          "DURATION:PT1H\r\nEND:VEVENT\r\n");
    QProcess escaped;
    escaped.setProcessEnvironment(environment);
    escaped.start(QStringLiteral(PLOVIK_DAYQUERY), {QStringLiteral("--root"), dir.path() + QStringLiteral("/one"),
                                                   QStringLiteral("--from"), QStringLiteral("2026-03-04")});
    ASSERT_TRUE(escaped.waitForFinished(testenv::kHangGuardMs));
    // The control bytes come out as \x escapes. The escaped newline and backslash in the SUMMARY
    // come out as \n and a doubled backslash, so the record stays on one line.
    EXPECT_EQ(escaped.readAllStandardOutput().toStdString(),
              "2026-03-04T17:00 2026-03-04T18:00 0 Red\\x1B[31m \\x07bell\\ntwo\\\\x\n");

    // This run has no Tokyo environment set. "yesterday" is not an ISO date, so the tool must exit
    // with code 2 and write nothing to stdout.
    QProcess bad;
    bad.start(QStringLiteral(PLOVIK_DAYQUERY), {QStringLiteral("--root"), dir.path(), QStringLiteral("--from"),
                                               QStringLiteral("yesterday")});
    ASSERT_TRUE(bad.waitForFinished(testenv::kHangGuardMs));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardOutput().isEmpty());
}

} // namespace
