#include "platform/ics/icsfolderstore.h"
#include "tests/platform/ics/icstestfiles.h"
#include "tests/support/testenvironment.h"

#include "core/foundation/notificationcenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>

namespace {

using icstest::readAll;
constexpr auto vcalendar = icstest::calendar;
constexpr auto vevent = icstest::event;

class IcsFolderStoreTest : public ::testing::Test
{
protected:
    IcsFolderStoreTest()
    {
        root = dir.path() + QStringLiteral("/cals");
        QDir().mkpath(root + QStringLiteral("/home"));
    }

    void writeFile(const QString &calendar, const QString &name, const QByteArray &content)
    {
        QDir().mkpath(root + QLatin1Char('/') + calendar);
        QFile file(root + QLatin1Char('/') + calendar + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString homePath(const QString &name) const { return root + QStringLiteral("/home/") + name; }

    std::unique_ptr<IcsFolderStore> open()
    {
        auto store = std::make_unique<IcsFolderStore>(QStringList{root});
        store->setAnnounceDelay(20);
        return store;
    }

    static QList<CalendarEvent> eventsOn(const EventStore &store, const QDate &day)
    {
        QList<CalendarEvent> events = store.eventsMatchingPredicate(
            store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt));
        std::sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
            const int order = a.compareStartDateWithEvent(b);
            return order != 0 ? order < 0 : a.title() < b.title();
        });
        return events;
    }

    // "HH:mm-HH:mm title" (with the end's day when it differs) per occurrence.
    static QStringList dayText(const EventStore &store, const QDate &day)
    {
        QStringList lines;
        for (const CalendarEvent &event : eventsOn(store, day)) {
            const QString endFormat = event.endDate().date() == day ? QStringLiteral("HH:mm") : QStringLiteral("MM-dd HH:mm");
            lines.append(event.startDate().toString(QStringLiteral("HH:mm")) + QLatin1Char('-')
                         + event.endDate().toString(endFormat) + QLatin1Char(' ') + event.title());
        }
        return lines;
    }

    QTemporaryDir dir;
    QString root;
};

const QDate kMon(2026, 3, 2);

QByteArray dailySeriesFile()
{
    // Daily at 09:00 for a week; the 3rd is left out; the 4th moved to 18:00;
    // the 5th moved to the 7th (a Saturday).
    return vcalendar(
        vevent("walk", "SUMMARY:Walk\nDTSTART;TZID=Europe/Berlin:20260302T090000\n"
                       "DTEND;TZID=Europe/Berlin:20260302T100000\nRRULE:FREQ=DAILY;COUNT=7\n"
                       "EXDATE;TZID=Europe/Berlin:20260303T090000")
        + vevent("walk", "SUMMARY:Walk late\nRECURRENCE-ID;TZID=Europe/Berlin:20260304T090000\n"
                         "DTSTART;TZID=Europe/Berlin:20260304T180000\nDTEND;TZID=Europe/Berlin:20260304T190000")
        + vevent("walk", "SUMMARY:Walk moved\nRECURRENCE-ID;TZID=Europe/Berlin:20260305T090000\n"
                         "DTSTART;TZID=Europe/Berlin:20260307T120000\nDTEND;TZID=Europe/Berlin:20260307T130000"));
}

TEST_F(IcsFolderStoreTest, CalendarsComeFromFoldersWithTheirFields)
{
    writeFile(QStringLiteral("work"), QStringLiteral("displayname"), "Work things\n");
    writeFile(QStringLiteral("work"), QStringLiteral("color"), "#3a87ad\n");
    writeFile(QStringLiteral("shared"), QStringLiteral("color"), "not a colour");
    QFile::setPermissions(root + QStringLiteral("/shared"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto store = open();
    const QList<EventCalendar> calendars = store->calendarsForEntityType(EventStore::EntityTypeEvent);
    ASSERT_EQ(calendars.size(), 3);
    EXPECT_EQ(calendars[0].title(), QStringLiteral("home"));
    EXPECT_EQ(calendars[1].title(), QStringLiteral("shared"));
    EXPECT_FALSE(calendars[1].allowsContentModifications());
    EXPECT_TRUE(calendars[1].color().isEmpty());
    EXPECT_EQ(calendars[2].title(), QStringLiteral("Work things"));
    EXPECT_EQ(calendars[2].color(), QStringLiteral("#3a87ad"));
    EXPECT_TRUE(calendars[2].allowsContentModifications());
    EXPECT_EQ(calendars[2].sourceTitle(), QStringLiteral("cals"));
    for (const EventCalendar &calendar : calendars)
        EXPECT_FALSE(calendar.calendarIdentifier().contains(QLatin1Char(':')));
    // Stable across store instances.
    EXPECT_EQ(open()->calendarsForEntityType(EventStore::EntityTypeEvent)[2].calendarIdentifier(),
              calendars[2].calendarIdentifier());
    EXPECT_EQ(store->defaultCalendarForNewEvents().title(), QStringLiteral("home"));
    store->setDefaultCalendarIdentifier(calendars[2].calendarIdentifier());
    EXPECT_EQ(store->defaultCalendarForNewEvents().title(), QStringLiteral("Work things"));
    QFile::setPermissions(root + QStringLiteral("/shared"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A calendar's files are its visible plain files named *.ics in any case,
// as other tools' exports name theirs; the others are not read.
TEST_F(IcsFolderStoreTest, CalendarFilesAreTheVisibleOnesNamedIcsInAnyCase)
{
    struct Case
    {
        const char *name;
        bool calendarFile;
    };
    const Case cases[] = {{"lower.ics", true},   {"Upper.ICS", true},         {"Mixed.Ics", true},
                          {".hidden.ics", false}, {"notes.txt", false},        {"ics", false},
                          {"archive.ics.bak", false}, {"export.icsx", false}};
    QStringList shown;
    for (const Case &c : cases) {
        const QByteArray title = "From " + QByteArray(c.name);
        writeFile(QStringLiteral("home"), QString::fromLatin1(c.name),
                  vcalendar(vevent(QByteArray(c.name).toHex(), "SUMMARY:" + title + "\nDTSTART:20260302T120000\nDURATION:PT1H")));
        if (c.calendarFile)
            shown.append(QString::fromLatin1(title));
    }
    shown.sort();
    // As the folders are listed without a cache, and with the rows of a cache
    // that a start before made.
    const QString cache = dir.path() + QStringLiteral("/cache/calendars.sqlite");
    QDir().mkpath(QFileInfo(cache).path());
    for (const bool cached : {false, true, true}) {
        SCOPED_TRACE(cached ? "with the cache" : "without a cache");
        IcsFolderStore::Options options;
        if (cached)
            options.cachePath = cache;
        options.checkBehind = cached;
        IcsFolderStore store(QStringList{root}, options);
        QStringList titles;
        for (const CalendarEvent &event : eventsOn(store, kMon))
            titles.append(event.title());
        titles.sort();
        EXPECT_EQ(titles, shown);
    }
}

TEST_F(IcsFolderStoreTest, FirstStartWithoutCalendarsCreatesOne)
{
    const QString empty = dir.path() + QStringLiteral("/fresh");
    IcsFolderStore store(QStringList{empty});
    const QList<EventCalendar> calendars = store.calendarsForEntityType(EventStore::EntityTypeEvent);
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_TRUE(calendars[0].allowsContentModifications());
    EXPECT_EQ(store.defaultCalendarForNewEvents(), calendars[0]);
}

TEST_F(IcsFolderStoreTest, DayQueryAppliesExceptionsAndOverrides)
{
    writeFile(QStringLiteral("home"), QStringLiteral("walk.ics"), dailySeriesFile());
    auto store = open();
    const struct { QDate day; QStringList lines; } cases[] = {
        {kMon, {QStringLiteral("09:00-10:00 Walk")}},
        {kMon.addDays(1), {}},
        {kMon.addDays(2), {QStringLiteral("18:00-19:00 Walk late")}},
        {kMon.addDays(3), {}},
        {kMon.addDays(4), {QStringLiteral("09:00-10:00 Walk")}},
        {kMon.addDays(5), {QStringLiteral("09:00-10:00 Walk"), QStringLiteral("12:00-13:00 Walk moved")}},
        {kMon.addDays(6), {QStringLiteral("09:00-10:00 Walk")}},
        {kMon.addDays(7), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dayText(*store, c.day), c.lines) << qPrintable(c.day.toString(Qt::ISODate));
}

TEST_F(IcsFolderStoreTest, IdentifiersOfSeriesAndDetachedOccurrences)
{
    writeFile(QStringLiteral("home"), QStringLiteral("walk.ics"), dailySeriesFile());
    auto store = open();
    const QString calendar = store->calendarsForEntityType(EventStore::EntityTypeEvent)[0].calendarIdentifier();
    const CalendarEvent plain = eventsOn(*store, kMon).constFirst();
    EXPECT_EQ(plain.eventIdentifier(), calendar + QStringLiteral(":walk"));
    EXPECT_EQ(plain.calendarItemIdentifier(), QStringLiteral("walk"));
    EXPECT_FALSE(plain.isDetached());
    EXPECT_TRUE(plain.hasRecurrenceRules());
    const CalendarEvent late = eventsOn(*store, kMon.addDays(2)).constFirst();
    EXPECT_EQ(late.eventIdentifier(), calendar + QStringLiteral(":walk/RID=20260304T090000"));
    EXPECT_TRUE(late.isDetached());
    EXPECT_EQ(late.occurrenceDate(), QDateTime(kMon.addDays(2), QTime(9, 0)));
    EXPECT_EQ(store->eventWithIdentifier(late.eventIdentifier()).title(), QStringLiteral("Walk late"));
    EXPECT_EQ(store->eventWithIdentifier(plain.eventIdentifier()).startDate(), QDateTime(kMon, QTime(9, 0)));
    EXPECT_TRUE(store->eventWithIdentifier(calendar + QStringLiteral(":nothing")).isNull());
}

TEST_F(IcsFolderStoreTest, AllDayEventsCoverWholeLocalDays)
{
    writeFile(QStringLiteral("home"), QStringLiteral("a.ics"),
              vcalendar(vevent("one", "SUMMARY:One\nDTSTART;VALUE=DATE:20260302\nDTEND;VALUE=DATE:20260303")
                        + vevent("three", "SUMMARY:Three\nDTSTART;VALUE=DATE:20260302\nDURATION:P3D")
                        + vevent("bare", "SUMMARY:Bare\nDTSTART;VALUE=DATE:20260305")));
    auto store = open();
    const QList<CalendarEvent> monday = eventsOn(*store, kMon);
    ASSERT_EQ(monday.size(), 2);
    EXPECT_TRUE(monday[0].isAllDay());
    EXPECT_EQ(monday[0].startDate(), kMon.startOfDay());
    EXPECT_EQ(monday[0].endDate(), QDateTime(kMon, QTime(23, 59, 59)));
    EXPECT_EQ(monday[1].endDate(), QDateTime(kMon.addDays(2), QTime(23, 59, 59)));
    EXPECT_EQ(dayText(*store, kMon.addDays(2)), QStringList{QStringLiteral("00:00-23:59 Three")});
    EXPECT_EQ(dayText(*store, kMon.addDays(3)), QStringList{QStringLiteral("00:00-23:59 Bare")});
    EXPECT_TRUE(dayText(*store, kMon.addDays(4)).isEmpty());
}

TEST_F(IcsFolderStoreTest, TimesAcrossDaylightSavingChanges)
{
    // The process runs in Europe/Berlin (summer time from 29 March 2026);
    // New York changes on 8 March.
    writeFile(QStringLiteral("home"), QStringLiteral("t.ics"),
              vcalendar(vevent("ny", "SUMMARY:NY\nDTSTART;TZID=America/New_York:20260302T090000\n"
                                     "DTEND;TZID=America/New_York:20260302T093000\nRRULE:FREQ=WEEKLY")
                        + vevent("utc", "SUMMARY:UTC\nDTSTART:20260302T080000Z\nDURATION:PT30M\nRRULE:FREQ=WEEKLY")
                        + vevent("float", "SUMMARY:Floating\nDTSTART:20260302T070000\nDTEND:20260302T073000\nRRULE:FREQ=WEEKLY")
                        + vevent("tokyo", "SUMMARY:Tokyo\nDTSTART;TZID=Asia/Tokyo:20260302T180000\nDURATION:PT1H\nRRULE:FREQ=WEEKLY")
                        + vevent("gap", "SUMMARY:Gap\nDTSTART;TZID=Europe/Berlin:20260329T023000\nDURATION:PT1H")
                        + vevent("twice", "SUMMARY:Twice\nDTSTART;TZID=Europe/Berlin:20261025T023000\nDTEND;TZID=Europe/Berlin:20261025T033000")));
    auto store = open();
    EXPECT_EQ(dayText(*store, kMon), (QStringList{"07:00-07:30 Floating", "09:00-09:30 UTC", "10:00-11:00 Tokyo",
                                                  "15:00-15:30 NY"}));
    EXPECT_EQ(dayText(*store, QDate(2026, 3, 9)), (QStringList{"07:00-07:30 Floating", "09:00-09:30 UTC",
                                                               "10:00-11:00 Tokyo", "14:00-14:30 NY"}));
    EXPECT_EQ(dayText(*store, QDate(2026, 3, 30)), (QStringList{"07:00-07:30 Floating", "10:00-10:30 UTC",
                                                                "11:00-12:00 Tokyo", "15:00-15:30 NY"}));
    // In the gap: the offset before it; twice on the clock: the first.
    EXPECT_EQ(dayText(*store, QDate(2026, 3, 29)), QStringList{"03:30-04:30 Gap"});
    const CalendarEvent twice = eventsOn(*store, QDate(2026, 10, 25)).constFirst();
    EXPECT_EQ(twice.startDate().toUTC(), QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
    EXPECT_EQ(twice.startDate().secsTo(twice.endDate()), 7200);

    testenv::ScopedTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(dayText(*store, kMon), (QStringList{"07:00-07:30 Floating", "17:00-17:30 UTC", "18:00-19:00 Tokyo",
                                                  "23:00-23:30 NY"}));
}

struct SpanFixture : IcsFolderStoreTest
{
    SpanFixture()
    {
        writeFile(QStringLiteral("home"), QStringLiteral("walk.ics"),
                  vcalendar(vevent("walk", "SUMMARY:Walk\nDTSTART;TZID=Europe/Berlin:20260302T090000\n"
                                           "DTEND;TZID=Europe/Berlin:20260302T100000\nRRULE:FREQ=DAILY;COUNT=5\n"
                                           "ATTENDEE;CN=Ann:mailto:ann@example.org\nCATEGORIES:Outdoor\nX-PLOVIK-TEST:kept")
                            + "BEGIN:VTODO\nUID:todo\nSUMMARY:Something\nEND:VTODO\n"));
    }

    QStringList week(const EventStore &store) const
    {
        QStringList lines;
        for (int i = 0; i < 7; ++i) {
            const QStringList day = dayText(store, kMon.addDays(i));
            lines.append(QString::number(i) + QLatin1Char(':') + day.join(QLatin1Char(',')));
        }
        return lines;
    }
};

TEST_F(SpanFixture, ThisOccurrenceSaveWritesAnOverrideOnlyAtCommit)
{
    auto store = open();
    const QByteArray before = readAll(homePath(QStringLiteral("walk.ics")));
    CalendarEvent third = eventsOn(*store, kMon.addDays(2)).constFirst();
    third.setTitle(QStringLiteral("Run"));
    third.setStartDate(QDateTime(kMon.addDays(2), QTime(17, 0)));
    third.setEndDate(QDateTime(kMon.addDays(2), QTime(18, 0)));
    StoreError error;
    ASSERT_TRUE(store->saveEvent(third, EventSpan::ThisEvent, false, &error)) << qPrintable(error.localizedDescription());
    EXPECT_TRUE(third.isDetached());
    EXPECT_TRUE(third.eventIdentifier().endsWith(QStringLiteral("/RID=20260302T090000").replace("02T", "04T")));
    // Reads see the staged state; the disk does not.
    EXPECT_EQ(dayText(*store, kMon.addDays(2)), QStringList{"17:00-18:00 Run"});
    EXPECT_EQ(readAll(homePath(QStringLiteral("walk.ics"))), before);
    EXPECT_EQ(dayText(*open(), kMon.addDays(2)), QStringList{"09:00-10:00 Walk"});

    ASSERT_TRUE(store->commit(&error));
    auto fresh = open();
    EXPECT_EQ(week(*fresh), (QStringList{"0:09:00-10:00 Walk", "1:09:00-10:00 Walk", "2:17:00-18:00 Run",
                                         "3:09:00-10:00 Walk", "4:09:00-10:00 Walk", "5:", "6:"}));
    // What the store does not model survives.
    const QByteArray after = readAll(homePath(QStringLiteral("walk.ics")));
    EXPECT_TRUE(after.contains("ATTENDEE;CN=Ann:mailto:ann@example.org"));
    EXPECT_TRUE(after.contains("CATEGORIES:Outdoor"));
    EXPECT_TRUE(after.contains("X-PLOVIK-TEST:kept"));
    EXPECT_TRUE(after.contains("BEGIN:VTODO"));
    EXPECT_TRUE(eventsOn(*fresh, kMon).constFirst().hasAttendees());

    // Moving one occurrence onto the day of another is refused.
    CalendarEvent fourth = eventsOn(*fresh, kMon.addDays(3)).constFirst();
    fourth.setStartDate(QDateTime(kMon.addDays(1), QTime(20, 0)));
    fourth.setEndDate(QDateTime(kMon.addDays(1), QTime(21, 0)));
    EXPECT_FALSE(fresh->saveEvent(fourth, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::OccurrenceCollision);
}

TEST_F(SpanFixture, FutureSaveOnFirstChangesTheSeriesAndOnLaterSplitsIt)
{
    auto store = open();
    CalendarEvent first = eventsOn(*store, kMon).constFirst();
    first.setTitle(QStringLiteral("Stroll"));
    ASSERT_TRUE(store->saveEvent(first, EventSpan::FutureEvents, true));
    CalendarEvent fourth = eventsOn(*store, kMon.addDays(3)).constFirst();
    fourth.setTitle(QStringLiteral("Run"));
    fourth.setStartDate(QDateTime(kMon.addDays(3), QTime(7, 0)));
    fourth.setEndDate(QDateTime(kMon.addDays(3), QTime(7, 30)));
    ASSERT_TRUE(store->saveEvent(fourth, EventSpan::FutureEvents, true));
    EXPECT_NE(fourth.calendarItemIdentifier(), QStringLiteral("walk"));

    auto fresh = open();
    EXPECT_EQ(week(*fresh), (QStringList{"0:09:00-10:00 Stroll", "1:09:00-10:00 Stroll", "2:09:00-10:00 Stroll",
                                         "3:07:00-07:30 Run", "4:07:00-07:30 Run", "5:", "6:"}));
    EXPECT_EQ(QDir(root + QStringLiteral("/home")).entryList({QStringLiteral("*.ics")}).size(), 2);
}

TEST_F(IcsFolderStoreTest, ASplitCountsAStartTheRuleDoesNotMake)
{
    // Monday is the first of four although the rule names Wednesday and Friday.
    writeFile(QStringLiteral("home"), QStringLiteral("swim.ics"),
              vcalendar(vevent("swim", "SUMMARY:Swim\nDTSTART;TZID=Europe/Berlin:20260302T090000\nDURATION:PT1H\n"
                                       "RRULE:FREQ=WEEKLY;BYDAY=WE,FR;COUNT=4")));
    auto store = open();
    const QList<int> before{0, 2, 4, 9};
    for (int day = 0; day < 14; ++day)
        EXPECT_EQ(dayText(*store, kMon.addDays(day)).size(), before.contains(day) ? 1 : 0) << day;
    CalendarEvent friday = eventsOn(*store, kMon.addDays(4)).constFirst();
    friday.setTitle(QStringLiteral("Dive"));
    ASSERT_TRUE(store->saveEvent(friday, EventSpan::FutureEvents, true));
    auto fresh = open();
    QStringList days;
    for (int day = 0; day < 14; ++day) {
        for (const QString &line : dayText(*fresh, kMon.addDays(day)))
            days.append(QString::number(day) + QLatin1Char(' ') + line);
    }
    EXPECT_EQ(days, (QStringList{"0 09:00-10:00 Swim", "2 09:00-10:00 Swim", "4 09:00-10:00 Dive",
                                 "9 09:00-10:00 Dive"}));
}

TEST_F(SpanFixture, RemovalsAddExceptionOrEndTheSeries)
{
    auto store = open();
    ASSERT_TRUE(store->removeEvent(eventsOn(*store, kMon.addDays(1)).constFirst(), EventSpan::ThisEvent));
    ASSERT_TRUE(store->removeEvent(eventsOn(*store, kMon.addDays(3)).constFirst(), EventSpan::FutureEvents));
    auto fresh = open();
    EXPECT_EQ(week(*fresh), (QStringList{"0:09:00-10:00 Walk", "1:", "2:09:00-10:00 Walk", "3:", "4:", "5:", "6:"}));
    const QByteArray text = readAll(homePath(QStringLiteral("walk.ics")));
    EXPECT_TRUE(text.contains("EXDATE;TZID=Europe/Berlin:20260303T090000"));
    EXPECT_TRUE(text.contains("UNTIL="));

    ASSERT_TRUE(fresh->removeEvent(eventsOn(*fresh, kMon).constFirst(), EventSpan::FutureEvents));
    EXPECT_TRUE(open()->eventWithIdentifier(eventsOn(*fresh, kMon).value(0).eventIdentifier()).isNull());
    EXPECT_FALSE(QFile::exists(homePath(QStringLiteral("walk.ics"))) && readAll(homePath(QStringLiteral("walk.ics"))).contains("BEGIN:VEVENT"));
}

TEST_F(SpanFixture, NewEventsAndMovesBetweenCalendars)
{
    writeFile(QStringLiteral("work"), QStringLiteral("displayname"), "Work\n");
    auto store = open();
    const EventCalendar work = store->calendarsForEntityType(EventStore::EntityTypeEvent)[1];
    CalendarEvent event = CalendarEvent::eventWithEventStore(*store);
    event.setTitle(QStringLiteral("Dentist"));
    event.setStartDate(QDateTime(kMon, QTime(11, 0)));
    event.setEndDate(QDateTime(kMon, QTime(12, 0)));
    StoreError error;
    EXPECT_FALSE(store->saveEvent(event, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::NoCalendar);
    event.setCalendar(store->defaultCalendarForNewEvents());
    event.setEndDate(QDateTime(kMon, QTime(10, 0)));
    EXPECT_FALSE(store->saveEvent(event, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::DatesInverted);
    event.setEndDate(QDateTime(kMon, QTime(12, 0)));
    ASSERT_TRUE(store->saveEvent(event, EventSpan::ThisEvent, true, &error));
    EXPECT_TRUE(event.eventIdentifier().endsWith(QLatin1Char(':') + event.calendarItemIdentifier()));

    CalendarEvent walk = eventsOn(*store, kMon).constFirst();
    walk.setCalendar(work);
    ASSERT_TRUE(store->saveEvent(walk, EventSpan::ThisEvent, true, &error)) << qPrintable(error.localizedDescription());
    EXPECT_FALSE(QFile::exists(homePath(QStringLiteral("walk.ics"))));
    auto fresh = open();
    const QList<CalendarEvent> monday = eventsOn(*fresh, kMon);
    ASSERT_EQ(monday.size(), 2);
    EXPECT_EQ(monday[0].calendar().title(), QStringLiteral("Work"));
    EXPECT_EQ(monday[1].title(), QStringLiteral("Dentist"));
    EXPECT_TRUE(QString::fromUtf8(readAll(QDir(root + QStringLiteral("/work")).entryInfoList({QStringLiteral("*.ics")}).value(0).filePath()))
                    .contains(QStringLiteral("BEGIN:VTODO")));
}

TEST_F(SpanFixture, StaleDataIsRefused)
{
    auto store = open();
    CalendarEvent first = eventsOn(*store, kMon).constFirst();
    first.setTitle(QStringLiteral("Mine"));
    ASSERT_TRUE(store->saveEvent(first, EventSpan::FutureEvents, false));
    // Another program rewrites the file before our commit.
    writeFile(QStringLiteral("home"), QStringLiteral("walk.ics"),
              vcalendar(vevent("walk", "SUMMARY:Theirs\nDTSTART:20260302T090000\nDURATION:PT1H")));
    StoreError error;
    EXPECT_FALSE(store->commit(&error));
    EXPECT_EQ(error.code(), StoreError::StaleData);
    EXPECT_TRUE(readAll(homePath(QStringLiteral("walk.ics"))).contains("Theirs"));

    // An event of an earlier store instance.
    auto later = open();
    CalendarEvent old = first;
    EXPECT_FALSE(later->saveEvent(old, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);

    // An event read before the file changed on disk.
    CalendarEvent read = eventsOn(*later, kMon).constFirst();
    writeFile(QStringLiteral("home"), QStringLiteral("walk.ics"),
              vcalendar(vevent("walk", "SUMMARY:Again\nDTSTART:20260302T090000\nDURATION:PT1H")));
    ASSERT_TRUE(testenv::refreshSources(*later));
    read.setTitle(QStringLiteral("Mine"));
    EXPECT_FALSE(later->saveEvent(read, EventSpan::ThisEvent, false, &error));
    EXPECT_EQ(error.code(), StoreError::StaleData);
}

TEST_F(SpanFixture, OneChangeSignalForOwnCommitAndForAForeignFile)
{
    auto store = open();
    // A burst is gathered on the next turn of the event loop, so that what
    // a change sets going (a rescan, then an announcement) has run after a
    // few turns.
    store->setAnnounceDelay(0);
    int changeSignals = 0;
    QObject::connect(store.get(), &EventStore::storeChanged, [&] {
        EXPECT_TRUE(QThread::currentThread() == QCoreApplication::instance()->thread());
        ++changeSignals;
    });
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(this, EventStore::changedNotification(),
                                                    [&](const QVariantMap &) { ++posts; });
    CalendarEvent first = eventsOn(*store, kMon).constFirst();
    first.setTitle(QStringLiteral("Mine"));
    ASSERT_TRUE(store->saveEvent(first, EventSpan::ThisEvent, true));
    ASSERT_TRUE(testenv::pumpUntil([&] { return changeSignals >= 1; }));
    // The watch sees our own write too: its rescan finds nothing new.
    testenv::pumpTurns();
    EXPECT_EQ(changeSignals, 1);
    EXPECT_EQ(posts, 1);

    writeFile(QStringLiteral("home"), QStringLiteral("dropped.ics"),
              vcalendar(vevent("dropped", "SUMMARY:Dropped\nDTSTART:20260302T120000\nDURATION:PT1H")));
    EXPECT_TRUE(testenv::pumpUntil([&] { return changeSignals >= 2; }));
    testenv::pumpTurns();
    EXPECT_EQ(changeSignals, 2);
    EXPECT_EQ(dayText(*store, kMon).size(), 2);
    NotificationCenter::defaultCenter().removeObserver(this);
}

// A file rewritten in place (as ed or a script does: open, write, truncate,
// no new entry in the folder) shows, in a folder of more files than the
// system would give a watch each by default.
TEST_F(IcsFolderStoreTest, AFileRewrittenInPlaceInABigFolderShows)
{
    const QString big = root + QStringLiteral("/big/");
    QDir().mkpath(big);
    for (int i = 0; i < 10000; ++i) {
        QFile file(big + QStringLiteral("e%1.ics").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vcalendar(vevent("e" + QByteArray::number(i),
                                    "SUMMARY:Before\nDTSTART:" + QDate(2026, 1, 1).addDays(i % 300)
                                        .toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T120000\nDURATION:PT1H")));
    }
    const QString target = big + QStringLiteral("e05000.ics");
    const QDate day = QDate(2026, 1, 1).addDays(5000 % 300);
    auto store = open();
    int changes = 0;
    QObject::connect(store.get(), &EventStore::storeChanged, [&] { ++changes; });
    ASSERT_EQ(dayText(*store, day).filter(QStringLiteral("Before")).size(), 10000 / 300);

    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &before), 0);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    text.replace("SUMMARY:Before", "SUMMARY:Now");
    ASSERT_TRUE(file.seek(0));
    file.write(text);
    ASSERT_TRUE(file.resize(text.size()));
    file.close();
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino) << "rewritten in place";

    ASSERT_TRUE(testenv::pumpUntil([&] { return changes > 0; }, 50000));
    EXPECT_EQ(dayText(*store, day).filter(QStringLiteral("Now")).size(), 1);
}

TEST_F(IcsFolderStoreTest, HostileFilesNeitherCrashNorHangNorEscape)
{
    writeFile(QStringLiteral("home"), QStringLiteral("garbage.ics"), QByteArray(5000, '\x07') + "BEGIN:VEVENT\n\0\0");
    writeFile(QStringLiteral("home"), QStringLiteral("huge.ics"),
              vcalendar(vevent("huge", "SUMMARY:Huge\nDTSTART:20260302T120000\nDESCRIPTION:" + QByteArray(300000, 'x'))));
    writeFile(QStringLiteral("home"), QStringLiteral("endless.ics"),
              vcalendar(vevent("secondly", "SUMMARY:Every second\nDTSTART:20200101T000000Z\nRRULE:FREQ=SECONDLY")
                        + vevent("never", "SUMMARY:Never\nDTSTART:20200101T000000Z\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30")
                        + vevent("yearly", "SUMMARY:Far\nDTSTART;VALUE=DATE:00010302\nRRULE:FREQ=YEARLY")));
    writeFile(QStringLiteral("home"), QStringLiteral("escape.ics"),
              vcalendar(vevent("../../../escape", "SUMMARY:Escape\nDTSTART:20260302T150000\nDURATION:PT1H")));
    IcsFolderStore::Options options;
    options.maxFileSize = 100000;
    auto store = std::make_unique<IcsFolderStore>(QStringList{root}, options);
    EXPECT_EQ(store->skippedFiles(), (QStringList{homePath(QStringLiteral("garbage.ics")), homePath(QStringLiteral("huge.ics"))}));

    const QList<CalendarEvent> monday = eventsOn(*store, kMon);
    QStringList titles;
    for (const CalendarEvent &event : monday)
        titles.append(event.title());
    EXPECT_TRUE(titles.contains(QStringLiteral("Escape")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Far")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Never")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Huge")));
    EXPECT_LE(titles.count(QStringLiteral("Every second")), 2000);

    CalendarEvent escape;
    for (const CalendarEvent &event : monday) {
        if (event.title() == QStringLiteral("Escape"))
            escape = event;
    }
    escape.setTitle(QStringLiteral("Stayed"));
    ASSERT_TRUE(store->saveEvent(escape, EventSpan::FutureEvents, true));
    CalendarEvent copy = escape;
    ASSERT_TRUE(store->removeEvent(copy, EventSpan::ThisEvent));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/escape")));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/escape.ics")));
    EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 0);
}

} // namespace
