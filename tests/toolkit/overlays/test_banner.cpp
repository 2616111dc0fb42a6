// The in-app banner: sliding in and out with its timings, taps, drags, a
// second message, a missing window and the layout of its lines.

#include "toolkit/overlays/rnnotificationview.h"

#include "tests/toolkit/overlays/overlayfixture.h"

#include <QLabel>

namespace {

class BannerTest : public OverlayTest
{
protected:
    BannerTest()
    {
        standIns.above.push_back({[this] { RNNotificationView::setWindowSource([this] { return window(); }); },
                                  [] { RNNotificationView::setWindowSource(nullptr); }});
    }
    void TearDown() override
    {
        delete RNNotificationView::sharedInstance();
        OverlayTest::TearDown();
    }

    RNNotificationView *banner() { return RNNotificationView::sharedInstance(); }
    bool onWindow() { return banner()->parentWidget() == window() && banner()->isVisible(); }

    void show(const QString &title, const QString &message, double duration, std::function<void()> tap = {})
    {
        RNNotificationView::showWithImage({}, title, message, duration, {0, 0}, std::move(tap));
        m_time.advance(0);
    }
};

TEST_F(BannerTest, SlidesInStaysAndSlidesOutWithItsTimings)
{
    show("Info", "Saved.", 10);
    EXPECT_TRUE(onWindow());
    EXPECT_EQ(banner()->y(), -64);
    EXPECT_TRUE(banner()->isAnimating());
    m_time.advance(150);
    EXPECT_LT(banner()->y(), 0);
    EXPECT_GT(banner()->y(), -32) << "ease-out: more than half the way at half the time";
    m_time.advance(150);
    EXPECT_EQ(banner()->geometry(), QRect(0, 0, 375, 64));
    EXPECT_FALSE(banner()->isAnimating());

    m_time.advance(10000 - 1);
    EXPECT_EQ(banner()->y(), 0) << "still resting just before 10.3 s";
    m_time.advance(17);
    EXPECT_LT(banner()->y(), 0) << "sliding out 10.3 s after the show";
    m_time.advance(300);
    EXPECT_FALSE(onWindow());
    EXPECT_EQ(banner()->parentWidget(), nullptr);
    EXPECT_FALSE(banner()->isAnimating());
}

TEST_F(BannerTest, LaysOutItsLinesBesideAnIconOrFromTheLeftEdge)
{
    show("Info", "Saved.", 10);
    EXPECT_EQ(banner()->titleLabel()->geometry(), QRect(5, 3, 370, 26));
    EXPECT_EQ(banner()->subtitleLabel()->pos(), QPoint(5, 25));
    EXPECT_EQ(banner()->dragView()->geometry(), QRect(167, 59, 40, 3));
    const int oneLine = banner()->subtitleLabel()->height();
    EXPECT_GT(oneLine, 10);
    EXPECT_LE(oneLine, 20) << "one line gets the height of one line";

    show("Info", QString("A long message that goes on and on. ").repeated(8), 10);
    EXPECT_LE(banner()->subtitleLabel()->height(), 35);
    EXPECT_GE(banner()->subtitleLabel()->height(), 2 * oneLine - 1) << "two lines, cut there";

    QPixmap icon(44, 44);
    icon.fill(Qt::green);
    RNNotificationView::showWithImage(icon, "Info", "With an icon", 10, {22, 22}, {});
    m_time.advance(0);
    EXPECT_EQ(banner()->imageView()->geometry(), QRect(15, 8, 22, 22));
    EXPECT_EQ(banner()->titleLabel()->geometry(), QRect(47, 3, 328, 26));
}

TEST_F(BannerTest, WithoutDurationItStaysUntilTappedAndATapActsOnce)
{
    int taps = 0;
    show("Info", "Tap me", 0, [&] { ++taps; });
    m_time.advance(60000);
    EXPECT_TRUE(onWindow());
    EXPECT_FALSE(banner()->hasDismissTimer());

    tap(banner());
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(banner()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "no second tap";
    m_time.advance(300);
    EXPECT_FALSE(onWindow());
    EXPECT_EQ(taps, 1);

    show("Info", "Again", 0);
    EXPECT_FALSE(banner()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the next show takes touches";
}

TEST_F(BannerTest, DraggingDownDoesNotMoveItAndAnUpwardDragHidesIt)
{
    show("Info", "Drag me", 10);
    m_time.advance(300);
    drag({100, 30}, {100, 80}, false);
    EXPECT_EQ(banner()->y(), 0) << "never lower than its resting place";
    EXPECT_TRUE(banner()->isDragging());
    release();
    EXPECT_FALSE(banner()->isDragging());
    EXPECT_TRUE(onWindow()) << "released at rest with a display time: it stays";

    drag({100, 30}, {100, 10});
    m_time.advance(300);
    EXPECT_FALSE(onWindow()) << "dragged up a little and released: hidden";
}

TEST_F(BannerTest, FollowsTheFingerUpwards)
{
    show("Info", "Drag me", 10);
    m_time.advance(300);
    drag({100, 40}, {100, 0}, false);
    EXPECT_EQ(banner()->y(), -40);
    release();
    m_time.advance(300);
    EXPECT_FALSE(onWindow());
}

TEST_F(BannerTest, WithoutDurationAReleaseAtRestHidesToo)
{
    show("Info", "Drag me", 0);
    m_time.advance(300);
    drag({100, 30}, {100, 70});
    m_time.advance(300);
    EXPECT_FALSE(onWindow());
}

TEST_F(BannerTest, ATimerDueDuringADragIsDroppedAndTheBannerStays)
{
    show("Info", "Hold", 1);
    m_time.advance(300);
    drag({100, 30}, {100, 60}, false);
    m_time.advance(5000);
    EXPECT_TRUE(onWindow());
    EXPECT_FALSE(banner()->hasDismissTimer());
    release();
    m_time.advance(60000);
    EXPECT_TRUE(onWindow()) << "no timer left: it waits for a tap or an upward drag";
}

TEST_F(BannerTest, ASecondMessageReplacesTheFirstAndCountsItsOwnTime)
{
    show("Info", "First", 10);
    m_time.advance(2000);
    show("Note", "Second", 10);
    EXPECT_EQ(banner()->title(), "Note");
    EXPECT_EQ(banner()->message(), "Second");
    EXPECT_EQ(banner()->y(), -64) << "slides in again from above";
    m_time.advance(10299);
    EXPECT_EQ(banner()->y(), 0) << "the first message's time does not count";
    m_time.advance(17);
    EXPECT_LT(banner()->y(), 0);
}

TEST_F(BannerTest, AMessageDuringTheSlideOutIsShownAndStays)
{
    show("Info", "First", 1);
    m_time.advance(1300 + 150);
    ASSERT_LT(banner()->y(), 0);
    show("Info", "Second", 10);
    m_time.advance(600);
    EXPECT_TRUE(onWindow()) << "the earlier slide-out does not take the new message away";
    EXPECT_EQ(banner()->y(), 0);
}

TEST_F(BannerTest, WithoutAWindowItRunsUnseenAndWithoutASourceNothingHappens)
{
    RNNotificationView::setWindowSource([] { return nullptr; });
    show("Info", "Nowhere", 1);
    EXPECT_EQ(banner()->parentWidget(), nullptr);
    EXPECT_EQ(banner()->title(), "Info");
    m_time.advance(1300);
    EXPECT_FALSE(banner()->isAnimating());
    EXPECT_EQ(banner()->parentWidget(), nullptr);

    RNNotificationView::setWindowSource(nullptr);
    show("Info", "Ignored", 1);
    EXPECT_EQ(banner()->title(), "Info");
    EXPECT_EQ(banner()->message(), "Nowhere") << "no source: show changes nothing";
}

TEST_F(BannerTest, StaysAboveViewsAddedAfterItAndFollowsTheWindowsWidth)
{
    show("Info", "On top", 10);
    m_time.advance(300);
    auto *later = new QWidget(window());
    later->setGeometry(0, 0, 375, 100);
    later->show();
    EXPECT_EQ(window()->children().last(), banner());
    window()->resize(500, 667);
    m_time.advance(0);
    EXPECT_EQ(banner()->width(), 500);
}

} // namespace
