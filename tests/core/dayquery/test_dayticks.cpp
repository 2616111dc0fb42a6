// The day's tick lookup must answer exactly as the event's key for the day
// would: every case is checked against the key KeyUtil makes.
#include "core/checks/keyutil.h"
#include "core/dayquery/dayticks.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The wall time is built in the process's local zone. The cases assume that zone changes its
// clocks as Berlin does.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// Only the identifier, the start and an end one hour later are set. An invalid start is copied to
// the end, so the "no start" case has no valid dates.
CalendarEvent eventWith(const QString &identifier, const QDateTime &start)
{
    CalendarEvent event;
    CalendarEvent::StoreState state;
    state.eventIdentifier = identifier;
    event.setStoreState(state);
    event.setStartDate(start);
    event.setEndDate(start.isValid() ? start.addSecs(3600) : start);
    return event;
}

// This is the reference rule: the key KeyUtil builds from the identifier and from the target date
// it derives from the viewed day and the start. An empty key never counts as ticked.
bool tickedByKey(const KeyTable &checks, const CalendarEvent &event, const QDateTime &viewedDay)
{
    const QString key = KeyUtil::getKeyWithEventIdentifier(event.eventIdentifier(),
                                                           KeyUtil::getTargetDate(viewedDay, event.startDate()));
    return !key.isEmpty() && checks.contains(key);
}

struct Case
{
    const char *what;
    QDateTime viewedDay;
    CalendarEvent event;
    // Keys read "yyyyMMdd_HH:mm:ss" followed by a space and the identifier from its colon onward,
    // as the cases show. "home:A" gives ":A", and an identifier without a colon is kept whole.
    QStringList keys; // the tick table
    bool ticked;
};

} // namespace

TEST(DayTicks, AnswersAsTheEventsKeyForTheDay)
{
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone newYork("America/New_York");
    const QDateTime may15 = local(2024, 5, 15);
    const QDateTime springForward = local(2024, 3, 31); // 02:00 to 03:00 in Berlin
    const QDateTime fallBack = local(2024, 10, 27);     // 03:00 back to 02:00
    const QDateTime firstHalfPastTwo = local(2024, 10, 27, 2, 30);
    // This is the second 02:30 of the fall-back night: one hour later as an instant, with the same
    // wall time.
    const QDateTime secondHalfPastTwo = QDateTime::fromSecsSinceEpoch(firstHalfPastTwo.toSecsSinceEpoch() + 3600);

    // Worked offsets: Tokyo 16:00 (UTC+9) is 09:00 CEST. Tokyo 06:00 is 23:00 of the day before,
    // so the key uses the viewed day's 00:00. UTC 20:00 is 22:00. New York 22:30 EDT on the
    // evening before spring forward is 02:30 UTC, which is 04:30 CEST. New York 08:00 EDT after
    // the European fall-back is 12:00 UTC, which is 13:00 CET.
    const Case cases[] = {
        {"timed, ticked at its start", may15, eventWith("home:A", local(2024, 5, 15, 9, 30)),
         {"20240515_09:30:00 :A"}, true},
        {"timed, a key of another time", may15, eventWith("home:A", local(2024, 5, 15, 9, 30)),
         {"20240515_09:31:00 :A"}, false},
        {"timed, a key of another day", may15, eventWith("home:A", local(2024, 5, 15, 9, 30)),
         {"20240514_09:30:00 :A"}, false},
        {"another event of the same day", may15, eventWith("home:A", local(2024, 5, 15, 9, 30)),
         {"20240515_09:30:00 :B"}, false},
        {"from yesterday: the day's 00:00", may15, eventWith("home:A", local(2024, 5, 14, 22)),
         {"20240515_00:00:00 :A"}, true},
        {"from yesterday, its own start does not count here", may15, eventWith("home:A", local(2024, 5, 14, 22)),
         {"20240514_22:00:00 :A"}, false},
        {"the calendar is not part of the key", may15, eventWith("work:A", local(2024, 5, 15, 7)),
         {"20240515_07:00:00 :A"}, true},
        {"a detached occurrence shares its series' part", may15,
         eventWith("home:A/RID=20240515T090000", local(2024, 5, 15, 10)), {"20240515_10:00:00 :A"}, true},
        {"several ticks of one part", may15, eventWith("home:A", local(2024, 5, 15, 18)),
         {"20240515_09:00:00 :A", "20240515_18:00:00 :A", "20240515_12:00:00 :B"}, true},
        {"seconds count", may15, eventWith("home:A", local(2024, 5, 15, 9, 30, 15)),
         {"20240515_09:30:00 :A"}, false},
        {"a start in another zone, on the day", may15, eventWith("home:A", QDateTime(QDate(2024, 5, 15), QTime(16, 0), tokyo)),
         {"20240515_09:00:00 :A"}, true},
        {"a start in another zone, the day before here", may15,
         eventWith("home:A", QDateTime(QDate(2024, 5, 15), QTime(6, 0), tokyo)), {"20240515_00:00:00 :A"}, true},
        {"a start in UTC", may15, eventWith("home:A", QDateTime(QDate(2024, 5, 15), QTime(20, 0), Qt::UTC)),
         {"20240515_22:00:00 :A"}, true},
        {"spring forward, zone start after the gap", springForward,
         eventWith("home:A", QDateTime(QDate(2024, 3, 30), QTime(22, 30), newYork)), {"20240331_04:30:00 :A"}, true},
        {"fall back, the first 02:30", fallBack, eventWith("home:A", firstHalfPastTwo), {"20241027_02:30:00 :A"},
         true},
        {"fall back, the second 02:30 in UTC", fallBack, eventWith("home:A", secondHalfPastTwo.toUTC()),
         {"20241027_02:30:00 :A"}, true},
        {"fall back, a zone start after the change", fallBack,
         eventWith("home:A", QDateTime(QDate(2024, 10, 27), QTime(8, 0), newYork)), {"20241027_13:00:00 :A"}, true},
        {"no identifier", may15, eventWith("", local(2024, 5, 15, 9)), {"20240515_09:00:00 :"}, false},
        {"an identifier without a colon", may15, eventWith("A", local(2024, 5, 15, 9)), {"20240515_09:00:00 A"},
         true},
        {"a control character in the part", may15, eventWith("home:A\x01", local(2024, 5, 15, 9)),
         {"20240515_09:00:00 :A\x01"}, false},
        {"no start", may15, eventWith("home:A", QDateTime()), {"20240515_00:00:00 :A"}, true},
        {"an old-form key", may15, eventWith("home:A", local(2024, 5, 15)), {"20240515 home:A"}, false},
    };
    for (const Case &c : cases) {
        KeyTable checks;
        for (const QString &key : c.keys)
            checks.insert(key, "*");
        // Every table also holds ticks on other days. The lookup must therefore match on both day
        // and part; a table that is simply non-empty would not be enough.
        checks.insert("20240101_00:00:00 :other", "*");
        checks.insert("20991231_23:59:59 :other", "*");
        const DayTicks ticks(checks, c.viewedDay);
        // The reference rule is checked first. A change to the key rule then shows up as its own
        // failure and is not blamed on DayTicks.
        EXPECT_EQ(tickedByKey(checks, c.event, c.viewedDay), c.ticked) << "the key rule itself: " << c.what;
        // DayTicks is built from the same table and day, and must give the same answer as the key
        // rule for every case.
        EXPECT_EQ(ticks.isTicked(c.event), c.ticked) << c.what;
    }
}

TEST(DayTicks, AnEmptyDayTicksNothing)
{
    // The only ticks are for the days on each side of the viewed day, at the event's own time. The
    // same start on the viewed day is therefore not ticked.
    const DayTicks ticks(KeyTable{{"20240514_09:00:00 :A", "*"}, {"20240516_09:00:00 :A", "*"}}, local(2024, 5, 15));
    EXPECT_FALSE(ticks.isTicked(eventWith("home:A", local(2024, 5, 15, 9))));
}
