#include "toolkit/gestures/gesturerouter.h"
#include "toolkit/gestures/gesturetargets.h"
#include "toolkit/gestures/inputblocker.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A row that records what the router tells it.
class RecordingRow : public QWidget, public SwipeTarget
{
public:
    explicit RecordingRow(QWidget *parent) : QWidget(parent) {}
    bool canBeginSwipe() const override { return swipeAllowed; }
    void swipeBegan() override { ++began; }
    void swipeMoved(qreal dx, qreal velocityX) override
    {
        moved += dx;
        lastVelocity = velocityX;
    }
    void swipeEnded(qreal velocityX) override
    {
        ++ended;
        endVelocity = velocityX;
    }

    bool swipeAllowed = true;
    int began = 0;
    int ended = 0;
    qreal moved = 0;
    qreal lastVelocity = 0;
    qreal endVelocity = 0;
};

// A scrolling area that records what the router tells it.
class RecordingScroller : public QWidget, public ScrollTarget
{
public:
    void touchDown() override { ++touches; }
    void scrollBegan() override { ++began; }
    void scrollMoved(qreal dy, qreal velocityY) override
    {
        moved += dy;
        lastVelocity = velocityY;
    }
    void scrollEnded(qreal velocityY) override
    {
        ++ended;
        endVelocity = velocityY;
    }

    int touches = 0;
    int began = 0;
    int ended = 0;
    qreal moved = 0;
    qreal lastVelocity = 0;
    qreal endVelocity = 0;
};

// A 300 x 300 scroller; a 300 x 60 row at the top with a button at its right
// end; a plain area below it that is no row.
class GestureRouterTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
        scroller = std::make_unique<RecordingScroller>();
        scroller->resize(300, 300);
        row = new RecordingRow(scroller.get());
        row->setGeometry(0, 0, 300, 60);
        button = new QPushButton(QStringLiteral("Star"), row);
        button->setGeometry(240, 10, 50, 40);
        plain = new QWidget(scroller.get());
        plain->setGeometry(0, 100, 300, 200);
        scroller->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scroller.get()));
        GestureRouter::instance();
    }

    void TearDown() override
    {
        GestureRouter::instance().removeHandlers(scroller.get());
        GestureRouter::instance().removeHandlers(row);
        GestureRouter::instance().removeHandlers(plain);
        EnvironmentTest::TearDown();
    }

    SteppedTime time{clock, SteppedTime::defaultStart()};
    std::unique_ptr<RecordingScroller> scroller;
    RecordingRow *row = nullptr;
    QPushButton *button = nullptr;
    QWidget *plain = nullptr;
    MouseDriver mouse;
};

TEST_F(GestureRouterTest, HorizontalDragOverARowSwipesItAndNeverClicksItsButton)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    // From the button leftwards and back onto it: 100 px in 5 moves of 20 ms.
    mouse.drag(button, {25, 20}, {-75, 20}, 5, 20);

    EXPECT_EQ(GestureRouter::instance().currentKind(), GestureKind::Swipe);
    EXPECT_EQ(row->began, 1);
    EXPECT_EQ(row->ended, 1);
    EXPECT_DOUBLE_EQ(row->moved, -100.0);
    // 100 px in 100 ms: the speed comes from the events' timestamps alone.
    EXPECT_NEAR(row->lastVelocity, -1000.0, 1e-6);
    EXPECT_EQ(scroller->began, 0);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(button->isDown());
}

TEST_F(GestureRouterTest, ReleaseAfterRestingHasNoSpeed)
{
    mouse.press(row, {150, 30});
    mouse.moveTo({100, 30}, 20);
    mouse.moveTo({50, 30}, 20);
    mouse.release(300);
    EXPECT_EQ(row->ended, 1);
    EXPECT_DOUBLE_EQ(row->endVelocity, 0.0);
}

TEST_F(GestureRouterTest, VerticalDragScrollsEvenWhenItStartsOnARow)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    mouse.drag(button, {25, 20}, {25, 140}, 4, 30);

    EXPECT_EQ(GestureRouter::instance().currentKind(), GestureKind::Scroll);
    EXPECT_EQ(row->began, 0);
    EXPECT_EQ(scroller->touches, 1);
    EXPECT_EQ(scroller->began, 1);
    EXPECT_EQ(scroller->ended, 1);
    EXPECT_DOUBLE_EQ(scroller->moved, 120.0);
    EXPECT_NEAR(scroller->endVelocity, 1000.0, 1e-6); // 30 px every 30 ms
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(GestureRouterTest, SmallWobbleIsStillATapAndTheButtonClicks)
{
    int rowTaps = 0;
    int windowTaps = 0;
    QPointF windowTapAt;
    GestureRouter::instance().setTapHandler(row, [&](const GestureEvent &e) {
        ++rowTaps;
        EXPECT_EQ(e.pressed, button);
    });
    GestureRouter::instance().setTapHandler(scroller.get(), [&](const GestureEvent &e) {
        ++windowTaps;
        windowTapAt = e.position;
    });
    QSignalSpy clicked(button, &QPushButton::clicked);

    mouse.press(button, {20, 20});
    mouse.moveBy({6, -4});
    mouse.release();

    EXPECT_EQ(GestureRouter::instance().currentKind(), GestureKind::Tap);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(rowTaps, 1);
    EXPECT_EQ(windowTaps, 1);
    EXPECT_EQ(windowTapAt, QPointF(266, 26)); // where the press ended, in the scroller
    EXPECT_EQ(row->began + scroller->began, 0);
}

TEST_F(GestureRouterTest, LongPressJudgedFromTimestampsCancelsTheButton)
{
    std::vector<GesturePhase> phases;
    GestureRouter::instance().setLongPressHandler(row, {350, 15}, [&](const GestureEvent &e) {
        phases.push_back(e.phase);
        EXPECT_EQ(e.pressed, button);
    });
    QSignalSpy clicked(button, &QPushButton::clicked);

    mouse.press(button, {20, 20});
    mouse.moveBy({3, 0}, 200); // too early
    EXPECT_TRUE(phases.empty());
    mouse.moveBy({3, 0}, 200); // 400 ms after the press, 6 px away
    mouse.moveBy({5, 5});
    mouse.release();

    EXPECT_EQ(phases, (std::vector{GesturePhase::Began, GesturePhase::Changed, GesturePhase::Ended}));
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(GestureRouterTest, LongPressAlsoBeginsWhileTheFingerRestsWithoutEvents)
{
    int began = 0;
    GestureRouter::instance().setLongPressHandler(plain, {30, 10}, [&](const GestureEvent &e) {
        began += e.phase == GesturePhase::Began;
    });
    mouse.press(plain, {100, 100});
    time.advance(29);
    EXPECT_EQ(began, 0);
    time.advance(1);
    EXPECT_EQ(began, 1);
    mouse.release();
}

TEST_F(GestureRouterTest, WanderingTooFarBeforeTheTimeIsNoLongPress)
{
    int calls = 0;
    GestureRouter::instance().setLongPressHandler(row, {350, 5}, [&](const GestureEvent &) { ++calls; });
    QSignalSpy clicked(button, &QPushButton::clicked);
    mouse.press(button, {20, 20});
    mouse.moveBy({8, 0}, 100);   // past 5 px, within the drag slop
    mouse.moveBy({-8, 0}, 400);  // back, late enough, but the press already wandered
    mouse.release();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(GestureRouter::instance().currentKind(), GestureKind::Tap);
    EXPECT_EQ(clicked.count(), 1);
}

struct FlickCase
{
    const char *name;
    QPoint to;
    int stepMs;
    int expectedDirection; // 0: no flick
};

TEST_F(GestureRouterTest, SidewaysDragsOutsideRowsAreFlicksByDistanceOrSpeed)
{
    const FlickCase cases[] = {
        {"long slow drag left", {-60, 0}, 200, -1},
        {"long slow drag right", {60, 0}, 200, 1},
        {"short fast drag right", {30, 0}, 10, 1},
        {"short slow drag", {30, 0}, 200, 0},
        {"mostly vertical", {20, 45}, 10, 0},
    };
    for (const FlickCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> directions;
        GestureRouter::instance().setFlickHandler(scroller.get(), [&](const GestureEvent &e) {
            directions.push_back(e.direction);
            EXPECT_EQ(e.position, QPointF(150, 200)); // where the flick started
        });
        mouse.drag(plain, {150, 100}, QPoint(150, 100) + c.to, 3, c.stepMs);
        if (c.expectedDirection == 0)
            EXPECT_TRUE(directions.empty());
        else
            EXPECT_EQ(directions, std::vector{c.expectedDirection});
    }
}

TEST_F(GestureRouterTest, AHandlerThatAsksForThemGetsVerticalFlicksBeforeTheScrollerAroundIt)
{
    struct Case
    {
        const char *name;
        QPoint to;
        int stepMs;
        Qt::Orientation orientation;
        int direction; // 0: no flick
    };
    const Case cases[] = {
        {"long slow drag down", {0, 60}, 200, Qt::Vertical, 1},
        {"short fast drag up", {0, -30}, 10, Qt::Vertical, -1},
        {"short slow drag up", {0, -30}, 200, Qt::Vertical, 0},
        {"long drag left", {-60, 5}, 200, Qt::Horizontal, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<Qt::Orientation, int>> flicks;
        GestureRouter::instance().setFlickHandler(
            plain, [&](const GestureEvent &e) { flicks.emplace_back(e.orientation, e.direction); },
            Qt::Horizontal | Qt::Vertical);
        const int scrolls = scroller->began;
        mouse.drag(plain, {150, 100}, QPoint(150, 100) + c.to, 3, c.stepMs);
        EXPECT_EQ(scroller->began, scrolls) << "the flick handler is nearer to the press";
        if (c.direction == 0)
            EXPECT_TRUE(flicks.empty());
        else
            EXPECT_EQ(flicks, (std::vector<std::pair<Qt::Orientation, int>>{{c.orientation, c.direction}}));
    }

    // A handler of sideways flicks leaves vertical drags to the scroller.
    GestureRouter::instance().removeHandlers(plain);
    int flicks = 0;
    GestureRouter::instance().setFlickHandler(plain, [&](const GestureEvent &) { ++flicks; });
    mouse.drag(plain, {150, 100}, {150, 180}, 3, 20);
    EXPECT_EQ(flicks, 0);
    EXPECT_EQ(GestureRouter::instance().currentKind(), GestureKind::Scroll);
}

TEST_F(GestureRouterTest, ARowThatRefusesTheSwipeLeavesTheDragAFlick)
{
    row->swipeAllowed = false;
    int flicks = 0;
    GestureRouter::instance().setFlickHandler(scroller.get(), [&](const GestureEvent &) { ++flicks; });
    mouse.drag(row, {200, 30}, {100, 30});
    EXPECT_EQ(row->began, 0);
    EXPECT_EQ(flicks, 1);
}

TEST_F(GestureRouterTest, PressesDuringAnInputBlockAreNeitherRoutedNorDelivered)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    InputBlocker::instance().begin(1000);
    mouse.drag(button, {25, 20}, {-75, 20});
    mouse.tap(button, {20, 20});
    InputBlocker::instance().end();
    EXPECT_EQ(row->began, 0);
    EXPECT_EQ(clicked.count(), 0);

    mouse.tap(button, {20, 20});
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(GestureRouterTest, HandlersOfADestroyedWidgetAreForgotten)
{
    auto *extra = new QWidget(plain);
    extra->setGeometry(0, 0, 100, 100);
    extra->show();
    int taps = 0;
    GestureRouter::instance().setTapHandler(extra, [&](const GestureEvent &) { ++taps; });
    delete extra;
    mouse.tap(plain, {10, 10});
    EXPECT_EQ(taps, 0);
}

} // namespace
