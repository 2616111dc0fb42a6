#include "core/dates/dateutil.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <gtest/gtest.h>

using DateUtilTest = EnvironmentTest;

TEST(DateUtil, ComponentsRollOverIntoTheNextField)
{
    const struct
    {
        int y, mo, d, h, mi, s;
        QDateTime expected;
    } cases[] = {
        {2024, 3, 5, 24, 0, 0, at(2024, 3, 6)},
        {2024, 3, 5, 10, 60, 0, at(2024, 3, 5, 11)},
        {2024, 13, 5, 0, 0, 0, at(2025, 1, 5)},
        {2024, 4, 31, 0, 0, 0, at(2024, 5, 1)},
        {2024, 3, 5, -1, 0, 0, at(2024, 3, 4, 23)},
        {2024, 0, 1, 0, 0, 0, at(2023, 12, 1)},
        {2024, 2, 30, 0, 0, 0, at(2024, 3, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateUtil::dateFromComponents(c.y, c.mo, c.d, c.h, c.mi, c.s), c.expected)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
}

TEST_F(DateUtilTest, DayCountsAreCalendarDaysAcrossDaylightSavingNights)
{
    testenv::ScopedTimeZone berlin("Europe/Berlin");
    const DateUtil du;
    // Spring: the night of 30/31 March 2024 has 23 hours; autumn 26/27 October has 25.
    for (const QDateTime &now : {at(2024, 3, 30, 12), at(2024, 10, 26, 12), at(2024, 3, 30, 0, 30)}) {
        clock->set(now);
        const QDateTime tomorrow = now.addDays(1);
        EXPECT_EQ(du.diffDay(tomorrow), 1) << now.toString().toStdString();
        EXPECT_TRUE(du.isTomorrow(tomorrow));
        EXPECT_EQ(du.diffDay(now.addDays(-1)), -1);
        EXPECT_EQ(du.diffDay(at(now.date().year(), now.date().month(), now.date().day(), 23, 59, 59)), 0);
    }
    clock->set(at(2024, 3, 30, 12));
    const QDateTime moved = du.dateByAddingDay(at(2024, 3, 30, 9, 15), 1);
    EXPECT_EQ(moved, at(2024, 3, 31, 9, 15));
    EXPECT_EQ(moved.time(), QTime(9, 15));
    EXPECT_EQ(du.dateByAddingDay(at(2024, 10, 27, 9, 15), -1), at(2024, 10, 26, 9, 15));
}

TEST_F(DateUtilTest, TodayTomorrowAndSeconds)
{
    clock->set(at(2024, 12, 31, 23, 30));
    const DateUtil du;
    EXPECT_TRUE(du.isToday(at(2024, 12, 31, 0, 0)));
    EXPECT_FALSE(du.isToday(at(2025, 1, 1, 0, 0)));
    EXPECT_TRUE(du.isTomorrow(at(2025, 1, 1, 23, 59)));
    EXPECT_TRUE(du.isSame(at(2025, 1, 1, 0, 0), at(2025, 1, 1, 23, 59, 59)));
    EXPECT_EQ(du.diffSec(at(2024, 12, 31, 23, 31)), 60);
    EXPECT_EQ(du.diffSec(at(2024, 12, 31, 23, 29)), -60);
    EXPECT_EQ(du.diffSec(at(2024, 12, 31, 23, 30).addMSecs(1500)), 1);
    EXPECT_EQ(du.diffSec(at(2024, 12, 31, 23, 30).addMSecs(-1500)), -1);
    EXPECT_EQ(du.dateWithHourMin(7, 5), at(2024, 12, 31, 7, 5));
}

TEST(DateUtil, MonthsHoursMinutesAndTimeReplacement)
{
    const DateUtil du;
    EXPECT_EQ(du.dateByAddingMonth(at(2023, 1, 31, 10, 20), 1), at(2023, 2, 28, 10, 20));
    EXPECT_EQ(du.dateByAddingMonth(at(2024, 1, 31, 10, 20), 1), at(2024, 2, 29, 10, 20));
    EXPECT_EQ(du.dateByAddingMonth(at(2024, 12, 15), 2), at(2025, 2, 15));
    EXPECT_EQ(du.dateByAddingHour(at(2024, 3, 5, 23, 10, 30), 2), at(2024, 3, 6, 1, 10, 30));
    EXPECT_EQ(du.dateByAddingMinute(at(2024, 3, 5, 23, 50, 30), 15), at(2024, 3, 6, 0, 5, 30));
    EXPECT_EQ(du.hourUnitFromDate(at(2024, 3, 5, 23, 30)), at(2024, 3, 6, 0, 0));
    EXPECT_EQ(du.hourUnitFromDate(at(2024, 3, 5, 9, 0)), at(2024, 3, 5, 10, 0));
    EXPECT_EQ(du.dateSetHourMinuteSecond(at(2024, 3, 5, 23, 30), 24, 0, 0), at(2024, 3, 6));
    EXPECT_EQ(du.dateSetMonthDay(at(2024, 3, 5, 8, 0), 2, 30), at(2024, 3, 1, 8, 0));
    EXPECT_EQ(du.dateSetDay(at(2024, 4, 5, 8, 0), 31), at(2024, 5, 1, 8, 0));
    EXPECT_EQ(du.mixDateTimeDate(at(2024, 4, 5, 8, 0), at(2020, 1, 1, 13, 45, 10)), at(2024, 4, 5, 13, 45, 10));
    EXPECT_EQ(du.getDateNoTimeFromDate(at(2024, 4, 5, 8, 7, 6)), at(2024, 4, 5));
    EXPECT_EQ(du.getDateNoSecFromDate(at(2024, 4, 5, 8, 7, 6).addMSecs(300)), at(2024, 4, 5, 8, 7));
}

TEST_F(DateUtilTest, FirstOfNextMonthIsRelativeToTheCurrentMonth)
{
    const DateUtil du;
    clock->set(at(2026, 12, 14, 9));
    EXPECT_EQ(du.date1StByAddingMonth(at(2026, 12, 20, 15, 30), 5), at(2027, 1, 1, 15, 30));
    // An event of another year still lands on the 1st after the current month.
    EXPECT_EQ(du.date1StByAddingMonth(at(2023, 6, 2, 8, 0), 1), at(2027, 1, 1, 8, 0));
    clock->set(at(2024, 1, 31, 9));
    EXPECT_EQ(du.date1StByAddingMonth(at(2024, 1, 31, 10, 0), 1), at(2024, 2, 1, 10, 0));
}

TEST(DateUtil, PartsAndComparisonTexts)
{
    const DateUtil du;
    const QDateTime d = at(2024, 3, 5, 7, 9);
    EXPECT_EQ(du.getMonthAtDate(d), 3);
    EXPECT_EQ(du.getDayAtDate(d), 5);
    EXPECT_EQ(du.getHourAtDate(d), 7);
    EXPECT_EQ(du.getMintAtDate(d), 9);
    EXPECT_EQ(du.minUnitValFromDate(d), 429);
    EXPECT_EQ(du.getWeekdayAtDate(at(2024, 3, 3)), 1); // Sunday
    EXPECT_EQ(du.getWeekdayAtDate(at(2024, 3, 9)), 7); // Saturday
    EXPECT_EQ(du.getStrYMDAtDate(d), "2024 3 5");
    EXPECT_EQ(du.getStrYMDAtDate(at(2024, 12, 25)), "20241225");
    EXPECT_EQ(du.getStrYMAtDate(d), "2024 3");
    EXPECT_NE(du.getStrYMDAtDate(at(2024, 1, 11)), du.getStrYMDAtDate(at(2024, 11, 1)));
}

TEST(DateUtil, WallTimesInDaylightSavingNightsResolveLikeTheStore)
{
    testenv::ScopedTimeZone berlin("Europe/Berlin");
    const DateUtil du;
    // 02:30 does not exist on 31 March 2024: the offset before the gap makes it 03:30.
    const QDateTime gap = DateUtil::dateFromComponents(2024, 3, 31, 2, 30, 0);
    ASSERT_TRUE(gap.isValid());
    EXPECT_EQ(gap, at(2024, 3, 31, 3, 30));
    EXPECT_EQ(du.dateByAddingDay(at(2024, 3, 30, 2, 30), 1), at(2024, 3, 31, 3, 30));
    // 02:30 happens twice on 27 October 2024: the first one (summer time) counts.
    const QDateTime twice = DateUtil::dateFromComponents(2024, 10, 27, 2, 30, 0);
    EXPECT_EQ(twice.offsetFromUtc(), 7200);
    EXPECT_EQ(twice.time(), QTime(2, 30));
    EXPECT_EQ(du.dateByAddingDay(at(2024, 10, 26, 2, 30), 1).offsetFromUtc(), 7200);
    // Ordinary times either side keep their own offsets.
    EXPECT_EQ(DateUtil::dateFromComponents(2024, 10, 27, 10, 0, 0).offsetFromUtc(), 3600);
    EXPECT_EQ(DateUtil::dateFromComponents(2024, 3, 31, 10, 0, 0).offsetFromUtc(), 7200);
    EXPECT_EQ(DateUtil::dateFromComponents(2024, 3, 31, 1, 59, 59).offsetFromUtc(), 3600);
}
