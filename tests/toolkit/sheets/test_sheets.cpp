/*
 * Tests for action sheets and alerts. The fixture shows a 375 by 667 window holding a label that
 * stands in for a list, and builds a three-action request anchored at the label's middle. Each
 * case shows the request, either through the current alert presenter or through
 * SheetPresenter::show. It then advances the stepped time by SheetView::kOpenMs so the opening
 * completes, taps with the mouse driver, and checks the counters, the geometry and the finished
 * signal. A second fixture installs a recording presenter, so requests are captured rather than
 * shown.
 */
#include "toolkit/sheets/alertpresenter.h"
#include "toolkit/sheets/sheetpresenter.h"
#include "toolkit/sheets/sheetview.h"
#include "toolkit/style/styleinputs.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/recordingalertpresenter.h"
#include "tests/support/steppedtime.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The tablet layout a case pins is let go at its end.
class SheetTest : public EnvironmentTest
{
protected:
    // The null first callback adds nothing at the start. The second clears the pad override, so a
    // tablet case cannot hand its popover layout to the next case.
    SheetTest() { standIns.above.push_back({nullptr, [] { StyleInputs::setPadOverride(std::nullopt); }}); }

    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
        window = std::make_unique<QWidget>();
        // The phone-sized window is what the expected geometry rests on: 667 - 8 - 1 for the
        // Cancel button's bottom and 667 / 2 for the alert's centre.
        window->resize(375, 667);
        list = new QLabel(window.get());
        // The label's centre is (187, 277) in its own coordinates, which is (187, 341) in the
        // window's, since the label starts 64 down.
        list->setGeometry(0, 64, 375, 554);
        window->show();
        // Waiting for exposure means later taps and geometry checks act on a window that is really
        // shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // "Delete?" with YES, a destructive Delete and a Cancel, each counting.
    AlertRequest question()
    {
        AlertRequest request;
        // The markup in the title is there so the plain-text check in
        // PhoneSheetSitsAtTheBottomWithItsCancelApart can show that tags are not rendered.
        request.title = QStringLiteral("Dentist <b>10:00</b>");
        request.message = QStringLiteral("Delete this event?");
        // Each action has its own style and its own counter, so a case can tell which handler ran;
        // a tap beside the card reaches the Cancel-styled one.
        request.actions = {
            {QStringLiteral("YES"), AlertAction::Style::Default, [this] { ++yes; }},
            {QStringLiteral("Delete"), AlertAction::Style::Destructive, [this] { ++deleted; }},
            {QStringLiteral("Cancel"), AlertAction::Style::Cancel, [this] { ++cancelled; }},
        };
        request.sourceView = list;
        // A 1 by 1 rect at the label's centre; on a tablet the popover's arrow tip must land on
        // this point.
        request.sourceRect = QRect(list->width() / 2, list->height() / 2, 1, 1);
        return request;
    }

    // The spy is attached before time advances, because an emission made before it exists would
    // not be counted; advancing by exactly kOpenMs must give exactly one opened signal.
    SheetView *openedSheet(const AlertRequest &request)
    {
        SheetView *view = SheetPresenter::show(window.get(), request);
        QSignalSpy opened(view, &SheetView::opened);
        time.advance(SheetView::kOpenMs);
        EXPECT_EQ(opened.count(), 1);
        return view;
    }

    // Built on the inherited clock at SteppedTime's default start; SetUp starts it before any
    // sheet exists.
    SteppedTime time{clock, SteppedTime::defaultStart()};
    std::unique_ptr<QWidget> window;
    QLabel *list = nullptr;
    MouseDriver mouse;
    // Each counter is raised only by its own action's handler, so sums of counters show whether
    // any other handler ran.
    int yes = 0;
    int deleted = 0;
    int cancelled = 0;
};

// present returns before any choice is made, so no counter has moved yet; the view is then found
// as a child of the window.
TEST_F(SheetTest, PresentReturnsAtOnceAndTheChosenButtonRunsOnce)
{
    AlertPresenter::current().present(list, question());
    EXPECT_EQ(yes + deleted + cancelled, 0); // nothing waited for an answer
    auto *view = window->findChild<SheetView *>();
    ASSERT_NE(view, nullptr);
    QSignalSpy opened(view, &SheetView::opened);
    time.advance(SheetView::kOpenMs);
    ASSERT_EQ(opened.count(), 1);
    // A QPointer becomes null once the view is deleted, which is how the end of the closing is
    // detected.
    QPointer<SheetView> alive = view;

    QPushButton *button = view->button(QStringLiteral("YES"));
    ASSERT_NE(button, nullptr);
    mouse.tap(button, button->rect().center());
    EXPECT_EQ(yes, 1);
    mouse.tap(button, button->rect().center()); // closing: a second tap does nothing
    EXPECT_EQ(yes, 1);
    // After another kOpenMs the closing has run its course and the view is gone.
    time.advance(SheetView::kOpenMs);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(deleted + cancelled, 0);
}

// Half of kOpenMs leaves the sheet still opening. A tap beside the card then runs the cancel
// handler at once, stops the opening, and lets the view go away without ever emitting opened.
TEST_F(SheetTest, AChoiceWhileItOpensClosesFromWhereTheSheetStands)
{
    QPointer<SheetView> view = SheetPresenter::show(window.get(), question());
    QSignalSpy opened(view, &SheetView::opened);
    time.advance(SheetView::kOpenMs / 2);
    ASSERT_TRUE(view->isOpening());
    mouse.tap(view, {180, 100}); // beside the card: its cancel action
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(view->isOpening());
    time.advance(SheetView::kOpenMs);
    EXPECT_EQ(opened.count(), 0) << "an opening cut short never reports that it opened";
    EXPECT_TRUE(view.isNull());
}

// In the phone layout the view covers the whole window. Cancel sits in its own block 8 pixels
// above the bottom, since QRect::bottom is top + height - 1, giving 658. The other buttons are
// inside the card, more than 4 pixels above Cancel.
TEST_F(SheetTest, PhoneSheetSitsAtTheBottomWithItsCancelApart)
{
    SheetView *view = openedSheet(question());
    EXPECT_EQ(view->layout(), SheetView::Layout::PhoneSheet);
    EXPECT_EQ(view->geometry(), window->rect());
    const QRect cancel = view->button(QStringLiteral("Cancel"))->geometry();
    const QRect yesButton = view->button(QStringLiteral("YES"))->geometry();
    EXPECT_EQ(cancel.bottom(), 667 - 8 - 1);
    EXPECT_LT(yesButton.bottom(), cancel.top() - 4);
    EXPECT_TRUE(view->cardRect().contains(yesButton));
    EXPECT_FALSE(view->cardRect().contains(cancel));
    // Title and message are shown as plain text.
    auto *title = view->findChild<QLabel *>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
}

// Point (180, 100) lies above the bottom sheet. The finished value 2 matches Cancel's position
// (third, counting from zero) in the request's actions.
TEST_F(SheetTest, ATapBesideASheetCancelsIt)
{
    SheetView *view = openedSheet(question());
    QSignalSpy finished(view, &SheetView::finished);
    mouse.tap(view, {180, 100});
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 2);
}

TEST_F(SheetTest, AlertButtonsSideBySideAndNoWavingAway)
{
    // Dropping index 1 removes Delete, which leaves YES and Cancel to sit on one row.
    AlertRequest request = question();
    request.kind = AlertRequest::Kind::Alert;
    request.actions.removeAt(1);
    SheetView *view = openedSheet(request);
    EXPECT_EQ(view->layout(), SheetView::Layout::Alert);
    const QRect yesButton = view->button(QStringLiteral("YES"))->geometry();
    const QRect cancel = view->button(QStringLiteral("Cancel"))->geometry();
    EXPECT_EQ(yesButton.top(), cancel.top());
    // The alert card is 270 wide and centred within 2 pixels of 333 vertically. A tap outside it,
    // at (20, 20), cancels nothing; only the Cancel button does.
    EXPECT_EQ(view->cardRect().width(), 270);
    EXPECT_NEAR(view->cardRect().center().y(), 667 / 2, 2);
    mouse.tap(view, {20, 20});
    EXPECT_EQ(cancelled, 0);
    mouse.tap(view->button(QStringLiteral("Cancel")), {10, 10});
    EXPECT_EQ(cancelled, 1);
}

TEST_F(SheetTest, OnATabletTheSheetHangsFromItsViewWithoutACancelButton)
{
    // With the pad override on, the layout becomes a popover. Its arrow tip is the anchor (187,
    // 341), the card's bottom + 1 + kArrowHeight reaches that y, and the Cancel action has no
    // button, which leaves 2. A tap outside the card still runs cancel.
    StyleInputs::setPadOverride(true);
    SheetView *view = openedSheet(question());
    ASSERT_EQ(view->layout(), SheetView::Layout::Popover);
    const QPoint anchor = list->mapTo(window.get(), QPoint(list->width() / 2, list->height() / 2));
    EXPECT_EQ(view->arrowTip(), anchor);
    EXPECT_EQ(view->cardRect().bottom() + 1 + SheetView::kArrowHeight, anchor.y());
    EXPECT_NEAR(view->cardRect().center().x(), anchor.x(), 1);
    EXPECT_EQ(view->button(QStringLiteral("Cancel")), nullptr);
    EXPECT_EQ(view->buttons().size(), 2);
    mouse.tap(view, {20, 640});
    EXPECT_EQ(cancelled, 1);
}

TEST_F(SheetTest, ThePopoverStaysInsideTheWindowNearAnEdge)
{
    StyleInputs::setPadOverride(true);
    AlertRequest request = question();
    // The anchor's rect in the label's coordinates becomes (100, 164) in the window's, close to
    // the top left. The card must still keep at least 8 pixels from the left and top edges.
    request.sourceRect = QRect(100, 100, 20, 20); // near the top left
    SheetView *view = openedSheet(request);
    EXPECT_GE(view->cardRect().left(), 8);
    EXPECT_GE(view->cardRect().top(), 8);
}

// The screens' alerts go to a recorder for the case.
class RecordingAlertPresenterTest : public EnvironmentTest
{
protected:
    // The first callback installs the recorder through its own copy of the shared pointer; the
    // second clears the installed presenter with nullptr.
    RecordingAlertPresenterTest()
    {
        standIns.above.push_back({[presenter = recorder] { AlertPresenter::install(presenter); },
                                  [] { AlertPresenter::install(nullptr); }});
    }

    std::shared_ptr<RecordingAlertPresenter> recorder = std::make_shared<RecordingAlertPresenter>();
};

// present is given a null source view, which the recorder accepts. choose returns false for a
// title with no action, and true after running that action's handler. Once the request has been
// answered, even the Cancel action, whose handler is empty, can no longer be chosen.
TEST_F(RecordingAlertPresenterTest, RecordsRequestsAndChoosesByTitle)
{
    int moved = 0;
    AlertRequest request;
    request.title = QStringLiteral("Move back?");
    request.actions = {{QStringLiteral("STAR_BACK2_YEST_BACK"), AlertAction::Style::Default, [&] { ++moved; }},
                       {QStringLiteral("cancel"), AlertAction::Style::Cancel, {}}};
    AlertPresenter::current().present(nullptr, request);
    ASSERT_EQ(recorder->count(), 1);
    EXPECT_EQ(recorder->titles(), (QStringList{"STAR_BACK2_YEST_BACK", "cancel"}));
    EXPECT_FALSE(recorder->choose(QStringLiteral("nope")));
    EXPECT_TRUE(recorder->choose(QStringLiteral("STAR_BACK2_YEST_BACK")));
    EXPECT_EQ(moved, 1);
    EXPECT_FALSE(recorder->choose(QStringLiteral("cancel"))); // answered already
}

} // namespace
