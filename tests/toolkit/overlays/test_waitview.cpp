// The wait view: covering a screen, telling its owner of each showing, fading
// out, going at once, and keeping touches off the screen.

#include "toolkit/overlays/waitviewoverlay.h"
#include "toolkit/animation/viewlayer.h"

#include "core/foundation/mainthread.h"
#include "tests/support/testenvironment.h"
#include "tests/toolkit/overlays/overlayfixture.h"

#include <QPushButton>
#include <QSignalSpy>

#include <atomic>

namespace {

class WaitViewTest : public OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        m_screen = new QWidget(window());
        m_screen->setGeometry(0, 0, 375, 667);
        m_screen->show();
        m_wait = std::make_unique<WaitViewOverlay>();
        m_wait->setDefaultHostSource([this] { return m_screen; });
        m_wait->setOnShow([this] { ++m_shows; });
    }
    void TearDown() override
    {
        m_wait.reset();
        OverlayTest::TearDown();
    }

    QWidget *m_screen = nullptr;
    std::unique_ptr<WaitViewOverlay> m_wait;
    int m_shows = 0;
};

TEST_F(WaitViewTest, CoversTheScreenAndSpinsFromTheNextTurn)
{
    QSignalSpy indicator(m_wait.get(), &WaitViewOverlay::networkActivityIndicatorChanged);
    m_wait->showWaitView(nullptr);
    ASSERT_TRUE(m_wait->isShowWaitView());
    QWidget *cover = m_wait->waitView();
    EXPECT_EQ(cover->parentWidget(), m_screen);
    EXPECT_EQ(cover->geometry(), m_screen->rect());
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(m_wait->isNetworkActivityIndicatorVisible());
    EXPECT_EQ(indicator.count(), 1);
    EXPECT_FALSE(m_wait->isSpinning()) << "the spinner starts on the next turn of the event loop";
    m_time.advance(0);
    EXPECT_TRUE(m_wait->isSpinning());
    EXPECT_EQ(cover->grab().toImage().pixelColor(5, 5).alpha(), 128) << "black at half opacity";
}

TEST_F(WaitViewTest, ShowingAgainOnlyTellsTheOwner)
{
    m_wait->showWaitView(nullptr);
    QWidget *cover = m_wait->waitView();
    EXPECT_EQ(m_shows, 1);
    auto *other = new QWidget(window());
    m_wait->showWaitView(other);
    EXPECT_EQ(m_shows, 2);
    EXPECT_EQ(m_wait->waitView(), cover);
    EXPECT_EQ(cover->parentWidget(), m_screen) << "stays where it is";
    EXPECT_TRUE(m_wait->isNetworkActivityIndicatorVisible());
}

TEST_F(WaitViewTest, HidingFadesItOut)
{
    m_wait->showWaitView(nullptr);
    m_time.advance(0);
    QWidget *cover = m_wait->waitView();

    m_wait->hideWaitView();
    EXPECT_FALSE(m_wait->isNetworkActivityIndicatorVisible());
    EXPECT_FALSE(m_wait->isSpinning());
    EXPECT_TRUE(m_wait->isShowWaitView()) << "still fading";
    m_time.advance(150);
    EXPECT_NEAR(ViewLayer::of(cover)->opacity(), 0.5, 0.1);
    m_time.advance(150);
    EXPECT_FALSE(m_wait->isShowWaitView());
    EXPECT_EQ(cover->parentWidget(), nullptr);
    EXPECT_DOUBLE_EQ(ViewLayer::of(cover)->opacity(), 1.0) << "ready for the next showing";

    m_wait->showWaitView(nullptr);
    EXPECT_EQ(m_wait->waitView(), cover) << "the same cover is reused";
}

// Taken down before the spinner's start came round: the spinner stays still,
// it does not turn on under a cover that has gone.
TEST_F(WaitViewTest, AHideBeforeTheNextTurnKeepsTheSpinnerStill)
{
    m_wait->showWaitView(nullptr);
    m_wait->hideWaitView();
    m_time.advance(0);
    EXPECT_FALSE(m_wait->isSpinning());
    m_time.advance(1000);
    EXPECT_FALSE(m_wait->isShowWaitView());
    EXPECT_FALSE(m_wait->isSpinning());

    m_wait->showWaitView(nullptr);
    m_wait->hideWaitViewNow();
    m_time.advance(0);
    EXPECT_FALSE(m_wait->isShowWaitView());
    EXPECT_FALSE(m_wait->isSpinning());

    m_wait->showWaitView(nullptr);
    m_time.advance(0);
    EXPECT_TRUE(m_wait->isSpinning()) << "a later showing spins again";
}

TEST_F(WaitViewTest, GoesAtOnceOnTheNextTurnAndEndsAFadeUnderWay)
{
    m_wait->showWaitView(nullptr);
    m_time.advance(0);
    m_wait->hideWaitViewNow();
    EXPECT_TRUE(m_wait->isShowWaitView());
    m_time.advance(0);
    EXPECT_FALSE(m_wait->isShowWaitView());
    EXPECT_FALSE(m_wait->isSpinning());

    m_wait->showWaitView(nullptr);
    m_wait->hideWaitView();
    m_time.advance(100);
    m_wait->hideWaitViewNow();
    m_time.advance(0);
    EXPECT_FALSE(m_wait->isShowWaitView());
    m_wait->showWaitView(nullptr);
    m_time.advance(1000);
    EXPECT_TRUE(m_wait->isShowWaitView()) << "the old fade does not take down the new showing";
    EXPECT_DOUBLE_EQ(ViewLayer::of(m_wait->waitView())->opacity(), 1.0);
}

TEST_F(WaitViewTest, KeepsTouchesOffTheScreenBeneath)
{
    auto *button = new QPushButton("Tick", m_screen);
    button->setGeometry(100, 300, 120, 44);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    clickAt(QPoint(160, 322));
    EXPECT_EQ(clicks, 1);
    m_wait->showWaitView(nullptr);
    clickAt(QPoint(160, 322));
    EXPECT_EQ(clicks, 1);
    m_wait->hideWaitView();
    m_time.advance(300);
    clickAt(QPoint(160, 322));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WaitViewTest, CoversTheViewsOwnBoundsAndFollowsItsSize)
{
    auto *list = new QWidget(window());
    list->setGeometry(0, 64, 375, 500);
    list->show();
    m_wait->showWaitView(list);
    EXPECT_EQ(m_wait->waitView()->geometry(), QRect(0, 0, 375, 500));
    list->resize(375, 600);
    EXPECT_EQ(m_wait->waitView()->geometry(), QRect(0, 0, 375, 600));
}

TEST_F(WaitViewTest, AWorkerMayShowIt)
{
    std::atomic_bool shownOnReturn = false;
    testenv::runOnWorker([&] {
        m_wait->showWaitView(nullptr);
        shownOnReturn = m_wait->isShowWaitView();
    });
    EXPECT_TRUE(shownOnReturn);
}

TEST_F(WaitViewTest, WithoutAScreenItStaysDownButTheIndicatorShows)
{
    m_wait->setDefaultHostSource([] { return nullptr; });
    m_wait->showWaitView(nullptr);
    EXPECT_FALSE(m_wait->isShowWaitView());
    EXPECT_TRUE(m_wait->isNetworkActivityIndicatorVisible());
    EXPECT_EQ(m_shows, 1);
    m_wait->hideWaitView();
    EXPECT_FALSE(m_wait->isNetworkActivityIndicatorVisible());
}

} // namespace
