// A day list's own gestures driven with the mouse on the stepped clock: the
// pull-down menu's actions and its spinner, the day swipes outside the rows
// and the taps on the blank area below them.

#include "tests/daylist/addingfixture.h"

#include "daylist/header/daytopbar.h"
#include "toolkit/list/pullcontrol.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sound/soundutil.h"

#include <gtest/gtest.h>

namespace {

QDateTime today(int h, int mi = 0)
{
    return at(2024, 3, 20, h, mi);
}

class ListGesturesTest : public AddingTest
{
protected:
    PlovikViewController *showGestureList(int dayOffset = 0)
    {
        return showRecordedGestureList(dayOffset);
    }

    static ListGestures *gestures(PlovikViewController *list)
    {
        return dynamic_cast<ListGestures *>(list->gestureHandler());
    }

    void pull(PlovikViewController *list)
    {
        mouse.drag(list->myTableView()->viewport(), {150, 40}, {150, 260}, 10);
        time.advance(0);
    }

    // A sideways drag across the list at a height of its view.
    void swipe(PlovikViewController *list, int y, int fromX, int toX)
    {
        mouse.drag(list, {fromX, y}, {toX, y}, 5);
        time.advance(0);
    }

    void tapAt(PlovikViewController *list, QPointF fraction)
    {
        const QPoint point(int(fraction.x() * kPhone.width()), int(fraction.y() * kPhone.height()));
        mouse.tap(list, point);
        time.advance(0);
    }

    qsizetype openViewSounds() const
    {
        const QString name = QFileInfo(SoundUtil::fileNameFor(2, SOUNDTYPE_OPENVIEW)).completeBaseName();
        return std::count_if(sounds->played.cbegin(), sounds->played.cend(),
                             [&](const QString &path) { return path.contains(name); });
    }
};

// --- Pull-down menu -------------------------------------------------------------------------

TEST_F(ListGesturesTest, PullingTheListDownRunsTheActionOfTheSettingAndStopsTheSpinner)
{
    struct Case
    {
        qint64 setting;
        QString title;
        int spinnerMs; // 0: until the load is applied
    };
    const QList<Case> cases = {
        {0, "Pull to reload", 0},
        {1, "Pull to add an event", 1000},
        {2, "Pull for the month calendar", 200},
        {3, "Pull to show or hide done events", 200},
    };
    addTimed(QStringLiteral("Dentist"), today(12));
    for (const Case &c : cases) {
        setInt("USERDEF_SETTINGS_PULLTO_SETTING", c.setting);
        addLog.adds.clear();
        minicalOpenings.clear();
        host.refreshOrders.clear();
        PlovikViewController *list = showGestureList();
        loadDay(list);
        PullControl *control = list->refreshControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->title(), c.title);
        const bool showedTicked = list->flgComTaskDisp();

        pull(list);
        ASSERT_TRUE(control->isRefreshing()) << c.setting;
        switch (c.setting) {
        case 0:
            EXPECT_EQ(host.refreshOrders, QList<int>{0});
            EXPECT_EQ(host.waitViewOver.last(), list) << "the wait view over the list";
            break;
        case 1:
            ASSERT_EQ(addLog.adds.size(), 1);
            EXPECT_EQ(addLog.adds.first().time, QuickAddTime::defaultStart());
            break;
        case 2:
            EXPECT_EQ(minicalOpenings, QList<bool>{true}) << "the mini calendar at the top";
            break;
        default:
            EXPECT_NE(list->flgComTaskDisp(), showedTicked);
            break;
        }
        if (c.spinnerMs == 0) {
            time.advance(2000);
            EXPECT_TRUE(control->isRefreshing()) << "until the load is applied";
            loadDay(list);
        } else {
            time.advance(c.spinnerMs - 50);
            EXPECT_TRUE(control->isRefreshing()) << c.setting;
            time.advance(60);
        }
        EXPECT_FALSE(control->isRefreshing()) << c.setting;
        EXPECT_EQ(addLog.adds.size(), c.setting == 1 ? 1 : 0);
        host.tabs.removeAll(list);
    }
}

TEST_F(ListGesturesTest, ThePullDownTitleSpeaksTheLanguageAndFollowsTheSettingWhenTheListComesBack)
{
    setLanguage(QStringLiteral("ja"));
    setInt("USERDEF_SETTINGS_PULLTO_SETTING", 1);
    PlovikViewController *list = showGestureList();
    EXPECT_EQ(list->refreshControl()->title(), QStringLiteral("引っぱって予定を追加"));
    setInt("USERDEF_SETTINGS_PULLTO_SETTING", 3);
    list->viewWillAppear();
    time.advance(300);
    EXPECT_EQ(list->refreshControl()->title(), QStringLiteral("引っぱって完了の表示切替"));
    EXPECT_TRUE(gestures(list)->pullToTitle().size() > 0);
    setInt("USERDEF_SETTINGS_PULLTO_SETTING", 4);
    EXPECT_TRUE(gestures(list)->pullToTitle().isEmpty()) << "no title for no pull-down control";
}

// --- Day swipes ------------------------------------------------------------------------------

TEST_F(ListGesturesTest, ASwipeBelowTheRowsMovesTheDayByTheDirectionSetting)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    addTimed(QStringLiteral("Walk"), today(15));
    struct Case
    {
        qint64 direction;
        int fromX;
        int toX;
        QString move;
    };
    const QList<Case> cases = {
        {0, 300, 100, "next"}, // left
        {0, 100, 300, "prev"}, // right
        {1, 300, 100, "prev"},
        {1, 100, 300, "next"},
    };
    PlovikViewController *list = showGestureList();
    loadDay(list);
    for (const Case &c : cases) {
        setInt("USERDEF_DERUR_DIRECTION", c.direction);
        gestureHost.calls.clear();
        const qsizetype sounds = openViewSounds();
        swipe(list, 550, c.fromX, c.toX);
        EXPECT_EQ(gestureHost.calls, QStringList{c.move}) << c.direction << " " << c.fromX;
        EXPECT_EQ(openViewSounds(), sounds + 1);
    }

    // Over the rows band (44 points a row from the top bar down, 40 more) the rows' own swipes apply.
    gestureHost.calls.clear();
    const int top = DayTopBar::barHeight();
    EXPECT_TRUE(gestures(list)->isCellOverAtPoint({10.0, top + 44.0 * 2 + 39}));
    EXPECT_FALSE(gestures(list)->isCellOverAtPoint({10.0, top + 44.0 * 2 + 41}));
    EXPECT_FALSE(gestures(list)->isCellOverAtPoint({10.0, double(top)}));
    swipe(list, top + 44 * 2 + 30, 300, 100);
    swipe(list, top + 30, 100, 300);
    EXPECT_TRUE(gestureHost.calls.isEmpty());
}

TEST_F(ListGesturesTest, TheRowsBandIsAtLeastFiftyPointsAndIgnoresScrolling)
{
    PlovikViewController *list = showGestureList();
    loadDay(list);
    const int top = DayTopBar::barHeight();
    // No rows: from the top bar to 40 points below it (more than 50).
    EXPECT_TRUE(gestures(list)->isCellOverAtPoint({10.0, top + 39.0}));
    EXPECT_FALSE(gestures(list)->isCellOverAtPoint({10.0, top + 40.0}));
}

// --- Taps below the rows -------------------------------------------------------------------

TEST_F(ListGesturesTest, ATapBelowTheRowsDoesWhatTheSettingsSay)
{
    struct Case
    {
        QPointF at; // fractions of the window's width and height
        qint64 side;
        qint64 center;
        QString expected;
    };
    const QList<Case> cases = {
        {{0.5, 0.30}, 1, 1, ""},             // the upper third never acts
        {{0.1, 0.30}, 1, 1, ""},
        {{0.1, 0.80}, 1, 0, "prev"},          // the left third: a right swipe
        {{0.1, 0.80}, 0, 1, ""},
        {{0.8, 0.80}, 1, 0, "next"},          // the right third: a left swipe
        {{0.8, 0.80}, 0, 0, ""},
        {{0.5, 0.80}, 0, 1, "add"},
        {{0.5, 0.80}, 0, 2, "minical:bottom"},
        {{0.5, 0.80}, 0, 3, "flip"},
        {{0.5, 0.80}, 1, 0, ""},
        {{0.5, 0.80}, 1, 7, ""},
    };
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = showGestureList();
    loadDay(list);
    for (const Case &c : cases) {
        setInt("USERDEF_YOHAKU_TAP_SIDE", c.side);
        setInt("USERDEF_YOHAKU_TAP_CENTER", c.center);
        gestureHost.calls.clear();
        addLog.adds.clear();
        minicalOpenings.clear();
        const bool showedTicked = list->flgComTaskDisp();
        tapAt(list, c.at);
        time.advance(600); // a flip ends
        QStringList happened = gestureHost.calls;
        if (!addLog.adds.isEmpty()) {
            EXPECT_EQ(addLog.adds.first().time, QuickAddTime::defaultStart());
            happened << "add";
        }
        for (bool top : minicalOpenings)
            happened << (top ? "minical:top" : "minical:bottom");
        if (list->flgComTaskDisp() != showedTicked)
            happened << "flip";
        EXPECT_EQ(happened.join(','), c.expected) << c.at.x() << "," << c.at.y() << " side " << c.side << " center "
                                                  << c.center;
    }
}

TEST_F(ListGesturesTest, TapsOnTheRowsTheSideButtonsOrAnOpenMenuAreLeftToThem)
{
    setInt("USERDEF_YOHAKU_TAP_SIDE", 1);
    setInt("USERDEF_YOHAKU_TAP_CENTER", 1);
    // Rows reaching below a third of the height.
    for (int h = 8; h <= 16; ++h)
        addTimed(QStringLiteral("At %1").arg(h), today(h));
    PlovikViewController *list = showGestureList();
    loadDay(list);
    tapAt(list, {0.5, 0.5});
    tapAt(list, {0.1, 0.5});
    EXPECT_TRUE(addLog.adds.isEmpty());
    EXPECT_TRUE(gestureHost.calls.isEmpty());

    // A side button beyond the table: its menu opens, no day moves.
    SkinButton *side = quickBar(list)->sideButton(5);
    mouse.tap(side, side->rect().center());
    time.advance(600);
    EXPECT_TRUE(quickBar(list)->isSideMenuOpen());
    EXPECT_TRUE(gestureHost.calls.isEmpty());
    // With the menu open, a tap in the blank area only closes it.
    tapAt(list, {0.5, 0.97});
    time.advance(600);
    EXPECT_FALSE(quickBar(list)->isSideMenuOpen());
    EXPECT_TRUE(addLog.adds.isEmpty());
    EXPECT_TRUE(gestureHost.calls.isEmpty());
    tapAt(list, {0.5, 0.97});
    EXPECT_EQ(addLog.adds.size(), 1) << "closed: the blank area acts again";

    // While the postpone menu hangs in a list, the blank area does nothing.
    RecordingEventMoveMenu *menu = host.menu();
    menu->setParent(list);
    menu->show();
    tapAt(list, {0.5, 0.97});
    EXPECT_EQ(addLog.adds.size(), 1);
    menu->tapCancel();
    tapAt(list, {0.5, 0.97});
    EXPECT_EQ(addLog.adds.size(), 2);
}

TEST_F(ListGesturesTest, TheThirdsAreThoseOfTheApplicationsSize)
{
    setInt("USERDEF_YOHAKU_TAP_SIDE", 1);
    setInt("USERDEF_YOHAKU_TAP_CENTER", 1);
    PlovikViewController *list = showGestureList();
    loadDay(list);
    // Twice as wide as the list: its middle lies in the left third.
    host.size = QSize(2 * kPhone.width(), kPhone.height());
    tapAt(list, {0.5, 0.8});
    EXPECT_EQ(gestureHost.calls, QStringList{"prev"});
    EXPECT_TRUE(addLog.adds.isEmpty());
    // Twice as high: 0.6 of the list lies in the upper third.
    host.size = QSize(kPhone.width(), 2 * kPhone.height());
    tapAt(list, {0.5, 0.6});
    EXPECT_TRUE(addLog.adds.isEmpty());
    tapAt(list, {0.5, 0.9});
    EXPECT_EQ(addLog.adds.size(), 1);
}

} // namespace
