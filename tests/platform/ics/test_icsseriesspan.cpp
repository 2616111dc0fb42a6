// Where the instances of a series can fall, worked out from its file alone:
// the span holds every instance the store shows, in zones far to the east and
// the west, and ends where the rules, counts, extra dates and overrides end,
// so that a query of later weeks need not load the series at all.

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsseriesspan.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr qint64 kDay = 86400;
constexpr const char *kOpen = nullptr;

struct SpanCase
{
    const char *name;
    QByteArray events; // VEVENTs of the UID "s"
    const char *first; // wall clock, yyyyMMddTHHmmss; null: open
    const char *last;
};

qint64 wall(const char *text)
{
    if (!text)
        return 0;
    QDateTime read = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd'T'HHmmss"));
    read.setTimeSpec(Qt::UTC);
    return read.toSecsSinceEpoch();
}

QByteArray vevent(const QByteArray &lines)
{
    return icstest::event("s", lines);
}

const SpanCase kCases[] = {
    {"a timed event in a zone", vevent("DTSTART;TZID=Europe/Berlin:20260310T090000\nDTEND;TZID=Europe/Berlin:20260310T103000"),
     "20260310T090000", "20260310T103000"},
    {"a floating event of a duration", vevent("DTSTART:20260310T230000\nDURATION:PT3H"), "20260310T230000",
     "20260311T020000"},
    {"an all-day event of three days", vevent("DTSTART;VALUE=DATE:20260310\nDTEND;VALUE=DATE:20260313"),
     "20260310T000000", "20260313T000000"},
    {"an open-ended weekly rule", vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=WEEKLY"),
     "20260105T090000", kOpen},
    {"a daily rule with a count", vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=10"),
     "20260105T090000", "20260114T100000"},
    {"an hourly rule with a count",
     vevent("DTSTART;TZID=Asia/Tokyo:20260105T220000\nDURATION:PT30M\nRRULE:FREQ=HOURLY;INTERVAL=2;COUNT=5"),
     "20260105T220000", "20260106T063000"},
    {"a weekly rule until a UTC time from a zoned start",
     vevent("DTSTART;TZID=America/New_York:20260105T200000\nDTEND;TZID=America/New_York:20260105T210000\n"
            "RRULE:FREQ=WEEKLY;UNTIL=20260302T010000Z"),
     "20260105T200000", "20260302T020000"},
    {"an all-day rule until a date",
     vevent("DTSTART;VALUE=DATE:20260105\nDTEND;VALUE=DATE:20260106\nRRULE:FREQ=DAILY;UNTIL=20260110"),
     "20260105T000000", "20260111T235959"},
    {"a walked rule with a count", vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=7"),
     "20260105T090000", "20260119T100000"},
    {"a monthly rule on the 31st with a count",
     vevent("DTSTART:20260131T090000Z\nDURATION:PT1H\nRRULE:FREQ=MONTHLY;COUNT=5"), "20260131T090000",
     "20260831T100000"},
    {"a count too long to walk as the rule is planned",
     vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=MONTHLY;BYDAY=1MO;COUNT=3000"), "20260105T090000",
     kOpen},
    {"two rules, one of them without an end",
     vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=3\nRRULE:FREQ=WEEKLY;BYDAY=TU"),
     "20260105T090000", kOpen},
    {"extra dates after the count and before the start",
     vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=3\nRDATE:20261224T090000Z\n"
            "RDATE;VALUE=DATE:20251201"),
     "20251201T090000", "20261224T100000"},
    {"an exception date of the last instance does not narrow it",
     vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=3\nEXDATE:20260107T090000Z"),
     "20260105T090000", "20260107T100000"},
    {"an override moved after the end",
     vevent("DTSTART:20260105T090000Z\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;COUNT=4")
         + icstest::event("s", "RECURRENCE-ID:20260112T090000Z\nDTSTART:20260401T090000Z\nDTEND:20260401T113000Z"),
     "20260105T090000", "20260401T113000"},
    {"an override moved before the start",
     vevent("DTSTART;VALUE=DATE:20260105\nRRULE:FREQ=WEEKLY;COUNT=4")
         + icstest::event("s", "RECURRENCE-ID;VALUE=DATE:20260112\nDTSTART;VALUE=DATE:20251220"),
     "20251220T000000", "20260127T000000"},
    {"overrides without their series",
     icstest::event("s", "RECURRENCE-ID:20260112T090000Z\nDTSTART:20260113T090000Z\nDURATION:PT2H")
         + icstest::event("s", "RECURRENCE-ID:20260301T090000Z\nDTSTART:20260228T090000\nDURATION:P1DT1H"),
     "20260113T090000", "20260301T100000"},
};

void PrintTo(const SpanCase &c, std::ostream *out)
{
    *out << c.name;
}

class IcsSeriesSpanTest : public ::testing::TestWithParam<SpanCase>
{
};

// Every occurrence the store shows in these years, as instants.
std::vector<std::pair<qint64, qint64>> occurrences(const QByteArray &text)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/root/calendar"));
    QFile file(dir.path() + QStringLiteral("/root/calendar/s.ics"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    IcsFolderStore::Options options;
    options.createMissing = false;
    IcsFolderStore store(QStringList{dir.path() + QStringLiteral("/root")}, options);
    std::vector<std::pair<qint64, qint64>> found;
    for (int year = 2024; year <= 2030; ++year) {
        for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                 QDate(year, 1, 1).startOfDay(), QDate(year + 1, 1, 1).startOfDay().addSecs(-1), std::nullopt)))
            found.emplace_back(event.startDate().toSecsSinceEpoch(), event.endDate().toSecsSinceEpoch());
    }
    return found;
}

TEST_P(IcsSeriesSpanTest, HoldsEveryInstanceAndEndsWhereTheSeriesEnds)
{
    const SpanCase &c = GetParam();
    const IcsCalendarFile file = IcsCalendarFile::parse(icstest::calendar(c.events));
    ASSERT_EQ(file.series.size(), 1) << qPrintable(file.error);
    const IcsSeriesSpan span = IcsSeriesSpan::of(file.series.constFirst());
    EXPECT_EQ(span.firstWall, c.first ? wall(c.first) : LLONG_MIN);
    EXPECT_EQ(span.lastWall, c.last ? wall(c.last) : LLONG_MAX);
    // Weeks well before or after it are not reached.
    if (c.first) {
        EXPECT_FALSE(span.reaches(wall(c.first) - 10 * kDay, wall(c.first) - 4 * kDay));
    }
    if (c.last) {
        EXPECT_FALSE(span.reaches(wall(c.last) + 4 * kDay, wall(c.last) + 10 * kDay));
    }

    for (const char *zone : {"UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/Berlin"}) {
        testenv::ScopedTimeZone scoped(zone);
        const auto shown = occurrences(icstest::calendar(c.events));
        EXPECT_FALSE(shown.empty()) << zone;
        for (const auto &[start, end] : shown) {
            EXPECT_TRUE(span.reaches(start, end))
                << zone << ": " << qPrintable(QDateTime::fromSecsSinceEpoch(start, Qt::UTC).toString(Qt::ISODate));
            // Not even the edge of an instance lies outside it.
            EXPECT_TRUE(span.reaches(start, start)) << zone;
            EXPECT_TRUE(span.reaches(end, end)) << zone;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IcsSeriesSpanTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SpanCase> &info) { return icstest::testName(info.param.name); });

TEST(IcsSeriesSpan, AnOpenSpanReachesAnyWeek)
{
    const IcsSeriesSpan open;
    EXPECT_TRUE(open.reaches(LLONG_MIN, LLONG_MIN + 1));
    EXPECT_TRUE(open.reaches(LLONG_MAX - 1, LLONG_MAX));
    IcsSeriesSpan closed;
    closed.firstWall = wall("20260105T090000");
    closed.lastWall = wall("20260105T100000");
    EXPECT_TRUE(closed.reaches(LLONG_MIN, LLONG_MAX));
    EXPECT_FALSE(closed.reaches(LLONG_MIN, LLONG_MIN + 1));
    EXPECT_FALSE(closed.reaches(LLONG_MAX - 1, LLONG_MAX));
}

} // namespace
