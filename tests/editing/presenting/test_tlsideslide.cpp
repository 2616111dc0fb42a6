// The side slide over a host screen on the navigation stack: sub-screens come
// in from the right over a veil while the host shrinks, and go out the same
// way; nothing of a slide is left after it, nested slides included. Time runs
// on the stepping clock.
#include "editing/presenting/tlsideslide.h"
#include "tests/editing/editingfixture.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/gestures/inputblocker.h"
#include "toolkit/navigation/subscreen.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr int kDelayMs = int(TLSideSlide::kDelaySeconds * 1000);
constexpr int kSlideMs = kSideSlideMs;

class SideSlideTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        slide = hostSlide();
    }

    QWidget *veil() const { return stack->findChild<QWidget *>(TLSideSlide::kVeilName, Qt::FindDirectChildrenOnly); }
    static qreal scaleOf(QWidget *view)
    {
        const ViewLayer *layer = ViewLayer::existing(view);
        return layer ? layer->presentedScaleX() : 1.0;
    }
    static qreal opacityOf(QWidget *view) { return ViewLayer::of(view)->presentedOpacity(); }

    QWidget *present(QWidget *opener, bool animated = true)
    {
        auto *screen = new QWidget;
        screen->setAutoFillBackground(true);
        TLSideSlide::present(slide, opener, screen, animated);
        return screen;
    }

    // Nothing of a slide is left: no veil, the screens behind at full size,
    // no presentation marked, presses let through.
    void expectAtRest(const std::vector<QWidget *> &behind)
    {
        EXPECT_EQ(veil(), nullptr);
        for (QWidget *view : behind)
            EXPECT_EQ(scaleOf(view), 1.0);
        EXPECT_FALSE(slide->presenting());
        EXPECT_EQ(slide->transitionContext(), nullptr);
        EXPECT_FALSE(stack->isAnimating());
        EXPECT_FALSE(InputBlocker::instance().isBlocking());
    }

    TLSideSlide *slide = nullptr;
};

TEST_F(SideSlideTest, ASubScreenSlidesInOverTheDimmedShrunkHostAndOutAgain)
{
    QWidget *sub = present(host);
    EXPECT_TRUE(slide->presenting());
    EXPECT_TRUE(stack->isAnimating());
    ASSERT_NE(veil(), nullptr);
    EXPECT_EQ(sub->x(), kPhone.width()) << "it starts beyond the right edge";
    // The delay: nothing has moved yet.
    step(kDelayMs / 2);
    EXPECT_EQ(opacityOf(veil()), 0.0);
    EXPECT_EQ(scaleOf(host), 1.0);
    // Half way the sub-screen is on its way, the host smaller, the veil darker.
    step(kDelayMs / 2 + 250);
    EXPECT_GT(sub->x(), 0);
    EXPECT_LT(sub->x(), kPhone.width());
    EXPECT_GT(opacityOf(veil()), 0.2);
    EXPECT_LT(scaleOf(host), 0.97);
    EXPECT_GT(scaleOf(host), 0.85);
    EXPECT_TRUE(host->isVisible()) << "the host stays on screen behind it";
    EXPECT_TRUE(InputBlocker::instance().isBlocking());
    step(kSlideMs);
    EXPECT_EQ(sub->geometry(), stack->rect());
    EXPECT_EQ(stack->presentedScreen(), sub);
    EXPECT_TRUE(host->isVisible());
    expectAtRest({host});

    // Out: it slides to the right, the host grows back from 0.9.
    QPointer<QWidget> leaving(sub);
    ASSERT_TRUE(stack->dismiss(true));
    EXPECT_FALSE(slide->presenting());
    ASSERT_NE(veil(), nullptr);
    EXPECT_EQ(opacityOf(veil()), TLSideSlide::kVeilAlpha);
    EXPECT_DOUBLE_EQ(scaleOf(host), TLSideSlide::kBehindScale);
    step(kDelayMs + 250);
    EXPECT_GT(leaving->x(), 0);
    EXPECT_GT(scaleOf(host), TLSideSlide::kBehindScale);
    EXPECT_LT(opacityOf(veil()), TLSideSlide::kVeilAlpha);
    step(kSlideMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leaving.isNull()) << "the stack deletes what it dismissed";
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    expectAtRest({host});
}

TEST_F(SideSlideTest, ANestedSubScreenShrinksTheFirstAndLeavesEverythingAtRest)
{
    QWidget *first = present(host);
    step(kSlideMs);
    QWidget *second = present(first);
    step(kDelayMs + 300);
    EXPECT_LT(scaleOf(first), 1.0) << "the first shrinks behind the second";
    EXPECT_EQ(scaleOf(host), 1.0);
    step(kSlideMs);
    EXPECT_EQ(stack->presentedScreen(), second);
    EXPECT_TRUE(first->isVisible());
    expectAtRest({host, first});

    stack->close(second);
    step(kDelayMs + 300);
    EXPECT_LT(scaleOf(first), 1.0);
    step(kSlideMs);
    EXPECT_EQ(stack->presentedScreen(), first);
    expectAtRest({host, first});
    stack->close(first);
    step(kSlideMs);
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    expectAtRest({host});
}

TEST_F(SideSlideTest, ANewTransitionDuringASlideEndsTheSlideFirst)
{
    QWidget *first = present(host);
    step(kDelayMs + 100);
    // A close asked for mid-slide: the presentation arrives, then the dismissal runs.
    QPointer<QWidget> leaving(first);
    stack->close(first);
    EXPECT_FALSE(slide->presenting()) << "the dismissal animates as a dismissal";
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    step(kSlideMs);
    expectAtRest({host});
}

TEST_F(SideSlideTest, WithoutAnimationTheScreenIsThereAtOnceAndNothingIsMarked)
{
    QWidget *sub = present(host, false);
    EXPECT_EQ(sub->geometry(), stack->rect());
    expectAtRest({host});
    stack->dismiss(false);
    expectAtRest({host});
}

TEST_F(SideSlideTest, WithoutASlideTheStackPresentsItsOwnWay)
{
    // As on a tablet: the custom presentation has no transition.
    auto *screen = new QWidget;
    TLSideSlide::present(nullptr, host, screen, true);
    EXPECT_EQ(veil(), nullptr);
    EXPECT_EQ(screen->x(), 0) << "the stack's own presentation comes up from below";
    step(NavigationStack::kPresentMs + 50);
    EXPECT_EQ(stack->presentedScreen(), screen);
    EXPECT_FALSE(host->isVisible()) << "a plain full-screen presentation covers the host";
}

TEST_F(SideSlideTest, ASlideWhoseOwnerGoesMidwayStillEndsAndGivesThePressesBack)
{
    QPointer<QWidget> sub = present(host);
    step(kDelayMs + 200);
    ASSERT_TRUE(InputBlocker::instance().isBlocking());
    delete slide;
    slide = nullptr;
    EXPECT_FALSE(InputBlocker::instance().isBlocking());
    step(kSlideMs);
    EXPECT_EQ(veil(), nullptr);
    EXPECT_FALSE(stack->isAnimating());
    EXPECT_EQ(sub->geometry(), stack->rect());
    // Its dismissal, without a slide left, is the stack's own.
    stack->dismiss(true);
    step(NavigationStack::kPresentMs + 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
}

TEST_F(SideSlideTest, APressOnTheHostDuringTheSlideIsNotTaken)
{
    auto *button = new QPushButton(QStringLiteral("behind"), host);
    button->setGeometry(20, 300, 120, 44);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QWidget *sub = present(host);
    step(kDelayMs + 50);
    // The sub-screen still leaves the button's place uncovered.
    ASSERT_GT(sub->x(), 200);
    tapWidget(button);
    EXPECT_EQ(clicks, 0);
    step(kSlideMs);
    stack->dismiss(true);
    step(kSlideMs);
    tapWidget(button);
    EXPECT_EQ(clicks, 1);
}

} // namespace
