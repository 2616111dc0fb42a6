// The toolkit's wait view and toasts behind the overlay interface, driven by
// the real change handling and main timer on the fake clock: the cover goes up
// over the tab bar's view while a pooled change loads the current day, and the
// supervision takes it down with its fade.

#include "shell/overlays/appoverlays.h"

#include "toolkit/sound/soundutil.h"

#include "core/foundation/notificationcenter.h"
#include "tests/shell/shellfixture.h"

#include <QTest>
#include <QWidget>

namespace {

class SilentPlayer : public SoundPlayer
{
public:
    void play(const QString &) override { ++played; }
    int played = 0;
};

class AppOverlaysTest : public ShellTest
{
protected:
    AppOverlaysTest()
    {
        // The first callback points SoundUtil at the silent player and the second sets it back to
        // nullptr; the init-capture holds its own shared_ptr, so the callback keeps the player
        // alive.
        standIns.above.push_back({[player = m_player] { SoundUtil::setPlayer(player); },
                                  [] { SoundUtil::setPlayer(nullptr); }});
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        settings()->setString(QStringLiteral("20240320"), QStringLiteral("USERDEF_LASTSTART"));
        host.ensureMiniCalendar();

        m_window = std::make_unique<QWidget>();
        m_window->resize(375, 667);
        m_tabView = new QWidget(m_window.get());
        m_tabView->setGeometry(0, 0, 375, 667);
        m_topScreen = new QWidget(m_tabView);
        m_topScreen->setGeometry(0, 0, 375, 618);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));

        // The wait view goes on the tab view and toasts go on the top screen. The 44 is the
        // navigation bar height that the toast test adds 50 to.
        m_app = std::make_unique<AppOverlays>(AppOverlays::Sources{
            [this] { return m_tabView; }, [this] { return m_topScreen; }, [] { return 44; }});
        // The handler needs the overlays, and the timer needs both of them. TearDown destroys them
        // in the reverse order.
        m_changes = std::make_unique<StoreChangeHandler>(*machinery, *lists, host, *m_app, *scheduler);
        m_timer = std::make_unique<MainTimer>(*machinery, *lists, host, *m_app, *m_changes, *scheduler);
        // Each showing of the wait view sets the timer's check count back to zero. The second test
        // relies on this: the count is 1 after one tick and 0 after the next showing.
        m_app->setOnShowWaitView([this] { m_timer->resetWaitViewTimerCheckCnt(); });
    }

    void TearDown() override
    {
        m_timer.reset();
        m_changes.reset();
        m_app.reset();
        m_window.reset();
        ShellTest::TearDown();
    }

    // The wait view existing is not enough; it must also be visible and sit on the tab view.
    bool coverUp() const
    {
        QWidget *cover = m_app->waitView().waitView();
        return cover && cover->isVisible() && cover->parentWidget() == m_tabView;
    }

    std::shared_ptr<SilentPlayer> m_player = std::make_shared<SilentPlayer>();
    std::unique_ptr<QWidget> m_window;
    QWidget *m_tabView = nullptr;
    QWidget *m_topScreen = nullptr;
    std::unique_ptr<AppOverlays> m_app;
    std::unique_ptr<StoreChangeHandler> m_changes;
    std::unique_ptr<MainTimer> m_timer;
};

TEST_F(AppOverlaysTest, APooledChangeCoversTheLoadingTabAndTheSupervisionTakesTheCoverDown)
{
    addTab("today", 0);
    advance(60);
    m_changes->eventStoreChanged();
    // With today's first-stage lock held, today's day counts as loading, so the next change pools.
    machinery->setLockR1_atOffset(0);
    advance(1);
    m_changes->eventStoreChanged(); // pooled, while today's day loads
    ASSERT_TRUE(coverUp());
    EXPECT_EQ(m_app->waitView().waitView()->geometry(), m_tabView->rect());
    advance(0.1);
    EXPECT_TRUE(m_app->waitView().isSpinning());

    advance(1.6); // the pooled handling ends the pooling
    EXPECT_TRUE(coverUp()) << "only the supervision takes it down";
    // Six more seconds give the supervision its turn. Afterwards the overlays report no wait view,
    // the cover is gone and the spinner has stopped.
    advance(6);
    EXPECT_FALSE(m_app->isShowWaitView());
    EXPECT_FALSE(coverUp());
    EXPECT_FALSE(m_app->waitView().isSpinning());
    machinery->removeLockR1_atOffset(0);
}

TEST_F(AppOverlaysTest, TheTimersSecondTickWithTheCoverUpTakesItDownAndAShowingCountsAnew)
{
    addTab("today", 0);
    m_timer->resetTimer();
    m_app->showWaitView(); // as a list does before it orders its own reload
    // Each advance covers exactly one tick of the main timer.
    advance(MainTimer::kTickMs / 1000.0);
    EXPECT_EQ(m_timer->waitViewTimerCheckCnt(), 1);
    m_app->showWaitView();
    EXPECT_EQ(m_timer->waitViewTimerCheckCnt(), 0) << "showing counts anew";
    advance(MainTimer::kTickMs / 1000.0);
    EXPECT_TRUE(coverUp());
    // The extra 0.3 s lets the fade-out finish before the check.
    advance(MainTimer::kTickMs / 1000.0 + 0.3);
    EXPECT_FALSE(coverUp()) << "faded out after the second tick in a row";
}

TEST_F(AppOverlaysTest, ToastsReachTheTopScreenFromTheMachineryAndFromPosts)
{
    // One toast comes from the timer's date-change message and one from a posted notification.
    // Both must land on the top screen and play a sound.
    m_app->toastOnMainThreadMsg(MainTimer::kDateChangedToast);
    NotificationCenter::defaultCenter().post(QStringLiteral("NOTIFICATION_TOAST_CALL"),
                                             {{QStringLiteral("mes"), QStringLiteral("Posted")}});
    advance(1);
    const QList<QWidget *> bubbles = m_app->toasts().bubbles();
    ASSERT_EQ(bubbles.size(), 2);
    EXPECT_EQ(bubbles[0]->parentWidget(), m_topScreen);
    // The y position is the 44 from the Sources, plus 50.
    EXPECT_EQ(bubbles[0]->y(), 44 + 50) << "below the navigation bar";
    EXPECT_EQ(m_player->played, 2);
}

} // namespace
