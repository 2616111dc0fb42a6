// The blog viewer in its web view on a virtual display against a blog on
// the fixture server: the entry loads with its header and advertising
// hidden; clicked links push another entry, go out or do nothing by the
// rules, javascript: links (in a frame too) nothing; the error page and
// failed loads toast in the user's language, a cancelled load does not; a
// load past its time or size ends with a toast, one that loaded in time
// does not; back loads in place; two screens one after the other on the
// real clock; and its pictures (build/gallery/info_blog.png).

#include "info/blog/blogviewcontroller.h"
#include "info/web/pageloadlimit.h"

#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/overlays/activityindicator.h"

#include "tests/info/web/webfixture.h"
#include "tests/support/gallerysheet.h"

#include <QPointer>
#include <functional>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEngineLoadingInfo>

namespace {

using Mode = FixtureHttpServer::Reply::Mode;

class BlogViewTest : public WebScreenTest
{
protected:
    void SetUp() override
    {
        WebScreenTest::SetUp();
        if (IsSkipped())
            return;
        setAddress(InfoEndpoints::Address::BlogBase, server.url("/blog/"));
        setAddress(InfoEndpoints::Address::BlogErrorPage, server.url("/blog/error.html"));
        setAddress(InfoEndpoints::Address::StoreWeb, server.url("/store"));
        setAddress(InfoEndpoints::Address::AdClick, server.url("/ads"));
        server.set("/blog/entry1.html", FixtureHttpServer::html(entry(1)));
        server.set("/blog/entry2.html", FixtureHttpServer::html(entry(2)));
        server.set("/blog/frame.html", FixtureHttpServer::html(R"HTML(<!DOCTYPE html><html><body>
<a id="script" href="javascript:top.document.title='changed';void(0)">a script in a frame</a></body></html>)HTML"));
    }

    QByteArray entry(int number) const
    {
        const QString port = QString::number(server.port());
        return QStringLiteral(R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Entry %1</title>
<style>body{font-family:sans-serif;margin:0} .header{background:#c33;color:#fff;padding:30px;font-size:22px}
#content{padding:14px;font-size:16px;line-height:1.6} a{display:block;padding:8px 14px;font-size:16px}</style></head>
<body><div class="header">BLOG HEADER</div><div id="127_footer">BLOG FOOTER</div><div name="ad">ADVERT</div>
<div class="yads">MORE ADVERTS</div>
<div id="content"><h2>おすすめ設定 %1 / Recommended settings %1</h2>
<p>スワイプで予定をずらすとき、明日・来週・時間帯のボタンを自分の使い方に合わせておくと便利です。</p>
<p>Set the postpone buttons to the days and times you use most.</p></div>
<a id="next" href="/blog/entry2.html">next entry</a>
<a id="other" href="https://other.example/">another site</a>
<a id="pc" href="/blog/entry2.html?pc">pc edition</a>
<a id="store" href="http://127.0.0.1:%2/store/jp/app/plovik/id1">store page</a>
<a id="securestore" href="https://127.0.0.1:%2/store/jp/app/plovik/id2">secure store page</a>
<a id="advert" href="http://127.0.0.1:%2/ads/sp/click_sticky_ad?c=1">advert</a>
<a id="own" href="plovik3://SETTING?menu=23">a setting</a>
<a id="error" href="/blog/error.html">broken link</a>
<a id="script" href="javascript:document.title='changed';void(0)">a script</a>
<a id="mark" href="#" onclick="document.body.dataset.marks=String(Number(document.body.dataset.marks||0)+1);return false;">mark</a>
<iframe id="frame" src="/blog/frame.html" style="border:0;height:60px;width:100%"></iframe>
</body></html>)HTML")
            .arg(number)
            .arg(port)
            .toUtf8();
    }

    BlogViewController *openBlog(NavigationStack *stack, const QUrl &target,
                                 std::function<void(const QUrl &, const QString &)> onPageShown = {})
    {
        auto *blog = new BlogViewController;
        blog->setWindowTitle(QStringLiteral("Recommended settings"));
        blog->setTargetURL(target);
        // Before the push: on a quick machine the page shows while it runs.
        if (onPageShown)
            blog->setPageShownHandler(std::move(onPageShown));
        push(stack, blog);
        return blog;
    }

    bool loaded(BlogViewController *blog, const QUrl &url)
    {
        return waitFor([&] { return blog->webView()->url() == url && pageReady(blog->webView()); });
    }

    // The page at url loaded, its hiding scripts sent and the cover gone.
    bool shown(BlogViewController *blog, const QUrl &url)
    {
        return waitFor([&] {
            return blog->webView()->url() == url && blog->hiddenLoads() >= 1 && blog->isWebviewShown() &&
                   blog->fadeCover()->isHidden() && !blog->actInd()->isAnimating() && pageReady(blog->webView());
        });
    }

    // The entry's header, footer and adverts hidden: the hiding scripts do it
    // in the page's own time, a moment after the view has sent them.
    bool hidingDone(BlogViewController *blog)
    {
        return waitFor([&] {
            return evaluate(blog->webView(),
                            QStringLiteral("['.header', '#\\\\31 27_footer', '[name=ad]', '.yads'].every("
                                           "s => getComputedStyle(document.querySelector(s)).display === 'none')"))
                .toBool();
        });
    }

    // Clicks the page's mark link and waits for its script: every click
    // before it has been handled by then.
    bool markClicked(QWebEngineView *view)
    {
        const int before = evaluate(view, QStringLiteral("Number(document.body.dataset.marks||0)")).toInt();
        return clickElement(view, QStringLiteral("#mark")) && waitFor([&] {
                   return evaluate(view, QStringLiteral("Number(document.body.dataset.marks||0)")).toInt() > before;
               });
    }

    QString displayOf(BlogViewController *blog, const QString &selector)
    {
        return evaluate(blog->webView(),
                        QStringLiteral("getComputedStyle(document.querySelector(%1)).display").arg(jsonString(selector)))
            .toString();
    }
};

TEST_F(BlogViewTest, TheEntryLoadsWithItsHeaderAndAdvertsHidden)
{
    NavigationStack *stack = openStack();
    BlogViewController *blog = openBlog(stack, server.url("/blog/entry1.html"));
    ASSERT_TRUE(loaded(blog, server.url("/blog/entry1.html")));
    ASSERT_TRUE(waitFor([&] { return blog->hiddenLoads() >= 1; }));
    step(50);
    ASSERT_TRUE(hidingDone(blog));
    EXPECT_EQ(displayOf(blog, ".header"), "none");
    EXPECT_EQ(displayOf(blog, "#\\31 27_footer"), "none");
    EXPECT_EQ(displayOf(blog, "[name=ad]"), "none");
    EXPECT_EQ(displayOf(blog, ".yads"), "none");
    EXPECT_EQ(displayOf(blog, "#content"), "block");
    EXPECT_TRUE(blog->isWebviewShown());
    step(BlogViewController::kFadeMs + 20);
    EXPECT_TRUE(blog->fadeCover()->isHidden());
    EXPECT_TRUE(toasts.isEmpty());

    // Hiding twice runs one fade, which ends on time.
    blog->hideWebview();
    step(100);
    blog->hideWebview();
    step(110);
    EXPECT_DOUBLE_EQ(ViewLayer::of(blog->fadeCover())->opacity(), 1.0);
    EXPECT_FALSE(blog->isWebviewShown());
}

TEST_F(BlogViewTest, ClickedLinksFollowTheRules)
{
    NavigationStack *stack = openStack();
    BlogViewController *blog = openBlog(stack, server.url("/blog/entry1.html"));
    // Its header and adverts hidden first: hidden while a click is on its
    // way, they would move another link under it.
    ASSERT_TRUE(shown(blog, server.url("/blog/entry1.html")));
    ASSERT_TRUE(hidingDone(blog));
    const QString port = QString::number(server.port());
    const struct
    {
        const char *link;
        const char *frame; // nullptr: the page itself
        const char *opened; // nullptr: nothing goes out
        bool toast;
    } links[] = {
        {"#other", nullptr, nullptr, false},
        {"#pc", nullptr, nullptr, false},
        {"#store", nullptr, "http://127.0.0.1:%1/store/jp/app/plovik/id1", false},
        {"#securestore", nullptr, "https://127.0.0.1:%1/store/jp/app/plovik/id2", false},
        {"#advert", nullptr, "http://127.0.0.1:%1/ads/sp/click_sticky_ad?c=1", false},
        {"#own", nullptr, "plovik3://SETTING?menu=23", false},
        {"#error", nullptr, nullptr, true},
        // The engine runs such links without asking the routing, in a frame too.
        {"#script", nullptr, nullptr, false},
        {"#script", "#frame", nullptr, false},
    };
    for (const auto &l : links) {
        SCOPED_TRACE(l.frame ? l.frame : "");
        urls->opened.clear();
        toasts.clear();
        ASSERT_TRUE(clickElement(blog->webView(), QString::fromLatin1(l.link), QString::fromLatin1(l.frame)))
            << l.link;
        if (l.opened || l.toast) {
            ASSERT_TRUE(waitFor([&] { return !urls->opened.isEmpty() || !toasts.isEmpty(); })) << l.link;
        }
        ASSERT_TRUE(markClicked(blog->webView())) << l.link;
        EXPECT_EQ(urls->opened, l.opened ? QList<QUrl>{QUrl(QString::fromLatin1(l.opened).arg(port))} : QList<QUrl>{})
            << l.link;
        EXPECT_EQ(toasts, l.toast ? QStringList{QStringLiteral("エラーページです")} : QStringList{}) << l.link;
        // The page stays as it was, and nothing is pushed.
        EXPECT_EQ(blog->webView()->url(), server.url("/blog/entry1.html")) << l.link;
        EXPECT_EQ(evaluate(blog->webView(), "document.title").toString(), "Entry 1") << l.link;
        EXPECT_EQ(stack->depth(), 2) << l.link;
    }
    EXPECT_EQ(server.requestCount("/blog/error.html"), 0);
    EXPECT_EQ(server.requestCount("/blog/entry2.html"), 0);

    // Another entry of the blog: a new screen for it, this one stays.
    ASSERT_TRUE(clickElement(blog->webView(), "#next"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 3; }));
    EXPECT_TRUE(blog->flgHidewebiewOnNextLoad());
    auto *next = dynamic_cast<BlogViewController *>(stack->topScreen());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->targetURL(), server.url("/blog/entry2.html"));
    EXPECT_EQ(next->windowTitle(), blog->windowTitle());
    ASSERT_TRUE(loaded(next, server.url("/blog/entry2.html")));
    EXPECT_EQ(blog->webView()->url(), server.url("/blog/entry1.html"));

    // Done goes back to the root of the stack.
    step(NavigationStack::kSlideMs + 50);
    click(next->doneItem());
    step(NavigationStack::kSlideMs + 50);
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(BlogViewTest, BackForwardAndReloadLoadInPlace)
{
    NavigationStack *stack = openStack();
    BlogViewController *blog = openBlog(stack, server.url("/blog/entry1.html"));
    ASSERT_TRUE(loaded(blog, server.url("/blog/entry1.html")));
    // A load that is no click loads in place (the engine counts a page's own
    // script navigation as a click).
    blog->webView()->load(server.url("/blog/entry2.html"));
    ASSERT_TRUE(loaded(blog, server.url("/blog/entry2.html")));
    click(blog->backItem());
    ASSERT_TRUE(loaded(blog, server.url("/blog/entry1.html")));
    click(blog->forwardItem());
    ASSERT_TRUE(loaded(blog, server.url("/blog/entry2.html")));
    const int before = server.requestCount("/blog/entry2.html");
    click(blog->reloadItem());
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/blog/entry2.html") > before; }));
    ASSERT_TRUE(loaded(blog, server.url("/blog/entry2.html")));
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(BlogViewTest, AFailedLoadToastsItsErrorACancelledOneNothing)
{
    // A port where nobody listens.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl gone(QStringLiteral("http://127.0.0.1:%1/blog/entry.html").arg(closed.serverPort()));
    closed.close();
    setAddress(InfoEndpoints::Address::BlogBase, gone.resolved(QUrl("/blog/")));
    NavigationStack *stack = openStack();
    // The failure in the user's language, not the engine's code.
    const struct
    {
        const char *language;
        QString toast;
    } languages[] = {
        {"en", QStringLiteral("The server refused the connection.")},
        {"ja", QStringLiteral("サーバーに接続を拒否されました。")},
    };
    for (const auto &l : languages) {
        setLanguage(QString::fromLatin1(l.language));
        toasts.clear();
        BlogViewController *blog = openBlog(stack, gone);
        ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); })) << l.language;
        EXPECT_EQ(toasts, QStringList{l.toast});
        EXPECT_FALSE(blog->actInd()->isAnimating()) << l.language;
        EXPECT_TRUE(blog->isWebviewShown()) << l.language;
    }
    setLanguage(QStringLiteral("en"));

    toasts.clear();
    setAddress(InfoEndpoints::Address::BlogBase, server.url("/blog/"));
    server.set("/blog/slow.html", FixtureHttpServer::mode(Mode::Stall));
    BlogViewController *slow = openBlog(stack, server.url("/blog/slow.html"));
    // The engine tells of the stop after the fact, slowly on a busy machine.
    QList<QWebEngineLoadingInfo::LoadStatus> slowLoad;
    QObject::connect(slow->webView()->page(), &QWebEnginePage::loadingChanged, slow,
                     [&](const QWebEngineLoadingInfo &info) {
                         if (info.url() == server.url("/blog/slow.html"))
                             slowLoad.append(info.status());
                     });
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/blog/slow.html") == 1; }));
    slow->webView()->page()->triggerAction(QWebEnginePage::Stop);
    ASSERT_TRUE(waitFor(
        [&] { return !slowLoad.isEmpty() && slowLoad.last() != QWebEngineLoadingInfo::LoadStartedStatus; }));
    EXPECT_NE(slowLoad.last(), QWebEngineLoadingInfo::LoadSucceededStatus);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_FALSE(slow->actInd()->isAnimating());
    EXPECT_TRUE(slow->isWebviewShown());
}

TEST_F(BlogViewTest, ALoadPastItsTimeOrItsSizeEndsWithTheToast)
{
    // A page that never ends, and one that never comes. The endless page's
    // text is hidden: laying out megabytes of it would keep the engine from
    // answering the measures for longer than the time limit on a busy
    // machine, and the time, not the size, would end the load.
    FixtureHttpServer::Reply endless =
        FixtureHttpServer::html("<p hidden>" + QByteArray("more text ").repeated(409) + "</p>\n");
    endless.mode = Mode::Endless;
    server.set("/blog/endless.html", endless);
    server.set("/blog/silent.html", FixtureHttpServer::mode(Mode::Stall));
    const struct
    {
        const char *page;
        int limitMs;
        QString toast;
    } cases[] = {
        {"/blog/endless.html", kLongRequestMs, QStringLiteral("The server sent more data than allowed.")},
        {"/blog/silent.html", 1000, QStringLiteral("The server did not answer in time.")},
    };
    NavigationStack *stack = openStack();
    for (const auto &c : cases) {
        toasts.clear();
        InfoNetwork::setTimeoutMs(c.limitMs);
        BlogViewController *blog = openBlog(stack, server.url(QString::fromLatin1(c.page)));
        ASSERT_TRUE(waitFor([&] { return !toasts.isEmpty(); }, kRequestGuardMs)) << c.page;
        EXPECT_EQ(toasts.first(), c.toast);
        // Stopped: the cover lifts over what came, and the stop toasts nothing more.
        EXPECT_TRUE(waitFor([&] {
            return !blog->actInd()->isAnimating() && blog->isWebviewShown() && blog->fadeCover()->isHidden();
        })) << c.page;
        EXPECT_EQ(toasts.size(), 1) << c.page;
    }
    EXPECT_LT(server.requestCount("/blog/endless.html"), 3);
}

TEST_F(BlogViewTest, APageThatLoadedInTimeOutlivesItsDeadline)
{
    NavigationStack *stack = openStack();
    BlogViewController *blog = openBlog(stack, server.url("/blog/entry1.html"));
    ASSERT_TRUE(shown(blog, server.url("/blog/entry1.html")));
    const QTimer &deadline = blog->loadLimit()->deadline();
    EXPECT_FALSE(deadline.isActive()) << "stopped with the load";
    // Past the time the load was given: a deadline left running ends there.
    QSignalSpy ended(&deadline, &QTimer::timeout);
    if (deadline.isActive()) {
        EXPECT_TRUE(waitFor([&] { return !ended.isEmpty(); }, kRequestGuardMs));
    }
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(' ').toStdString();
    EXPECT_EQ(blog->webView()->url(), server.url("/blog/entry1.html"));
    EXPECT_EQ(evaluate(blog->webView(), "document.title").toString(), "Entry 1");
    EXPECT_TRUE(pageReady(blog->webView()));
    EXPECT_TRUE(blog->isWebviewShown());
    EXPECT_FALSE(blog->actInd()->isAnimating());
}

TEST_F(BlogViewTest, Sheet)
{
    Pictures pictures;
    pictureEachLook(pictures, [&]() -> QWidget * {
        BlogViewController *blog = openBlog(openStack(), server.url("/blog/entry1.html"));
        EXPECT_TRUE(shown(blog, server.url("/blog/entry1.html")));
        letItDraw();
        return blog;
    });
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_blog.png"), pictures.panels,
                                   pictures.captions, kPhone));
}

} // namespace

namespace {

// On the system clock, as in the application: the first load waits its 0.1 s
// in real time, however long the engine takes to start.
class BlogViewRealTimeTest : public BlogViewTest
{
protected:
    BlogViewRealTimeTest() { useRealTime(); }
};

TEST_F(BlogViewRealTimeTest, EachOfTwoScreensOneAfterTheOtherShowsItsPage)
{
    NavigationStack *stack = openStack();
    QList<QUrl> shownPages;
    for (int opening = 1; opening <= 2; ++opening) {
        BlogViewController *blog = openBlog(stack, server.url("/blog/entry1.html"),
                                            [&](const QUrl &url, const QString &) { shownPages << url; });
        ASSERT_TRUE(shown(blog, server.url("/blog/entry1.html"))) << "opening " << opening;
        EXPECT_EQ(displayOf(blog, ".header"), "none") << "opening " << opening;
        EXPECT_EQ(shownPages.size(), opening);
        click(blog->doneItem());
        ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    }
    EXPECT_EQ(server.requestCount("/blog/entry1.html"), 2);
    EXPECT_TRUE(toasts.isEmpty());
}

} // namespace
