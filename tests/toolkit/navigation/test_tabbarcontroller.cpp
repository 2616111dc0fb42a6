/*
 * Drives TabBarController with four tabs in a 375 x 667 window, using taps on the tab bar made of
 * real mouse events. A page tab shows its widget above the bar and emits selected on each tap,
 * even a repeated one; the button tab at index 2 emits buttonActivated and leaves the current
 * page. An optional selection guard decides per index whether a tap selects, and setCurrentIndex
 * called in code emits nothing. Badges are painted inside their tab's rect, and clear() deletes
 * the pages and resets the selection.
 */
#include "toolkit/navigation/tabbarcontroller.h"

#include "tests/support/mousedriver.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage icon()
{
    QImage image(30, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    return image;
}

// Yesterday, today, an add button, settings: a 375 x 667 window.
class TabBarControllerTest : public ::testing::Test
{
protected:
    // Tab 2 is the add button, added with no title; TODAY at index 1 starts as the current tab.
    void SetUp() override
    {
        tabs = std::make_unique<TabBarController>();
        tabs->resize(375, 667);
        tabs->addPage(new QLabel(QStringLiteral("yesterday")), QStringLiteral("YESTERDAY"), icon());
        tabs->addPage(new QLabel(QStringLiteral("today")), QStringLiteral("TODAY"), icon());
        tabs->addButton(QString(), icon());
        tabs->addPage(new QLabel(QStringLiteral("settings")), QStringLiteral("Settings"), icon());
        tabs->setCurrentIndex(1);
        tabs->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
    }

    void tapTab(int index) { mouse.tap(tabs->tabBar(), tabs->tabBar()->itemRect(index).center()); }

    std::unique_ptr<TabBarController> tabs;
    MouseDriver mouse;
};

TEST_F(TabBarControllerTest, TappingAPageSelectsItAndAgainReportsItAgain)
{
    QSignalSpy selected(tabs.get(), &TabBarController::selected);
    tapTab(0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->page(0)->isVisible());
    EXPECT_FALSE(tabs->page(1)->isVisible());
    EXPECT_EQ(tabs->page(0)->geometry(), QRect(0, 0, 375, 667 - TabBar::kHeight));
    // Tapping the tab that is already current emits selected again with its index, so the spy
    // counts 2.
    tapTab(0);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toInt(), 0);
}

TEST_F(TabBarControllerTest, AButtonTabActsInsteadOfBeingSelected)
{
    QSignalSpy tapped(tabs.get(), &TabBarController::tabTapped);
    QSignalSpy activated(tabs.get(), &TabBarController::buttonActivated);
    QSignalSpy selected(tabs.get(), &TabBarController::selected);
    tapTab(2);
    EXPECT_EQ(tapped.count(), 1);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(tabs->page(1)->isVisible());
}

TEST_F(TabBarControllerTest, TheGuardDecidesForEveryTab)
{
    bool resetPending = false;
    // The guard gets the tapped index, and its result decides the tap: false leaves the current
    // tab and emits nothing, true makes the tab current, even the button at index 2, which then
    // shows page(2) and emits no buttonActivated.
    tabs->setSelectionGuard([&](int index) {
        if (resetPending)
            return true; // while a rebuild is pending even a button tab is taken
        return tabs->kind(index) == TabBarController::TabKind::Page && index != 0;
    });
    QSignalSpy activated(tabs.get(), &TabBarController::buttonActivated);
    tapTab(0);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(activated.count(), 0);

    resetPending = true;
    tapTab(2);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(tabs->page(2)->isVisible());
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(TabBarControllerTest, NoSelectionHighlightsNothingAndLeavesThePage)
{
    QSignalSpy selected(tabs.get(), &TabBarController::selected);
    // -1 means no tab is current: currentPage is null, yet the page shown before stays visible.
    tabs->setCurrentIndex(-1);
    EXPECT_EQ(tabs->currentIndex(), -1);
    EXPECT_EQ(tabs->currentPage(), nullptr);
    EXPECT_TRUE(tabs->page(1)->isVisible());
    EXPECT_EQ(selected.count(), 0); // a selection in code reports nothing
    tapTab(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(TabBarControllerTest, BadgesArePaintedAtTheImagesCornerAndCleared)
{
    tabs->setBadge(1, QStringLiteral("3"));
    tabs->setBadge(3, QStringLiteral("new"));
    const QImage bar = tabs->tabBar()->grab().toImage();
    const QRect badge = tabs->tabBar()->badgeRect(1);
    ASSERT_FALSE(badge.isNull());
    EXPECT_TRUE(tabs->tabBar()->itemRect(1).contains(badge));
    // Samples a pixel three in from the badge's left edge at its middle height, where the fill
    // must be strongly red (red over 200, green under 100).
    const QColor fill = bar.pixelColor(badge.left() + 3, badge.center().y());
    EXPECT_GT(fill.red(), 200);
    EXPECT_LT(fill.green(), 100);
    // The wider text gets a wider badge, still inside its tab.
    EXPECT_GT(tabs->tabBar()->badgeRect(3).width(), badge.width());
    EXPECT_TRUE(tabs->tabBar()->itemRect(3).contains(tabs->tabBar()->badgeRect(3)));

    tabs->setBadge(1, QString());
    EXPECT_TRUE(tabs->tabBar()->badgeRect(1).isNull());
    const QColor cleared = tabs->tabBar()->grab().toImage().pixelColor(badge.left() + 3, badge.center().y());
    // Once cleared, the same pixel has red within 30 of green, so no red fill is left.
    EXPECT_LT(cleared.red() - cleared.green(), 30);
}

TEST_F(TabBarControllerTest, ClearRemovesTabsAndDeletesPages)
{
    QPointer<QWidget> page = tabs->page(0);
    tabs->setBadge(0, QStringLiteral("1"));
    tabs->clear();
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(tabs->currentIndex(), -1);
    tabs->addPage(new QLabel, QStringLiteral("TODAY"), icon());
    // A badge set before clear() does not carry over to the tab added afterwards at index 0.
    EXPECT_TRUE(tabs->badge(0).isEmpty());
}

} // namespace
