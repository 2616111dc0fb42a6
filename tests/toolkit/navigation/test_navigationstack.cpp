/*
 * Drives NavigationStack in a shown 375 x 667 window with stepped time, so a slide moves only when
 * a test calls time.advance. Screens are labels; QPointer handles show when the stack has deleted
 * a screen, and a QSignalSpy on didShow records which screen settled at the end of each
 * transition. Tests cover pushing, popping, full-screen presentation over the stack, closing a
 * screen, Esc, and how the bar fits a long title beside the back button.
 */
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/navigationstack.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets the text and the window title to the same string, so the bar title checks hold for either;
// once pushed, the stack deletes the screen when it leaves, as the null QPointers below show.
QWidget *screen(const QString &title)
{
    auto *w = new QLabel(title);
    w->setWindowTitle(title);
    return w;
}

// Each test starts with Today as the root of a stack 375 wide and 667 high; the bar takes
// NavigationBar::kHeight off the top, so a settled screen fills 375 x (667 - kHeight).
class NavigationStackTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
        stack = std::make_unique<NavigationStack>();
        stack->resize(375, 667);
        root = screen(QStringLiteral("Today"));
        stack->setRootScreen(root);
        stack->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(stack.get()));
    }

    SteppedTime time{clock, SteppedTime::defaultStart()};
    std::unique_ptr<NavigationStack> stack;
    QPointer<QWidget> root;
    MouseDriver mouse;
};

TEST_F(NavigationStackTest, PushSlidesInFromTheRightAndShowsABackButton)
{
    QSignalSpy shown(stack.get(), &NavigationStack::didShow);
    QPointer<QWidget> editor = screen(QStringLiteral("Edit"));
    stack->push(editor);
    EXPECT_TRUE(stack->isAnimating());
    EXPECT_EQ(stack->topScreen(), editor);
    // Both screens show while the new one slides in over the old from the right.
    EXPECT_EQ(editor->x(), 375);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(root->isVisible());
    // Half of kSlideMs in: a linear slide would put the new screen at 375 / 2 = 187, so x below
    // 187 means the easing covers most of the distance early.
    time.advance(NavigationStack::kSlideMs / 2);
    EXPECT_GT(editor->x(), 0);
    EXPECT_LT(editor->x(), 375 / 2) << "past half way: the slide slows towards its end";
    EXPECT_LT(root->x(), 0) << "the screen below moves a little to the left";
    EXPECT_GT(root->x(), -375 / 3);
    EXPECT_EQ(shown.count(), 0);

    time.advance(NavigationStack::kSlideMs / 2);
    EXPECT_FALSE(stack->isAnimating());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).value<QWidget *>(), editor.data());
    // At rest the pushed screen sits under the bar: y is NavigationBar::kHeight and the height is
    // what remains of 667.
    EXPECT_EQ(editor->geometry(), QRect(0, NavigationBar::kHeight, 375, 667 - NavigationBar::kHeight));
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->navigationBar()->title(), QStringLiteral("Edit"));
    EXPECT_TRUE(stack->navigationBar()->backButton()->isVisible());
}

TEST_F(NavigationStackTest, TheBackButtonPopsAndTheScreenIsDeletedAfterItsSlide)
{
    QPointer<QWidget> editor = screen(QStringLiteral("Edit"));
    // Pushed with false, so it arrives with no slide; the spy is made after it, so it counts only
    // the pop's didShow.
    stack->push(editor, false);
    QSignalSpy shown(stack.get(), &NavigationStack::didShow);

    // A real tap on the back button starts an animated pop; topScreen already reports the root
    // while the editor is still sliding off.
    mouse.tap(stack->navigationBar()->backButton(), {10, 10});
    EXPECT_TRUE(stack->isAnimating());
    EXPECT_EQ(stack->topScreen(), root);
    EXPECT_TRUE(root->isVisible());
    time.advance(NavigationStack::kSlideMs);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).value<QWidget *>(), root.data());
    EXPECT_EQ(root->pos(), QPoint(0, NavigationBar::kHeight));
    // The popped screen is deleted only once its slide has run, which the QPointer shows by
    // turning null.
    EXPECT_TRUE(editor.isNull());
    EXPECT_FALSE(stack->navigationBar()->backButton()->isVisible());
    EXPECT_FALSE(stack->pop());
}

TEST_F(NavigationStackTest, ANewTransitionEndsTheRunningOneFirst)
{
    QSignalSpy shown(stack.get(), &NavigationStack::didShow);
    QPointer<QWidget> a = screen(QStringLiteral("A"));
    QPointer<QWidget> b = screen(QStringLiteral("B"));
    stack->push(a);
    // A third of the way into the slide to A, pushing B first jumps A to x 0 and emits A's
    // didShow, before B's own transition starts.
    time.advance(NavigationStack::kSlideMs / 3);
    stack->push(b);
    EXPECT_EQ(a->x(), 0); // jumped to its end
    ASSERT_EQ(shown.count(), 1) << "and finished as if it had arrived";
    EXPECT_EQ(shown.at(0).at(0).value<QWidget *>(), a.data());
    EXPECT_EQ(stack->depth(), 3);
    stack->popToRoot(false);
    EXPECT_EQ(stack->depth(), 1);
    // popToRoot without animation drops the depth to 1 at once, but the popped screens are checked
    // as gone only after a zero step of time.
    time.advance(0);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(root->isVisible());
}

TEST_F(NavigationStackTest, FullScreenPresentationCoversTheBarAndDismissSlidesItDown)
{
    stack->setBarHidden(true);
    EXPECT_EQ(root->geometry(), QRect(0, 0, 375, 667));
    QSignalSpy shown(stack.get(), &NavigationStack::didShow);
    QPointer<QWidget> picker = screen(QStringLiteral("Calendars"));
    stack->presentFullScreen(picker);
    EXPECT_EQ(picker->y(), 667); // from below the window
    time.advance(NavigationStack::kPresentMs);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(picker->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(stack->presentedScreen(), picker);
    EXPECT_FALSE(root->isVisible()) << "covered, it leaves the screen";

    // A push under a presentation stays under it.
    QPointer<QWidget> below = screen(QStringLiteral("Below"));
    // A screen pushed while something is presented goes under it: the widget at (100, 100) still
    // belongs to the picker, and the new screen stays hidden until the dismiss.
    stack->push(below, false);
    auto *top = stack->childAt(100, 100);
    EXPECT_TRUE(top == picker || picker->isAncestorOf(top));

    EXPECT_FALSE(below->isVisible());
    // dismiss returns true while a screen is presented; the top pushed screen shows as soon as the
    // slide down starts, while the root, now two deep, stays hidden.
    EXPECT_TRUE(stack->dismiss());
    EXPECT_TRUE(below->isVisible()) << "back on screen while the presentation slides down";
    EXPECT_FALSE(root->isVisible());
    time.advance(NavigationStack::kPresentMs / 2);
    EXPECT_GT(picker->y(), 0);
    EXPECT_LT(picker->y(), 667);
    time.advance(NavigationStack::kPresentMs / 2);
    // After kPresentMs the presented screen is deleted, a second dismiss has nothing to do, and
    // the last didShow names the pushed screen it uncovered.
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    EXPECT_FALSE(stack->dismiss());
    EXPECT_EQ(shown.last().at(0).value<QWidget *>(), below.data());
}

} // namespace

namespace {

TEST_F(NavigationStackTest, CloseTakesAScreenAwayTheWayItCame)
{
    QPointer<QWidget> pushed = screen(QStringLiteral("Calendars"));
    stack->push(pushed, false);
    // NavigationStack::of finds the stack for any screen it holds, whether pushed, root or
    // presented, and returns null for null or for a widget it does not hold.
    EXPECT_EQ(NavigationStack::of(pushed), stack.get());
    EXPECT_EQ(NavigationStack::of(root), stack.get());
    EXPECT_EQ(NavigationStack::of(nullptr), nullptr);

    QPointer<QWidget> presented = screen(QStringLiteral("Picker"));
    stack->presentFullScreen(presented, false);
    EXPECT_EQ(NavigationStack::of(presented), stack.get());
    EXPECT_FALSE(stack->close(pushed, false)) << "covered by a presentation";
    EXPECT_FALSE(stack->close(root, false)) << "the root stays";

    EXPECT_TRUE(stack->close(presented, true));
    // Each animated close gets its full duration plus 50 ms: the presented screen leaves over
    // kPresentMs, the pushed one over kSlideMs.
    time.advance(NavigationStack::kPresentMs + 50);
    EXPECT_TRUE(presented.isNull());
    EXPECT_EQ(stack->topScreen(), pushed);

    EXPECT_TRUE(stack->close(pushed, true));
    time.advance(NavigationStack::kSlideMs + 50);
    EXPECT_TRUE(pushed.isNull());
    EXPECT_EQ(stack->topScreen(), root);
    EXPECT_FALSE(stack->close(root, false));

    QLabel loose(QStringLiteral("elsewhere"));
    EXPECT_EQ(NavigationStack::of(&loose), nullptr);
    EXPECT_FALSE(stack->close(&loose, false));
}

// Esc that no screen takes leaves a pushed screen, as its back button does;
// while a screen is presented over the pushed ones, Esc leaves neither: the
// page under it would go and the presented screen stay.
TEST_F(NavigationStackTest, EscPopsAPushedScreenButNotOneUnderAPresentedScreen)
{
    QPointer<QWidget> pushed = screen(QStringLiteral("Calendars"));
    stack->push(pushed, false);
    QTest::keyClick(pushed, Qt::Key_Escape);
    time.advance(NavigationStack::kSlideMs + 50);
    EXPECT_TRUE(pushed.isNull());
    EXPECT_EQ(stack->topScreen(), root);
    EXPECT_EQ(stack->depth(), 1);

    // At the root, nothing to leave.
    QTest::keyClick(root, Qt::Key_Escape);
    time.advance(NavigationStack::kSlideMs + 50);
    EXPECT_EQ(stack->topScreen(), root);

    pushed = screen(QStringLiteral("Calendars"));
    stack->push(pushed, false);
    QPointer<QWidget> presented = screen(QStringLiteral("Picker"));
    stack->presentFullScreen(presented, false);
    // Esc goes in turn to the presented screen, to the pushed screen under it and to the stack
    // itself; after time passes both durations each time, every one must leave both screens and
    // the depth of 2 as they were.
    for (QWidget *pressedOn : {presented.data(), pushed.data(), static_cast<QWidget *>(stack.get())}) {
        SCOPED_TRACE(pressedOn->windowTitle().toStdString());
        QTest::keyClick(pressedOn, Qt::Key_Escape);
        time.advance(NavigationStack::kSlideMs + NavigationStack::kPresentMs + 50);
        ASSERT_FALSE(pushed.isNull());
        ASSERT_FALSE(presented.isNull());
        EXPECT_EQ(stack->topScreen(), pushed);
        EXPECT_EQ(stack->presentedScreen(), presented);
        EXPECT_EQ(stack->depth(), 2);
    }
}

} // namespace

namespace {

TEST_F(NavigationStackTest, ATitleTooLongForTheBarEndsInAnEllipsis)
{
    // Too long for a 375 wide bar even at the smallest title size, so the title is both set small
    // and cut.
    const QString longTitle = QStringLiteral("The calendar for events added by a URL command");
    QWidget *below = screen(QStringLiteral("Calendars"));
    stack->push(below, false);
    stack->push(screen(longTitle), false);
    NavigationBar *bar = stack->navigationBar();
    EXPECT_EQ(bar->title(), longTitle);
    const QLabel *shown = bar->titleLabel();
    EXPECT_TRUE(shown->text().endsWith(QStringLiteral("…")));
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
    EXPECT_FALSE(shown->geometry().intersects(bar->backButton()->geometry()));
    EXPECT_EQ(bar->backButton()->text(), QStringLiteral("‹ Back")) << "the back button gave up its title, not its word";
    EXPECT_EQ(shown->font().pixelSize(), NavigationBar::kTitleMinimumPixelSize) << "cut only at the smallest size";
    stack->pop(false);
    EXPECT_EQ(bar->backButton()->text(), QStringLiteral("‹ Today"));
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("Calendars")) << "a title that fits stays whole";
}

} // namespace

namespace {

// What gives way for a long title, in order: the back button's own title
// (it says "Back"), then the title's size, down to the smallest, then the
// title's end; the back button shows its arrow alone only where even "Back"
// takes more than a third of the bar.
TEST_F(NavigationStackTest, ALongTitleIsSetSmallerBeforeTheBackButtonLosesItsWord)
{
    // Each row gives a window width, the title of the screen below (which the back button names
    // when there is room), the title pushed on top, the back text expected, and whether the title
    // must be set smaller or cut.
    const struct
    {
        int width;
        QString below;
        QString title;
        QString back;
        bool smaller; // set below the full size
        bool cut;
    } cases[] = {
        {375, "Calendars", "Colours", "‹ Calendars", false, false},
        {375, "Calendars", "Notifications and linked apps", "‹ Back", true, false},
        {375, "Settings", "Width of the calendar colour", "‹ Back", true, false},
        {375, "Settings", "Calendar for URL commands", "‹ Back", true, false},
        {375, "Settings", "Check the chosen calendars", "‹ Back", true, false},
        {375, "Settings", "The calendar for events added by a URL command", "‹ Back", true, true},
        {320, "Settings", "Notifications and linked apps", "‹ Back", true, true},
        {150, "Settings", "Notifications", "‹", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QStringLiteral("%1 px: ").arg(c.width) + c.title).toStdString());
        // The rows at 320 and 150 narrow the window, so a title that fits at 375 is cut there and,
        // at 150, the back button keeps only its arrow.
        stack->resize(c.width, 667);
        stack->push(screen(c.below), false);
        stack->push(screen(c.title), false);
        NavigationBar *bar = stack->navigationBar();
        const QLabel *shown = bar->titleLabel();
        const QPushButton *back = bar->backButton();
        EXPECT_EQ(back->text(), c.back);
        EXPECT_LE(back->fontMetrics().horizontalAdvance(back->text()), back->width()) << "the back text shows whole";
        // cut is checked as the shown text differing from the whole title, and smaller as a pixel
        // size under kTitlePixelSize, never below kTitleMinimumPixelSize.
        EXPECT_EQ(shown->text() != c.title, c.cut) << shown->text().toStdString();
        EXPECT_EQ(shown->font().pixelSize() < NavigationBar::kTitlePixelSize, c.smaller) << shown->font().pixelSize();
        EXPECT_GE(shown->font().pixelSize(), NavigationBar::kTitleMinimumPixelSize);
        if (c.cut) {
            EXPECT_EQ(shown->font().pixelSize(), NavigationBar::kTitleMinimumPixelSize) << "cut only at the smallest";
        }
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
        EXPECT_FALSE(shown->geometry().intersects(back->geometry()));
        // Back to the root without animation, so the next row pushes its two screens onto a stack
        // of depth 1.
        stack->popToRoot(false);
    }
}

} // namespace
