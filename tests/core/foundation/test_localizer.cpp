#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"

#include <QLocale>

#include <gtest/gtest.h>

class LanguageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CommonLangTools::setPreferredLanguagesSource(nullptr);
        Localizer::reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    static void prefer(const QStringList &languages)
    {
        CommonLangTools::setPreferredLanguagesSource([languages] { return languages; });
        Localizer::reset();
    }
};

TEST_F(LanguageTest, IsJaOnlyForExactlyJaOrJaJpFirst)
{
    const struct
    {
        QStringList languages;
        bool ja;
    } cases[] = {
        {{"ja"}, true},
        {{"ja-JP", "en"}, true},
        {{"en-US", "ja"}, false},
        {{"ja-Jpan-JP"}, false},
        {{"ja-US"}, false},
        {{}, false},
    };
    for (const auto &c : cases) {
        prefer(c.languages);
        EXPECT_EQ(CommonLangTools::isJa(), c.ja) << c.languages.join(',').toStdString();
    }
}

TEST_F(LanguageTest, IsJaIsKeptUntilTheCacheIsReset)
{
    QStringList languages{"ja"};
    CommonLangTools::setPreferredLanguagesSource([&] { return languages; });
    EXPECT_TRUE(CommonLangTools::isJa());
    languages = {"en"};
    EXPECT_TRUE(CommonLangTools::isJa());
    CommonLangTools::resetCache();
    EXPECT_FALSE(CommonLangTools::isJa());
}

TEST_F(LanguageTest, IsJaFormatFollowsTheRegionAtOnce)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_TRUE(CommonLangTools::isJaFormat());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_FALSE(CommonLangTools::isJaFormat());
}

TEST_F(LanguageTest, TextsComeFromTheTableOfTheLanguageAndUnknownKeysShowThemselves)
{
    prefer({"en"});
    EXPECT_EQ(L("today"), "Today");
    EXPECT_EQ(L("NO_SUCH_KEY_ANYWHERE"), "NO_SUCH_KEY_ANYWHERE");
    prefer({"ja"});
    EXPECT_EQ(L("today"), QString::fromUtf8("今日"));
}
