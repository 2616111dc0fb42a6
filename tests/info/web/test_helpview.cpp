// The help page in its web view on a virtual display: the packaged page
// shows, its own-scheme links run their command through the URL route with
// real clicks and the page stays, the close item pops the screen; and its
// pictures in two looks and both languages (build/gallery/info_help.png).

#include "info/help/helpviewcon.h"

#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/overlays/noticestrip.h"

#include "core/foundation/localizer.h"

#include "tests/info/web/webfixture.h"
#include "tests/support/gallerysheet.h"

#include <QPointer>

namespace {

class HelpViewTest : public WebScreenTest
{
protected:
    HelpViewCon *openHelp(NavigationStack *stack)
    {
        auto *help = new HelpViewCon;
        push(stack, help);
        EXPECT_TRUE(waitFor([&] {
            return help->myWebView()->url() == HelpRouting::packagedPage() && !help->myWebView()->title().isEmpty() &&
                   pageReady(help->myWebView());
        })) << "the help page did not load";
        return help;
    }
};

TEST_F(HelpViewTest, ShowsThePackagedPageAndItsLinksRunCommands)
{
    NavigationStack *stack = openStack();
    QPointer<HelpViewCon> help = openHelp(stack);
    QWebEngineView *view = help->myWebView();
    EXPECT_EQ(view->url(), QUrl("qrc:/help/derur_index.html"));
    EXPECT_EQ(evaluate(view, "document.title").toString(), QStringLiteral("Plovik ヘルプ"));
    EXPECT_EQ(stack->navigationBar()->title(), "HELP");

    ASSERT_TRUE(clickElement(view, "a[href^='plovik3://add']"));
    ASSERT_TRUE(waitFor([&] { return !urls->opened.isEmpty(); }));
    EXPECT_EQ(urls->opened.first().scheme(), "plovik3");
    EXPECT_EQ(urls->opened.first().host(), "add");
    EXPECT_EQ(QUrlQuery(urls->opened.first()).queryItemValue("title", QUrl::FullyDecoded), QStringLiteral("牛乳を買う"));

    ASSERT_TRUE(clickElement(view, "a[href^='plovik3://SETTING']"));
    ASSERT_TRUE(waitFor([&] { return urls->opened.size() == 2; }));
    EXPECT_EQ(urls->opened.last(), QUrl("plovik3://SETTING?menu=23"));
    // The page stays where it was.
    step(200);
    EXPECT_EQ(view->url(), QUrl("qrc:/help/derur_index.html"));
    EXPECT_TRUE(pageReady(view));

    // A web page inside the help loads in place.
    server.set("/guide.html",
               FixtureHttpServer::html(R"HTML(<html><head><title>Guide</title></head><body>
<a id="script" href="javascript:document.title='changed';void(0)">a script</a>
<a id="mark" href="#" onclick="document.body.dataset.marked='yes';return false;">mark</a>
<iframe id="frame" src="/frame.html"></iframe></body></html>)HTML"));
    server.set("/frame.html", FixtureHttpServer::html(R"HTML(<html><body>
<a id="script" href="javascript:top.document.title='changed';void(0)">a script in a frame</a></body></html>)HTML"));
    evaluate(view, QStringLiteral("location.href = '%1'; 1").arg(server.url("/guide.html").toString()));
    ASSERT_TRUE(waitFor([&] {
        return view->url() == server.url("/guide.html") && view->title() == "Guide" && pageReady(view);
    }));
    EXPECT_EQ(urls->opened.size(), 2);
    // A javascript: link, which the engine runs without asking the routing,
    // changes nothing, in the page or in a frame of it; the mark's script
    // runs after them.
    ASSERT_TRUE(clickElement(view, "#script"));
    ASSERT_TRUE(clickElement(view, "#script", "#frame"));
    ASSERT_TRUE(clickElement(view, "#mark"));
    ASSERT_TRUE(waitFor([&] { return evaluate(view, "document.body.dataset.marked").toString() == "yes"; }));
    EXPECT_EQ(evaluate(view, "document.title").toString(), "Guide");
    EXPECT_EQ(view->url(), server.url("/guide.html"));
    EXPECT_EQ(urls->opened.size(), 2);

    click(help->closeItem());
    step(NavigationStack::kSlideMs + 50);
    EXPECT_TRUE(help.isNull());
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(HelpViewTest, Sheet)
{
    Pictures pictures;
    pictureEachLook(pictures, [&] {
        HelpViewCon *help = openHelp(openStack());
        letItDraw();
        return help;
    });
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_help.png"), pictures.panels,
                                   pictures.captions, kPhone));
}

// The help's one-time notice on its first opening, with the help's bar at the
// top: the notice stands below the bar and over none of the page.
TEST_F(HelpViewTest, SheetWithItsNotice)
{
    StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", 0);
    Pictures pictures;
    pictureEachLook(pictures, [&] {
        HelpViewCon *help = openHelp(openStack());
        NoticeStrip *notice = NoticeStrip::attachTo(help, L("info"), L("UP_1_0_20_A_MESSAGE"));
        EXPECT_NE(notice, nullptr);
        step(50);
        const SubScreenToolbar *toolbar = help->findChild<SubScreenToolbar *>();
        EXPECT_NE(toolbar, nullptr);
        const QRect bar(toolbar->mapTo(help, QPoint(0, 0)), toolbar->size());
        EXPECT_EQ(bar.top(), 0) << "the help's bar at the top";
        EXPECT_FALSE(QRect(notice->mapTo(help, QPoint(0, 0)), notice->size()).intersects(bar));
        letItDraw();
        return help;
    });
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/info_help_notice.png"), pictures.panels,
                                   pictures.captions, kPhone));
}

// While the notice shows, the help's close item at the top takes a click.
TEST_F(HelpViewTest, TheCloseItemTakesAClickWhileTheNoticeShows)
{
    StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", 0);
    NavigationStack *stack = openStack();
    QPointer<HelpViewCon> help = openHelp(stack);
    ASSERT_FALSE(help.isNull());
    QPointer<NoticeStrip> notice = NoticeStrip::attachTo(help, L("info"), L("UP_1_0_20_A_MESSAGE"));
    ASSERT_FALSE(notice.isNull());
    step(50);
    ASSERT_TRUE(notice->isVisible());
    click(help->closeItem());
    pastSlide(stack, NavigationStack::kSlideMs + 50);
    EXPECT_TRUE(help.isNull()) << "the help is closed";
    EXPECT_TRUE(notice.isNull()) << "the notice went with it";
    EXPECT_EQ(stack->depth(), 1);
}

} // namespace
