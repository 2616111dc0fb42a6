// Times the store writes name their zones so that any calendar program reads
// them back at the same instant: a TZID always comes with its VTIMEZONE in the
// file, UTC is written as UTC, and new events take the system's zone. Checked
// with libical itself, resolving each time only through the file's own
// VTIMEZONEs.

#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <libical/ical.h>

#include <gtest/gtest.h>

namespace {

using icstest::readAll;

class IcsZonesTest : public ::testing::Test
{
protected:
    IcsZonesTest()
    {
        root = dir.path() + QStringLiteral("/cals");
        QDir().mkpath(root + QStringLiteral("/home"));
    }

    std::unique_ptr<IcsFolderStore> open()
    {
        auto store = std::make_unique<IcsFolderStore>(QStringList{root});
        store->setAnnounceDelay(20);
        return store;
    }

    // Saves a new event at start (one hour long), optionally in a zone of its own; the file's text.
    QByteArray saveNew(const QDateTime &start, const std::optional<QTimeZone> &zone = std::nullopt)
    {
        auto store = open();
        CalendarEvent event = CalendarEvent::eventWithEventStore(*store);
        event.setTitle(QStringLiteral("Call"));
        event.setCalendar(store->defaultCalendarForNewEvents());
        if (zone)
            event.setTimeZone(*zone);
        event.setStartDate(start);
        event.setEndDate(start.addSecs(3600));
        StoreError error;
        EXPECT_TRUE(store->saveEvent(event, EventSpan::ThisEvent, true, &error)) << qPrintable(error.localizedDescription());
        const QFileInfoList files = QDir(root + QStringLiteral("/home")).entryInfoList({QStringLiteral("*.ics")});
        EXPECT_EQ(files.size(), 1);
        return readAll(files.value(0).filePath());
    }

    QTemporaryDir dir;
    QString root;
};

// What a calendar program makes of a file: each DTSTART and DTEND resolved
// through the VTIMEZONE of the file that its TZID names (never a zone table
// of the reader's own), as seconds since 1970; a TZID without its VTIMEZONE
// fails the test.
struct ReadBack
{
    QList<qint64> starts, ends;
    QStringList tzids;
};

ReadBack readBack(const QByteArray &text)
{
    ReadBack back;
    icalcomponent *root = icalparser_parse_string(text.constData());
    EXPECT_NE(root, nullptr);
    if (!root)
        return back;
    const auto instant = [&](icalproperty *p, icaltimetype t) -> qint64 {
        icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        if (!tzid)
            return icaltime_is_utc(t) ? icaltime_as_timet(t) : -1;
        const char *name = icalparameter_get_tzid(tzid);
        back.tzids << QString::fromUtf8(name);
        icaltimezone *zone = icalcomponent_get_timezone(root, name);
        EXPECT_NE(zone, nullptr) << "TZID=" << name << " has no VTIMEZONE in the file:\n" << text.constData();
        return zone ? icaltime_as_timet_with_zone(t, zone) : -1;
    };
    for (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY))
            back.starts << instant(p, icalproperty_get_dtstart(p));
        if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
            back.ends << instant(p, icalproperty_get_dtend(p));
    }
    icalcomponent_free(root);
    return back;
}

TEST_F(IcsZonesTest, ANewEventIsReadBackAtTheSameInstantInEverySystemZone)
{
    for (const char *system : {"Europe/Berlin", "Etc/UTC", "UTC", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(system);
        testenv::ScopedTimeZone zone(system);
        QDir(root + QStringLiteral("/home")).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/home"));
        const QDateTime start(QDate(2026, 7, 1), QTime(9, 30));
        const QByteArray text = saveNew(start);
        const ReadBack back = readBack(text);
        EXPECT_EQ(back.starts, QList<qint64>{start.toSecsSinceEpoch()}) << text.constData();
        EXPECT_EQ(back.ends, QList<qint64>{start.toSecsSinceEpoch() + 3600});
        EXPECT_FALSE(text.contains("TZID=Etc/UTC")) << "UTC is written as UTC";
        EXPECT_FALSE(text.contains("TZID=UTC"));
    }
    testenv::ScopedTimeZone utc("Etc/UTC");
    QDir(root + QStringLiteral("/home")).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/home"));
    const QByteArray text = saveNew(QDateTime(QDate(2026, 7, 1), QTime(9, 30)));
    EXPECT_TRUE(text.contains("DTSTART:20260701T093000Z")) << text.constData();
}

TEST_F(IcsZonesTest, AnEventInAZoneOfItsOwnNamesItWithItsVTimezoneOrIsWrittenInUtc)
{
    // System zone Europe/Berlin (the tests' own).
    struct Case
    {
        QTimeZone zone;
        QByteArray written; // what DTSTART reads
    };
    const QList<Case> cases = {
        {QTimeZone("Asia/Tokyo"), "DTSTART;TZID=Asia/Tokyo:20260701T163000"},
        {QTimeZone("Etc/GMT"), "DTSTART:20260701T073000Z"},
        // A bare offset has no VTIMEZONE to describe it.
        {QTimeZone(3 * 3600), "DTSTART:20260701T073000Z"},
    };
    const QDateTime start(QDate(2026, 7, 1), QTime(9, 30));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone.id().toStdString());
        ASSERT_TRUE(c.zone.isValid());
        QDir(root + QStringLiteral("/home")).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/home"));
        const QByteArray text = saveNew(start, c.zone);
        EXPECT_TRUE(text.contains(c.written)) << text.constData();
        EXPECT_EQ(readBack(text).starts, QList<qint64>{start.toSecsSinceEpoch()});
    }
}

TEST_F(IcsZonesTest, AnEditAddsTheVTimezoneOfEveryZoneItsEventNames)
{
    // Another program's series in New York without its VTIMEZONE, with a
    // detached occurrence; and an event in Berlin whose VTIMEZONE carries
    // another name than its TZID (as files written before did).
    const QByteArray series = icstest::calendar(icstest::event(
        "walk", "SUMMARY:Walk\nDTSTART;TZID=America/New_York:20260302T090000\n"
                "DTEND;TZID=America/New_York:20260302T100000\nRRULE:FREQ=DAILY;COUNT=5"));
    QFile walk(root + QStringLiteral("/home/walk.ics"));
    ASSERT_TRUE(walk.open(QIODevice::WriteOnly));
    walk.write(series);
    walk.close();
    const QByteArray mismatched = icstest::calendar(
        "BEGIN:VTIMEZONE\nTZID:/freeassociation.sourceforge.net/Europe/Berlin\nBEGIN:STANDARD\nTZOFFSETFROM:+0200\n"
        "TZOFFSETTO:+0100\nDTSTART:19701025T030000\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
        "BEGIN:DAYLIGHT\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nDTSTART:19700329T020000\n"
        "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\nEND:DAYLIGHT\nEND:VTIMEZONE\n"
        + icstest::event("tea", "SUMMARY:Tea\nDTSTART;TZID=Europe/Berlin:20260303T160000\n"
                                "DTEND;TZID=Europe/Berlin:20260303T163000"));
    QFile tea(root + QStringLiteral("/home/tea.ics"));
    ASSERT_TRUE(tea.open(QIODevice::WriteOnly));
    tea.write(mismatched);
    tea.close();

    auto store = open();
    const auto eventOn = [&](const QString &title, const QDate &day) {
        for (const CalendarEvent &event : store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(
                 day.startOfDay(), day.addDays(1).startOfDay(), std::nullopt))) {
            if (event.title() == title)
                return event;
        }
        return CalendarEvent();
    };
    // One occurrence of the walk moved, the tea retitled.
    CalendarEvent third = eventOn(QStringLiteral("Walk"), QDate(2026, 3, 4));
    ASSERT_FALSE(third.isNull());
    const QDateTime moved = third.startDate().addSecs(1800);
    third.setStartDate(moved);
    third.setEndDate(moved.addSecs(3600));
    StoreError error;
    ASSERT_TRUE(store->saveEvent(third, EventSpan::ThisEvent, true, &error)) << qPrintable(error.localizedDescription());
    CalendarEvent teaEvent = eventOn(QStringLiteral("Tea"), QDate(2026, 3, 3));
    ASSERT_FALSE(teaEvent.isNull());
    const QDateTime teaStart = teaEvent.startDate();
    teaEvent.setTitle(QStringLiteral("Green tea"));
    ASSERT_TRUE(store->saveEvent(teaEvent, EventSpan::ThisEvent, true, &error));

    const ReadBack walkBack = readBack(readAll(root + QStringLiteral("/home/walk.ics")));
    EXPECT_TRUE(walkBack.tzids.contains(QStringLiteral("America/New_York")));
    EXPECT_TRUE(walkBack.starts.contains(moved.toSecsSinceEpoch())) << "the moved occurrence reads back where it was put";
    EXPECT_TRUE(walkBack.starts.contains(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone("America/New_York"))
                                             .toSecsSinceEpoch()));
    const ReadBack teaBack = readBack(readAll(root + QStringLiteral("/home/tea.ics")));
    EXPECT_EQ(teaBack.starts, QList<qint64>{teaStart.toSecsSinceEpoch()});
}

// A new event's VTIMEZONE holds the rules in force from its year on, as
// calendar programs write them (the observances with their yearly rules),
// not every change of the zone since it was first told: times on either
// side of both changes of the year, and of an event in 1990 (under the
// rules before 1996), read back the same through it, and so does every
// month from the event's year to years ahead.
TEST_F(IcsZonesTest, ANewEventsVTimezoneHoldsTheRulesFromItsYearOn)
{
    const QTimeZone berlin("Europe/Berlin");
    const QList<QDateTime> starts = {
        QDateTime(QDate(2026, 3, 28), QTime(9, 30)), QDateTime(QDate(2026, 3, 30), QTime(9, 30)),
        QDateTime(QDate(2026, 10, 24), QTime(9, 30)), QDateTime(QDate(2026, 10, 26), QTime(9, 30)),
        QDateTime(QDate(1990, 3, 24), QTime(9, 30)), QDateTime(QDate(1990, 7, 1), QTime(9, 30)),
        QDateTime(QDate(1990, 9, 29), QTime(9, 30)), QDateTime(QDate(1990, 10, 1), QTime(9, 30)),
    };
    for (const QDateTime &start : starts) {
        SCOPED_TRACE(start.toString(Qt::ISODate).toStdString());
        QDir(root + QStringLiteral("/home")).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/home"));
        const QByteArray text = saveNew(start);
        ASSERT_TRUE(text.contains("TZID=Europe/Berlin")) << text.constData();
        EXPECT_EQ(readBack(text).starts, QList<qint64>{start.toSecsSinceEpoch()}) << text.constData();
        // A change of the start of summer time since 1981, of its end in 1996.
        const qsizetype observances = text.count("BEGIN:STANDARD") + text.count("BEGIN:DAYLIGHT");
        EXPECT_EQ(observances, start.date().year() < 1996 ? 3 : 2) << text.constData();
        EXPECT_LT(text.size(), 1000) << text.constData();

        // Every month at noon, from the event's year on, through the file's
        // own VTIMEZONE as libical reads it.
        icalcomponent *calendar = icalparser_parse_string(text.constData());
        ASSERT_NE(calendar, nullptr);
        icaltimezone *zone = icalcomponent_get_timezone(calendar, "Europe/Berlin");
        ASSERT_NE(zone, nullptr);
        for (QDate month(start.date().year(), 1, 15); month.year() < 2060; month = month.addMonths(1)) {
            icaltimetype noon = icaltime_null_time();
            noon.year = month.year();
            noon.month = month.month();
            noon.day = month.day();
            noon.hour = 12;
            EXPECT_EQ(qint64(icaltime_as_timet_with_zone(noon, zone)),
                      QDateTime(month, QTime(12, 0), berlin).toSecsSinceEpoch())
                << month.toString(Qt::ISODate).toStdString();
        }
        icalcomponent_free(calendar);
    }
    // And as the store reads its own file back.
    auto store = open();
    const QDate day(1990, 10, 1);
    const QList<CalendarEvent> events = store->eventsMatchingPredicate(
        store->predicateForEventsWithStartDate(day.startOfDay(), day.addDays(1).startOfDay(), std::nullopt));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.constFirst().startDate(), QDateTime(day, QTime(9, 30)));
}

} // namespace
