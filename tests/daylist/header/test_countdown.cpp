#include "daylist/header/dayheadertexts.h"
#include "daylist/header/nextcountdown.h"

#include "tests/daylist/daylistfixture.h"

#include <gtest/gtest.h>

namespace {

TEST(NextCountdown, RoundsToTheNearestMinuteAndEndsHalfAMinuteAfterTheStart)
{
    const QDateTime now(QDate(2024, 3, 20), QTime(10, 0));
    struct Case
    {
        qint64 secondsAhead;
        std::optional<NextCountdown> expected;
    };
    const Case cases[] = {
        {2 * 3600 + 5 * 60 + 40, NextCountdown{2, 6}},
        {2 * 3600 + 59 * 60 + 40, NextCountdown{3, 0}},
        {2 * 3600 + 5 * 60 + 29, NextCountdown{2, 5}},
        {29, NextCountdown{0, 0}},
        {-20, NextCountdown{0, 0}},
        {-30, NextCountdown{0, 0}},
        {-31, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextCountdown::to(now.addSecs(c.secondsAhead), now), c.expected) << c.secondsAhead << " s ahead";
    EXPECT_EQ(NextCountdown::to(QDateTime(), now), std::nullopt);
}

using CountdownText = DayListTest;

TEST_F(CountdownText, NamesTheSkinsTitleAndTheTimeOrLessThanAMinute)
{
    setSkin(0);
    EXPECT_EQ((NextCountdown{2, 6}).text(), QStringLiteral(" Next Event 02:06"));
    EXPECT_EQ((NextCountdown{0, 0}).text(), QStringLiteral(" Next Event less than a minute"));
    setSkin(57);
    EXPECT_EQ((NextCountdown{12, 0}).text(), QStringLiteral(" Next 12:00"));
    setSkin(6);
    EXPECT_EQ((NextCountdown{0, 1}).text(), QStringLiteral(" Next Schedule 00:01"));
    setLanguage(QStringLiteral("ja"));
    setSkin(0);
    EXPECT_EQ((NextCountdown{0, 0}).text(), QStringLiteral(" 次の予定 1分以内"));
}

// The day header's texts: the region's forms, or the US forms for the skins
// that ask for them.
TEST_F(CountdownText, HeaderTextsFollowTheRegionUnlessTheSkinAsksForUsForms)
{
    const QDateTime day(QDate(2024, 3, 20), QTime(10, 0));
    setRegion(QLocale(QLocale::Japanese, QLocale::Japan));
    const DayHeaderTexts japanese = DayHeaderTexts::forDate(day, false);
    EXPECT_EQ(japanese.day, QStringLiteral("20"));
    EXPECT_EQ(japanese.weekDay, QStringLiteral("水曜日"));
    EXPECT_EQ(japanese.yearMonth, QStringLiteral("3月 2024"));
    const DayHeaderTexts us = DayHeaderTexts::forDate(day, true);
    EXPECT_EQ(us.weekDay, QStringLiteral("Wednesday"));
    EXPECT_EQ(us.yearMonth, QStringLiteral("Mar 2024"));
}

} // namespace
