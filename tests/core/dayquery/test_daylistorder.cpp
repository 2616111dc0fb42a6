/*
 * Checks the two pure functions of DayListOrder. sortedPositions returns indices into an entry
 * list, ordered by start instant, then calendar title, then event title, with ties kept in input
 * order. colorClass sorts an entry into Imminent, Overdue or Plain from its all-day flag, its
 * start, its day offset and the current instant. The helpers below build every start on one day
 * and turn positions back into titles, so the expectations read as title lists.
 */
#include "core/dayquery/daylistorder.h"
#include "tests/support/dates.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// A moment of the day every case looks at, Wednesday 15 May 2024.
QDateTime onDay(int h, int mi = 0, int s = 0)
{
    return at(2024, 5, 15, h, mi, s);
}

// Entries and colorClass take starts as epoch milliseconds, so ordering compares instants rather
// than wall times.
qint64 ms(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

std::vector<QString> titlesInOrder(const std::vector<DayListOrder::Entry> &entries)
{
    std::vector<QString> titles;
    // Each returned position must be a valid index into entries; it comes back as int, hence the
    // size_t cast.
    for (int position : DayListOrder::sortedPositions(entries))
        titles.push_back(entries[size_t(position)].title);
    return titles;
}

} // namespace

TEST(DayListOrder, StartThenCalendarTitleThenTitle)
{
    // A's calendar sorts after B's: B first whatever their own titles.
    EXPECT_EQ(titlesInOrder({{ms(onDay(0)), "Work", "A", true}, {ms(onDay(0)), "Home", "Z", true}}),
              (std::vector<QString>{"Z", "A"}));
    // One calendar, one start: by title, case-sensitive by character ("B" < "a").
    EXPECT_EQ(titlesInOrder({{ms(onDay(9)), "Home", "a", false}, {ms(onDay(9)), "Home", "B", false}, {ms(onDay(8)), "Home", "c", false}}),
              (std::vector<QString>{"c", "B", "a"}));
    // Equal in all three keys: the store's order stays.
    std::vector<DayListOrder::Entry> same = {{ms(onDay(9)), "Home", "x", false}, {ms(onDay(9)), "Home", "x", false},
                                             {ms(onDay(7)), "Home", "y", false}};
    // Entry 2 starts at 07:00, before both 09:00 entries, so it comes first. The two identical
    // 09:00 entries keep their input order, 0 then 1, which shows the sort is stable.
    EXPECT_EQ(DayListOrder::sortedPositions(same), (std::vector<int>{2, 0, 1}));
    // Starts compare as instants: 02:30 CEST before 02:15 CET on the fall-back night.
    const QDateTime early = QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::LocalTime);
    // 2700 s is 45 minutes, so this is 03:15 summer time. Once the clocks fall back it reads 02:15
    // winter time. The ASSERT confirms that the local zone makes this change.
    const QDateTime late = QDateTime::fromSecsSinceEpoch(early.toSecsSinceEpoch() + 2700, Qt::LocalTime);
    ASSERT_EQ(late.time(), QTime(2, 15));
    // The later instant is given first but comes out second, although its wall time, 02:15, is
    // earlier.
    EXPECT_EQ(titlesInOrder({{ms(late), "C", "late", false}, {ms(early), "C", "early", false}}),
              (std::vector<QString>{"early", "late"}));
    EXPECT_TRUE(DayListOrder::sortedPositions({}).empty());
}

TEST(DayListOrder, ColourClasses)
{
    const QDateTime now = onDay(15);
    // The cases give a window of [now, now + 60 min) for Imminent: 15:59:59 and 15:00 are
    // Imminent, 16:00 is Plain and 14:59 is Overdue. All-day entries are Plain today and on later
    // days, and Overdue on past days. On a later day a timed start before now is still Overdue.
    const struct
    {
        const char *what;
        bool allDay;
        QDateTime start;
        int dayOffset;
        DayListOrder::ColorClass expected;
    } cases[] = {
        {"starts in 59 minutes", false, onDay(15, 59), 0, DayListOrder::Imminent},
        {"starts in 59:59", false, onDay(15, 59, 59), 0, DayListOrder::Imminent},
        {"starts in exactly 60 minutes", false, onDay(16), 0, DayListOrder::Plain},
        {"starts now", false, onDay(15), 0, DayListOrder::Imminent},
        {"started a minute ago", false, onDay(14, 59), 0, DayListOrder::Overdue},
        {"still running since the morning", false, onDay(8), 0, DayListOrder::Overdue},
        {"all-day of today, late in the day", true, onDay(0), 0, DayListOrder::Plain},
        {"all-day of a past day", true, onDay(0).addDays(-1), -1, DayListOrder::Overdue},
        {"timed of a past day", false, onDay(23).addDays(-1), -1, DayListOrder::Overdue},
        {"later day, begun earlier", false, onDay(14), 1, DayListOrder::Overdue},
        {"later day, shortly ahead", false, onDay(15, 30), 1, DayListOrder::Imminent},
        {"later day, all-day", true, onDay(0).addDays(1), 1, DayListOrder::Plain},
        {"later day, tomorrow morning", false, onDay(9).addDays(1), 1, DayListOrder::Plain},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DayListOrder::colorClass(c.allDay, ms(c.start), c.dayOffset, ms(now)), c.expected) << c.what;
}
