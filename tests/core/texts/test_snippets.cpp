// The local snippet file: its bounds, and the library that reads it again.
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/snippetfile.h"
#include "core/texts/snippetlibrary.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/logcapture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SnippetFile, TakesTextPairsAndLeavesOutTheRest)
{
    const SnippetFile::Result read = SnippetFile::parse(R"json({
        "ttyl": "talk to you later",
        ";addr": "1 Main St\nSpringfield",
        "$(id)": "`echo no`",
        "two words": "blank in the abbreviation",
        "": "empty abbreviation",
        "num": 42,
        "list": ["a"]
    })json");
    ASSERT_TRUE(read.snippets.has_value()) << read.error.toStdString();
    const QHash<QString, QString> expected{{"ttyl", "talk to you later"},
                                           {";addr", "1 Main St\nSpringfield"},
                                           // Plain text both ways: nothing is evaluated.
                                           {"$(id)", "`echo no`"}};
    EXPECT_EQ(*read.snippets, expected);

    QJsonObject tooLong{{QString(SnippetFile::kMaxAbbreviationLength + 1, 'a'), "x"},
                        {"long", QString(SnippetFile::kMaxTextLength + 1, 'x')},
                        {"ok", QString(SnippetFile::kMaxTextLength, 'x')}};
    const SnippetFile::Result bounded = SnippetFile::parse(QJsonDocument(tooLong).toJson());
    ASSERT_TRUE(bounded.snippets.has_value());
    EXPECT_EQ(bounded.snippets->keys(), QStringList{"ok"});
}

TEST(SnippetFile, RefusesFilesBeyondItsBoundsOrOfAnotherShape)
{
    QJsonObject many;
    for (int i = 0; i <= SnippetFile::kMaxSnippets; ++i)
        many.insert(QStringLiteral("a%1").arg(i), "x");
    const QByteArray cases[] = {
        "", "not json", "[\"a\", \"b\"]", "\"text\"", QJsonDocument(many).toJson(QJsonDocument::Compact),
        "{\"a\": \"" + QByteArray(SnippetFile::kMaxFileBytes, 'x') + "\"}",
    };
    for (const QByteArray &json : cases) {
        SCOPED_TRACE(json.left(40).toStdString());
        const SnippetFile::Result read = SnippetFile::parse(json);
        EXPECT_FALSE(read.snippets.has_value());
        EXPECT_FALSE(read.error.isEmpty());
    }
}

class SnippetLibraryTest : public EnvironmentTest
{
protected:
    void writeFile(const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir dir;
    QString path = dir.filePath("snippets.json");
};

TEST_F(SnippetLibraryTest, ReadsOnFirstUseAndAgainOnlyWhenAsked)
{
    writeFile(R"({"ttyl": "talk to you later"})");
    SnippetLibrary library(path);
    EXPECT_EQ(library.expansionFor("ttyl"), "talk to you later");
    writeFile(R"({"brb": "be right back"})");
    EXPECT_EQ(library.expansionFor("brb"), std::nullopt);
    EXPECT_EQ(library.reload(), QString());
    EXPECT_EQ(library.expansionFor("brb"), "be right back");
    EXPECT_EQ(library.expansionFor("ttyl"), std::nullopt);
}

TEST_F(SnippetLibraryTest, AnOversizedFileIsRefusedWithAWarningAndKeepsWhatWasRead)
{
    writeFile(R"({"ttyl": "talk to you later"})");
    SnippetLibrary library(path);
    ASSERT_EQ(library.count(), 1);
    writeFile("{\"big\": \"" + QByteArray(SnippetFile::kMaxFileBytes, 'x') + "\"}");
    LogCapture log;
    EXPECT_FALSE(library.reload().isEmpty());
    EXPECT_EQ(log.messages().filter("snippet file refused").size(), 1) << log.messages().join('\n').toStdString();
    EXPECT_EQ(library.expansionFor("ttyl"), "talk to you later");

    // A file that is gone leaves none.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(library.reload().isEmpty());
    EXPECT_EQ(library.count(), 0);
}

TEST_F(SnippetLibraryTest, ExpansionNeedsTheSettingAndTheClientsSwitch)
{
    const auto settings = UserDefManager::sharedManager();
    // Off until chosen.
    EXPECT_FALSE(SnippetLibrary::isExpansionWanted());
    settings->setInteger(1, SettingsKeys::USERDEF_TE_0523);
    EXPECT_TRUE(SnippetLibrary::isExpansionSwitchOn());
    EXPECT_TRUE(SnippetLibrary::isExpansionWanted());
    SnippetLibrary::setExpansionSwitch(false);
    EXPECT_FALSE(SnippetLibrary::isExpansionWanted());
    relaunch();
    EXPECT_FALSE(SnippetLibrary::isExpansionSwitchOn()) << "kept across starts";
    SnippetLibrary::setExpansionSwitch(true);
    EXPECT_TRUE(SnippetLibrary::isExpansionWanted());
}

TEST_F(SnippetLibraryTest, TheSharedLibraryReadsTheDataFoldersFileAndGoesWithTheStart)
{
    const auto shared = SnippetLibrary::sharedLibrary();
    EXPECT_EQ(shared, SnippetLibrary::sharedLibrary());
    EXPECT_EQ(shared->path(), SnippetFile::defaultPath());
    EXPECT_TRUE(shared->path().startsWith(testenv::homeDir()));
    relaunch();
    EXPECT_NE(shared, SnippetLibrary::sharedLibrary());
}

} // namespace
