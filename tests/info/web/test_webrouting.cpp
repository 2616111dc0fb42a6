// The web screens' decisions as tables, without a web view: the help
// page's links, the blog viewer's seven rules in order, and the hiding
// scripts with their names as string literals; what a failed load toasts.

#include "info/web/webloadfailure.h"
#include "info/web/webrouting.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Action = WebDecision::Action;

const char *nameOf(Action action)
{
    switch (action) {
    case Action::Load: return "load";
    case Action::Refuse: return "refuse";
    case Action::OpenOutside: return "open outside";
    case Action::ErrorPageToast: return "error toast";
    case Action::PushBlog: return "push";
    }
    return "?";
}

TEST(HelpRouting, OwnSchemesGoOutOnlyFromClicksOrThePackagedPage)
{
    // Each row describes one navigation: its URL, whether a click made it, whether it is in the
    // main frame, and whether it starts from the packaged help page. The last field is the action
    // decide must return.
    const struct
    {
        const char *url;
        bool click;
        bool mainFrame;
        bool fromPackaged;
        Action action;
    } cases[] = {
        {"qrc:/help/derur_index.html", false, true, false, Action::Load},
        {"qrc:/help/derur_index.html#url", true, true, true, Action::Load},
        {"plovik3://add?title=Milk", true, true, true, Action::OpenOutside},
        {"plovik3://SETTING?menu=23", false, true, true, Action::OpenOutside},
        {"PLOVIK3://SETTING?menu=23", true, true, false, Action::OpenOutside},
        {"plovik://SETTING?menu=1", true, true, false, Action::OpenOutside},
        {"https://example.org/?next=plovik://SETTING", true, true, false, Action::OpenOutside},
        // Not clicked, not the packaged page, or in a frame: silently refused.
        {"plovik3://add?title=Milk", false, true, false, Action::Refuse},
        {"plovik3://add?title=Milk", true, false, true, Action::Refuse},
        {"https://example.org/?next=plovik://SETTING", false, true, false, Action::Refuse},
        // Web pages load in the view; files, data and scripts never.
        {"https://example.org/guide", true, true, true, Action::Load},
        {"http://example.org/guide", true, true, true, Action::Load},
        {"about:blank", false, true, false, Action::Load},
        {"file:///etc/passwd", true, true, true, Action::Refuse},
        {"data:text/html,<b>x</b>", true, true, true, Action::Refuse},
        {"qrc:/i18n/en.json", true, true, true, Action::Refuse},
        {"mailto:help@plovik.example", true, true, true, Action::Refuse},
    };
    for (const auto &c : cases) {
        // WebNavigation takes the URL, the click flag and the main-frame flag in that order;
        // fromPackaged is passed to decide separately.
        const WebNavigation navigation{QUrl(QString::fromUtf8(c.url)), c.click, c.mainFrame};
        const WebDecision decision = HelpRouting::decide(navigation, c.fromPackaged);
        EXPECT_EQ(decision.action, c.action) << c.url << " gave " << nameOf(decision.action);
        if (decision.action == Action::OpenOutside) {
            EXPECT_EQ(decision.url, navigation.url) << c.url << ": handed over as requested";
        }
    }
}

TEST(BlogRouting, TheSevenRulesInOrder)
{
    const BlogRouting::Addresses addresses{QUrl("https://blog.example/derur/"), QUrl("https://blog.example/error.html"),
                                           QUrl("https://store.example"), QUrl("https://ads.example")};
    const struct
    {
        const char *url;
        bool click;
        bool mainFrame;
        // rule names which of the seven rules decided. 0 appears only where none did, for the
        // unclicked blank page that loads.
        int rule;
        Action action;
    } cases[] = {
        // 1: the store's scheme, its plain product page, the advert's click address; clicked only.
        {"itms-apps://store.example/app/id1", true, true, 1, Action::OpenOutside},
        {"http://store.example/jp/app/plovik/id1", true, true, 1, Action::OpenOutside},
        {"https://ads.example/sp/click_sticky_ad?x=1", true, true, 1, Action::OpenOutside},
        {"https://ads.example/sp/click_sticky_ad", true, true, 7, Action::Refuse},
        {"itms-apps://store.example/app/id1", false, true, 7, Action::Refuse},
        {"itms-apps://store.example/app/id1", true, false, 7, Action::Refuse},
        // 1 before 3: a store link with "?pc" still goes out.
        {"http://store.example/jp/app/x?pc=1", true, true, 1, Action::OpenOutside},
        // 2: the error page, whatever the navigation.
        {"https://blog.example/error.html", false, true, 2, Action::ErrorPageToast},
        {"https://blog.example/error.html?from=x", true, true, 2, Action::ErrorPageToast},
        // 3: "?pc" anywhere, even on the blog.
        {"https://blog.example/derur/entry-2.html?pc", true, true, 3, Action::Refuse},
        {"https://blog.example/derur/entry-2.html?pc=on", false, true, 3, Action::Refuse},
        // 4: the application's schemes by the scheme itself; clicked to go out.
        {"plovik3://SETTING?menu=23", true, true, 4, Action::OpenOutside},
        {"plovik://SETTING?menu=1", true, true, 4, Action::OpenOutside},
        {"plovik3://SETTING?menu=23", false, true, 4, Action::Refuse},
        {"plovik3://SETTING?menu=23", true, false, 4, Action::Refuse},
        {"https://blog.example/derur/x?next=plovik3://SETTING", true, true, 6, Action::PushBlog},
        // 5: the store's secure product page, clicked.
        {"https://store.example/jp/app/plovik/id1", true, true, 5, Action::OpenOutside},
        {"https://store.example/jp/app/plovik/id1", false, true, 7, Action::Refuse},
        // 6: pages of the blog: https, its host and port, below its path.
        {"https://blog.example/derur/entry-2.html", true, true, 6, Action::PushBlog},
        {"https://blog.example/derur/entry-2.html", false, true, 6, Action::Load},
        {"https://blog.example/derur", false, true, 6, Action::Load},
        {"https://BLOG.example/derur/a", false, true, 6, Action::Load},
        {"http://blog.example/derur/entry-2.html", true, true, 7, Action::Refuse},
        {"https://blog.example:8443/derur/entry-2.html", true, true, 7, Action::Refuse},
        {"https://blog.example/derurx/entry.html", true, true, 7, Action::Refuse},
        {"https://blog.example/other/", true, true, 7, Action::Refuse},
        {"https://evil.example/?u=https://blog.example/derur/", true, true, 7, Action::Refuse},
        {"https://blog.example.evil.example/derur/", true, true, 7, Action::Refuse},
        // 7: anything else.
        {"https://other.example/", true, true, 7, Action::Refuse},
        {"https://other.example/", false, true, 7, Action::Refuse},
        {"file:///etc/passwd", false, true, 7, Action::Refuse},
        // A blank page: an empty frame loads, a click on it does nothing.
        {"about:blank", false, true, 0, Action::Load},
        {"about:blank", true, true, 7, Action::Refuse},
    };
    // Both the rule and the action are checked. A row that reaches the right action through a
    // later rule still fails: for example, the unclicked https store page must refuse under rule
    // 7, not under rule 5.
    for (const auto &c : cases) {
        const WebNavigation navigation{QUrl(QString::fromUtf8(c.url)), c.click, c.mainFrame};
        const WebDecision decision = BlogRouting::decide(navigation, addresses);
        EXPECT_EQ(decision.rule, c.rule) << c.url;
        EXPECT_EQ(decision.action, c.action) << c.url << " gave " << nameOf(decision.action);
        // For a push and for going out, the decision carries the requested URL as given; the blog
        // view test expects a pushed screen's target to be this URL.
        if (decision.action == Action::OpenOutside || decision.action == Action::PushBlog) {
            EXPECT_EQ(decision.url, navigation.url) << c.url;
        }
    }
}

TEST(BlogRouting, AStoreLinkThatCannotOpenGoesOnFromRuleTwo)
{
    const BlogRouting::Addresses addresses{QUrl("https://blog.example/derur/"), QUrl("https://blog.example/error.html"),
                                           QUrl("https://store.example"), QUrl("https://ads.example")};
    const struct
    {
        const char *url;
        int rule;
        Action action;
    } cases[] = {
        {"itms-apps://store.example/app/id1", 7, Action::Refuse},
        {"http://store.example/jp/app/x?pc=1", 3, Action::Refuse},
        {"https://ads.example/sp/click_sticky_ad?x=1", 7, Action::Refuse},
    };
    for (const auto &c : cases) {
        // The third argument starts matching at rule two, which skips rule 1. The itms-apps link
        // and the advert click therefore fall through to 7, while the http store link with ?pc is
        // caught by rule 3.
        const WebDecision decision =
            BlogRouting::decide({QUrl(QString::fromUtf8(c.url)), true, true}, addresses, 2);
        EXPECT_EQ(decision.rule, c.rule) << c.url;
        EXPECT_EQ(decision.action, c.action) << c.url;
    }
}

TEST(BlogRouting, WithoutAddressesOnlyOwnLinksAndTheStoreSchemeAct)
{
    const BlogRouting::Addresses none;
    // With every address empty, the blog, error page, store page and advert rules have nothing to
    // match. Only the store scheme (rule 1) and the own schemes (rule 4) are recognised, and an
    // http store path falls to 7.
    EXPECT_EQ(BlogRouting::decide({QUrl("https://blog.example/derur/a"), true, true}, none).action, Action::Refuse);
    EXPECT_EQ(BlogRouting::decide({QUrl("http://store.example/jp/app/x"), true, true}, none).rule, 7);
    EXPECT_EQ(BlogRouting::decide({QUrl("itms-apps://x"), true, true}, none).rule, 1);
    EXPECT_EQ(BlogRouting::decide({QUrl("plovik3://x"), true, true}, none).rule, 4);
    // A loopback blog for tests and local mirrors: http counts as its scheme.
    const BlogRouting::Addresses local{QUrl("http://127.0.0.1:8080/blog"), {}, {}, {}};
    // With a loopback base, http counts as the blog's scheme, and a page on the same host, port
    // and path prefix is pushed.
    EXPECT_EQ(BlogRouting::decide({QUrl("http://127.0.0.1:8080/blog/e2"), true, true}, local).action,
              Action::PushBlog);
    // The same loopback path on port 8081 is refused because the port must match the base exactly.
    EXPECT_EQ(BlogRouting::decide({QUrl("http://127.0.0.1:8081/blog/e2"), true, true}, local).action,
              Action::Refuse);
}

TEST(HidingScripts, NamesGoInAsStringLiterals)
{
    const struct
    {
        QString name;
        QString literal;
    } cases[] = {
        {"header", "\"header\""},
        {"a'b", "\"a'b\""},
        {"a\"b", "\"a\\\"b\""},
        {"x\\y", "\"x\\\\y\""},
        {"');alert(1);//", "\"');alert(1);//\""},
        {QString::fromUtf8("改\u2028行"), QString::fromUtf8("\"改\\u2028行\"")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HidingScripts::jsString(c.name), c.literal) << c.name.toStdString();
        // The literal reads back as the name.
        const QJsonDocument back = QJsonDocument::fromJson(("[" + c.literal + "]").toUtf8());
        EXPECT_EQ(back.array().at(0).toString(), c.name);
    }
    const QStringList scripts = HidingScripts::scriptsFor(QStringLiteral("ad"));
    // scriptsFor gives three scripts for one name, looking it up by class, by id and by name
    // attribute, in that order.
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_TRUE(scripts[0].contains("getElementsByClassName(\"ad\")"));
    EXPECT_TRUE(scripts[1].contains("getElementById(\"ad\")"));
    EXPECT_TRUE(scripts[2].contains("getElementsByName(\"ad\")"));
    for (const QString &script : scripts)
        EXPECT_TRUE(script.startsWith("setTimeout(function(){") && script.endsWith("}, 0);"));
}

TEST(HidingScripts, ThreeBatchesAfterEachLoad)
{
    // The footer id passed in is placed among fixed names, fourth in the first batch. The three
    // batches go out 0, 100 and 200 ms after each load.
    const QList<HidingScripts::Batch> batches = HidingScripts::batches(QStringLiteral("blog_footer"));
    ASSERT_EQ(batches.size(), 3);
    EXPECT_EQ(batches[0].delayMs, 0);
    EXPECT_EQ(batches[1].delayMs, 100);
    EXPECT_EQ(batches[2].delayMs, 200);
    EXPECT_EQ(batches[0].names, (QStringList{"header_menu", "header", "entry_title", "blog_footer", "contents_footer",
                                             "tb_url", "pager", "page_top", "yjAdWrapper"}));
    EXPECT_EQ(batches[1].names, (QStringList{"mopo_ad_appImage", "yads", "powered", "ad", "copyright", "ad02"}));
    EXPECT_EQ(batches[2].names,
              (QStringList{"adfunnel_sp", "footer_contents", "footer_menu", "address", "ad_footer"}));
    // This host yields blog_footer, the same id the batches above were built with.
    EXPECT_EQ(HidingScripts::footerIdFor(QUrl("https://blog.example.net/derur/")), "blog_footer");
}

} // namespace

namespace {

// The engine's network error codes a failed page load reports, by the text
// it toasts (the texts themselves: test_blogview).
TEST(WebLoadFailure, TheCommonEngineErrorsHaveTextsOfTheirOwn)
{
    using Kind = WebLoadFailure::Kind;
    const struct
    {
        int code;
        Kind kind;
    } cases[] = {
        {-3, Kind::Cancelled},       {-102, Kind::Refused},       {-105, Kind::NameNotFound},
        {-137, Kind::NameNotFound},  {-7, Kind::TimedOut},        {-118, Kind::TimedOut},
        {-311, Kind::UnsafeRedirect}, {-8, Kind::TooLarge},       {-325, Kind::TooLarge},
        {-2, Kind::Other},           {-200, Kind::Other},         {404, Kind::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebLoadFailure::kindOf(c.code), c.kind) << c.code;
}

} // namespace
