// The one route for outside URLs, with an opener that records instead of
// opening and a desktop whose handlers the test chooses.

#include "core/foundation/mainthread.h"
#include "platform/desktop/schemehandlerlookup.h"
#include "shell/app/urlrouter.h"
#include "tests/core/calendar/wrapperfixture.h"

#include <QThread>

#include <thread>

namespace {

class RecordingOpener final : public DesktopUrlOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url.toString(QUrl::FullyEncoded));
        onMainThread = onMainThread && MainThread::isCurrent();
        return answer;
    }

    QStringList opened;
    bool answer = true;
    bool onMainThread = true;
};

class ChosenHandlers final : public SchemeHandlerLookup
{
public:
    bool hasHandler(const QString &scheme) const override { return schemes.contains(scheme.toLower()); }
    QStringList schemes;
};

class UrlRouterTest : public WrapperTest
{
protected:
    void SetUp() override
    {
        WrapperTest::SetUp();
        router = std::make_shared<UrlRouter>(opener, handlers);
    }

    std::vector<RecordingCoreShell::Alert> alerts() const { return shell->alerts(); }

    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<ChosenHandlers> handlers = std::make_shared<ChosenHandlers>();
    std::shared_ptr<UrlRouter> router;
};

TEST_F(UrlRouterTest, OpensRewritesRefusesAndTellsTheUser)
{
    struct Case
    {
        const char *url;
        int mapSetting;
        QStringList handlers;
        bool openerAnswer;
        const char *expectedOpen; // nullptr: the desktop is not asked
        bool expectedResult;
        const char *alertedName; // nullptr: no alert
    };
    const std::vector<Case> cases = {
        {"https://example.com/a?b=c", 0, {}, true, "https://example.com/a?b=c", true, nullptr},
        {"http://example.com/", 0, {}, false, "http://example.com/", false, "http://example.com/"},
        {"file:///etc/passwd", 0, {"file"}, true, nullptr, false, "file:///etc/passwd"},
        {"data:text/html,<b>x</b>", 0, {"data"}, true, nullptr, false, "data:text/html,%3Cb%3Ex%3C/b%3E"},
        {"JavaScript:alert(1)", 0, {"javascript"}, true, nullptr, false, "javascript:alert(1)"},
        {"mailto:someone@example.com", 0, {"mailto"}, true, "mailto:someone@example.com", true, nullptr},
        {"mailto:someone@example.com", 0, {}, true, nullptr, false, "mailto:someone@example.com"},
        {"tel:123", 0, {"tel"}, false, "tel:123", false, "tel:123"},
        // Map links: to the map application only with the setting 1.
        {"maps://?q=Tokyo", 1, {"comgooglemaps"}, true, "comgooglemaps://maps?q=Tokyo", true, nullptr},
        {"maps://?q=Tokyo", 1, {}, true, nullptr, false, "GoogleMaps"},
        {"maps://?q=Tokyo", 0, {"maps"}, true, "maps://?q=Tokyo", true, nullptr},
        {"maps://?q=Tokyo", 2, {"maps"}, true, "maps://?q=Tokyo", true, nullptr},
        // The value ends at a second "=" or a ":"; it is encoded once.
        {"maps://?q=Tokyo%20Tower&z=3", 1, {"comgooglemaps"}, true, "comgooglemaps://maps?q=Tokyo%20Tower%26z", true,
         nullptr},
        {"maps://?q=Tokyo:Station", 1, {"comgooglemaps"}, true, "comgooglemaps://maps?q=Tokyo", true, nullptr},
        {"maps://?q=%E6%9D%B1%E4%BA%AC", 1, {"comgooglemaps"}, true, "comgooglemaps://maps?q=%E6%9D%B1%E4%BA%AC",
         true, nullptr},
        {"https://www.openstreetmap.org/search?query=Kyoto", 1, {"comgooglemaps"}, true,
         "comgooglemaps://maps?q=Kyoto", true, nullptr},
        // No value to take: opened as it is.
        {"maps:Tokyo", 1, {"maps"}, true, "maps:Tokyo", true, nullptr},
        // Without a scheme a text would be read as a local path.
        {"etc/passwd", 0, {}, true, nullptr, false, "etc/passwd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        settings()->setInteger(c.mapSetting, UrlRouter::kMapAppSettingKey);
        handlers->schemes = c.handlers;
        opener->answer = c.openerAnswer;
        const size_t alertsBefore = alerts().size();

        // Silently: the same answer, and a failure is left to the caller.
        EXPECT_EQ(router->openURLSilently(QUrl(QString::fromUtf8(c.url))), c.expectedResult);
        EXPECT_EQ(alerts().size(), alertsBefore);
        opener->opened.clear();

        EXPECT_EQ(router->openURL(QUrl(QString::fromUtf8(c.url))), c.expectedResult);
        EXPECT_EQ(opener->opened, c.expectedOpen ? QStringList{QString::fromUtf8(c.expectedOpen)} : QStringList{});
        const auto after = alerts();
        if (!c.alertedName) {
            EXPECT_EQ(after.size(), alertsBefore);
            continue;
        }
        ASSERT_EQ(after.size(), alertsBefore + 1);
        EXPECT_EQ(after.back().title, "ERROR");
        EXPECT_EQ(after.back().message, QStringLiteral("%1 is not installed.").arg(QString::fromUtf8(c.alertedName)));
        EXPECT_EQ(after.back().button, "OK");
    }
}

TEST_F(UrlRouterTest, NullUrlsOwnSchemesAndOtherThreads)
{
    EXPECT_FALSE(router->openURL(QUrl()));
    EXPECT_TRUE(alerts().empty()) << "a null URL is refused without an alert";

    // The application's own URLs come back to it instead of a second start.
    QStringList own;
    router->setOwnUrlHandler([&own](const QUrl &url) {
        own.append(url.toString());
        return true;
    });
    EXPECT_TRUE(router->openURL(QUrl("plovik3://SETTING?menu=12")));
    EXPECT_TRUE(router->openURL(QUrl("PLOVIK-X-CALLBACK://x-callback-url/add?title=a")));
    EXPECT_EQ(own.size(), 2);
    EXPECT_TRUE(opener->opened.isEmpty());

    // Asked from another thread, the desktop is still asked on the main thread.
    bool opened = false;
    std::thread worker([&] { opened = router->openURL(QUrl("https://example.com/")); });
    ASSERT_TRUE(testenv::pumpUntil([&] { return !opener->opened.isEmpty(); }));
    worker.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(opener->onMainThread);

    // The process's route is the router once installed.
    UrlOpening::install(router);
    EXPECT_TRUE(UrlOpening::open(QUrl("https://example.org/")));
    EXPECT_EQ(opener->opened.last(), "https://example.org/");
    UrlOpening::install(nullptr);
    EXPECT_FALSE(UrlOpening::open(QUrl("https://example.org/"))) << "without a route nothing opens";
}

// The question asked before offering something that needs an application:
// answered from the same rules, opening nothing and telling no one.
TEST_F(UrlRouterTest, CanOpenAnswersByTheSameRulesWithoutOpeningOrTelling)
{
    struct Case
    {
        const char *url;
        QStringList handlers;
        bool expected;
    };
    const Case cases[] = {
        {"https://example.com/", {}, true},
        {"http://example.com/", {}, true},
        {"vintrelbrennjp://vintrelbrennjp?date,2024,3,21,9,0,0,,START", {"vintrelbrennjp"}, true},
        {"vintrelbrennjp://vintrelbrennjp?date,2024,3,21,9,0,0,,START", {"ringvale"}, false},
        {"RINGVALE://add?title=x", {"ringvale"}, true},
        {"mailto:?subject=a&body=b", {}, false},
        {"file:///etc/passwd", {"file"}, false},
        {"data:text/plain,x", {"data"}, false},
        {"javascript:alert(1)", {"javascript"}, false},
        {"etc/passwd", {""}, false},
        {"", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        handlers->schemes = c.handlers;
        EXPECT_EQ(router->canOpenURL(QUrl(QString::fromUtf8(c.url))), c.expected);
    }
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_TRUE(alerts().empty());

    // Our own schemes once the application takes them; the process's route answers too.
    EXPECT_FALSE(router->canOpenURL(QUrl("plovik3://SETTING?menu=1")));
    router->setOwnUrlHandler([](const QUrl &) { return true; });
    EXPECT_TRUE(router->canOpenURL(QUrl("plovik3://SETTING?menu=1")));
    EXPECT_FALSE(UrlOpening::canOpen(QUrl("https://example.org/"))) << "without a route nothing can open";
    UrlOpening::install(router);
    EXPECT_TRUE(UrlOpening::canOpen(QUrl("https://example.org/")));
    UrlOpening::install(nullptr);
}

} // namespace
