// The quick bar of a day list driven with the mouse on the stepped clock:
// the side buttons and their places, the band menus and what each choice
// adds, the minute bar, and the long presses that scroll the list.

#include "tests/daylist/addingfixture.h"

#include "daylist/gestures/listscrolling.h"
#include "daylist/quickbar/quickbarband.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sound/soundutil.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a time on the one fixed day every test here treats as today, so the clock, the events and
// the expected minutes all share one date and a case only has to give the hour and minute.
QDateTime today(int h, int mi = 0)
{
    return at(2024, 3, 20, h, mi);
}

class QuickBarTest : public AddingTest
{
protected:
    // Sounds of a kind asked for so far.
    qsizetype soundsOf(int kind) const
    {
        const QString file = SoundUtil::fileNameFor(2, kind);
        return std::count_if(sounds->played.cbegin(), sounds->played.cend(),
                             [&](const QString &path) { return path.endsWith(QFileInfo(file).completeBaseName() + ".wav"); });
    }

    // The grey bar that holds the hour or offset buttons of the open side menu.
    QuickMenuPanel *bandBar(PlovikViewController *list) const { return quickBar(list)->menus().bandBar(); }
    // The minute bar; the tests read null here as "no minute bar is open".
    QWidget *minuteBar(PlovikViewController *list) const { return quickBar(list)->menus().sideOpenMenu2(); }
};

// --- The side buttons ------------------------------------------------------------------

TEST_F(QuickBarTest, SlotCentresLieAtTenthsOfAFifthOfTheTable)
{
    // A table that starts 64 points down and is 504 points high.
    const QRect table(0, 64, 351, 504);
    // The expected centres step by about 88.4 points, and the first lies 61.9 points below the
    // table's top (64 + 61.9 = 125.9), so slot 5 still falls inside the table at 479.6, short of
    // its bottom at 568.
    const float expected[] = {125.9f, 214.3f, 302.7f, 391.2f, 479.6f};
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_NEAR(QuickBar::getSideBtnCenterYatNo(table, slot), expected[slot - 1], 0.05f) << slot;
    // With no height to share, every slot collapses onto the table's top edge at 64.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(QuickBar::getSideBtnCenterYatNo(QRect(0, 64, 351, 0), slot), 64.0f) << "a table 0 points high";
}

TEST_F(QuickBarTest, FiveSideButtonsStandAtTheRightEdgeWithTheImagesOfTheGround)
{
    PlovikViewController *list = showQuickList();
    // The quick bar's width unit: the phone size gives 24, and each button is measured from it.
    const int base = list->quickBarSpace();
    ASSERT_EQ(base, 24);
    const QRect table = list->myTableView()->geometry();
    for (int slot = 1; slot <= 5; ++slot) {
        SkinButton *button = quickBar(list)->sideButton(slot);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->tag(), 9000 + slot);
        // Buttons are base - 2 wide and twice the base high, here 22 by 48.
        EXPECT_EQ(button->geometry().size(), QSize(base - 2, 2 * base));
        // QRect::right() is inclusive, so a button flush with the right edge ends at width - 1.
        EXPECT_EQ(button->geometry().right(), kPhone.width() - 1) << "at the right edge";
        // QRect::center() rounds down, and for an even height such as 48 it lies half a point
        // above the true middle; the 0.5 puts it back before comparing with the float centre.
        EXPECT_NEAR(button->geometry().center().y() + 0.5, QuickBar::getSideBtnCenterYatNo(table, slot), 1.0);
        EXPECT_FALSE(button->backgroundImage().isNull()) << button->backgroundImage().name.toStdString();
    }
    EXPECT_EQ(quickBar(list)->sideButton(3)->backgroundImage().name, "side_btn_asa_g.png") << "light ground";

    // A dark tab bar makes the ground dark and the images light.
    setInt("USERDEF_SETTINGS_TABBARCOLOR_TYPE", 1);
    // The style is read again only on resetStyle, so the setting alone would leave the old images.
    list->resetStyle();
    EXPECT_EQ(quickBar(list)->sideButton(3)->backgroundImage().name, "side_btn_asa.png");

    // The buttons follow the table's height.
    windows.back()->resize(kPhone.width(), 500);
    list->resize(kPhone.width(), 500);
    EXPECT_NEAR(quickBar(list)->sideButton(5)->geometry().center().y() + 0.5,
                QuickBar::getSideBtnCenterYatNo(list->myTableView()->geometry(), 5), 1.0);
}

TEST_F(QuickBarTest, TheSideButtonsAreSizedByTheWindowAndNoLabelIsCut)
{
    // The monitor is far wider than any of the windows: it must not count.
    StyleInputs::setScreenWidthOverride(1920);
    struct Case
    {
        QSize window;
        qint64 large;
        int base;
    };
    // The large option adds 10 to the base at each size (22 to 32, 24 to 34, 36 to 46, 50 to 60).
    // At 1200 by 400 a base of 50 would make five buttons 100 high, 500 in all, more than the
    // window; 29 gives five of 58, 290 in all.
    const QList<Case> cases = {
        {{320, 568}, 0, 22},  {{320, 568}, 1, 32},   {{375, 667}, 0, 24},  {{375, 667}, 1, 34},
        {{768, 1024}, 0, 36}, {{768, 1024}, 1, 46},  {{1200, 800}, 0, 50}, {{1200, 800}, 1, 60},
        // Too short for buttons of the width's size: narrower ones that keep apart.
        {{1200, 400}, 0, 29},
    };
    for (const Case &c : cases) {
        // The option is set before each list is built, and each case shows a new list.
        setInt("USERDEF_QUICKBAR_LARGE", c.large);
        PlovikViewController *list = showQuickList();
        windows.back()->resize(c.window);
        list->resize(c.window);
        const std::string what = QStringLiteral("%1x%2 large %3")
                                     .arg(c.window.width())
                                     .arg(c.window.height())
                                     .arg(c.large)
                                     .toStdString();
        EXPECT_EQ(list->quickBarSpace(), c.base) << what;
        // The table gives up a strip exactly one base wide on the right for the buttons.
        EXPECT_EQ(list->myTableView()->width(), c.window.width() - c.base) << what;
        QList<QRect> frames;
        for (int slot = 1; slot <= 5; ++slot) {
            const QRect frame = quickBar(list)->sideButton(slot)->geometry();
            EXPECT_EQ(frame.size(), QSize(c.base - 2, 2 * c.base)) << what << " slot " << slot;
            // The point one button's width to the left of the button's top-left corner must be
            // inside the table: the button stands right beside the table and within its height.
            EXPECT_TRUE(list->myTableView()->geometry().contains(frame.topLeft() - QPoint(c.base - 2, 0)))
                << what << " slot " << slot << ": beside the table, in its height";
            EXPECT_TRUE(list->rect().contains(frame)) << what << " slot " << slot;
            EXPECT_FALSE(frame.intersects(list->myTableView()->geometry())) << what << " slot " << slot;
            // Each button is checked against every button above it, so no two of the five overlap.
            for (const QRect &above : std::as_const(frames))
                EXPECT_FALSE(frame.intersects(above)) << what << " slot " << slot << " covers the one above";
            frames << frame;
        }
    }
}

// --- The band menus ---------------------------------------------------------------------

TEST_F(QuickBarTest, EachSideButtonOpensItsMenuBesideIt)
{
    struct Case
    {
        int slot;
        QStringList titles;
        int barWidth;
    };
    // Slots 3 to 5 show five hours each from the start of their band (7, 12 and 17 here). The bar
    // widths fit the buttons plus 5 points before, between and after them: 5 × 50 + 6 × 5 = 280, 4
    // × 50 + 5 × 5 = 225, and 100 + 2 × 5 = 110 for the one all-day button.
    const QList<Case> cases = {
        {1, {"All-day"}, 110},
        {2, {"+0", "+30", "+60", "+90"}, 225},
        {3, {"7:", "8:", "9:", "10:", "11:"}, 280},
        {4, {"12:", "13:", "14:", "15:", "16:"}, 280},
        {5, {"17:", "18:", "19:", "20:", "21:"}, 280},
    };
    PlovikViewController *list = showQuickList();
    for (const Case &c : cases) {
        // Taken before the tap so that exactly one side-menu sound is expected per opening.
        const qsizetype sidemenuSounds = soundsOf(SOUNDTYPE_SIDEMENU);
        tapSide(list, c.slot);
        QuickBarMenus &menus = quickBar(list)->menus();
        ASSERT_TRUE(menus.isOpen()) << c.slot;
        EXPECT_TRUE(quickBar(list)->isSideMenuOpen());
        EXPECT_EQ(soundsOf(SOUNDTYPE_SIDEMENU), sidemenuSounds + 1);
        EXPECT_EQ(titles(menus.sideMeni1Tbns()), c.titles) << c.slot;
        QuickMenuPanel *bar = bandBar(list);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->tag(), QuickBarMenus::kBandBarTag);
        EXPECT_EQ(bar->width(), c.barWidth) << c.slot;
        EXPECT_EQ(bar->height(), 60);
        // The bar's right end lands at the x equal to the table's width, where the buttons' strip
        // begins.
        EXPECT_EQ(bar->mapTo(list, QPoint(bar->width(), 0)).x(), list->myTableView()->width()) << "ends at the table";
        const QRect side = quickBar(list)->sideButton(c.slot)->geometry();
        // The bar is 60 high, so its top plus 30 is its middle, which must match the middle of its
        // side button.
        EXPECT_EQ(bar->mapTo(list, QPoint(0, 0)).y() + 30, side.y() + side.height() / 2) << "level with its button";
        for (int i = 1; i <= c.titles.size(); ++i) {
            QuickMenuButton *button = menuButton(list, i);
            // Tags combine slot and place: slot 3, button 2 is 302.
            EXPECT_EQ(button->tag(), c.slot * 100 + i);
            EXPECT_EQ(button->width(), c.slot == 1 ? 100 : 50);
        }
        // The grey bar grows out of the right edge and the buttons pop in.
        EXPECT_LT(ViewLayer::of(bar)->presentedScaleX(), 0.2);
        EXPECT_EQ(ViewLayer::of(bar)->anchorPoint(), QPointF(1.0, 0.5));
        EXPECT_LT(ViewLayer::of(menuButton(list, 1))->presentedScaleX(), 0.2);
        time.advance(600);
        EXPECT_EQ(ViewLayer::of(bar)->presentedScaleX(), 1.0);

        // The area around the bar closes the menu without adding.
        mouse.tap(list, {40, 600});
        time.advance(600);
        EXPECT_FALSE(menus.isOpen()) << c.slot;
        EXPECT_TRUE(addLog.adds.isEmpty());
    }
}

// Esc closes an open menu as a tap beside its bar does, a minute bar with
// it: nothing is added, and the keys go back where they were.
TEST_F(QuickBarTest, EscClosesAnOpenMenuWithoutAdding)
{
    PlovikViewController *list = showQuickList();
    QWidget *window = list->window();
    // Focus starts on the table so the test can check that Esc hands it back there.
    list->myTableView()->setFocus();
    const struct
    {
        int slot;
        bool minuteBar;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {3, true}, {5, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("slot %1%2").arg(c.slot).arg(c.minuteBar ? ", minute bar" : "").toStdString());
        tapSide(list, c.slot);
        time.advance(600);
        ASSERT_TRUE(quickBar(list)->isSideMenuOpen());
        if (c.minuteBar) {
            // Held a little past the menu's long-press time, so the hold counts as a long press
            // and opens hour 2's minute bar.
            holdWidget(menuButton(list, 2), QuickBarMenus::kMenuLongPressMs + 50);
            time.advance(400);
            ASSERT_NE(minuteBar(list), nullptr);
        }
        // The key goes to the window, not to the menu, so closing must not depend on which widget
        // holds focus.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        time.advance(600);
        EXPECT_FALSE(quickBar(list)->isSideMenuOpen());
        EXPECT_EQ(minuteBar(list), nullptr);
        EXPECT_TRUE(addLog.adds.isEmpty());
        EXPECT_EQ(window->focusWidget(), list->myTableView()) << "the keys went back";
    }
}

TEST_F(QuickBarTest, ANewShapeOfTheListClosesAnOpenMenu)
{
    PlovikViewController *list = showQuickList();
    tapSide(list, 4);
    time.advance(600);
    ASSERT_TRUE(quickBar(list)->isSideMenuOpen());
    // Only the list is resized, and that alone closes the menu; nothing is added.
    list->resize(kPhone.width(), 500);
    time.advance(600);
    EXPECT_FALSE(quickBar(list)->isSideMenuOpen()) << "as on a rotation";
    EXPECT_TRUE(addLog.adds.isEmpty());
}

TEST_F(QuickBarTest, AChoiceAddsItsStartAFifthOfASecondLaterAndTheMenuCloses)
{
    struct Case
    {
        QDateTime now;
        int slot;
        int index;
        QuickAddTime expected;
    };
    // Slot 2's offsets are added to the clock: at 10:20, "+0" is 620 minutes and "+60" is 680. At
    // 23:00, "+90" gives 1380 + 90 = 1470, past the 1440 minutes of a day. An hour such as "8:"
    // gives 8 × 60 = 480.
    const QList<Case> cases = {
        {today(10), 1, 1, QuickAddTime::allDay()},
        {today(10, 20), 2, 1, QuickAddTime::minutes(620)},
        {today(10, 20), 2, 3, QuickAddTime::minutes(680)},
        // Not capped: the add decides what 24:30 means.
        {today(23), 2, 4, QuickAddTime::minutes(1470)},
        {today(10), 3, 2, QuickAddTime::minutes(8 * 60)},
        {today(10), 5, 5, QuickAddTime::minutes(21 * 60)},
    };
    PlovikViewController *list = showQuickList();
    for (const Case &c : cases) {
        // Each case sets its own clock and empties the log, so an earlier case's add or time does
        // not leak in.
        time.setClock(c.now);
        addLog.adds.clear();
        tapSide(list, c.slot);
        time.advance(600);
        QuickMenuButton *button = menuButton(list, c.index);
        ASSERT_NE(button, nullptr);
        // The add time is measured from the tap, not from the menu's opening.
        const qint64 tappedAt = now();
        tapWidget(button);
        // The others dim, the chosen one pops.
        EXPECT_EQ(ViewLayer::of(button)->animationKeys().contains("animation_scale_quickadd_button"), true);
        // Checked just before and just after 200 ms: nothing at 190 ms, one add by 210 ms.
        time.advance(190);
        EXPECT_TRUE(addLog.adds.isEmpty()) << "not before 0.2 s";
        time.advance(20);
        ASSERT_EQ(addLog.adds.size(), 1) << c.slot << "/" << c.index;
        EXPECT_EQ(addLog.adds.first().time, c.expected) << c.slot << "/" << c.index;
        EXPECT_NEAR(addLog.adds.first().at - tappedAt, 200, 20);
        // By 350 ms after the tap the chosen button is back at full opacity while the others stay
        // at half.
        time.advance(140);
        EXPECT_NEAR(ViewLayer::of(button)->opacity(), 1.0, 0.01);
        // Skipped for slot 1, which has one button, and when button 1 is the chosen one, since
        // button 1 is the one checked for dimming.
        if (c.slot != 1 && c.index != 1) {
            EXPECT_NEAR(ViewLayer::of(menuButton(list, 1))->opacity(), 0.5, 0.01) << "the others dim";
        }
        time.advance(600);
        EXPECT_FALSE(quickBar(list)->isSideMenuOpen());
    }
}

// A second click before the menu has gone (a double click, a change of mind)
// adds nothing more: one choice opens one editor.
TEST_F(QuickBarTest, OnlyTheFirstChoiceOfAMenuAdds)
{
    PlovikViewController *list = showQuickList();
    tapSide(list, 3);
    time.advance(600);
    // The same button is clicked twice 50 ms apart; only the first click is within the 200 ms wait
    // and adds.
    tapWidget(menuButton(list, 2));
    time.advance(50);
    tapWidget(menuButton(list, 2));
    time.advance(250);
    ASSERT_EQ(addLog.adds.size(), 1);
    EXPECT_EQ(addLog.adds.first().time, QuickAddTime::minutes(8 * 60));
    // While the menu fades out.
    tapWidget(menuButton(list, 4));
    time.advance(1000);
    EXPECT_EQ(addLog.adds.size(), 1);
    EXPECT_FALSE(quickBar(list)->isSideMenuOpen());

    // The next menu takes its own choice; a minute and then an hour of it add once.
    tapSide(list, 3);
    time.advance(600);
    // Button 3 of band 3 is 9:, and holding it opens its minute bar.
    holdWidget(menuButton(list, 3), QuickBarMenus::kMenuLongPressMs + 50);
    time.advance(400);
    ASSERT_NE(quickBar(list)->menus().sideOpenMenu2(), nullptr);
    // The first minute button with the default minute type is :15, so this choice is the 9:15 add.
    // The hour tapped 50 ms later is not added.
    tapWidget(quickBar(list)->menus().sideMeni2Tbns().first());
    time.advance(50);
    tapWidget(menuButton(list, 1));
    time.advance(1000);
    // Two adds in all: 8:00 from the first menu and 9:15 from this one.
    ASSERT_EQ(addLog.adds.size(), 2);
    EXPECT_EQ(addLog.adds.last().time, QuickAddTime::minutes(9 * 60 + 15));
}

TEST_F(QuickBarTest, TheBandsFirstHourIsReadAtTheChoice)
{
    PlovikViewController *list = showQuickList();
    tapSide(list, 4);
    time.advance(600);
    // Changed in the settings while the menu is open: the labels stay, the add takes the new hour.
    setInt("USERDEF_QUICKBAR_START2", 13);
    EXPECT_EQ(menuButton(list, 1)->text(), "12:");
    tapWidget(menuButton(list, 1));
    time.advance(300);
    ASSERT_EQ(addLog.adds.size(), 1);
    EXPECT_EQ(addLog.adds.first().time, QuickAddTime::minutes(13 * 60));
}

TEST_F(QuickBarTest, ABandReadingZeroShowsTheToastAndOffersMidnight)
{
    PlovikViewController *list = showQuickList();
    // A start of 0 for band 3 is treated as a bad setting: a toast is shown and the band still
    // counts from midnight.
    setInt("USERDEF_QUICKBAR_START1", 0);
    tapSide(list, 3);
    ASSERT_EQ(host.toasts.size(), 1);
    EXPECT_EQ(host.toasts.first(), QStringLiteral("⚠️Setting is incorrect\nPlease be「Settings」>「Setting initialization」"));
    // The toast comes with the opening itself, before any time passes.
    EXPECT_EQ(titles(quickBar(list)->menus().sideMeni1Tbns()), (QStringList{"0:", "1:", "2:", "3:", "4:"}));
    time.advance(600);
    quickBar(list)->hideSideOpenMenu();
    time.advance(600);

    // The same toast follows the language, so the second opening shows the Japanese text.
    setLanguage(QStringLiteral("ja"));
    tapSide(list, 3);
    ASSERT_EQ(host.toasts.size(), 2);
    EXPECT_EQ(host.toasts.last(),
              QStringLiteral("設定値に異常があります。\nこのメッセージが頻発するようでしたら、「Settings」>「⚠️設定初期化」の実行をお勧めします。"));
}

// --- The minute bar ---------------------------------------------------------------------

TEST_F(QuickBarTest, APressHeldOnAnHourOpensItsMinuteBarWhoseButtonsAddAtThatMinute)
{
    struct Case
    {
        qint64 minType;
        QStringList titles;
        int lastMinute;
    };
    // Minute type 0 gives quarter hours and type 1 gives tens; the last button of each, :45 or
    // :50, is the one tapped below.
    for (const Case &c : {Case{0, {":15", ":30", ":45"}, 45}, Case{1, {":10", ":20", ":30", ":40", ":50"}, 50}}) {
        setInt("USERDEF_QUICKBAR_MIN_TYPE", c.minType);
        addLog.adds.clear();
        PlovikViewController *list = showQuickList();
        tapSide(list, 5);
        time.advance(600);
        QuickMenuButton *hour = menuButton(list, 1); // 17:
        // Held 300 ms, long enough to open the minute bar and, because it was held, not to add the
        // hour.
        holdWidget(hour, 300);
        QuickBarMenus &menus = quickBar(list)->menus();
        ASSERT_NE(minuteBar(list), nullptr);
        EXPECT_TRUE(addLog.adds.isEmpty()) << "a held press is no tap";
        EXPECT_EQ(menus.parentHour(), 17);
        EXPECT_EQ(titles(menus.sideMeni2Tbns()), c.titles);
        time.advance(400);
        // Between 90 and 30 points above the hour's centre line.
        QWidget *bar = minuteBar(list);
        // The hour's centre line in list coordinates, from which the bar is placed.
        const int p = hour->mapTo(list, hour->rect().center()).y();
        EXPECT_EQ(bar->geometry().top(), p - 90);
        // geometry().bottom() is inclusive, so + 1 gives the line just below the bar, 30 points
        // above the hour's centre.
        EXPECT_EQ(bar->geometry().bottom() + 1, p - 30);
        // 55 points per minute button plus 5: 170 for three, 280 for five.
        EXPECT_EQ(bar->width(), 55 * int(c.titles.size()) + 5);
        if (c.titles.size() == 5) {
            // With five buttons the bar ends 22 points short of the list's right edge.
            EXPECT_EQ(list->width() - (bar->geometry().right() + 1), 22) << "22 points from the right edge";
        }
        // Hour 2 of the menu dims to half so that the held hour stands out.
        EXPECT_NEAR(ViewLayer::of(menuButton(list, 2))->opacity(), 0.5, 0.01) << "the hour is highlighted";

        const qint64 tappedAt = now();
        tapWidget(menus.sideMeni2Tbns().last());
        time.advance(250);
        ASSERT_EQ(addLog.adds.size(), 1);
        // 17:00 plus the last minute, e.g. 17 × 60 + 45 = 1065.
        EXPECT_EQ(addLog.adds.first().time, QuickAddTime::minutes(17 * 60 + c.lastMinute));
        EXPECT_NEAR(addLog.adds.first().at - tappedAt, 200, 20);
        time.advance(700);
        EXPECT_FALSE(menus.isOpen()) << "closed 0.3 s after the tap";
        EXPECT_EQ(minuteBar(list), nullptr);
    }
}

TEST_F(QuickBarTest, AnotherHoursBarReplacesTheOpenOneAndTheSameHourKeepsIt)
{
    PlovikViewController *list = showQuickList();
    tapSide(list, 3);
    time.advance(600);
    holdWidget(menuButton(list, 2), 300); // 8:
    // A QPointer reads null once the bar is deleted, so the later check is valid whether the old
    // bar was deleted or only hidden.
    QPointer<QWidget> first = minuteBar(list);
    ASSERT_NE(first, nullptr);
    // A second hold on the same hour must keep the very same bar rather than build a new one.
    holdWidget(menuButton(list, 2), 300);
    EXPECT_EQ(minuteBar(list), first.data()) << "the same hour keeps its bar";
    holdWidget(menuButton(list, 4), 300); // 10:
    // A zero advance runs what was due right now, such as the swap to the new hour's bar.
    time.advance(0);
    EXPECT_NE(minuteBar(list), first.data());
    EXPECT_EQ(quickBar(list)->menus().parentHour(), 10);
    EXPECT_TRUE(first.isNull() || !first->isVisible()) << "the old bar went at once";
    time.advance(600);

    // A tap on an hour closes the minute bar and adds the whole hour.
    tapWidget(menuButton(list, 3));
    time.advance(600);
    ASSERT_EQ(addLog.adds.size(), 1);
    EXPECT_EQ(addLog.adds.first().time, QuickAddTime::minutes(9 * 60));
    EXPECT_EQ(minuteBar(list), nullptr);
}

TEST_F(QuickBarTest, DraggingAnHourUpOrDownOpensItsMinuteBarWithoutAdding)
{
    // Dragging opens the minutes whether or not holds ask for the calendar first.
    for (qint64 calendarFirst : {0, 1}) {
        setInt("USERDEF_QUICKBAR_LPRESS_CALSEL", calendarFirst);
        PlovikViewController *list = showQuickList();
        tapSide(list, 4);
        time.advance(600);
        QuickMenuButton *hour = menuButton(list, 3); // 14:
        const QPoint centre = hour->rect().center();
        mouse.press(hour, centre);
        mouse.moveTo(centre + QPoint(0, -12));
        mouse.moveTo(centre + QPoint(0, -24));
        // 24 points up is still under the threshold; 31 points crosses the 30 the message names.
        EXPECT_EQ(minuteBar(list), nullptr) << "not yet 30 points";
        mouse.moveTo(centre + QPoint(0, -31));
        time.advance(0);
        ASSERT_NE(minuteBar(list), nullptr) << calendarFirst;
        EXPECT_EQ(quickBar(list)->menus().parentHour(), 14);
        // Back on the button and let go: the drag took the press.
        mouse.moveTo(centre);
        // Released back on the button, yet no add: once the drag has opened the minutes, the press
        // is no longer a tap.
        mouse.release();
        time.advance(400);
        EXPECT_TRUE(addLog.adds.isEmpty());
        EXPECT_TRUE(quickBar(list)->isSideMenuOpen());
    }
}

TEST_F(QuickBarTest, AllDayAndNowHaveNoMinuteBar)
{
    PlovikViewController *list = showQuickList();
    for (int slot : {1, 2}) {
        tapSide(list, slot);
        time.advance(600);
        // A 400 ms hold, longer than the holds that open minute bars elsewhere, still opens none
        // for all-day or for the offsets.
        holdWidget(menuButton(list, 1), 400);
        EXPECT_EQ(minuteBar(list), nullptr) << slot;
        quickBar(list)->hideSideOpenMenu();
        time.advance(600);
    }
}

// --- The calendar first ------------------------------------------------------------------

TEST_F(QuickBarTest, WithTheCalendarFirstAPressHeldAsksForTheCalendarThenAddsAsATap)
{
    setInt("USERDEF_QUICKBAR_LPRESS_CALSEL", 1);
    struct Case
    {
        int slot;
        int index;
        QuickAddTime expected;
    };
    // The fixture's clock reads 10:00, so "+30" adds 10:30. Button 5 of band 4 is 16:.
    const QList<Case> cases = {
        {1, 1, QuickAddTime::allDay()},
        {2, 2, QuickAddTime::minutes(10 * 60 + 30)},
        {4, 5, QuickAddTime::minutes(16 * 60)},
    };
    PlovikViewController *list = showQuickList();
    NavigationStack *navigation = host.myNavigationController();
    for (const Case &c : cases) {
        // Clears both the adds and the chosen calendars before each case.
        addLog = {};
        gestureHost.calls.clear();
        const qsizetype pickers = host.pickers.size();
        tapSide(list, c.slot);
        time.advance(600);
        holdWidget(menuButton(list, c.index), 300);
        // Only one picker is expected for the press and its release together, so the release must
        // not ask a second time.
        ASSERT_EQ(host.pickers.size(), pickers + 1) << "one picker for the press and its release";
        RecordingCalendarPicker *picker = host.pickers.last();
        EXPECT_EQ(picker->useAll, false) << "calendars that take no new events are dimmed";
        time.advance(500);
        EXPECT_EQ(navigation->presentedScreen(), picker);
        EXPECT_EQ(quickBar(list)->menus().sideOpenMenu2(), nullptr) << "no minute bar";
        EXPECT_TRUE(addLog.adds.isEmpty());

        // Choosing a calendar sets it for the next add, reports upScreen:1 to the gesture host,
        // and dismisses the picker at once. The add itself still waits its 200 ms.
        picker->choose(QStringLiteral("work"));
        EXPECT_EQ(addLog.nextCalendars, QStringList{"work"});
        EXPECT_EQ(gestureHost.calls, QStringList{"upScreen:1"});
        EXPECT_EQ(navigation->presentedScreen(), nullptr) << "dismissed at once";
        time.advance(250);
        ASSERT_EQ(addLog.adds.size(), 1) << c.slot;
        EXPECT_EQ(addLog.adds.first().time, c.expected) << c.slot;
        time.advance(600);
        EXPECT_FALSE(quickBar(list)->isSideMenuOpen());
    }
}

TEST_F(QuickBarTest, CancellingTheCalendarClosesTheMenusWithoutAdding)
{
    setInt("USERDEF_QUICKBAR_LPRESS_CALSEL", 1);
    PlovikViewController *list = showQuickList();
    tapSide(list, 1);
    time.advance(600);
    holdWidget(menuButton(list, 1), 300);
    ASSERT_EQ(host.pickers.size(), 1);
    time.advance(500);
    // An empty choice cancels: no calendar is set, nothing is added, and the menus close.
    host.pickers.last()->choose(std::nullopt);
    time.advance(1000);
    EXPECT_FALSE(quickBar(list)->isSideMenuOpen());
    EXPECT_EQ(host.myNavigationController()->presentedScreen(), nullptr);
    EXPECT_TRUE(addLog.adds.isEmpty());
    EXPECT_TRUE(addLog.nextCalendars.isEmpty());
}

TEST_F(QuickBarTest, WithTheCalendarFirstAMinuteAsksForTheCalendarToo)
{
    setInt("USERDEF_QUICKBAR_LPRESS_CALSEL", 1);
    setInt("USERDEF_QUICKBAR_MIN_TYPE", 0);
    PlovikViewController *list = showQuickList();
    tapSide(list, 3);
    time.advance(600);
    // The drag still opens the minutes.
    QuickMenuButton *hour = menuButton(list, 3); // 9:
    mouse.press(hour, hour->rect().center());
    // A drag of 40 points up, past the 30-point threshold, opens the minutes without asking for a
    // calendar.
    mouse.moveBy({0, -40});
    mouse.release();
    time.advance(600);
    ASSERT_NE(quickBar(list)->menus().sideOpenMenu2(), nullptr);
    EXPECT_TRUE(host.pickers.isEmpty());
    // With minute type 0 the buttons are :15, :30 and :45, so index 1 is :30.
    holdWidget(quickBar(list)->menus().sideMeni2Tbns().at(1), 300); // :30
    ASSERT_EQ(host.pickers.size(), 1);
    time.advance(500);
    host.pickers.last()->choose(QStringLiteral("home"));
    time.advance(250);
    ASSERT_EQ(addLog.adds.size(), 1);
    EXPECT_EQ(addLog.adds.first().time, QuickAddTime::minutes(9 * 60 + 30));
    EXPECT_EQ(addLog.nextCalendars, QStringList{"home"});
}

// --- Long presses on the side buttons --------------------------------------------------

TEST_F(QuickBarTest, TheFirstTimedRowAtOrAfterATimeOfDay)
{
    // The all-day rows are not put under the timed ones here; the timed rows are looked up in
    // their own section.
    setInt("USERDEF_ALLDAYUNDER", 0);
    for (const auto &[title, h, mi] : {std::tuple{"A", 9, 0}, {"B", 10, 15}, {"C", 10, 45}, {"D", 12, 0}})
        addTimed(QString::fromLatin1(title), today(h, mi));
    PlovikViewController *list = showQuickList();
    loadDay(list);
    const int timed = list->ROW_NO_ALLDAY();
    // 630 minutes is 10:30: B at 10:15 is earlier, so the first row at or after it is C, row 2.
    EXPECT_EQ(ListScrolling::rowAtMinit(list->content(), timed, 630), 2) << "10:30 scrolls to 10:45";
    EXPECT_EQ(ListScrolling::rowAtMinit(list->content(), timed, 615), 1) << "at the very minute";
    EXPECT_EQ(ListScrolling::rowAtMinit(list->content(), timed, 0), 0) << "midnight: the first";
    // 12:01 is past the last row, D at 12:00, so -1 means no such row.
    EXPECT_EQ(ListScrolling::rowAtMinit(list->content(), timed, 12 * 60 + 1), -1);
    EXPECT_EQ(ListScrolling::rowAtMinit(list->content(), list->ROW_ALLDAY(), 0), -1) << "no timed rows there";
}

TEST_F(QuickBarTest, APressHeldOnASideButtonFlaresItAndScrollsToItsPartOfTheDay)
{
    // Timed events first, the all-day ones below them; enough rows to scroll.
    setInt("USERDEF_ALLDAYUNDER", 1);
    for (int h = 6; h <= 22; ++h) {
        addTimed(QStringLiteral("At %1").arg(h), today(h));
        addTimed(QStringLiteral("At %1:30").arg(h), today(h, 30));
    }
    addAllDay(QStringLiteral("Holiday"), QDate(2024, 3, 20));
    PlovikViewController *list = showQuickList();
    loadDay(list);
    SectionedList *table = list->myTableView();
    ASSERT_GT(table->maximumContentOffset(), 300);
    // The table cannot scroll past its maximum offset, so a late row's expected offset is clamped
    // to it.
    const auto offsetOf = [table](const IndexPath &path) {
        return std::min(table->rowRect(path).top(), table->maximumContentOffset());
    };

    struct Case
    {
        int slot;
        IndexPath row;
    };
    const int timed = list->ROW_NO_ALLDAY();
    // 17:00 is (17 - 6) × 2 = 22, 7:00 is 2, 12:00 is 12, and now, 10:00, is 8.
    const QList<Case> cases = {
        {5, {timed, 22}}, // 17:00
        {3, {timed, 2}},  // 7:00
        {2, {timed, 8}},  // now, 10:00
        {1, {list->ROW_ALLDAY(), 0}},
        {4, {timed, 12}}, // 12:00
    };
    for (const Case &c : cases) {
        SkinButton *button = quickBar(list)->sideButton(c.slot);
        mouse.press(button, button->rect().center());
        // The mouse moves one point while held for 600 ms, so the press stays a long press and
        // does not become a drag.
        mouse.moveBy({1, 0}, 600);
        time.advance(0);
        // Checked right after the hold: the button is stretched to over four times its height.
        EXPECT_GT(ViewLayer::of(button)->presentedScaleY(), 4.0) << "it flares";
        time.advance(400);
        EXPECT_EQ(table->contentOffset(), offsetOf(c.row)) << c.slot;
        mouse.release();
        time.advance(600);
        // The scroll reached during the hold is kept; letting go does not move the table again.
        EXPECT_EQ(table->contentOffset(), offsetOf(c.row)) << "the release scrolls to the same place";
        EXPECT_FALSE(quickBar(list)->isSideMenuOpen()) << "a held press opens no menu";
    }

    // A band that reads 0 scrolls to midnight, without a toast.
    setInt("USERDEF_QUICKBAR_START3", 0);
    holdWidget(quickBar(list)->sideButton(5), 600);
    time.advance(600);
    EXPECT_EQ(table->contentOffset(), offsetOf({timed, 0}));
    EXPECT_TRUE(host.toasts.isEmpty());
}

TEST_F(QuickBarTest, NowOnTomorrowsListIsThePresentTimeOfDay)
{
    setInt("USERDEF_ALLDAYUNDER", 1);
    for (int h = 6; h <= 22; ++h) {
        addTimed(QStringLiteral("At %1").arg(h), at(2024, 3, 21, h));
        addTimed(QStringLiteral("At %1:30").arg(h), at(2024, 3, 21, h, 30));
    }
    // The list for the day after today, whose events are the same half-hourly ones a day later.
    PlovikViewController *list = showQuickList(1);
    loadDay(list);
    // The clock is set after the list is loaded; the long press must read the time when it is
    // pressed.
    time.setClock(today(15, 30));
    holdWidget(quickBar(list)->sideButton(2), 600);
    time.advance(600);
    SectionedList *table = list->myTableView();
    // Section 0 is the timed section, since there are no all-day events. 15:30 is (15 - 6) × 2 + 1
    // = 19, so "now" scrolls to the same time of day on tomorrow's list.
    EXPECT_EQ(table->contentOffset(), std::min(table->rowRect({0, 19}).top(), table->maximumContentOffset()))
        << "15:30 tomorrow";
}

} // namespace
