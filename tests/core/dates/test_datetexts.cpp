#include "core/dates/commondateformtools.h"
#include "core/foundation/commonlangtools.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class DateTexts : public EnvironmentTest
{
protected:
    // A device of that region and those preferred languages.
    void device(const char *region, const QStringList &languages)
    {
        setRegion(region);
        setPreferredLanguages(languages);
    }
};

} // namespace

TEST_F(DateTexts, StoredTextsAreGregorianWithAsciiDigitsInEveryLocale)
{
    const QLocale locales[] = {QLocale(QLocale::Japanese, QLocale::Japan),
                               QLocale(QLocale::Arabic, QLocale::Egypt),
                               QLocale(QLocale::Thai, QLocale::Thailand),
                               QLocale(QLocale::English, QLocale::UnitedStates)};
    for (const QLocale &locale : locales) {
        setLocale(locale);
        EXPECT_EQ(CommonDateFormTools::getBaseDateFormat(at(2024, 3, 5, 23, 59, 59)), "20240305");
        EXPECT_EQ(CommonDateFormTools::formatStringFromDateTimeFull(at(2024, 3, 5, 7, 8, 9)),
                  "20240305 07:08:09");
    }
}

TEST_F(DateTexts, DayTextsSortInDayOrder)
{
    const QString late = CommonDateFormTools::getBaseDateFormat(at(2024, 12, 31, 23, 59, 59));
    const QString next = CommonDateFormTools::getBaseDateFormat(at(2025, 1, 1, 0, 0, 0));
    EXPECT_EQ(late, CommonDateFormTools::getBaseDateFormat(at(2024, 12, 31)));
    EXPECT_LT(late, next);
}

TEST_F(DateTexts, EnglishDevice)
{
    device("en_US.UTF-8", {"en-US"});
    const QDateTime d = at(2024, 3, 5, 14, 7);
    EXPECT_EQ(CommonDateFormTools::formatStringFromDate1(d), "14:07");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDate2s(d), "3/5");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDate1s(d), "3/5\n14:07");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateDAY(d), "5");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateWeekDAY(d), "Tuesday");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateYearMonth(d), "Mar 2024");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateFull(d), "March 5, 2024");
    EXPECT_EQ(CommonDateFormTools::formatstringEventStartEnd(d, true), "Tue, Mar 05, 2024");
    EXPECT_EQ(CommonDateFormTools::formatstringEventStartEnd(d, false), "Tue, Mar 05, 2024 2:07 PM");
    // A 12-hour clock counts 12, 1 ... 11.
    EXPECT_EQ(CommonDateFormTools::formatstringEventStartEnd(at(2024, 3, 5, 12, 30), false),
              "Tue, Mar 05, 2024 12:30 PM");
    EXPECT_EQ(CommonDateFormTools::formatstringEventStartEnd(at(2024, 3, 5, 0, 15), false),
              "Tue, Mar 05, 2024 12:15 AM");
}

TEST_F(DateTexts, JapaneseDevice)
{
    device("ja_JP.UTF-8", {"ja-JP"});
    const QDateTime d = at(2024, 3, 5, 14, 7);
    EXPECT_EQ(CommonDateFormTools::formatStringFromDate2s(d), "3/5");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateWeekDAY(d), QString::fromUtf8("火曜日"));
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateWeekDAY_US(d), "Tuesday");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateYearMonth_US(d), "Mar 2024");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateFull(d), QString::fromUtf8("2024年3月5日火曜日"));
    EXPECT_EQ(CommonDateFormTools::formatstringEventStartEnd(d, true), QString::fromUtf8("2024/03/05 (火)"));
    EXPECT_EQ(CommonDateFormTools::formatstringEventStartEnd(d, false), QString::fromUtf8("03/05 (火) 14:07"));
}

TEST_F(DateTexts, FormattersKeepTheLocaleOfTheirFirstUse)
{
    device("en_US.UTF-8", {"en-US"});
    const QDateTime d = at(2024, 3, 5);
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateWeekDAY(d), "Tuesday");
    setRegion("de_DE.UTF-8");
    EXPECT_EQ(CommonDateFormTools::formatStringFromDateWeekDAY(d), "Tuesday");
    // A kind of text not asked for before takes the locale of now.
    EXPECT_EQ(CommonDateFormTools::formatStringFromDate2s(d), "5.3");
}

TEST_F(DateTexts, DisplayTextsFollowTheRegionNotTheLanguageList)
{
    const QDateTime d = at(2024, 3, 5, 14, 7);
    const struct
    {
        const char *lang, *language;
        QString weekday, eventStart;
    } cases[] = {
        {"en_US.UTF-8", "ja:en", "Tuesday", "Tue, Mar 05, 2024 2:07 PM"},
        {"ja_JP.UTF-8", "en_US:ja", QString::fromUtf8("火曜日"), QString::fromUtf8("火, 3月 05, 2024 2:07 午後")},
    };
    for (const auto &c : cases) {
        testenv::ScopedEnvironment env({{"LC_ALL", nullptr}, {"LC_TIME", nullptr}, {"LANG", c.lang}, {"LANGUAGE", c.language}});
        setLanguage(QStringLiteral("en-US"));
        EXPECT_EQ(CommonDateFormTools::formatStringFromDateWeekDAY(d), c.weekday) << c.lang;
        EXPECT_EQ(CommonDateFormTools::formatstringEventStartEnd(d, false), c.eventStart) << c.lang;
    }
}
