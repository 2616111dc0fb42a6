// Layers, keyframe and view animations with their rules for ending early, the
// animation-clock timer and the buttons' pops, all driven by the stepping
// driver on the fake clock.

#include "toolkit/animation/animationclocktimer.h"
#include "toolkit/animation/keyframeanimation.h"
#include "toolkit/animation/utilanime.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"

#include "core/foundation/mainthread.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/steppedtime.h"
#include "tests/support/testenvironment.h"

#include <QImage>
#include <QScreen>
#include <QTest>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class AnimationTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        m_time.start();
        m_host.resize(200, 200);
        m_view = new QWidget(&m_host);
        m_view->setGeometry(50, 50, 100, 40);
    }

    qreal sx() const { return ViewLayer::of(m_view)->presentedScaleX(); }

    // The view red on a white host, to see where the layer draws it.
    void paintRedOnWhite()
    {
        m_view->setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::red);
        m_view->setPalette(palette);
        m_host.setAutoFillBackground(true);
        QPalette white;
        white.setColor(QPalette::Window, Qt::white);
        m_host.setPalette(white);
    }
    qreal sy() const { return ViewLayer::of(m_view)->presentedScaleY(); }

    SteppedTime m_time{clock, SteppedTime::defaultStart()};
    QWidget m_host;
    QWidget *m_view = nullptr;
};

// The value a keyframe run shows at a moment: the curve over the whole run,
// then straight lines between evenly spaced values.
qreal expectedAt(const QList<qreal> &values, const QEasingCurve &curve, qreal fraction)
{
    const qreal eased = curve.valueForProgress(fraction) * qreal(values.size() - 1);
    const int i = std::min(int(eased), int(values.size()) - 2);
    return values[i] + (values[i + 1] - values[i]) * (eased - i);
}

TEST_F(AnimationTest, KeyframeRunsThroughItsValuesAndLeavesTheModelShowing)
{
    const QList<qreal> values{1.8, 1.1, 1.0};
    ASSERT_NE(KeyframeAnimation::add(m_view, ViewLayer::kScaleY, values, 0.8, KeyframeAnimation::easeOut(), "k"),
              nullptr);
    m_time.advance(0);
    EXPECT_NEAR(sy(), 1.8, 0.02);
    EXPECT_DOUBLE_EQ(sx(), 1.0) << "transform.scale.y leaves the width alone";

    for (int ms : {100, 200, 400, 600}) {
        m_time.advance(ms - m_time.driver->timeLine());
        SCOPED_TRACE(ms);
        EXPECT_NEAR(sy(), expectedAt(values, KeyframeAnimation::easeOut(), ms / 800.0), 0.02);
    }
    m_time.advance(200);
    EXPECT_DOUBLE_EQ(sy(), 1.0);
    EXPECT_TRUE(ViewLayer::of(m_view)->animationKeys().isEmpty()) << "a finished animation leaves the layer";
}

TEST_F(AnimationTest, KeyPathsChangeTheirOwnPresentationOnly)
{
    struct Case
    {
        QString keyPath;
        bool x, y, opacity;
    };
    const Case cases[] = {
        {ViewLayer::kScale, true, true, false},
        {ViewLayer::kScaleX, true, false, false},
        {ViewLayer::kScaleY, false, true, false},
        {ViewLayer::kOpacity, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyPath.toStdString());
        KeyframeAnimation::add(m_view, c.keyPath, {0.5, 0.5}, 1.0, KeyframeAnimation::linear(), "k");
        m_time.advance(10);
        ViewLayer *layer = ViewLayer::of(m_view);
        EXPECT_DOUBLE_EQ(layer->presentedScaleX(), c.x ? 0.5 : 1.0);
        EXPECT_DOUBLE_EQ(layer->presentedScaleY(), c.y ? 0.5 : 1.0);
        EXPECT_DOUBLE_EQ(layer->presentedOpacity(), c.opacity ? 0.5 : 1.0);
        EXPECT_DOUBLE_EQ(layer->scaleX(), 1.0) << "the model is untouched";
        layer->removeAllAnimations();
        EXPECT_DOUBLE_EQ(layer->presentedScaleX(), 1.0);
        EXPECT_DOUBLE_EQ(layer->presentedOpacity(), 1.0);
    }
    EXPECT_EQ(KeyframeAnimation::add(m_view, "position", {0, 1}, 1.0, KeyframeAnimation::linear(), "k"), nullptr);
    EXPECT_EQ(KeyframeAnimation::add(m_view, ViewLayer::kScale, {1}, 1.0, KeyframeAnimation::linear(), "k"), nullptr);
}

TEST_F(AnimationTest, ARestartUnderTheSameKeyReplacesTheEarlierRun)
{
    QPointer<QVariantAnimation> first =
        KeyframeAnimation::add(m_view, ViewLayer::kScale, {2.0, 1.0}, 1.0, KeyframeAnimation::linear(), "k");
    m_time.advance(500);
    EXPECT_NEAR(sx(), 1.5, 0.02);
    KeyframeAnimation::add(m_view, ViewLayer::kScale, {2.0, 1.0}, 1.0, KeyframeAnimation::linear(), "k");
    m_time.advance(0);
    EXPECT_NEAR(sx(), 2.0, 0.02) << "starts again at the first value, not blended";
    EXPECT_EQ(ViewLayer::of(m_view)->animationKeys(), QStringList{"k"});
    EXPECT_TRUE(!first || first->state() == QAbstractAnimation::Stopped);
    m_time.advance(999);
    EXPECT_NEAR(sx(), 1.0, 0.02);
}

TEST_F(AnimationTest, ViewAnimationStepsMoveTheModelAndCompleteOnce)
{
    int completions = 0;
    ViewAnimation(m_view)
        .step(0.5, KeyframeAnimation::linear())
        .moveBy(0, 40)
        .opacity(0.5)
        .step(0.2, KeyframeAnimation::linear())
        .scale(1.2, 1.2)
        .start("move", [&] { ++completions; });
    m_time.advance(250);
    EXPECT_NEAR(m_view->y(), 70, 1);
    EXPECT_NEAR(ViewLayer::of(m_view)->opacity(), 0.75, 0.02);
    m_time.advance(250);
    EXPECT_EQ(m_view->pos(), QPoint(50, 90));
    m_time.advance(100);
    EXPECT_NEAR(ViewLayer::of(m_view)->scaleX(), 1.1, 0.02);
    EXPECT_EQ(completions, 0);
    m_time.advance(100);
    EXPECT_DOUBLE_EQ(ViewLayer::of(m_view)->scaleX(), 1.2);
    EXPECT_EQ(completions, 1);
    m_time.advance(1000);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, RemovingAViewAnimationJumpsToItsEndAndCompletes)
{
    int completions = 0;
    ViewAnimation(m_view).step(1.0).moveTo(QPoint(0, 0)).opacity(0.0).start("fade", [&] { ++completions; });
    m_time.advance(300);
    ViewLayer::of(m_view)->removeAllAnimations();
    EXPECT_EQ(m_view->pos(), QPoint(0, 0));
    EXPECT_DOUBLE_EQ(ViewLayer::of(m_view)->opacity(), 0.0);
    EXPECT_EQ(completions, 1);
    m_time.advance(1000);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, AValueRunStartsAtItsFromArrivesExactlyAndCompletesOnce)
{
    std::vector<qreal> values;
    int completions = 0;
    QPointer<QVariantAnimation> run = ViewAnimation(m_view)
                                          .step(0.3, QEasingCurve::OutCubic)
                                          .value(10, 30.3, [&](qreal v) { values.push_back(v); })
                                          .startDetached([&] { ++completions; });
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 10) << "from, before the call returns";
    EXPECT_TRUE(ViewAnimation::isRunning(run));
    m_time.advance(150);
    EXPECT_NEAR(values.back(), 10 + 20.3 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.5), 0.01);
    m_time.advance(150);
    EXPECT_EQ(values.back(), 30.3) << "exactly the end value";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ViewAnimation::isRunning(run));
    m_time.advance(1000);
    EXPECT_TRUE(run.isNull()) << "a detached run deletes itself";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ViewLayer::existing(m_view), nullptr) << "a slide of values leaves the view's drawing alone";
}

TEST_F(AnimationTest, AnInterruptedRunJumpsToItsEndOrStopsWhereItIsByItsRule)
{
    struct Case
    {
        const char *name;
        ViewAnimation::Interrupted rule;
        bool onLayer; // interrupted by removing it from the view's layer
        qreal valueAfter;
        int completions;
    };
    const Case cases[] = {
        {"jump, held", ViewAnimation::Interrupted::JumpToEnd, false, 100, 1},
        {"jump, on the layer", ViewAnimation::Interrupted::JumpToEnd, true, 100, 1},
        {"stop, held", ViewAnimation::Interrupted::StopWhereItIs, false, 25, 0},
        {"stop, on the layer", ViewAnimation::Interrupted::StopWhereItIs, true, 25, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qreal value = -1;
        int completions = 0;
        ViewAnimation animation(m_view);
        animation.step(1.0, KeyframeAnimation::linear())
            .value(0, 100, [&](qreal v) { value = v; })
            .whenInterrupted(c.rule);
        QPointer<QVariantAnimation> run =
            c.onLayer ? animation.start("slide", [&] { ++completions; }) : animation.startDetached([&] { ++completions; });
        m_time.advance(250);
        if (c.onLayer)
            ViewLayer::of(m_view)->removeAnimationForKey("slide");
        else
            ViewAnimation::interrupt(run);
        EXPECT_EQ(value, c.valueAfter);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(ViewAnimation::isRunning(run));
        m_time.advance(1000);
        EXPECT_EQ(value, c.valueAfter) << "nothing moves after the interruption";
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(AnimationTest, ARunGoesWithItsOwnerWithoutCompleting)
{
    auto owner = std::make_unique<QObject>();
    int completions = 0;
    QPointer<QVariantAnimation> run =
        ViewAnimation(owner.get()).step(0.1).value(0, 1, [](qreal) {}).startDetached([&] { ++completions; });
    ASSERT_FALSE(run.isNull());
    owner.reset();
    EXPECT_TRUE(run.isNull());
    m_time.advance(200);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ViewAnimation(nullptr).step(0.1).startDetached(), nullptr);
}

TEST_F(AnimationTest, ADetachedValueRunThatStopsWhereItIs)
{
    // A one-step value run, detached, that an interruption stops where it is:
    // done runs only when it arrives.
    const auto start = [this](qreal from, qreal to, int durationMs, std::function<void(qreal)> step,
                              std::function<void()> done) {
        return ViewAnimation(m_view)
            .step(durationMs / 1000.0, QEasingCurve::Linear)
            .value(from, to, std::move(step))
            .whenInterrupted(ViewAnimation::Interrupted::StopWhereItIs)
            .startDetached(std::move(done));
    };
    qreal value = -1;
    int done = 0;
    QPointer<QVariantAnimation> run = start(0, 100, 1000, [&](qreal v) { value = v; }, [&] { ++done; });
    m_time.advance(500);
    EXPECT_TRUE(ViewAnimation::isRunning(run));
    ViewAnimation::interrupt(run);
    EXPECT_TRUE(run.isNull());
    m_time.advance(1000);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(done, 0);
    ViewAnimation::interrupt(run); // stopping nothing is harmless

    std::vector<qreal> values;
    start(3, 4, 0, [&](qreal v) { values.push_back(v); }, [&] { ++done; });
    EXPECT_EQ(values, (std::vector<qreal>{3, 4})) << "no time: the start, then the end at once";
    EXPECT_EQ(done, 1);
}

TEST_F(AnimationTest, PopsHaveTheirValuesDurationsAndKeys)
{
    struct Case
    {
        const char *name;
        UtilAnime::Pop pop;
        QString keyPath;
        QList<float> values;
        int ms;
    };
    const Case cases[] = {
        {"fukuramu", UtilAnime::fukuramu(), ViewLayer::kScaleY, {1.8f, 1.1f, 1.0f}, 800},
        {"fukuramu2", UtilAnime::fukuramu2(), ViewLayer::kScale, {1.2f, 0.8f, 1.1f, 1.0f}, 800},
        {"fukuramu2x2", UtilAnime::fukuramu2x2(), ViewLayer::kScale, {1.4f, 0.8f, 1.2f, 1.0f}, 800},
        {"haneru", UtilAnime::haneru(), ViewLayer::kScaleY, {1.2f, 0.8f, 1.1f, 1.0f}, 800},
        {"rbar", UtilAnime::rbarTap(), ViewLayer::kScaleY, {1.2f, 1.4f, 1.2f, 1.03f}, 500},
        {"bowa", UtilAnime::bowa(), ViewLayer::kScale, {1.2f, 1.5f, 1.1f, 1.03f}, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pop.keyPath, c.keyPath);
        ASSERT_EQ(c.pop.values.size(), c.values.size());
        for (qsizetype i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(c.pop.values[i], static_cast<double>(c.values[i])) << "single precision, as given";
        EXPECT_EQ(qRound(c.pop.durationSeconds * 1000), c.ms);
    }
    EXPECT_EQ(UtilAnime::fukuramu().values[1], 1.100000023841858);

    UtilAnime::rbar_tapbtn_anime(m_view);
    EXPECT_EQ(ViewLayer::of(m_view)->animationKeys(), QStringList{"animation_scale_quickadd_button"});
    UtilAnime::bowa_anime(m_view);
    EXPECT_EQ(ViewLayer::of(m_view)->animationKeys(), QStringList{"animation_bowa_anime"})
        << "every running animation is removed first";
    UtilAnime::animationHaneruBtn(m_view, "mine");
    EXPECT_EQ(ViewLayer::of(m_view)->animationKeys(), QStringList{"mine"});
}

TEST_F(AnimationTest, APopStopsAMovementAndTheLastPopDecidesWhenTheSizeSettles)
{
    ViewAnimation(m_view).step(2.0).moveTo(QPoint(0, 150)).start("move");
    m_time.advance(500);
    UtilAnime::bowa_anime(m_view);
    EXPECT_EQ(m_view->pos(), QPoint(0, 150)) << "the movement was removed and stands at its end";
    m_time.advance(300);
    UtilAnime::bowa_anime(m_view);
    m_time.advance(0);
    EXPECT_NEAR(sx(), 1.2, 0.02) << "the pop starts over";
    m_time.advance(499);
    EXPECT_GT(sx(), 1.0) << "still popping just before 0.5 s after the last call";
    m_time.advance(1);
    EXPECT_DOUBLE_EQ(sx(), 1.0) << "ends at 1.03 and snaps back to the model's size";
    EXPECT_DOUBLE_EQ(sy(), 1.0);
}

TEST_F(AnimationTest, PopFromAWorkerIsAttachedWhenTheCallReturns)
{
    std::atomic_bool attached = false;
    QWidget *view = m_view;
    testenv::runOnWorker([&] {
        UtilAnime::animationFukuramu2Btn(view, "worker");
        attached = ViewLayer::existing(view) && ViewLayer::existing(view)->animationForKey("worker");
    });
    EXPECT_TRUE(attached);

    bool ran = false;
    UtilAnime::mainSyncSafe([&] { ran = true; });
    EXPECT_TRUE(ran) << "on the main thread the block runs before the call returns";
}

TEST_F(AnimationTest, LayerDrawsScaledBeyondTheViewAndFaded)
{
    paintRedOnWhite();

    const QPoint outside(45, 70); // just left of the view
    EXPECT_EQ(m_host.grab().toImage().pixelColor(outside), QColor(Qt::white));
    ViewLayer::of(m_view)->setScaleX(1.5);
    EXPECT_EQ(m_host.grab().toImage().pixelColor(outside), QColor(Qt::red));
    ViewLayer::of(m_view)->resetTransform();
    ViewLayer::of(m_view)->setOpacity(0.0);
    EXPECT_EQ(m_host.grab().toImage().pixelColor(QPoint(100, 70)), QColor(Qt::white));
}

TEST_F(AnimationTest, LayerScalesAboutItsAnchorPoint)
{
    paintRedOnWhite();
    const auto at = [this](int x, int y) { return m_host.grab().toImage().pixelColor(QPoint(x, y)); };

    // The view spans x 50 to 150; half as wide about its right edge it spans 100 to 150.
    ViewLayer *layer = ViewLayer::of(m_view);
    layer->setAnchorPoint({1.0, 0.5});
    layer->setScaleX(0.5);
    EXPECT_EQ(at(90, 70), QColor(Qt::white));
    EXPECT_EQ(at(140, 70), QColor(Qt::red));
    // Growing, it reaches out to the left only.
    layer->setScaleX(1.5);
    EXPECT_EQ(at(10, 70), QColor(Qt::red));
    EXPECT_EQ(at(160, 70), QColor(Qt::white));
    layer->resetTransform();
    layer->setAnchorPoint({0.5, 1.0});
    layer->setScaleY(2.0);
    EXPECT_EQ(at(100, 20), QColor(Qt::red));
    EXPECT_EQ(at(100, 100), QColor(Qt::white));
}

// What reaches the screen, not a fresh rendering: a faded view whose
// children fill their own ground must still show its parent's ground beneath,
// never what the window showed there before.
TEST_F(AnimationTest, AFadedViewShowsItsParentsGroundBeneathOnScreen)
{
    const auto filled = [](QWidget *widget, QColor colour) {
        widget->setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
    };
    QWidget window;
    window.resize(200, 200);
    auto *before = new QWidget(&window);
    before->setGeometry(window.rect());
    filled(before, Qt::red);
    auto *page = new QWidget(&window);
    page->setGeometry(window.rect());
    filled(page, Qt::white);
    auto *faded = new QWidget(page);
    faded->setGeometry(20, 20, 160, 160);
    auto *ground = new QWidget(faded);
    ground->setGeometry(faded->rect());
    filled(ground, Qt::blue);
    page->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);

    ViewLayer::of(faded)->setOpacity(0.1);
    before->hide();
    page->show();
    QTest::qWait(20);
    const QColor shown = window.screen()->grabWindow(window.winId()).toImage().pixelColor(100, 100);
    EXPECT_GT(shown.green(), 200) << "blue faded over white, not over the red shown before: "
                                  << shown.name().toStdString();
    EXPECT_GT(shown.red(), 200);
    const QColor rim = window.screen()->grabWindow(window.winId()).toImage().pixelColor(10, 10);
    EXPECT_EQ(rim, QColor(Qt::white));

    ViewLayer::of(faded)->setOpacity(1.0);
    QTest::qWait(20);
    EXPECT_EQ(window.screen()->grabWindow(window.winId()).toImage().pixelColor(100, 100), QColor(Qt::blue))
        << "the view as it is once the fade is over";
}

TEST_F(AnimationTest, ClockTimerFiresAtItsMomentAndCanBeStoppedOrMoved)
{
    AnimationClockTimer timer;
    int fired = 0;
    QObject::connect(&timer, &AnimationClockTimer::timeout, [&] { ++fired; });
    timer.start(10000);
    m_time.advance(9999);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer.isActive());
    m_time.advance(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());

    timer.start(1000);
    m_time.advance(500);
    timer.start(1000);
    m_time.advance(600);
    EXPECT_EQ(fired, 1) << "a restart counts from the restart";
    m_time.advance(400);
    EXPECT_EQ(fired, 2);

    timer.start(100);
    timer.stop();
    m_time.advance(1000);
    EXPECT_EQ(fired, 2);

    // Repeating: every interval from the start, until a slot stops it.
    AnimationClockTimer ticker;
    ticker.setSingleShot(false);
    QList<qint64> ticks;
    QObject::connect(&ticker, &AnimationClockTimer::timeout, [&] {
        ticks.append(m_time.driver->timeLine());
        if (ticks.size() == 3)
            ticker.stop();
    });
    const qint64 started = m_time.driver->timeLine();
    ticker.start(250);
    m_time.advance(2000);
    EXPECT_EQ(ticks, (QList<qint64>{started + 250, started + 500, started + 750}));
    EXPECT_FALSE(ticker.isActive());

    int once = 0;
    auto *context = new QObject;
    AnimationClockTimer::singleShot(100, context, [&] { ++once; });
    delete context;
    m_time.advance(200);
    EXPECT_EQ(once, 0) << "nothing runs for a context that is gone";
}

TEST_F(AnimationTest, TimersAndAnimationsKeepTheirOrderWithinOneStep)
{
    QStringList order;
    AnimationClockTimer::singleShot(300, nullptr, [&] { order << "timer 300"; });
    ViewAnimation(m_view).step(0.2).opacity(0.5).start("a", [&] { order << "animation 200"; });
    AnimationClockTimer::singleShot(100, nullptr, [&] { order << "timer 100"; });
    m_time.advance(1000);
    EXPECT_EQ(order, (QStringList{"timer 100", "animation 200", "timer 300"}));
}

} // namespace
