#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

// Cases of the language questions themselves install sources of their own;
// the fixture's end takes them away.
class LanguageTest : public EnvironmentTest
{
protected:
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

TEST_F(LanguageTest, IsJaFormatFollowsTheRegionAtOnceNotTheLanguageList)
{
    // The region is LC_ALL, else LC_TIME, else LANG; LANGUAGE chooses texts only.
    const struct
    {
        const char *lcAll, *lcTime, *lang, *language;
        bool jaFormat;
    } cases[] = {
        {"ja_JP.UTF-8", nullptr, nullptr, nullptr, true},
        {"en_GB.UTF-8", nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "en_US.UTF-8", "ja:en", false},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US:ja", true},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "en_US", true},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "ja", false},
        {"", "", "ja_JP.UTF-8", "en", true}, // empty counts as unset
    };
    for (const auto &c : cases) {
        testenv::ScopedEnvironment env(
            {{"LC_ALL", c.lcAll}, {"LC_TIME", c.lcTime}, {"LANG", c.lang}, {"LANGUAGE", c.language}});
        EXPECT_EQ(CommonLangTools::isJaFormat(), c.jaFormat)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "-") << " LC_TIME=" << (c.lcTime ? c.lcTime : "-")
            << " LANG=" << (c.lang ? c.lang : "-") << " LANGUAGE=" << (c.language ? c.language : "-");
    }
}

TEST_F(LanguageTest, TextsComeFromTheTableOfTheLanguageAndUnknownKeysShowThemselves)
{
    prefer({"en"});
    EXPECT_EQ(L("today"), "Today");
    EXPECT_EQ(L("NO_SUCH_KEY_ANYWHERE"), "NO_SUCH_KEY_ANYWHERE");
    prefer({"ja"});
    EXPECT_EQ(L("today"), QString::fromUtf8("今日"));
}
