// The swipe row on its own, in a list of four rows 320 points wide, driven
// with the mouse on the stepping clock: thresholds, band colours and icons,
// the two release modes, and what a reload during a swipe does to it.

#include "daylist/rows/deruractioncell.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/listdatasource.h"
#include "toolkit/list/sectionedlist.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// With 320 points, a share of the width maps to points simply: 0.2 is 64, 0.5 is 160, 0.75 is 240
// and 0.8 is 256.
constexpr int kWidth = 320;
const QColor kGreen(65, 210, 70);
const QColor kOrange(232, 81, 14);
const QColor kBlue(27, 154, 254);
const QColor kYellow(254, 217, 56);

DerurSlots fourSlots()
{
    // The slots go in state order: short right, long right, short left, long left, as the
    // percentage cases below show (0.2 gives the check, 0.69 the cross, -0.2 the next icon, -0.69
    // the sound icon).
    return {DerurSlot{QStringLiteral("sw_check.png"), kGreen}, DerurSlot{QStringLiteral("sw_closs.png"), kOrange},
            DerurSlot{QStringLiteral("sw_next.png"), kBlue}, DerurSlot{QStringLiteral("sw_sound.png"), kYellow}};
}

struct Report
{
    // One record is made per delegate callback, so the size of reports counts triggers.
    DerurActionCellState state;
    DerurActionCellMode mode;
    QString title;
};

class DerurCellTest : public EnvironmentTest, public ListDataSource, public DerurActionCellDelegate
{
protected:
    // Four events at 10:00 to 13:00 fill the rows. The clock starts before the list is built, and
    // row is the widget of the first row.
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            CalendarEvent event = CalendarEvent::eventWithEventStore(store);
            event.setTitle(QStringLiteral("Event %1").arg(i));
            event.setStartDate(at(2026, 3, 9, 10 + i));
            events.append(event);
        }
        time.start();
        list = std::make_unique<SectionedList>();
        list->resize(kWidth, 200);
        list->setDataSource(this);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        row = cell({0, 0});
        ASSERT_NE(row, nullptr);
    }

    void TearDown() override
    {
        list.reset();
        EnvironmentTest::TearDown();
    }

    // ListDataSource: the rows show the events in order.
    int numberOfSections() const override { return 1; }
    int numberOfRows(int) const override { return int(events.size()); }
    ListRow *rowAt(SectionedList &l, const IndexPath &path) override
    {
        // Slots and mode are applied again on every fill, so a reloadData after mode or rowSlots
        // change takes effect. It also drops whatever setSwipeSlots had given a row directly.
        auto *r = static_cast<DerurActionCell *>(l.dequeueReusableRow(RootViewCell::kReuseIdentifier));
        if (!r)
            r = new DerurActionCell;
        r->setDelegate(this);
        r->setSwipeSlots(rowSlots);
        r->setMode(mode);
        r->setShownEvent(events.at(path.row));
        return r;
    }

    void derurActionCellDidTriggerState(DerurActionCell &, DerurActionCellState state, DerurActionCellMode m,
                                        const CalendarEvent &event) override
    {
        // Records each trigger with the event the row handed over.
        reports.push_back({state, m, event.title()});
    }

    DerurActionCell *cell(const IndexPath &path) const
    {
        return qobject_cast<DerurActionCell *>(list->rowWidget(path));
    }

    // A drag of dx points along the first row, in four moves of 30 ms.
    void drag(int dx, int releaseAfterMs = 200)
    {
        // The press starts near the edge opposite to the drag so the whole drag stays in the
        // viewport, and y 22 lands in the first row. Each move covers dx/4 with integer division:
        // dx 32 moves to 8, 16, 24 and 32.
        const QPoint from(dx > 0 ? 20 : kWidth - 20, 22);
        mouse.press(list->viewport(), from);
        for (int i = 1; i <= 4; ++i)
            mouse.moveTo(from + QPoint(dx * i / 4, 0), 30);
        mouse.release(releaseAfterMs);
    }

    QImage icon(const QString &name) const { return ImageStore::sharedInstance().imageNamed(name); }

    FakeEventStore store;
    QList<CalendarEvent> events;
    DerurSlots rowSlots = fourSlots();
    DerurActionCellMode mode = DerurActionCellModeSwitch;
    std::vector<Report> reports;
    // Drives the fixture's clock, so time passes only through time.advance().
    SteppedTime time{clock, SteppedTime::defaultStart()};
    std::unique_ptr<SectionedList> list;
    DerurActionCell *row = nullptr;
    MouseDriver mouse;
};

TEST_F(DerurCellTest, RulesByPercentage)
{
    // The row's slots are set directly here, not through a fill.
    row->setSwipeSlots(fourSlots());
    struct Case
    {
        qreal p;
        DerurActionCellState state;
        const char *icon;
        QColor color;
        qreal alpha;
        DerurActionCellDirection direction;
    };
    // Below a fifth of the width no state is chosen and the icon shows at half alpha. At exactly
    // 0.2 the state is chosen but the direction is still centre, and from 0.5 it points the
    // swipe's way.
    const Case cases[] = {
        {0.0, DerurActionCellStateNone, "sw_check.png", Qt::transparent, 0.0, DerurActionCellDirectionCenter},
        {0.1, DerurActionCellStateNone, "sw_check.png", Qt::transparent, 0.5, DerurActionCellDirectionCenter},
        {0.2, DerurActionCellState1, "sw_check.png", kGreen, 1.0, DerurActionCellDirectionCenter},
        {0.5, DerurActionCellState1, "sw_check.png", kGreen, 1.0, DerurActionCellDirectionRight},
        {0.69, DerurActionCellState2, "sw_closs.png", kOrange, 1.0, DerurActionCellDirectionRight},
        {-0.1, DerurActionCellStateNone, "sw_next.png", Qt::transparent, 0.5, DerurActionCellDirectionCenter},
        {-0.2, DerurActionCellState3, "sw_next.png", Qt::transparent, 1.0, DerurActionCellDirectionCenter},
        {-0.5, DerurActionCellState3, "sw_next.png", kBlue, 1.0, DerurActionCellDirectionLeft},
        {-0.69, DerurActionCellState4, "sw_sound.png", kYellow, 1.0, DerurActionCellDirectionLeft},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(row->stateWithPercentage(c.p), c.state);
        EXPECT_EQ(row->imageNameWithPercentage(c.p), QString::fromLatin1(c.icon));
        EXPECT_EQ(row->colorWithPercentage(c.p), std::optional<QColor>(c.color));
        EXPECT_DOUBLE_EQ(DerurActionCell::imageAlphaWithPercentage(c.p), c.alpha);
        EXPECT_EQ(DerurActionCell::directionWithPercentage(c.p), c.direction);
    }

    // Empty long slots fall back to the short ones; their colour is none.
    row->setSwipeSlots({fourSlots()[0], DerurSlot{}, fourSlots()[2], DerurSlot{}});
    EXPECT_EQ(row->stateWithPercentage(0.8), DerurActionCellState1);
    EXPECT_EQ(row->stateWithPercentage(-0.75), DerurActionCellState3);
    EXPECT_EQ(row->colorWithPercentage(0.8), std::nullopt);
    EXPECT_EQ(row->imageNameWithPercentage(-0.75), QString());
    // Counts slots with an icon name: two of the four here.
    EXPECT_EQ(row->imageIconCount(), 2);
    EXPECT_FALSE(row->validateState(0));
    EXPECT_FALSE(row->validateState(2));
    EXPECT_TRUE(row->validateState(5));
    // Three names with no colours give three icons. The empty fourth name is not counted.
    row->setFirstStateIconName("a", std::nullopt, "b", std::nullopt, "c", std::nullopt, QString(), std::nullopt);
    EXPECT_EQ(row->imageIconCount(), 3);
    row->setFirstStateIconName(QString(), kGreen, QString(), std::nullopt, QString(), std::nullopt, QString(), std::nullopt);
    EXPECT_EQ(row->stateWithPercentage(0.3), DerurActionCellState1) << "a colour alone makes a slot";

    // The duration shortens with speed: 0.35 s at rest, 0.275 s at half a width per second, and
    // 0.20 s for three widths per second.
    EXPECT_DOUBLE_EQ(row->animationDurationWithVelocity(0), 0.35);
    EXPECT_DOUBLE_EQ(row->animationDurationWithVelocity(kWidth / 2.0), 0.275);
    EXPECT_DOUBLE_EQ(row->animationDurationWithVelocity(-3 * kWidth), 0.20);
    // The offset is clamped to one width: -1.5 gives -320.
    EXPECT_DOUBLE_EQ(DerurActionCell::offsetWithPercentage(-1.5, kWidth), -kWidth);
    // The percentage is clamped too: 400/320 gives 1.0, while -80/320 gives -0.25 unchanged.
    EXPECT_DOUBLE_EQ(DerurActionCell::percentageWithOffset(400, kWidth), 1.0);
    EXPECT_DOUBLE_EQ(DerurActionCell::percentageWithOffset(-80, kWidth), -0.25);
}

struct ReleaseCase
{
    const char *name;
    int dx;
    // dx is in points, and the case names give it as a share: 32 is 0.1, 160 is 0.5, 256 is 0.8,
    // -240 is -0.75.
    bool longSlots;        // the long slots are offered
    DerurActionCellState state;
    QColor bandAtRelease;
    const char *iconAtRelease;
};

TEST_F(DerurCellTest, ASwitchRowBouncesPastTheOriginThenReports)
{
    const ReleaseCase cases[] = {
        {"p 0.1: springs back", 32, true, DerurActionCellStateNone, Qt::transparent, "sw_check.png"},
        {"p 0.5: short right", 160, true, DerurActionCellState1, kGreen, "sw_check.png"},
        {"p 0.8: long right", 256, true, DerurActionCellState2, kOrange, "sw_closs.png"},
        {"p 0.8, no long right slot", 256, false, DerurActionCellState1, kGreen, "sw_check.png"},
        {"p -0.5: short left", -160, true, DerurActionCellState3, kBlue, "sw_next.png"},
        {"p -0.75: long left", -240, true, DerurActionCellState4, kYellow, "sw_sound.png"},
        {"p -0.75, no long left slot", -240, false, DerurActionCellState3, kBlue, "sw_next.png"},
    };
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Without long slots, a swipe past the long threshold falls back to the short state of its
        // side.
        row->setSwipeSlots(c.longSlots ? fourSlots() : DerurSlots{fourSlots()[0], {}, fourSlots()[2], {}});
        qreal lowest = 0;
        qreal highest = 0;
        // Tracks the lowest and highest offsets through the release animation to measure the
        // overshoot.
        const auto conn = QObject::connect(row, &ListRow::swipeOffsetChanged, [&](qreal x) {
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        });
        const QPoint from(c.dx > 0 ? 20 : kWidth - 20, 22);
        mouse.press(list->viewport(), from);
        for (int i = 1; i <= 4; ++i)
            mouse.moveTo(from + QPoint(c.dx * i / 4, 0), 30);
        // Before release the content follows the finger exactly.
        EXPECT_DOUBLE_EQ(row->swipeOffset(), c.dx);
        EXPECT_EQ(row->swipeBandColor(), c.bandAtRelease);
        EXPECT_EQ(row->swipeIcon(), icon(QString::fromLatin1(c.iconAtRelease)));
        if (std::abs(c.dx) >= 0.2 * kWidth) { // the icon trails the content's edge by a tenth of the width
            // For dx 160 the icon centre sits at 128, which is 160 minus 32. For dx -160 it sits
            // at 320 - 160 + 32 = 192.
            EXPECT_NEAR(row->swipeIconRect().center().x(), c.dx > 0 ? c.dx - 32 : kWidth + c.dx + 32, 1.0);
        }
        mouse.release(200);

        // At 200 ms after release nothing is reported yet. By 320 ms the content is back at rest
        // and any report has arrived.
        time.advance(200);
        EXPECT_TRUE(reports.empty()) << "not before the content is back";
        time.advance(120);
        QObject::disconnect(conn);
        EXPECT_DOUBLE_EQ(row->swipeOffset(), 0);
        EXPECT_FALSE(row->isReleasing());
        EXPECT_EQ(row->swipeBandColor(), QColor(Qt::transparent));
        // The overshoot: a fiftieth of the width per percent, opposite to the swipe.
        const qreal overshoot = 20.0 * c.dx / kWidth;
        // For dx 160 the overshoot is 20 × 160 / 320 = 10, so the lowest offset is near -10. For
        // dx -240 it is -15, so the highest is near 15.
        if (c.dx > 0)
            EXPECT_NEAR(lowest, -overshoot, 0.5);
        else
            EXPECT_NEAR(highest, -overshoot, 0.5);
        if (c.state == DerurActionCellStateNone) {
            EXPECT_TRUE(reports.empty());
        } else {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].state, c.state);
            EXPECT_EQ(reports[0].mode, DerurActionCellModeSwitch);
            EXPECT_EQ(reports[0].title, QStringLiteral("Event 0"));
        }
    }
}

TEST_F(DerurCellTest, AnExitRowSlidesOutAtTheSpeedOfTheFlick)
{
    mode = DerurActionCellModeExit;
    // rowAt applies mode only on a fill, so the list must reload before the first row is an exit
    // row.
    list->reloadData();
    row = cell({0, 0});
    ASSERT_EQ(row->mode(), DerurActionCellModeExit);

    // Exactly at the threshold: state 1 but no direction, so it springs back.
    drag(64);
    // 320 ms is enough for the spring-back, and the state is still reported even though the row
    // returns.
    time.advance(320);
    EXPECT_DOUBLE_EQ(row->swipeOffset(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, DerurActionCellState1);

    struct Case
    {
        const char *name;
        int releaseAfterMs;
        int slideMs;
    };
    // A release after a 200 ms pause slides out in 350 ms, and a flick released after 10 ms slides
    // out in 200 ms. The checks straddle that point: 30 ms before it nothing is reported and the
    // row is still on screen, 20 ms after it the row is fully out.
    for (const Case &c : {Case{"at rest", 200, 350}, Case{"flicked", 10, 200}}) {
        SCOPED_TRACE(c.name);
        reports.clear();
        list->reloadData(); // a new row at rest
        row = cell({0, 0});
        drag(-160, c.releaseAfterMs);
        time.advance(c.slideMs - 30);
        EXPECT_TRUE(reports.empty());
        EXPECT_GT(row->swipeOffset(), -kWidth);
        time.advance(50);
        EXPECT_DOUBLE_EQ(row->swipeOffset(), -kWidth) << "it stays out";
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].state, DerurActionCellState3);
        EXPECT_EQ(reports[0].mode, DerurActionCellModeExit);
        EXPECT_EQ(row->swipeBandColor(), kBlue);
    }
}

TEST_F(DerurCellTest, AVerticalDragLeavesTheRowsAlone)
{
    // Eight more events make the list taller than its 200 points, so it can scroll.
    for (int i = 4; i < 12; ++i) {
        CalendarEvent event = CalendarEvent::eventWithEventStore(store);
        event.setTitle(QStringLiteral("Event %1").arg(i));
        event.setStartDate(at(2026, 3, 9, 10 + i));
        events.append(event);
    }
    list->reloadData();
    // A mostly vertical drag of 120 points up, with 30 sideways, in six moves. The list must
    // scroll while no row takes a swipe offset.
    mouse.drag(list->viewport(), {100, 150}, {130, 30}, 6, 30, 200);
    time.advance(500);
    EXPECT_GT(list->contentOffset(), 0);
    for (ListRow *r : list->visibleRows())
        EXPECT_DOUBLE_EQ(r->swipeOffset(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DerurCellTest, ARowFilledAgainDuringItsSwipeReportsNothing)
{
    // Two moves bring the swipe to 120 points before the reload.
    mouse.press(list->viewport(), {20, 22});
    mouse.moveBy({60, 0}, 30);
    mouse.moveBy({60, 0}, 30);
    // A reload lands with a new event on top: the rows show other events now.
    CalendarEvent added = CalendarEvent::eventWithEventStore(store);
    added.setTitle(QStringLiteral("Added"));
    added.setStartDate(at(2026, 3, 9, 8));
    events.prepend(added);
    list->reloadData();
    // Guards that the widget being swiped was refilled with a different event; otherwise the test
    // checks nothing.
    ASSERT_EQ(row->shownEvent().title(), QStringLiteral("Event 2")) << "the case this test is about";
    mouse.moveBy({100, 0}, 30); // the row came back at rest: past a fifth again
    mouse.release(200);
    time.advance(400);
    EXPECT_TRUE(reports.empty()) << "neither the event it began on nor the one it shows now";
    for (ListRow *r : list->visibleRows())
        EXPECT_DOUBLE_EQ(r->swipeOffset(), 0);

    // Filled again with the same occurrence: the swipe goes on.
    mouse.press(list->viewport(), {20, 22});
    mouse.moveBy({60, 0}, 30);
    // Refills only the first row with the same event it already shows.
    list->reloadRows({IndexPath{0, 0}});
    mouse.moveBy({100, 0}, 30); // the row came back at rest and follows from there
    mouse.release(200);
    time.advance(400);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, QStringLiteral("Added"));
}

TEST_F(DerurCellTest, ARowTakenBackDuringItsBounceReportsForItsOwnOccurrence)
{
    // Released at 0.5, so the row is bouncing back when the data changes 100 ms later.
    drag(160);
    time.advance(100);
    ASSERT_TRUE(row->isReleasing());
    // Moves Event 1 to the top, so the bouncing row is refilled with another event.
    std::rotate(events.begin(), events.begin() + 1, events.end());
    list->reloadData();
    time.advance(20);
    ASSERT_EQ(reports.size(), 1u) << "once, right after the reload";
    // The report names the event the swipe began on, not the one now shown, and arrives right
    // after the reload rather than at the end of the bounce.
    EXPECT_EQ(reports[0].title, QStringLiteral("Event 0"));
    EXPECT_EQ(reports[0].state, DerurActionCellState1);
    time.advance(400);
    EXPECT_EQ(reports.size(), 1u);
    for (ListRow *r : list->visibleRows())
        EXPECT_DOUBLE_EQ(r->swipeOffset(), 0);
}

TEST_F(DerurCellTest, AFingerCatchingABouncingRowStartsAnewSwipe)
{
    drag(160);
    time.advance(100);
    // Caught 100 ms into the first bounce. The new drag of -150 points is about -0.47 of the
    // width, which gives the short left state, while the first swipe's state is never reported.
    mouse.press(list->viewport(), {100, 22});
    mouse.moveBy({-150, 0}, 30);
    mouse.release(200);
    time.advance(400);
    ASSERT_EQ(reports.size(), 1u) << "only the second release counts";
    EXPECT_EQ(reports[0].state, DerurActionCellState3);
}

} // namespace
