/*
 * Checks Tween::start, which moves a value from a start to an end over a number of milliseconds
 * with an easing curve, hands each value to a step callback and calls a done callback at the end.
 * The tests run in real time. They watch the returned QPointer to see when the animation is gone:
 * stopping it and destroying its owner must both null it and keep done from running.
 */
#include "toolkit/motion/tween.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Tween, ArrivesAtItsEndAndOnlyThenRunsDone)
{
    QObject owner;
    std::vector<qreal> steps;
    int done = 0;
    QPointer<QVariantAnimation> tween =
        Tween::start(&owner, 10, 30, 40, QEasingCurve::Linear, [&](qreal v) { steps.push_back(v); }, [&] { ++done; });
    // The first step arrives during start itself, before any event loop runs, and carries the
    // start value 10.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 10);
    EXPECT_TRUE(Tween::isRunning(tween));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == 1; }, 2000));
    EXPECT_EQ(steps.back(), 30);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_FALSE(Tween::isRunning(tween));
}

TEST(Tween, AStoppedTweenNeverRunsDone)
{
    QObject owner;
    int done = 0;
    qreal last = 0;
    QPointer<QVariantAnimation> tween =
        Tween::start(&owner, 0, 100, 1000, QEasingCurve::Linear, [&](qreal v) { last = v; }, [&] { ++done; });
    Tween::stop(tween);
    EXPECT_TRUE(tween.isNull());
    QTest::qWait(30);
    EXPECT_EQ(done, 0);
    EXPECT_LT(last, 100);
    Tween::stop(tween); // stopping nothing is harmless
}

TEST(Tween, GoesAwayWithItsOwner)
{
    auto owner = std::make_unique<QObject>();
    int done = 0;
    QPointer<QVariantAnimation> tween = Tween::start(owner.get(), 0, 1, 20, QEasingCurve::Linear, [](qreal) {}, [&] { ++done; });
    owner.reset();
    EXPECT_TRUE(tween.isNull());
    QTest::qWait(40);
    EXPECT_EQ(done, 0);
}

} // namespace
