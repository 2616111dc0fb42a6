#include "core/dates/minicalrange.h"
#include "core/dates/utilholyday.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/brchache.h"
#include "core/texts/utilregularexpression.h"
#include "core/texts/utilzurasistrchange.h"
#include "tests/support/dates.h"
#include "tests/support/environmentfixture.h"

#include <gtest/gtest.h>

using MiniCalRangeTest = EnvironmentTest;
using UtilZurasiStrChangeTest = EnvironmentTest;

TEST(UtilHolyday, ClassesDays)
{
    const UtilHolyday holidays;
    EXPECT_EQ(holidays.arHolydays().size(), 55);
    const struct
    {
        QDateTime date;
        UtilHolyday::DayClass expected;
    } cases[] = {
        {at(2016, 5, 5), UtilHolyday::Holiday},           // Thursday in the table
        {at(2016, 5, 6), UtilHolyday::Ordinary},          // Friday
        {at(2018, 8, 11), UtilHolyday::Holiday},          // Saturday in the table
        {at(2017, 8, 12), UtilHolyday::Saturday},
        {at(2016, 5, 5, 23, 59, 59), UtilHolyday::Holiday},
        {at(2017, 1, 1, 12), UtilHolyday::Holiday},       // Sunday
        {at(2017, 1, 2), UtilHolyday::Ordinary},
        {at(2026, 1, 1), UtilHolyday::Ordinary},          // no table after 2018
    };
    for (const auto &c : cases)
        EXPECT_EQ(holidays.isHolydayWithDate(c.date), c.expected) << c.date.toString().toStdString();
}

TEST(UtilHolyday, DateFromString)
{
    EXPECT_EQ(UtilHolyday::dateFromString("2016-05-05"), at(2016, 5, 5));
    EXPECT_EQ(UtilHolyday::dateFromString("2016/13/01"), at(2017, 1, 1));
    EXPECT_FALSE(UtilHolyday::dateFromString("2016/5/5").has_value());
    EXPECT_FALSE(UtilHolyday::dateFromString("2016/05/051").has_value());
}

TEST(BRChache, KeepsTheNewestWithinItsLimit)
{
    BRChache history;
    history.addStrig("a");
    EXPECT_EQ(history.count(), 0); // no limit set: keeps nothing

    history.setCountLimit(20);
    for (int i = 1; i <= 21; ++i)
        history.addStrig(QString::number(i));
    EXPECT_EQ(history.count(), 20);
    EXPECT_EQ(history.allStrings().first(), "21");
    EXPECT_EQ(history.allStrings().last(), "2");

    history.addStrig("5");
    EXPECT_EQ(history.count(), 20);
    EXPECT_EQ(history.allStrings().first(), "5");
    EXPECT_EQ(history.allStrings().count("5"), 1);

    history.addStrig(QString());
    EXPECT_EQ(history.allStrings().first(), "5");
    history.removeString("5");
    EXPECT_EQ(history.count(), 19);
}

TEST(BRChache, LoadedListIsCutAtTheNextAdd)
{
    BRChache history;
    history.setCountLimit(20);
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QString::number(i);
    history.inputSrcArray(thirty);
    EXPECT_EQ(history.count(), 30);
    EXPECT_EQ(history.outputSrcArray(), thirty);
    history.addStrig("new");
    EXPECT_EQ(history.count(), 20);
    EXPECT_EQ(history.outputSrcArray().last(), "new");
}

TEST_F(UtilZurasiStrChangeTest, TextsAndValues)
{
    setLanguage("en");
    EXPECT_EQ(UtilZurasiStrChange::day(0), L("today"));
    EXPECT_EQ(UtilZurasiStrChange::day(7), L("nextweek"));
    EXPECT_EQ(UtilZurasiStrChange::day(19), L("r_nextmonth"));
    EXPECT_EQ(UtilZurasiStrChange::day(3), "In 3 days");
    EXPECT_EQ(UtilZurasiStrChange::timezone(0), "00:00");
    EXPECT_EQ(UtilZurasiStrChange::timezone(15), "07:30");
    EXPECT_EQ(UtilZurasiStrChange::timezone(47), "23:30");
    EXPECT_EQ(UtilZurasiStrChange::time(0), L("now"));
    EXPECT_EQ(UtilZurasiStrChange::time(1), L("30min"));
    EXPECT_EQ(UtilZurasiStrChange::time(3), "1.5 hr");
    EXPECT_EQ(UtilZurasiStrChange::time(4), "2 hr");
    EXPECT_EQ(UtilZurasiStrChange::timezoneValue(15), 450);
    EXPECT_EQ(UtilZurasiStrChange::timeValue(3), 90);
    EXPECT_EQ(UtilZurasiStrChange::dayValue(17), 17);
}

TEST(UtilRegularExpression, Replaces)
{
    const struct
    {
        QString text, pattern, replacement, expected;
    } cases[] = {
        {"a1b22c", "[0-9]+", "#", "a#b#c"},
        {"John Smith", "(\\w+) (\\w+)", "$2 $1", "Smith John"},
        {"price", "price", "\\$5", "$5"},
        {"abc", "(", "x", "abc"}, // does not compile: unchanged
        {"aaa", "a", "$0$0", "aaaaaa"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilRegularExpression::replaceString(c.text, c.pattern, c.replacement), c.expected)
            << c.pattern.toStdString();

    EXPECT_EQ(UtilRegularExpression::replaceString("a-b", QStringList{"a", "b"}, QStringList{"x", "y"}), "x-y");
    EXPECT_EQ(UtilRegularExpression::replaceString("a-b", QStringList{"a", "b"}, QStringList{"x"}), "a-b");
    QString text = "one two";
    UtilRegularExpression::replaceMutableString(text, "o", "0");
    EXPECT_EQ(text, "0ne tw0");
}

TEST_F(MiniCalRangeTest, OffsetsFollowTheWeekStartAndWeeks)
{
    clock->set(at(2024, 3, 6, 10)); // a Wednesday
    EXPECT_EQ(MiniCalRange::getStartWeekOffset(0), -3);
    EXPECT_EQ(MiniCalRange::minOffset(0), -4);
    EXPECT_EQ(MiniCalRange::maxOffset(0, 4), 24);
    EXPECT_EQ(MiniCalRange::maxOffset(0, 8), -3 + 55);
    EXPECT_EQ(MiniCalRange::maxOffset(0, 1), -3 + 6);
    EXPECT_EQ(MiniCalRange::getStartWeekOffset(1), -2);

    clock->set(at(2024, 3, 3, 10)); // a Sunday
    EXPECT_EQ(MiniCalRange::getThisSunday(), 0);
    EXPECT_EQ(MiniCalRange::getStartWeekOffset(1), -6);
    clock->set(at(2024, 3, 4, 10)); // a Monday
    EXPECT_EQ(MiniCalRange::getStartWeekOffset(1), 0);
    clock->set(at(2024, 3, 9, 10)); // a Saturday
    EXPECT_EQ(MiniCalRange::getThisSunday(), -6);
    EXPECT_EQ(MiniCalRange::getThisMonday(), -5);
}

TEST_F(MiniCalRangeTest, FollowsTheSettingsAtEachCall)
{
    clock->set(at(2024, 3, 6, 10)); // a Wednesday
    auto settings = UserDefManager::sharedManager();
    settings->setInteger(0, "USERDEF_SETTINGS_WEEKSTART");
    settings->setInteger(3, "USERDEF_SETTINGS_NUMBEROFWEEKS"); // the stored choice 3 is 4 weeks
    EXPECT_EQ(MiniCalRange::minOffset(), -4);
    EXPECT_EQ(MiniCalRange::maxOffset(), 24);
    settings->setInteger(1, "USERDEF_SETTINGS_WEEKSTART");
    EXPECT_FALSE(MiniCalRange::weeksFromSunday());
    // Stored choices and the weeks they give; a damaged value is held to 1 to 8 weeks.
    const struct
    {
        qint64 stored;
        int weeks;
    } choices[] = {{7, 8}, {0, 1}, {-1, 1}, {-50, 1}, {8, 8}, {1000000, 8}, {qint64(1) << 40, 8}};
    for (const auto &c : choices) {
        settings->setInteger(c.stored, "USERDEF_SETTINGS_NUMBEROFWEEKS");
        EXPECT_EQ(MiniCalRange::numberOfWeeks(), c.weeks) << "stored " << c.stored;
        EXPECT_EQ(MiniCalRange::getStartWeekOffset(), -2);
        EXPECT_EQ(MiniCalRange::maxOffset(), -2 + c.weeks * 7 - 1) << "stored " << c.stored;
    }
}
