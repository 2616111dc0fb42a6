// What the settings screens ask of the application, answered by the real
// delegate: the snippets read again, the current list reloaded at once.

#include "core/texts/snippetfile.h"
#include "core/texts/snippetlibrary.h"
#include "shell/screens/settingsservices.h"
#include "tests/shell/app/delegatefixture.h"

#include <QFile>

namespace {

TEST_F(DelegateTest, GetSnippetsReadsTheSnippetFileAgainAndStoresNothing)
{
    launch();
    const auto write = [](const QByteArray &json) {
        QFile file(SnippetFile::defaultPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    };
    ASSERT_NO_FATAL_FAILURE(write(R"({"ttyl": "talk to you later"})"));
    auto library = SnippetLibrary::sharedLibrary();
    ASSERT_EQ(library->expansionFor(QStringLiteral("ttyl")), QStringLiteral("talk to you later"));
    ASSERT_NO_FATAL_FAILURE(write(R"({"brb": "be right back"})"));
    const QStringList keysBefore = settings()->userDefault()->keys();
    delegate->settingsServices().getSnippets();
    EXPECT_EQ(library->expansionFor(QStringLiteral("brb")), QStringLiteral("be right back"));
    EXPECT_EQ(library->expansionFor(QStringLiteral("ttyl")), std::nullopt);
    EXPECT_EQ(settings()->userDefault()->keys(), keysBefore);
    QFile::remove(SnippetFile::defaultPath());
    SnippetLibrary::dropLibrary();
}

TEST_F(DelegateTest, TheCurrentListReloadsAtOnceForTheSettings)
{
    launch();
    settle();
    const int todayLoads = loadsOf(0);
    delegate->settingsServices().refreshCurrentList();
    settle();
    EXPECT_EQ(loadsOf(0), todayLoads + 1);
}

} // namespace
