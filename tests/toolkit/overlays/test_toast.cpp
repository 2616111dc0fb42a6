// Toasts: stacking, no repeats, one dismissal, the sound, the way in and out,
// placement on the window, and requests from other threads.

#include "toolkit/overlays/toastpresenter.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/sound/soundutil.h"

#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "tests/support/testenvironment.h"
#include "tests/toolkit/overlays/overlayfixture.h"
#include "tests/support/recordingsoundplayer.h"


#include <atomic>

namespace {

class ToastTest : public OverlayTest
{
protected:
    ToastTest()
    {
        standIns.above.push_back({[player = m_player] {
                                      SoundUtil::setPlayer(player);
                                      SoundUtil::resetSound();
                                  },
                                  [] { SoundUtil::setPlayer(nullptr); }});
    }

    void SetUp() override
    {
        OverlayTest::SetUp();
        m_toasts = std::make_unique<ToastPresenter>();
        m_toasts->setDefaultHostSource([this] { return window(); });
    }
    void TearDown() override
    {
        m_toasts.reset();
        OverlayTest::TearDown();
    }

    void toast(const QString &text, ToastPosition position = 0, QWidget *view = nullptr)
    {
        m_toasts->toastMsg(text, position, view);
        m_time.advance(0);
    }
    QWidget *bubble(int i) const { return m_toasts->bubbles().value(i); }
    int count() const { return int(m_toasts->bubbles().size()); }
    // What the stack grows by for a bubble: the whole part of its height + 2.
    static int share(QWidget *b) { return b->height() + 2; }

    std::shared_ptr<RecordingSoundPlayer> m_player = std::make_shared<RecordingSoundPlayer>();
    std::unique_ptr<ToastPresenter> m_toasts;
};

TEST_F(ToastTest, SlidesInPulsesRestsAndLeavesAfterTenSeconds)
{
    toast("Date changed");
    QWidget *b = bubble(0);
    ASSERT_NE(b, nullptr);
    const int h = b->height();
    EXPECT_EQ(b->y(), 50 - h) << "starts one height above its place";
    EXPECT_DOUBLE_EQ(ViewLayer::of(b)->opacity(), 0.0);

    m_time.advance(500);
    EXPECT_EQ(b->y(), 50);
    EXPECT_NEAR(ViewLayer::of(b)->opacity(), 0.85, 0.001);
    m_time.advance(200);
    EXPECT_NEAR(ViewLayer::of(b)->scaleX(), 1.02, 0.001) << "the pulse";
    m_time.advance(200);
    EXPECT_DOUBLE_EQ(ViewLayer::of(b)->scaleX(), 1.0);

    m_time.advance(10000 - 900 - 1);
    EXPECT_EQ(b->y(), 50) << "resting until 10 s";
    m_time.advance(451);
    EXPECT_LT(b->y(), 50) << "leaving upwards";
    EXPECT_GT(ViewLayer::of(b)->scaleX(), 1.1) << "stretching";
    EXPECT_LT(ViewLayer::of(b)->opacity(), 0.85);
    m_time.advance(450);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(m_toasts->toastOffsetY(), 0);
    EXPECT_TRUE(m_toasts->strPrevMes().isNull());
}

TEST_F(ToastTest, TopToastsStackBelowTheOnesOnScreen)
{
    toast("First");
    toast("Second");
    toast("Third\nwith two lines");
    m_time.advance(900);
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(bubble(0)->y(), 50);
    EXPECT_EQ(bubble(1)->y(), 50 + share(bubble(0)));
    EXPECT_EQ(bubble(2)->y(), 50 + share(bubble(0)) + share(bubble(1)));
    EXPECT_EQ(m_toasts->toastOffsetY(), share(bubble(0)) + share(bubble(1)) + share(bubble(2)));
}

TEST_F(ToastTest, MiddleAndBottomToastsStandTheirGroundAndPushLaterTopToasts)
{
    toast("In the middle", 1);
    m_time.advance(900);
    QWidget *middle = bubble(0);
    EXPECT_NEAR(middle->y(), 230 - middle->height() / 2.0, 0.5);
    toast("At the bottom", 2);
    m_time.advance(900);
    QWidget *bottom = bubble(1);
    EXPECT_EQ(bottom->y(), 460 - bottom->height());
    toast("On top", 0);
    m_time.advance(900);
    EXPECT_EQ(bubble(2)->y(), 50 + share(middle) + share(bottom));
    toast("Nowhere in particular", 7);
    m_time.advance(900);
    EXPECT_EQ(bubble(3)->y(), 0);
}

TEST_F(ToastTest, TheNavigationBarPushesTopToastsDown)
{
    m_toasts->setNavigationBarHeightSource([] { return 44; });
    toast("Below the bar");
    m_time.advance(900);
    EXPECT_EQ(bubble(0)->y(), 44 + 50);
}

TEST_F(ToastTest, TheSameTextIsNotRepeatedUntilABubbleHasGone)
{
    toast("Saved");
    toast("Saved");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(m_player->played.size(), 1) << "the sound belongs to a shown toast";

    toast("Other");
    toast("Saved");
    EXPECT_EQ(count(), 3) << "no longer the last one shown";

    tap(bubble(1));
    m_time.advance(900);
    EXPECT_EQ(count(), 2);
    toast("Saved");
    EXPECT_EQ(count(), 3) << "any bubble gone: the text may come again";
    EXPECT_EQ(m_player->played.size(), 4);
}

TEST_F(ToastTest, PlaysTheToastSoundOfTheChosenSet)
{
    toast("Ding");
    ASSERT_EQ(m_player->played.size(), 1);
    EXPECT_EQ(m_player->played.first(), SoundUtil::pathForResource("TAMF_decide11", "wav"));
}

TEST_F(ToastTest, ATapDismissesOnceAndTheTimeoutLaterDoesNothing)
{
    toast("Tap me");
    m_time.advance(3000);
    toast("Stays");
    QWidget *tapped = bubble(0);
    QWidget *stays = bubble(1);
    const int stayShare = share(stays);
    m_time.advance(1000);
    tap(tapped);
    tap(tapped);
    m_time.advance(900);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(m_toasts->toastOffsetY(), stayShare);
    m_time.advance(6000); // the tapped bubble's ten seconds are over
    EXPECT_EQ(m_toasts->toastOffsetY(), stayShare) << "reduced only once";
    EXPECT_EQ(bubble(0), stays);
    m_time.advance(3000 + 900);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(m_toasts->toastOffsetY(), 0);
}

TEST_F(ToastTest, LongTextsAreMeasuredWithinTheBoxAndShownInTenLinesAtMost)
{
    toast(QString("日付がかわりました。").repeated(200));
    QWidget *b = bubble(0);
    EXPECT_LE(b->width(), 260 + 20);
    EXPECT_GT(b->width(), 200);
    EXPECT_LE(b->height(), 450 + 20);
    toast("short");
    EXPECT_LT(bubble(1)->width(), 100);
    EXPECT_LT(bubble(1)->height(), 50);
}

TEST_F(ToastTest, TextWrapsAtWordsInLatinAndAnywhereInJapanese)
{
    const QString tip = QStringLiteral("Tip: starred events can be hidden from the list in the display settings.");
    toast(tip);
    const QStringList lines = m_toasts->linesOf(bubble(0));
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(u' '), tip) << "broken at blanks only";

    const QString japanese = QStringLiteral("ヒント：スターをつけた予定は表示設定でリストから隠せます。");
    toast(japanese);
    const QStringList ja = m_toasts->linesOf(bubble(1));
    ASSERT_GT(ja.size(), 1);
    EXPECT_EQ(ja.join(QString()), japanese);
    EXPECT_TRUE(m_toasts->linesOf(window()).isEmpty());
}

TEST_F(ToastTest, CentresOnTheHostWindowsWidth)
{
    toast("Centred");
    EXPECT_NEAR(bubble(0)->geometry().center().x(), 187, 1);
    window()->resize(600, 667);
    toast("Wider window");
    EXPECT_NEAR(bubble(1)->geometry().center().x(), 300, 1);

    auto *pane = new QWidget(window());
    pane->setGeometry(100, 64, 500, 500);
    pane->show();
    toast("In a pane", 0, pane);
    QWidget *b = bubble(2);
    EXPECT_EQ(b->parentWidget(), pane);
    EXPECT_NEAR(pane->mapTo(window(), b->geometry().center()).x(), 300, 1);
}

TEST_F(ToastTest, WithoutAScreenNothingHappens)
{
    m_toasts->setDefaultHostSource([] { return nullptr; });
    toast("Lost");
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(m_player->played.isEmpty());
    EXPECT_TRUE(m_toasts->strPrevMes().isNull());
}

TEST_F(ToastTest, AHostThatGoesTakesItsBubblesOffTheStack)
{
    auto *pane = new QWidget(window());
    pane->setGeometry(0, 0, 375, 667);
    pane->show();
    toast("One", 0, pane);
    toast("Two", 0, pane);
    ASSERT_GT(m_toasts->toastOffsetY(), 0);
    delete pane;
    EXPECT_EQ(m_toasts->toastOffsetY(), 0);
    EXPECT_TRUE(m_toasts->strPrevMes().isNull());
    m_time.advance(11000);
    EXPECT_EQ(count(), 0);
}

TEST_F(ToastTest, AnyThreadMayAskAndWaitsForTheBubble)
{
    std::atomic_int bubblesOnReturn = -1;
    testenv::runOnWorker([&] {
        m_toasts->toastFrom2ndThreadMsg("From a worker");
        bubblesOnReturn = int(m_toasts->bubbles().size());
    });
    EXPECT_EQ(bubblesOnReturn, 1);
    EXPECT_EQ(m_toasts->strPrevMes(), "From a worker");

    m_toasts->toastOnMainThreadMsg("On the main thread");
    EXPECT_EQ(count(), 2);
}

TEST_F(ToastTest, ThePostOfAToastCallShowsItsText)
{
    m_toasts->observeToastCalls();
    testenv::runOnWorker(
        [] { NotificationCenter::defaultCenter().post("NOTIFICATION_TOAST_CALL", {{"mes", "Posted"}}); });
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(m_toasts->strPrevMes(), "Posted");

    NotificationCenter::defaultCenter().post("NOTIFICATION_TOAST_CALL", {});
    NotificationCenter::defaultCenter().post("NOTIFICATION_TOAST_CALL", {{"mes", 42}});
    NotificationCenter::defaultCenter().post("NOTIFICATION_TOAST_CALL", {{"mes", ""}});
    EXPECT_EQ(count(), 1) << "posts without a text are ignored";

    // A place of the post: the middle and the bottom as asked, anything else on top.
    const struct
    {
        QVariant position;
        const char *text;
        bool middle;
    } places[] = {{1, "Middle", true}, {2, "Bottom", false}, {7, "Seven", false}, {"x", "Text", false}};
    for (const auto &p : places) {
        SCOPED_TRACE(p.text);
        // The bubbles before have gone, so a top one stands at the top itself.
        m_time.advance(11000);
        const int before = count();
        testenv::runOnWorker([&p] {
            NotificationCenter::defaultCenter().post("NOTIFICATION_TOAST_CALL", {{"mes", p.text}, {"position", p.position}});
        });
        m_time.advance(900);
        ASSERT_EQ(count(), before + 1);
        QWidget *b = bubble(before);
        if (p.middle)
            EXPECT_NEAR(b->y(), 230 - b->height() / 2.0, 0.5);
        else if (p.position == 2)
            EXPECT_EQ(b->y(), 460 - b->height());
        else
            EXPECT_EQ(b->y(), 50) << "on top";
    }

    m_toasts.reset();
    NotificationCenter::defaultCenter().post("NOTIFICATION_TOAST_CALL", {{"mes", "After"}});
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("NOTIFICATION_TOAST_CALL"), 0);
}

} // namespace
