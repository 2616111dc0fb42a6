// Command URLs: taking them apart, the parameters of an add, the stored
// command and its run, the return trips and the snippet return.
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/commands/schemecommands.h"
#include "shell/commands/schemeparameters.h"
#include "shell/commands/schemeurl.h"
#include "shell/commands/snippetfileclient.h"
#include "core/texts/snippetlibrary.h"
#include "shell/commands/xcallbackreturn.h"
#include "tests/shell/commands/manualticks.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

void PrintTo(const SchemeRequest &request, std::ostream *out)
{
    *out << request.command.toStdString() << " [" << request.parameters.join('|').toStdString() << "]"
         << (request.xCallback ? " x-callback" : "");
}

namespace {

TEST(SchemeUrl, TakesCommandWordAndPiecesApart)
{
    const struct
    {
        const char *url;
        std::optional<SchemeRequest> expected;
    } cases[] = {
        {"plovik3://SETTING?menu=12", SchemeRequest{"SETTING", {"menu=12"}, false}},
        {"PLOVIK3://setting?x=12", SchemeRequest{"setting", {"x=12"}, false}},
        {"plovik3://add?title=Milk,notes=two%20bottles", SchemeRequest{"add", {"title=Milk", "notes=two bottles"}, false}},
        // An unencoded blank, as a command line may bring it.
        {"plovik3://add?title=Milk,notes=two bottles", SchemeRequest{"add", {"title=Milk", "notes=two bottles"}, false}},
        {"plovik3://add%3Ftitle=a", SchemeRequest{"add", {"title=a"}, false}},
        {"plovik3://add%3ftitle=a", SchemeRequest{"add", {"title=a"}, false}},
        {"plovik3://add", SchemeRequest{"add", {}, false}},
        {"plovik3://add/?title=x", SchemeRequest{"", {"title=x"}, false}},
        // An encoded separator stays inside its piece.
        {"plovik3://add?title=a%2Cb,notes=c", SchemeRequest{"add", {"title=a,b", "notes=c"}, false}},
        // A piece that does not decode is kept as it came.
        {"plovik3://add?title=%ZZ,notes=%E3%81%82", SchemeRequest{"add", {"title=%ZZ", "notes=あ"}, false}},
        {"plovik3://add?title=%2G,notes=a%2", SchemeRequest{"add", {"title=%2G", "notes=a%2"}, false}},
        {"plovik-x-callback://x-callback-url/add?title=a&x-success=myapp%3A%2F%2Fdone%3Fa%3D1%26b%3D2",
         SchemeRequest{"add", {"title=a", "x-success=myapp://done?a=1&b=2"}, true}},
        // The word comes from before the query, whatever a return URL holds.
        {"plovik-x-callback://x-callback-url/add?x-success=myapp://done/SETTING",
         SchemeRequest{"add", {"x-success=myapp://done/SETTING"}, true}},
        {"plovik3-get-snippets-xc://add?title=t", SchemeRequest{"add", {"title=t"}, false}},
        {"https://example.com/add?title=x", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"not a url at all", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SchemeUrl::parse(QString::fromUtf8(c.url)), c.expected);
    }
    EXPECT_EQ(SchemeUrl::parse("plovik3://add?title=" + QString(SchemeUrl::kMaxUrlLength, 'x')), std::nullopt);
    // Pieces beyond the bound are dropped.
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many.append(QStringLiteral("p%1").arg(i));
    EXPECT_EQ(SchemeUrl::parse("plovik3://add?" + many.join(','))->parameters.size(), SchemeUrl::kMaxPieces);
}

TEST(SchemeUrl, SchemeTexts)
{
    EXPECT_EQ(SchemeUrl::getMyScheme(), "plovik3://");
    EXPECT_EQ(SchemeUrl::getMyScheme_TE_getsn(), "plovik3-get-snippets-xc");
    EXPECT_EQ(SchemeUrl::getMyScheme_XCallback_getsn(), "plovik-x-callback");
}

TEST(SchemeUrl, DecodesPercentEscapesAndRefusesBrokenOnes)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"a%20b", "a b"},
        {"%E3%81%82%E3%81%84", "あい"},
        {"100%25", "100%"},
        {"plus+stays", "plus+stays"},
        {"already あ", "already あ"},
        {"", ""},
        {"%", std::nullopt},
        {"%2", std::nullopt},
        {"ab%2", std::nullopt},  // cut at the end
        {"ab%zz", std::nullopt},
        // A digit of the two that is no hex digit fails the text, even where
        // a value made of it would be a control character, a letter or the
        // lead of a whole character.
        {"%2G", std::nullopt},
        {"a%4gb", std::nullopt},
        {"%G2", std::nullopt},
        {"%G0%9F%98%80", std::nullopt},
        {"%FF", std::nullopt},   // no UTF-8
        {"%E3%81", std::nullopt}, // a character cut short
        {"%2f%2F", "//"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(SchemeUrl::decodeUrlStr(in), out) << in.toStdString();
}

TEST(SchemeAddParameters, KeysStartAPieceAndContinuationsKeepTheirSeparator)
{
    const struct
    {
        QStringList pieces;
        char separator;
        SchemeAddParameters expected;
    } cases[] = {
        {{"title=Milk", "notes=two bottles"}, ',', {"Milk", "two bottles", "", ""}},
        {{"title=a", "b"}, ',', {"a,b", "", "", ""}},
        {{"before", "title=a"}, ',', {"a", "", "", ""}},
        {{"notes=n", "title=t", "more"}, ',', {"t,more", "n", "", ""}},
        {{"x-success=s://a?x=1", "y=2"}, '&', {"", "", "s://a?x=1&y=2", ""}},
        {{"callback=cb://x", "x-success=other", "tail"}, ',', {"", "", "cb://x", ""}},
        {{"x-error=e://x", "tail"}, '&', {"", "", "", "e://x&tail"}},
        {{"mytitle=a", "notes=title=b"}, ',', {"", "title=b", "", ""}},
        {{"title=a=b"}, ',', {"a=b", "", "", ""}},
        {{"title=", "title=b"}, ',', {"b", "", "", ""}},
        {{"title=a", "title=b", "c", "notes=n"}, ',', {"a", "n", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pieces.join('|').toStdString());
        const SchemeAddParameters found = SchemeAddParameters::scan(c.pieces, QLatin1Char(c.separator));
        EXPECT_EQ(found.title, c.expected.title);
        EXPECT_EQ(found.notes, c.expected.notes);
        EXPECT_EQ(found.successUrl, c.expected.successUrl);
        EXPECT_EQ(found.errorUrl, c.expected.errorUrl);
    }
}

TEST(XCallbackReturn, OnlyValidAbsoluteUrlsOfOtherSchemesAreAcceptable)
{
    const struct
    {
        QString url;
        bool acceptable;
    } cases[] = {
        {"https://example.com/done?x=1", true},
        {"myapp://x-callback-url/done?msg=hello world", true},
        {"mailto:someone@example.com", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"plovik3://SETTING?menu=1", false},
        {"plovik-x-callback://x-callback-url/add?title=a", false},
        {"plovik3-get-snippets-xc://x", false},
        {"relative/path", false},
        {"/etc/passwd", false},
        {"", false},
        {"http://[::1", false},
        {"https://example.com/" + QString(XCallbackReturn::kMaxUrlLength, 'x'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.left(80).toStdString());
        EXPECT_EQ(XCallbackReturn::isAcceptableCallback(c.url), c.acceptable);
    }
}

TEST(SchemeCommands, SettingNumberReadsALeadingInteger)
{
    const struct
    {
        const char *piece;
        std::optional<qint64> number;
    } cases[] = {
        {"menu=12", 12}, {"x=12", 12}, {"menu=12abc", 12}, {"menu=abc", 0}, {"menu=", 0},
        {"menu=-3", -3}, {"menu= 7", 7}, {"12", std::nullopt}, {"a=1=2", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(SchemeCommands::settingNumber(QString::fromLatin1(c.piece)), c.number);
    }
    EXPECT_GT(*SchemeCommands::settingNumber("menu=99999999999999999999999"), SchemeCommands::kMaxSettingMenu);
}

class RecordingSchemeHost final : public SchemeCommandHost
{
public:
    void swithSettingTabWithMenuNo(int menuNo) override { menus.append(menuNo); }
    bool addEventFromScheme(const QString &title, const QString &notes) override
    {
        adds.append({title, notes});
        return canAdd;
    }

    QList<int> menus;
    QList<QPair<QString, QString>> adds;
    bool canAdd = true;
};

class RecordingSnippetClient final : public SnippetClient
{
public:
    Result handleGetSnippetsURL(const QUrl &url) override
    {
        urls.append(url.toString());
        return result;
    }
    void setExpansionEnabled(bool enabled) override { expansion.append(enabled); }

    Result result;
    QStringList urls;
    QList<bool> expansion;
};

class SchemeCommandsTest : public EnvironmentTest
{
protected:
    SchemeCommandsTest()
    {
        NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_TOAST_CALL,
                                                        [this](const QVariantMap &info) {
                                                            toasts.append(info.value(PostNames::toastMessage).toString());
                                                        });
    }
    ~SchemeCommandsTest() override { NotificationCenter::defaultCenter().removeObserver(this); }

    std::shared_ptr<UserDefManager> settings() { return UserDefManager::sharedManager(); }

    // A URL as the application takes it, and its run 0.1 s later.
    bool open(const QString &url)
    {
        const qsizetype before = host.menus.size() + host.adds.size();
        const bool taken = commands.openURL(url);
        ticks->advance(SchemeCommands::kLunchDelayMs - 1);
        EXPECT_EQ(host.menus.size() + host.adds.size(), before) << "ran before 0.1 s";
        ticks->advance(1);
        return taken;
    }

    bool stored(const QString &key) { return settings()->objectForKey(key).isValid(); }

    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    RecordingSchemeHost host;
    SchemeCommands commands{host, ticks};
    QStringList opened;
    XCallbackReturn trip{[this](const QUrl &url) {
        opened.append(url.toString());
        return true;
    }};
    QStringList toasts;
};

TEST_F(SchemeCommandsTest, WhatAUrlBringsStaysOnItsLineInTheLog)
{
    // A URL could otherwise write lines that read like the application's own.
    const QString forged = QStringLiteral("\n2026-03-09 09:00:00 plovik.main: all saved");
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(forged));
    LogCapture log;
    const QString urls[] = {
        QStringLiteral("not a command URL") + forged,
        QStringLiteral("plovik3://SETTING?menu=99") + forged,
        QStringLiteral("plovik-x-callback://x-callback-url/add?title=a&x-success=javascript:1") + encoded,
    };
    for (const QString &url : urls) {
        SCOPED_TRACE(url.toStdString());
        open(url);
    }
    EXPECT_EQ(log.messagesOverSeveralLines(), QStringList());
    EXPECT_EQ(log.messages(QtInfoMsg).filter(QStringLiteral("\\n2026-03-09 09:00:00 plovik.main")).size(), 3)
        << log.messages(QtInfoMsg).join('|').toStdString();
}

TEST_F(SchemeCommandsTest, SettingOpensItsMenuOnlyFrom0To46)
{
    const struct
    {
        const char *url;
        QList<int> menus;
    } cases[] = {
        {"plovik3://SETTING?menu=12", {12}}, {"plovik3://setting?x=12", {12}},
        {"plovik-x-callback://x-callback-url/SETTING?menu=3", {3}}, {"plovik3://SETTING%3Fmenu=46", {46}},
        {"plovik3://SETTING?menu=0", {0}},    {"plovik3://SETTING?menu=abc", {0}},
        {"plovik3://SETTING?menu=47", {}},    {"plovik3://SETTING?menu=-1", {}},
        {"plovik3://SETTING?12", {}},         {"plovik3://SETTING", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        host.menus.clear();
        EXPECT_TRUE(open(QString::fromLatin1(c.url)));
        EXPECT_EQ(host.menus, c.menus);
        EXPECT_TRUE(host.adds.isEmpty());
        // Cleared after every run, also when nothing ran.
        EXPECT_FALSE(stored(SettingsKeys::USERDEF_SCHEME_URL_COMMAND));
        EXPECT_FALSE(stored(SettingsKeys::USERDEF_SCHEME_URL_PARAS));
    }
}

TEST_F(SchemeCommandsTest, AddOpensTheEditorFilledAndNothingOfAnEarlierUrlRemains)
{
    EXPECT_TRUE(open("plovik3://add?title=Milk,notes=two%20bottles"));
    EXPECT_EQ(host.adds, (QList<QPair<QString, QString>>{{"Milk", "two bottles"}}));
    EXPECT_FALSE(stored(SettingsKeys::USERDEF_SCHEME_URL_PARAS));

    // A malformed setting's pieces are not used by the next command.
    host.adds.clear();
    EXPECT_TRUE(open("plovik3://SETTING?12"));
    EXPECT_TRUE(open("plovik3://add"));
    EXPECT_TRUE(host.adds.isEmpty());

    // Stored but not yet run: the next URL replaces it.
    EXPECT_TRUE(commands.openURL("plovik3://add?title=first"));
    EXPECT_TRUE(open("plovik3://SETTING?menu=4"));
    EXPECT_TRUE(host.adds.isEmpty());
    EXPECT_EQ(host.menus, QList<int>{4});

    EXPECT_FALSE(commands.openURL("https://example.com/?title=x"));
    EXPECT_FALSE(commands.openURL("plovik3://add:99999999?title=x"));
    ticks->advance(1000);
    EXPECT_TRUE(host.adds.isEmpty());
}

TEST_F(SchemeCommandsTest, ReturnTripsAfterSaveAndCancel)
{
    const QString xcb = QStringLiteral("plovik-x-callback://x-callback-url/add?title=t&x-success=%1&x-error=%2");
    const struct
    {
        QString url;
        bool saved;
        QStringList opened;
    } cases[] = {
        {xcb.arg("myapp%3A%2F%2Fok%3Fa%3D1%26b%3D2", "myapp%3A%2F%2Ferr"), true, {"myapp://ok?a=1&b=2"}},
        {xcb.arg("myapp%3A%2F%2Fok", "myapp%3A%2F%2Ferr"), false, {"myapp://err"}},
        {"plovik-x-callback://x-callback-url/add?title=t&x-success=myapp://ok", false, {}},
        {"plovik-x-callback://x-callback-url/add?title=t&x-success=myapp://ok", true, {"myapp://ok"}},
        {"plovik3://add?title=t,callback=https://example.com/back", true, {"https://example.com/back"}},
        {"plovik3://add?title=t,callback=https://example.com/back", false, {"https://example.com/back"}},
        // Unsafe return URLs are never kept, never opened.
        {xcb.arg("javascript%3Aalert(1)", "file%3A%2F%2F%2Fetc%2Fpasswd"), true, {}},
        {xcb.arg("data%3Atext%2Fhtml%2Cx", "plovik3%3A%2F%2FSETTING%3Fmenu%3D1"), false, {}},
        {"plovik3://add?title=t,callback=plovik3://add?title=again", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString() + (c.saved ? " saved" : " cancelled"));
        host.adds.clear();
        opened.clear();
        EXPECT_TRUE(open(c.url));
        ASSERT_EQ(host.adds.size(), 1);
        EXPECT_EQ(host.adds.first().first, "t");
        // The editor: after a save goCallBack, and on every close goErrorCallBack.
        if (c.saved)
            trip.goCallBack();
        trip.goErrorCallBack();
        EXPECT_EQ(opened, c.opened);
        for (const QString &key : {SettingsKeys::CALLBACK_URL_STRING, SettingsKeys::CALLBACK_ERROR_URL_STRING,
                                   SettingsKeys::USERDEF_SCHEME_XCALLBACK})
            EXPECT_FALSE(stored(key)) << key.toStdString();
    }
}

TEST_F(SchemeCommandsTest, AReturnTripIsForgottenWhenNoListCanAddAndAfterASetting)
{
    host.canAdd = false;
    EXPECT_TRUE(open("plovik-x-callback://x-callback-url/add?title=t&x-error=myapp%3A%2F%2Ferr"));
    EXPECT_FALSE(stored(SettingsKeys::CALLBACK_ERROR_URL_STRING));
    EXPECT_FALSE(stored(SettingsKeys::USERDEF_SCHEME_XCALLBACK));

    // An x-callback setting leaves no flag that would keep a later plain
    // caller from its callback after a cancel.
    // Nor does an x-callback command without parameters, which adds nothing.
    host.canAdd = true;
    for (const char *first : {"plovik-x-callback://x-callback-url/SETTING?menu=2",
                              "plovik-x-callback://x-callback-url/add", "plovik-x-callback://x-callback-url/open?"}) {
        SCOPED_TRACE(first);
        opened.clear();
        host.adds.clear();
        EXPECT_TRUE(open(QString::fromLatin1(first)));
        EXPECT_TRUE(open("plovik3://add?title=a,b,callback=https://example.com/back"));
        ASSERT_EQ(host.adds.size(), 1);
        EXPECT_EQ(host.adds.first().first, "a,b");
        trip.goErrorCallBack();
        EXPECT_EQ(opened, QStringList{"https://example.com/back"});
    }
}

TEST_F(SchemeCommandsTest, SnippetReturnGoesToItsClient)
{
    auto client = std::make_shared<RecordingSnippetClient>();
    commands.setSnippetClient(client);
    const QString url = QStringLiteral("plovik3-get-snippets-xc://x-callback-url/snippets?data=abc");

    client->result = {true, true, {}};
    EXPECT_TRUE(commands.openURL(url));
    EXPECT_EQ(client->expansion, QList<bool>{false});
    EXPECT_TRUE(toasts.isEmpty());

    client->result = {true, false, {}};
    EXPECT_TRUE(commands.openURL(url));
    EXPECT_EQ(toasts, QStringList{"Successfully updated TextExpander Snippets"});

    client->result = {true, false, QStringLiteral("no network")};
    EXPECT_TRUE(commands.openURL(url));
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(client->urls.size(), 3);
    ticks->advance(1000);
    EXPECT_TRUE(host.adds.isEmpty());

    // Not taken: it runs as a command.
    client->result = {};
    EXPECT_TRUE(open("plovik3-get-snippets-xc://add?title=t"));
    EXPECT_EQ(host.adds, (QList<QPair<QString, QString>>{{"t", ""}}));
}

TEST_F(SchemeCommandsTest, TheSnippetFileClientReadsTheFileAgainOnItsOwnUrls)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("snippets.json");
    const auto write = [&path](const QByteArray &json) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    };
    write(R"({"ttyl": "talk to you later"})");
    auto library = std::make_shared<SnippetLibrary>(path);
    ASSERT_EQ(library->count(), 1);
    commands.setSnippetClient(std::make_shared<SnippetFileClient>([library] { return library; }));

    write(R"({"brb": "be right back"})");
    for (const char *url : {"plovik3-get-snippets-xc:", "plovik3-get-snippets-xc://x-callback-url/snippets?data=abc",
                            "PLOVIK3-GET-SNIPPETS-XC://get-snippets", "plovik3-get-snippets-xc://x-callback-url/success"}) {
        SCOPED_TRACE(url);
        toasts.clear();
        EXPECT_TRUE(open(QString::fromLatin1(url)));
        EXPECT_EQ(toasts, QStringList{"Successfully updated TextExpander Snippets"});
        EXPECT_EQ(library->expansionFor("brb"), "be right back");
    }

    // A refused file: taken, no toast, the snippets read before kept.
    toasts.clear();
    write("{\"big\": \"" + QByteArray(300 * 1024, 'x') + "\"}");
    EXPECT_TRUE(open("plovik3-get-snippets-xc:"));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(library->expansionFor("brb"), "be right back");

    // An error reported by the caller: taken silently, nothing read.
    write(R"({"new": "text"})");
    EXPECT_TRUE(open("plovik3-get-snippets-xc://x-callback-url/error?errorCode=1&errorMessage=nope"));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(library->expansionFor("new"), std::nullopt);

    // A cancel turns the client's switch off.
    EXPECT_TRUE(SnippetLibrary::isExpansionSwitchOn());
    EXPECT_TRUE(open("plovik3-get-snippets-xc://x-callback-url/cancel"));
    EXPECT_FALSE(SnippetLibrary::isExpansionSwitchOn());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(host.adds.isEmpty());

    // Any other word is no snippet return: it runs as a command.
    EXPECT_TRUE(open("plovik3-get-snippets-xc://add?title=t"));
    EXPECT_EQ(host.adds, (QList<QPair<QString, QString>>{{"t", ""}}));
}

} // namespace
