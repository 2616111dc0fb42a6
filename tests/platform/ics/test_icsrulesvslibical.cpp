// Monthly, yearly and other rules with their parts (weekdays with ordinals,
// days counted from a month's end, set positions, counts with exception and
// extra dates, UNTIL as a date, a local or a UTC time) as the store lists
// them, against libical walking each rule from its DTSTART: near the start,
// years later and around today, read from the files and again from the
// cache of a second start. The reference takes COUNT from libical; DTSTART
// is always the first instance and counts toward COUNT; UNTIL is inclusive
// (a date through its whole day, a UTC time as an instant); exception dates
// go after the count, extra dates join.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

namespace {

struct RuleCase
{
    const char *name;
    const char *start; // the DTSTART line after "DTSTART"
    const char *rule;
    const char *extra = ""; // further lines (EXDATE, RDATE), "\n" between them
};

const RuleCase kCases[] = {
    {"every month on the 31st", ":20200131T090000", "FREQ=MONTHLY"},
    {"every fifth month on the 30th", ";TZID=Europe/Berlin:20190930T193000", "FREQ=MONTHLY;INTERVAL=5"},
    {"a monthly count on the 31st", ":20200131T090000", "FREQ=MONTHLY;COUNT=30"},
    {"yearly on 29 February", ";VALUE=DATE:20200229", "FREQ=YEARLY"},
    {"a yearly count on 29 February", ";VALUE=DATE:20200229", "FREQ=YEARLY;COUNT=5"},
    {"a monthly count ending at today", ":20240814T100000", "FREQ=MONTHLY;COUNT=29"},
    {"the first Monday", ":20200106T100000", "FREQ=MONTHLY;BYDAY=1MO"},
    {"a count of last Fridays", ":20240126T120000", "FREQ=MONTHLY;BYDAY=-1FR;COUNT=40"},
    {"second and last Tuesday every other month", ":20210112T183000", "FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU,-1TU"},
    {"the last day of the month", ":20200131T090000", "FREQ=MONTHLY;BYMONTHDAY=-1"},
    {"the third last and the 15th to a UTC end", ";TZID=Europe/Berlin:20200115T080000",
     "FREQ=MONTHLY;BYMONTHDAY=-3,15;UNTIL=20261215T070000Z"},
    {"the last working day", ":20200131T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
    {"the first and last working day counted", ":20250101T090000",
     "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1,-1;COUNT=50"},
    {"the second last weekend day every third month", ":20200328T110000",
     "FREQ=MONTHLY;INTERVAL=3;BYDAY=SA,SU;BYSETPOS=-2"},
    {"the fourth Thursday of November", ";VALUE=DATE:20201126", "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH"},
    {"the last Sunday of March in its zone", ";TZID=Europe/Berlin:20200329T100000",
     "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"},
    {"the twentieth Monday of the year", ":20200511T090000", "FREQ=YEARLY;BYDAY=20MO"},
    {"the last day of the year", ";VALUE=DATE:20201231", "FREQ=YEARLY;BYYEARDAY=-1"},
    {"the 15th of January and July every other year", ":20190115T090000",
     "FREQ=YEARLY;INTERVAL=2;BYMONTH=1,7;BYMONTHDAY=15"},
    {"the 31st of the months that have one", ":20250131T090000", "FREQ=YEARLY;BYMONTHDAY=31"},
    {"a monthly count with exception and extra dates", ":20260131T090000", "FREQ=MONTHLY;COUNT=10",
     "EXDATE:20260531T090000\nRDATE:20260615T140000\nRDATE:20260731T090000"},
    {"a yearly count with an exception date", ";VALUE=DATE:20240229", "FREQ=YEARLY;COUNT=3",
     "EXDATE;VALUE=DATE:20280229\nRDATE;VALUE=DATE:20250301"},
    {"a start off the rule counts as the first", ":20260304T090000", "FREQ=MONTHLY;BYDAY=1MO;COUNT=3"},
    {"a start off a long count", ":20200115T090000", "FREQ=MONTHLY;BYDAY=-1WE;COUNT=85"},
    {"an all-day rule to a date", ";VALUE=DATE:20200105", "FREQ=MONTHLY;BYDAY=1SU;UNTIL=20261206"},
    {"a timed rule to a date keeps that day", ":20200110T210000", "FREQ=MONTHLY;BYMONTHDAY=10;UNTIL=20261210"},
    {"a timed rule to its very last start", ":20200114T090000", "FREQ=MONTHLY;UNTIL=20261214T090000"},
    {"a rule in another zone to a date keeps that day there", ";TZID=America/New_York:20200110T190000",
     "FREQ=MONTHLY;UNTIL=20261210"},
    {"a UTC rule to a date keeps that day", ":20200110T233000Z", "FREQ=MONTHLY;BYMONTHDAY=10;UNTIL=20261210"},
    {"Mondays of the first week", ":20200106T090000", "FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO"},
    {"a zoned rule to a UTC end on its last start", ";TZID=America/New_York:20200115T090000",
     "FREQ=MONTHLY;BYDAY=3WE;UNTIL=20261216T140000Z"},
    {"a hand-stepped month to a date", ";TZID=Europe/Berlin:20200130T080000", "FREQ=MONTHLY;UNTIL=20261130"},
    {"a hand-stepped year to a UTC end", ":20150614T120000", "FREQ=YEARLY;UNTIL=20260614T100000Z"},
    {"every third week on Monday and Friday", ":20200103T090000", "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,FR;WKST=SU"},
    {"weekends in December", ":20201205T100000", "FREQ=DAILY;BYMONTH=12;BYDAY=SA,SU"},
    {"a weekly count with exception dates", ":20260105T090000", "FREQ=WEEKLY;BYDAY=MO,TH;COUNT=12",
     "EXDATE:20260108T090000,20260119T090000"},
};

void PrintTo(const RuleCase &c, std::ostream *out)
{
    *out << c.name;
}

// Wall-clock readings as "yyyyMMddTHHmmss", in the start's own zone.
using Walls = std::set<QString>;

QString wallText(const icaltimetype &t)
{
    return QStringLiteral("%1%2%3T%4%5%6")
        .arg(t.year, 4, 10, QLatin1Char('0'))
        .arg(t.month, 2, 10, QLatin1Char('0'))
        .arg(t.day, 2, 10, QLatin1Char('0'))
        .arg(t.is_date ? 0 : t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.is_date ? 0 : t.minute, 2, 10, QLatin1Char('0'))
        .arg(t.is_date ? 0 : t.second, 2, 10, QLatin1Char('0'));
}

QDateTime wallDateTime(const QString &wall)
{
    return QDateTime::fromString(wall, QStringLiteral("yyyyMMdd'T'HHmmss"));
}

struct Reference
{
    QTimeZone zone; // the start's
    Walls walls;
};

// libical's walk of the rule from DTSTART, up to the end of 2032.
Reference reference(const RuleCase &c)
{
    Reference ref;
    icalcomponent *event = icalcomponent_new_from_string(
        QByteArray("BEGIN:VEVENT\r\nUID:r\r\nDTSTART" + QByteArray(c.start) + "\r\nRRULE:" + c.rule + "\r\n"
                   + QByteArray(c.extra).replace("\n", "\r\n") + (*c.extra ? "\r\n" : "") + "END:VEVENT\r\n")
            .constData());
    if (!event)
        return ref;
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    icalparameter *tzid = icalproperty_get_first_parameter(startProperty, ICAL_TZID_PARAMETER);
    ref.zone = tzid ? QTimeZone(QByteArray(icalparameter_get_tzid(tzid)))
             : icaltime_is_utc(start) ? QTimeZone::utc() : QTimeZone::systemTimeZone();
    icalrecurrencetype rule = icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY));
    const icaltimetype until = rule.until;
    const int count = rule.count;
    rule.until = icaltime_null_time();

    std::vector<QString> found{wallText(start)};
    icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
    for (int i = 0; it && i < 5000; ++i) {
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next) || next.year > 2032)
            break;
        if (wallText(next) != found.front())
            found.push_back(wallText(next));
    }
    if (it)
        icalrecur_iterator_free(it);
    std::sort(found.begin(), found.end());
    if (count > 0 && found.size() > size_t(count))
        found.resize(size_t(count));
    for (const QString &wall : found) {
        bool within = true;
        if (!icaltime_is_null_time(until) && wall != found.front()) {
            if (until.is_date)
                within = wall.left(8) <= wallText(until).left(8);
            else if (icaltime_is_utc(until))
                within = QDateTime(wallDateTime(wall).date(), wallDateTime(wall).time(), ref.zone)
                    <= QDateTime(wallDateTime(wallText(until)).date(), wallDateTime(wallText(until)).time(),
                                 QTimeZone::utc());
            else
                within = wall <= wallText(until);
        }
        if (within)
            ref.walls.insert(wall);
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
        ref.walls.erase(wallText(icalproperty_get_exdate(p)));
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY))
        ref.walls.insert(wallText(icalproperty_get_rdate(p).time));
    icalcomponent_free(event);
    return ref;
}

struct Window
{
    QDate from;
    int days;
};

class IcsRulesVsLibical : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(IcsRulesVsLibical, TheStoreListsWhatLibicalWalks)
{
    const RuleCase &c = GetParam();
    const Reference ref = reference(c);
    ASSERT_FALSE(ref.walls.empty());

    QTemporaryDir dir;
    const QByteArray lines = "SUMMARY:Case\nDTSTART" + QByteArray(c.start) + "\nDURATION:"
        + (QByteArray(c.start).contains("VALUE=DATE") ? "P1D" : "PT1H") + "\nRRULE:" + c.rule
        + (*c.extra ? "\n" + QByteArray(c.extra) : QByteArray());
    const QString path = dir.path() + QStringLiteral("/root/calendar/case.ics");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(icstest::calendar(icstest::event("case", lines)));
    file.close();

    const QDate first = wallDateTime(*ref.walls.begin()).date();
    const Window windows[] = {{first, 400}, {QDate(2026, 11, 1), 92}, {QDate(2031, 1, 1), 120}};
    IcsFolderStore::Options options;
    options.createMissing = false;
    options.cachePath = dir.path() + QStringLiteral("/cache/calendars.sqlite");
    QDir().mkpath(dir.path() + QStringLiteral("/cache"));
    // The second start answers from the cache.
    for (const char *start : {"read from the file", "read from the cache"}) {
        IcsFolderStore store(QStringList{dir.path() + QStringLiteral("/root")}, options);
        for (const Window &window : windows) {
            const QDateTime from = window.from.startOfDay(ref.zone);
            const QDateTime to = QDateTime(window.from.addDays(window.days - 1), QTime(23, 59, 59), ref.zone);
            QStringList listed;
            for (const CalendarEvent &event : store.eventsMatchingPredicate(
                     store.predicateForEventsWithStartDate(from, to, std::nullopt)))
                listed.append(event.startDate().toTimeZone(ref.zone).toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
            listed.sort();
            QStringList expected;
            for (const QString &wall : ref.walls) {
                const QDateTime at(wallDateTime(wall).date(), wallDateTime(wall).time(), ref.zone);
                if (at >= from && at <= to)
                    expected.append(wall);
            }
            EXPECT_EQ(listed.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')))
                << start << ", " << window.days << " days from " << window.from.toString(Qt::ISODate).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, IcsRulesVsLibical, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return icstest::testName(info.param.name); });

} // namespace
