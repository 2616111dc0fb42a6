// The item chooser over a host screen, presented by the side slide with a
// recording completion that dismisses it, as the editor opens it for a
// repeat rule or an alert; rows are clicked with the mouse.
#include "editing/items/itemselectsubviewcontroller.h"
#include "editing/presenting/detailrow.h"
#include "editing/presenting/tlsideslide.h"
#include "tests/editing/editingfixture.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/controls/subscreentoolbar.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSlideMs = kSideSlideMs;
const QStringList kItems{"None", "Every Day", "Every Week", "Every 2 Weeks", "Every Month"};

class ItemSelectTest : public EditingTest
{
protected:
    ItemSelectSubViewController *open(bool tapReturn, std::optional<IndexPath> selected, bool withCompletion = true)
    {
        auto *screen = new ItemSelectSubViewController;
        screen->setItems(kItems);
        screen->setSelectedIndex(selected);
        screen->setTapReturn(tapReturn);
        if (withCompletion) {
            QPointer<ItemSelectSubViewController> guard(screen);
            screen->setCompletionBlock([this, guard](const std::optional<IndexPath> &chosen) {
                results.append(chosen ? chosen->row : -1);
                if (guard)
                    stack->close(guard);
            });
        }
        TLSideSlide::present(hostSlide(), host, screen);
        step(kSlideMs);
        EXPECT_EQ(stack->presentedScreen(), screen);
        return screen;
    }

    // The rows with a check mark, by row.
    static QList<int> checked(ItemSelectSubViewController *screen)
    {
        QList<int> rows;
        for (int r = 0; r < kItems.size(); ++r) {
            auto *row = qobject_cast<DetailRow *>(screen->myTableview()->rowWidget({0, r}));
            if (row && row->accessory() == DetailRow::Accessory::Checkmark)
                rows.append(r);
        }
        return rows;
    }

    QList<int> results; // -1 for nothing
};

TEST_F(ItemSelectTest, WithTapReturnOneClickReturnsTheRowEvenTheCheckedOne)
{
    for (const int tapped : {2, 1}) {
        SCOPED_TRACE(tapped);
        results.clear();
        ItemSelectSubViewController *screen = open(true, IndexPath{0, 1});
        EXPECT_EQ(screen->doneItem(), nullptr) << "only cancel";
        EXPECT_NE(screen->cancelItem(), nullptr);
        EXPECT_EQ(checked(screen), QList<int>{1});
        auto *row = qobject_cast<DetailRow *>(screen->myTableview()->rowWidget({0, 2}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(), "Every Week");
        tapRow(screen->myTableview(), {0, tapped});
        EXPECT_EQ(results, QList<int>{tapped});
        // Once: a second click while it slides away returns nothing.
        tapRow(screen->myTableview(), {0, 3});
        EXPECT_EQ(results.size(), 1);
        step(kSlideMs);
        EXPECT_EQ(stack->presentedScreen(), nullptr);
    }
}

TEST_F(ItemSelectTest, WithoutTapReturnAClickMovesTheMarkAndDoneReturnsIt)
{
    ItemSelectSubViewController *screen = open(false, IndexPath{0, 1});
    ASSERT_NE(screen->doneItem(), nullptr);
    tapRow(screen->myTableview(), {0, 3});
    EXPECT_TRUE(results.isEmpty()) << "a click only marks";
    EXPECT_EQ(checked(screen), QList<int>{3});
    tapRow(screen->myTableview(), {0, 4});
    EXPECT_EQ(checked(screen), QList<int>{4});
    tapWidget(screen->doneItem());
    EXPECT_EQ(results, QList<int>{4});
    step(kSlideMs);

    // Done before any click is a cancel, even with a marked row.
    screen = open(false, IndexPath{0, 2});
    tapWidget(screen->doneItem());
    EXPECT_EQ(results.last(), -1);
    step(kSlideMs);
}

TEST_F(ItemSelectTest, NothingMarkedMarksNoRowAndCancelReturnsNothing)
{
    for (const std::optional<IndexPath> &selected : {std::optional<IndexPath>{}, std::optional<IndexPath>{IndexPath{0, 9}}}) {
        results.clear();
        ItemSelectSubViewController *screen = open(true, selected);
        EXPECT_TRUE(checked(screen).isEmpty());
        tapWidget(screen->cancelItem());
        EXPECT_EQ(results, QList<int>{-1});
        step(kSlideMs);
        EXPECT_EQ(stack->presentedScreen(), nullptr);
    }
}

TEST_F(ItemSelectTest, WithoutACompletionItShowsTheRestartNoticeAndClosesItself)
{
    ItemSelectSubViewController *screen = open(true, IndexPath{0, 0}, false);
    tapRow(screen->myTableview(), {0, 2});
    EXPECT_EQ(toastTexts(), QStringList{RestartNotice::text});
    step(kSlideMs);
    EXPECT_EQ(stack->presentedScreen(), nullptr);
}

} // namespace
