// The places where the row actions, the navigation, the quick bar and the
// list gestures plug into the day list, driven with the mouse.

#include "daylist/list/plovikviewcontroller.h"

#include "daylist/cells/rootviewcell.h"
#include "daylist/header/daytopbar.h"
#include "daylist/list/listgesturehandler.h"
#include "daylist/list/listnavigationhandler.h"
#include "daylist/list/quickbarhandler.h"
#include "daylist/list/rowactionhandler.h"
#include "tests/daylist/daylistfixture.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/list/pullcontrol.h"

#include <gtest/gtest.h>

namespace {

// Builds a time on the same day that the first test files its all-day event on, so timed events
// land in the same day list as that all-day event.
QDateTime today(int h, int mi = 0)
{
    return at(2024, 3, 20, h, mi);
}

// Adds nothing to RootViewCell, so a dynamic_cast to it can show that a row was built by the
// handler's makeRow.
class SwipeCell : public RootViewCell
{
};

// Each field collects what one RowActionHandler override was called with, in call order, so tests
// can check both counts and arguments.
struct RowLog
{
    int made = 0;
    QList<IndexPath> prepared;
    QList<int> checks;
    QList<int> stars;
    QList<IndexPath> selected;
    QList<std::pair<IndexPath, GesturePhase>> longPresses;
};

// Records every call into the shared RowLog and builds each row as a SwipeCell; the log is held by
// reference, so the fixture's log must outlive the list that owns this handler.
class RecordingRowActions : public RowActionHandler
{
public:
    explicit RecordingRowActions(RowLog &log) : m_log(log) {}
    RootViewCell *makeRow() override
    {
        ++m_log.made;
        return new SwipeCell;
    }
    void prepareRow(RootViewCell &, const IndexPath &path) override { m_log.prepared << path; }
    // Logs only the button's tag, which is what the star test compares against.
    void tapCheck(RootViewCell &, SkinButton &sender) override { m_log.checks << sender.tag(); }
    void tapStar(RootViewCell &, SkinButton &sender) override { m_log.stars << sender.tag(); }
    void rowSelected(const IndexPath &path) override { m_log.selected << path; }
    void rowLongPressed(const IndexPath &path, GesturePhase phase) override { m_log.longPresses.append({path, phase}); }

private:
    RowLog &m_log;
};

struct NavigationLog
{
    QList<bool> opened;
    QList<GesturePhase> held;
};

// Logs whether the open came from the top bar, and the phase of each hold on the mini calendar.
class RecordingNavigation : public ListNavigationHandler
{
public:
    explicit RecordingNavigation(NavigationLog &log) : m_log(log) {}
    void tapOpenList(bool fromTopBar) override { m_log.opened << fromTopBar; }
    void minicalLongPressed(GesturePhase phase) override { m_log.held << phase; }

private:
    NavigationLog &m_log;
};

struct GestureLog
{
    int installed = 0;
    int pulls = 0;
    int adds = 0;
    // Stays empty until doBtnAdd runs; it then holds the last time the add button passed.
    std::optional<QuickAddTime> lastAdd;
};

class RecordingGestures : public ListGestureHandler
{
public:
    explicit RecordingGestures(GestureLog &log) : m_log(log) {}
    void addGesture() override { ++m_log.installed; }
    // The title is compared in the pull test to show that the pull control takes its text from
    // this handler.
    QString pullToTitle() const override { return QStringLiteral("Pull to reload"); }
    void doPullToRefresh() override { ++m_log.pulls; }
    void doBtnAdd(const QuickAddTime &time) override
    {
        ++m_log.adds;
        m_log.lastAdd = time;
    }

private:
    GestureLog &m_log;
};

struct QuickBarLog
{
    QList<int> bases;
    QRect tableFrame;
    // The last base passed with a table frame, which is kept apart from the installs in bases.
    int lastBase = 0;
};

class RecordingQuickBar : public QuickBarHandler
{
public:
    explicit RecordingQuickBar(QuickBarLog &log) : m_log(log) {}
    void install(QWidget *, int base) override { m_log.bases << base; }
    void tableFrameChanged(const QRect &frame, int base) override
    {
        m_log.tableFrame = frame;
        m_log.lastBase = base;
    }

private:
    QuickBarLog &m_log;
};

class DayListSeams : public DayListTest
{
protected:
    // A today list with every handler, shown.
    PlovikViewController *showWithHandlers(bool searchMode = false, QSize size = kPhone)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        auto *list = new PlovikViewController(host.context(), 0, window.get());
        list->setGeometry(window->rect());
        list->setRowActionHandler(std::make_unique<RecordingRowActions>(rows));
        list->setNavigationHandler(std::make_unique<RecordingNavigation>(navigation));
        list->setGestureHandler(std::make_unique<RecordingGestures>(gestures));
        list->setQuickBarHandler(std::make_unique<RecordingQuickBar>(quickBar));
        // A list with search text is not appended to host.tabs; the quick bar test relies on such
        // a result list getting no quick bar.
        if (searchMode)
            list->setSearchText(QStringLiteral("x"));
        else
            host.tabs.append(list);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Keeps the window, and with it the child list, alive for the rest of the test; otherwise
        // the unique_ptr would delete both when this function returns.
        windows.push_back(std::move(window));
        return list;
    }

    RowLog rows;
    NavigationLog navigation;
    GestureLog gestures;
    QuickBarLog quickBar;
};

TEST_F(DayListSeams, RowsComeFromTheRowHandlerAndReportTapsStarsAndPresses)
{
    addAllDay(QStringLiteral("Garbage day"), QDate(2024, 3, 20));
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = showWithHandlers();
    load(list);
    QWidget *viewport = list->myTableView()->viewport();
    // Two events give two rows, and makeRow is called once for each.
    ASSERT_EQ(rows.made, 2);
    EXPECT_NE(dynamic_cast<SwipeCell *>(rowAt(list, {1, 0})), nullptr);
    EXPECT_TRUE(rows.prepared.contains(IndexPath{1, 0}));

    mouse.tap(viewport, centreOf(list, {1, 0}));
    EXPECT_EQ(rows.selected, (QList<IndexPath>{IndexPath{1, 0}}));

    SkinButton *star = rowAt(list, {1, 0})->btnStar();
    mouse.tap(star, star->rect().center());
    // The tap goes to the star button itself, not to the viewport.
    EXPECT_EQ(rows.stars, QList<int>{1}) << "the tag is the event's place in arEventLists";
    EXPECT_EQ(rows.selected.size(), 1) << "the star acts for itself";

    // A press that drifts only a few pixels and is held before release must count as a long press,
    // not a tap.
    mouse.press(viewport, centreOf(list, {0, 0}));
    mouse.moveBy({3, 3}, 400);
    mouse.release();
    ASSERT_FALSE(rows.longPresses.isEmpty());
    EXPECT_EQ(rows.longPresses.first().first, (IndexPath{0, 0}));
    EXPECT_EQ(rows.longPresses.first().second, GesturePhase::Began);
    EXPECT_EQ(rows.selected.size(), 1) << "a held press is no tap";

    rows.longPresses.clear();
    // Pressing near the bottom of the viewport, below both rows, still reports a long press, but
    // with an invalid path.
    mouse.press(viewport, {100, viewport->height() - 20});
    mouse.moveBy({2, 2}, 400);
    mouse.release();
    ASSERT_FALSE(rows.longPresses.isEmpty());
    EXPECT_FALSE(rows.longPresses.first().first.isValid()) << "below the rows";
}

TEST_F(DayListSeams, TheDateOpensTheMiniCalendarAndAHeldPressTheSearch)
{
    PlovikViewController *list = showWithHandlers();
    SkinButton *date = list->topBar()->btnTopMinicalOpen();
    mouse.tap(date, date->rect().center());
    EXPECT_EQ(navigation.opened, QList<bool>{true});

    mouse.press(date, date->rect().center());
    mouse.moveBy({2, 0}, 600);
    mouse.release();
    ASSERT_FALSE(navigation.held.isEmpty());
    EXPECT_EQ(navigation.held.first(), GesturePhase::Began);
    EXPECT_EQ(navigation.opened.size(), 1) << "a held press opens no mini calendar";
}

TEST_F(DayListSeams, PullingTheListDownRunsThePullDownAction)
{
    // Pull setting 0 gives a pull control, while setting 4 in the next test gives none.
    setInt("USERDEF_SETTINGS_PULLTO_SETTING", 0);
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = showWithHandlers();
    load(list);
    // The gesture handler's addGesture runs once when the list is set up.
    EXPECT_EQ(gestures.installed, 1);
    PullControl *control = list->refreshControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->title(), QStringLiteral("Pull to reload"));
    EXPECT_TRUE(list->myTableView()->bounces());

    QWidget *viewport = list->myTableView()->viewport();
    // Drags 220 pixels downward in 10 steps, enough to trigger the pull.
    mouse.drag(viewport, {150, 40}, {150, 260}, 10);
    EXPECT_EQ(gestures.pulls, 1);
    EXPECT_TRUE(control->isRefreshing());
    // Loading again while the spinner runs is what stops it.
    load(list);
    EXPECT_FALSE(control->isRefreshing()) << "an applied load ends the spinner";

    SkinButton *add = list->topBar()->btnAdd();
    mouse.tap(add, add->rect().center());
    EXPECT_EQ(gestures.adds, 1);
    EXPECT_EQ(gestures.lastAdd, QuickAddTime::defaultStart(add)) << "the default start; the button pops";
}

TEST_F(DayListSeams, NoPullDownControlForItsOffSetting)
{
    setInt("USERDEF_SETTINGS_PULLTO_SETTING", 4);
    PlovikViewController *list = showWithHandlers();
    EXPECT_EQ(list->refreshControl(), nullptr);
    EXPECT_FALSE(list->myTableView()->bounces());
}

TEST_F(DayListSeams, AListWithoutGesturesHasNoPullControlThatWouldDoNothing)
{
    setInt("USERDEF_SETTINGS_PULLTO_SETTING", 0);
    // Compares a list from showList with one from showWithHandlers; only the list built with a
    // gesture handler gets a pull control.
    PlovikViewController *list = showList(0);
    EXPECT_EQ(list->refreshControl(), nullptr);
    EXPECT_FALSE(list->myTableView()->bounces());
    PlovikViewController *withGestures = showWithHandlers();
    ASSERT_NE(withGestures->refreshControl(), nullptr);
    QWidget *viewport = withGestures->myTableView()->viewport();
    mouse.drag(viewport, {150, 40}, {150, 260}, 10);
    EXPECT_EQ(gestures.pulls, 1) << "a pull runs the list's pull action";
}

TEST_F(DayListSeams, TheQuickBarGetsItsRoomBesideTheTable)
{
    struct Case
    {
        int width;
        qint64 large;
        int base;
    };
    // The side buttons' width: the window's width / 32 + 12, 10 more when
    // large, whatever the monitor's width.
    StyleInputs::setScreenWidthOverride(1920);
    for (const Case &c : {Case{320, 0, 22}, Case{320, 1, 32}, Case{375, 0, 24}, Case{1200, 0, 50}}) {
        setInt("USERDEF_QUICKBAR_LARGE", c.large);
        // Clears the log on each pass, so bases holds exactly the one install made by this case's
        // list.
        quickBar = {};
        PlovikViewController *list = showWithHandlers(false, QSize(c.width, kPhone.height()));
        ASSERT_EQ(quickBar.bases, QList<int>{c.base}) << c.width;
        // The table gives up exactly the base width to the quick bar.
        EXPECT_EQ(list->myTableView()->width(), c.width - c.base);
        EXPECT_EQ(quickBar.tableFrame, list->myTableView()->geometry());
        EXPECT_EQ(quickBar.lastBase, c.base);
    }

    // A wider window widens the room and tells the quick bar.
    PlovikViewController *list = showWithHandlers(false, QSize(375, kPhone.height()));
    // The list's geometry is set only once, when it is created, so the list is resized along with
    // the window.
    windows.back()->resize(768, kPhone.height());
    list->resize(768, kPhone.height());
    // 768/32 + 12 = 36, which is both stored on the list and passed to the quick bar.
    EXPECT_EQ(list->quickBarSpace(), 36);
    EXPECT_EQ(quickBar.lastBase, 36);
    EXPECT_EQ(list->myTableView()->width(), 768 - 36);
    // Restores the monitor width so that later lists use the phone size.
    StyleInputs::setScreenWidthOverride(kPhone.width());

    // The ground beside the table follows the tab bar's colour.
    setInt("USERDEF_SETTINGS_TABBARCOLOR_TYPE", 1);
    PlovikViewController *dark = showWithHandlers();
    // Tab bar colour type 1 paints the list's window ground dark grey.
    EXPECT_EQ(dark->palette().color(QPalette::Window), QColor(Qt::darkGray));

    quickBar = {};
    setInt("USERDEF_QUICKBAR_OFF", 0);
    // Even with the quick bar switched on, a search-mode list installs none.
    showWithHandlers(true);
    EXPECT_TRUE(quickBar.bases.isEmpty()) << "never on a result list";
    setInt("USERDEF_QUICKBAR_OFF", 1);
    PlovikViewController *off = showWithHandlers();
    EXPECT_TRUE(quickBar.bases.isEmpty());
    // With the quick bar off, the table takes the full phone width.
    EXPECT_EQ(off->myTableView()->width(), kPhone.width());
}

} // namespace
