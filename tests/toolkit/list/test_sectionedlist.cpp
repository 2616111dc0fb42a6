#include "toolkit/list/sectionedlist.h"

#include "toolkit/list/pullcontrol.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"
#include "tests/toolkit/list/listtestsupport.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace listtest;

namespace {

// Section 0: 3 rows under no header; section 1: 30 rows under a 20-pixel
// header; 44-pixel rows in a 320 x 300 viewport. Slides step with the fake clock.
class SectionedListTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
        source.sections = {TextSource::texts(QStringLiteral("allday"), 3), TextSource::texts(QStringLiteral("timed"), 30)};
        source.headerHeights = {0, 20};
        list = std::make_unique<SectionedList>();
        list->resize(320, 300);
        list->setDataSource(&source);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        madeAtStart = source.made;
    }

    QWidget *viewport() const { return list->viewport(); }
    // The middle of a row on screen, in viewport coordinates.
    QPoint centreOf(const IndexPath &path) const
    {
        const QRect r = list->rowRect(path);
        return QPoint(100, r.center().y() - list->contentOffset() + static_cast<int>(list->pullOffset()));
    }

    SteppedTime time{clock, SteppedTime::defaultStart()};
    TextSource source;
    std::unique_ptr<SectionedList> list;
    MouseDriver mouse;
    int madeAtStart = 0;
};

TEST_F(SectionedListTest, OnlyRowsInViewExistAndSitUnderTheirHeaders)
{
    // 3 rows (132) + header (20) + 4 rows reach 328 > 300: the rows 1-0 to 1-3.
    const QList<IndexPath> expected{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(list->visibleIndexPaths(), expected);
    for (ListRow *row : list->visibleRows())
        EXPECT_EQ(row->parentWidget(), viewport());
    EXPECT_EQ(list->contentHeight(), 33 * 44 + 20);
    EXPECT_EQ(list->headerWidget(1)->geometry(), QRect(0, 132, 320, 20));
    EXPECT_EQ(list->headerWidget(0), nullptr);
    EXPECT_EQ(list->rowWidget({1, 0})->geometry(), QRect(0, 152, 320, 44));
    EXPECT_EQ(textOf(list->rowWidget({1, 3})), QStringLiteral("timed 3"));
}

TEST_F(SectionedListTest, RowAtPointKnowsRowsHeadersAndBlankSpace)
{
    struct Case
    {
        QPoint at;
        IndexPath expected;
    };
    const Case cases[] = {
        {{5, 0}, {0, 0}},    {{5, 43}, {0, 0}},  {{5, 44}, {0, 1}},   {{5, 131}, {0, 2}},
        {{5, 140}, {}},      {{5, 152}, {1, 0}}, {{5, 299}, {1, 3}},  {{-1, 10}, {}},
        {{320, 10}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.at.x()).arg(c.at.y()).toStdString());
        EXPECT_EQ(list->indexPathAt(c.at), c.expected);
    }
    source.sections[1] = TextSource::texts(QStringLiteral("t"), 1);
    list->reloadData();
    EXPECT_EQ(list->indexPathAt({5, 152 + 44 + 10}), IndexPath{}); // below the last row
}

TEST_F(SectionedListTest, FootersSitBelowTheirRowsAndMoveWithTheContent)
{
    source.sections = {TextSource::texts(QStringLiteral("a"), 2), TextSource::texts(QStringLiteral("b"), 1)};
    source.footerHeights = {30, 0};
    list->reloadData();
    EXPECT_EQ(list->footerRect(0), QRect(0, 88, 320, 30));
    EXPECT_EQ(list->headerRect(1), QRect(0, 118, 320, 20)) << "the next section starts below the footer";
    EXPECT_EQ(list->rowRect({1, 0}), QRect(0, 138, 320, 44));
    EXPECT_EQ(list->contentHeight(), 3 * 44 + 30 + 20);
    ASSERT_NE(list->footerWidget(0), nullptr);
    EXPECT_EQ(list->footerWidget(0)->geometry(), QRect(0, 88, 320, 30));
    EXPECT_EQ(list->footerWidget(1), nullptr);
    EXPECT_EQ(list->indexPathAt({5, 100}), IndexPath{}) << "a footer is no row";

    // Removing a row pulls the footer up with the rows below.
    source.sections[0].removeFirst();
    list->deleteRow({0, 0});
    time.advance(SectionedList::kDeleteSlideMs + 50);
    EXPECT_EQ(list->footerWidget(0)->geometry(), QRect(0, 44, 320, 30));
}

TEST_F(SectionedListTest, DraggingUpScrollsAndReusesRowsInsteadOfMakingNew)
{
    // Slowly, so that the release does not fling.
    mouse.drag(viewport(), {100, 280}, {100, 80}, 10, 40, 200);
    EXPECT_EQ(GestureRouter::instance().currentKind(), GestureKind::Scroll);
    EXPECT_EQ(list->contentOffset(), 200);
    EXPECT_FALSE(list->isScrollAnimating());
    // The section 0 rows and 1-0 left the view; 1-4 to 1-7 came in from the pool.
    EXPECT_EQ(list->visibleIndexPaths().first(), (IndexPath{1, 1}));
    EXPECT_EQ(list->visibleIndexPaths().last(), (IndexPath{1, 7}));
    EXPECT_EQ(source.made, madeAtStart);
    EXPECT_GT(list->pooledRowCount(QStringLiteral("text")), 0);
    EXPECT_EQ(list->indexPathAt({5, 0}), (IndexPath{1, 1}));
    for (ListRow *row : list->visibleRows())
        EXPECT_EQ(textOf(row), source.sections[row->indexPath().section][row->indexPath().row]);
}

TEST_F(SectionedListTest, AFastReleaseKeepsTheContentMovingAndATouchStopsIt)
{
    // 100 px in 50 ms: 2000 px/s upwards, 600 px more after the release.
    QSignalSpy finished(list.get(), &SectionedList::scrollAnimationFinished);
    mouse.drag(viewport(), {100, 250}, {100, 150}, 5, 10, 1);
    EXPECT_EQ(list->contentOffset(), 100);
    EXPECT_TRUE(list->isScrollAnimating());
    time.advance(SectionedList::kFlingMs - 1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_GT(list->contentOffset(), 600);
    time.advance(1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(list->contentOffset(), 700);

    // A second fling, stopped by a tap that selects nothing.
    QSignalSpy tapped(list.get(), &SectionedList::rowTapped);
    mouse.drag(viewport(), {100, 250}, {100, 200}, 5, 10, 1);
    ASSERT_TRUE(list->isScrollAnimating());
    time.advance(100);
    const int caught = list->contentOffset();
    EXPECT_GT(caught, 750);
    mouse.tap(viewport(), {100, 100});
    EXPECT_FALSE(list->isScrollAnimating());
    EXPECT_EQ(tapped.count(), 0);
    time.advance(SectionedList::kFlingMs);
    EXPECT_EQ(list->contentOffset(), caught) << "it stays where the touch stopped it";
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(SectionedListTest, WheelScrollsAndTheEndStopsIt)
{
    const auto turn = [&] {
        QWheelEvent notch(QPointF(100, 100), list->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &notch);
    };
    turn();
    EXPECT_EQ(list->contentOffset(), 60); // three steps of 20
    for (int i = 0; i < 40; ++i)
        turn();
    EXPECT_EQ(list->contentOffset(), list->maximumContentOffset());
    EXPECT_EQ(list->maximumContentOffset(), 33 * 44 + 20 - 300);
    EXPECT_EQ(list->visibleIndexPaths().last(), (IndexPath{1, 29}));
}

TEST_F(SectionedListTest, ReloadVisibleRowsRefillsThemWithoutNewWidgets)
{
    for (QString &text : source.sections[1])
        text += QStringLiteral(" (ticked)");
    const int made = source.made;
    const QList<ListRow *> before = list->visibleRows();
    list->reloadVisibleRows();
    EXPECT_EQ(source.made, made);
    EXPECT_EQ(textOf(list->rowWidget({1, 2})), QStringLiteral("timed 2 (ticked)"));
    EXPECT_EQ(textOf(list->rowWidget({0, 1})), QStringLiteral("allday 1"));
    QList<ListRow *> after = list->visibleRows();
    std::sort(after.begin(), after.end());
    QList<ListRow *> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);
}

TEST_F(SectionedListTest, ReloadRowsAsksOnlyForThoseInView)
{
    source.asked = 0;
    list->reloadRows({{0, 1}, {1, 20}});
    EXPECT_EQ(source.asked, 1);
}

TEST_F(SectionedListTest, ReloadDataFollowsNewCountsAndDropsAGoneSelection)
{
    mouse.tap(viewport(), centreOf({1, 2}));
    ASSERT_EQ(list->selectedIndexPath(), (IndexPath{1, 2}));
    source.sections = {TextSource::texts(QStringLiteral("x"), 1), TextSource::texts(QStringLiteral("y"), 2)};
    list->reloadData();
    EXPECT_EQ(list->visibleIndexPaths().size(), 3);
    EXPECT_EQ(list->contentOffset(), 0);
    EXPECT_FALSE(list->selectedIndexPath().isValid());
    EXPECT_EQ(list->rowWidget({1, 1})->geometry().top(), 44 + 20 + 44);
}

TEST_F(SectionedListTest, ScrollToRowPutsItAtTheTopWithinTheContent)
{
    QSignalSpy finished(list.get(), &SectionedList::scrollAnimationFinished);
    list->scrollToRow({1, 10});
    time.advance(SectionedList::kScrollAnimationMs);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(list->contentOffset(), list->rowRect({1, 10}).top());
    EXPECT_EQ(list->indexPathAt({5, 1}), (IndexPath{1, 10}));
    EXPECT_EQ(list->rowWidget({1, 10})->y(), 0);

    // The last rows cannot reach the top: the list stops at its end.
    list->scrollToRow({1, 29}, SectionedList::ScrollPosition::Top, false);
    EXPECT_EQ(list->contentOffset(), list->maximumContentOffset());
    list->scrollToRow({0, 0}, SectionedList::ScrollPosition::Nearest, false);
    EXPECT_EQ(list->contentOffset(), 0);
    list->scrollToRow({1, 8}, SectionedList::ScrollPosition::Nearest, false);
    EXPECT_EQ(list->contentOffset(), list->rowRect({1, 8}).bottom() + 1 - 300);
}

TEST_F(SectionedListTest, DeletedRowSlidesOutLeftWhileTheRowsBelowMoveUp)
{
    QSignalSpy deleted(list.get(), &SectionedList::rowDeleted);
    ListRow *gone = list->rowWidget({1, 1});
    ListRow *below = list->rowWidget({1, 2});
    const int belowTop = below->y();

    source.sections[1].removeAt(1);
    list->deleteRow({1, 1});
    EXPECT_TRUE(list->isDeleting());
    EXPECT_EQ(list->rowWidget({1, 1}), below);
    EXPECT_EQ(below->indexPath(), (IndexPath{1, 1}));
    EXPECT_FALSE(gone->indexPath().isValid());

    time.advance(SectionedList::kDeleteSlideMs / 2);
    EXPECT_TRUE(list->isDeleting());
    EXPECT_NEAR(gone->x(), -160, 2) << "half way out to the left";
    EXPECT_NEAR(below->y(), belowTop - 22, 2) << "and the rows below half way up";

    time.advance(SectionedList::kDeleteSlideMs / 2);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).value<IndexPath>(), (IndexPath{1, 1}));
    EXPECT_EQ(below->y(), belowTop - 44);
    EXPECT_FALSE(gone->isVisible());
    EXPECT_EQ(list->numberOfRows(1), 29);
    EXPECT_EQ(textOf(list->rowWidget({1, 1})), QStringLiteral("timed 2"));
    // The row that was below the view moved up into it.
    EXPECT_EQ(list->visibleIndexPaths().last(), (IndexPath{1, 3}));
    EXPECT_EQ(textOf(list->rowWidget({1, 3})), QStringLiteral("timed 4"));
}

TEST_F(SectionedListTest, ADeletionInTheFirstSectionKeepsEveryRowOnTheEntryOfItsPath)
{
    // The source numbers its entries across both sections, as a day list
    // numbers its events: a deletion in the first section renumbers the
    // rows of the second one too.
    const auto numbered = [this] {
        int n = 0;
        for (QStringList &section : source.sections) {
            for (QString &entry : section)
                entry = QStringLiteral("%1: %2").arg(n++).arg(entry.section(QStringLiteral(": "), -1));
        }
    };
    // Every row in view shows its own path's entry, during the slide and after it.
    const auto expectRowsOnTheirEntries = [this](const char *when) {
        for (const IndexPath &path : list->visibleIndexPaths()) {
            ListRow *row = list->rowWidget(path);
            ASSERT_NE(row, nullptr) << when;
            EXPECT_EQ(row->indexPath(), path) << when;
            EXPECT_EQ(textOf(row), source.sections[path.section][path.row])
                << when << ": row " << path.section << "-" << path.row;
        }
    };
    for (int deleted : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "deleting 0-" << deleted);
        source.sections = {TextSource::texts(QStringLiteral("allday"), 3), TextSource::texts(QStringLiteral("timed"), 30)};
        numbered();
        list->reloadData();
        ASSERT_TRUE(list->visibleIndexPaths().contains(IndexPath{1, 2}));
        ListRow *below = list->rowWidget({1, 0});

        source.sections[0].removeAt(deleted);
        numbered();
        list->deleteRow({0, deleted});
        EXPECT_EQ(list->rowWidget({1, 0}), below) << "the rows stay; they are filled again";
        expectRowsOnTheirEntries("at once");
        time.advance(SectionedList::kDeleteSlideMs / 2);
        expectRowsOnTheirEntries("half way");
        time.advance(SectionedList::kDeleteSlideMs);
        ASSERT_FALSE(list->isDeleting());
        expectRowsOnTheirEntries("after the slide");
        EXPECT_EQ(list->numberOfRows(0), 2);
        EXPECT_EQ(textOf(list->rowWidget(list->indexPathAt(centreOf({1, 0})))), QStringLiteral("2: timed 0"));
    }
}

TEST_F(SectionedListTest, ADeletedRowCanSlideOutToTheRight)
{
    ListRow *gone = list->rowWidget({1, 1});
    source.sections[1].removeAt(1);
    list->deleteRow({1, 1}, SectionedList::RowAnimation::Right);
    time.advance(SectionedList::kDeleteSlideMs / 2);
    EXPECT_NEAR(gone->x(), 160, 2) << "half way out to the right";
    time.advance(SectionedList::kDeleteSlideMs / 2);
    EXPECT_FALSE(list->isDeleting());
    EXPECT_FALSE(gone->isVisible());
}

TEST_F(SectionedListTest, DeletingWhatTheSourceStillHasReloadsInstead)
{
    QSignalSpy deleted(list.get(), &SectionedList::rowDeleted);
    list->deleteRow({1, 1});
    EXPECT_FALSE(list->isDeleting());
    EXPECT_EQ(list->numberOfRows(1), 30);
    EXPECT_EQ(deleted.count(), 0);
}

TEST_F(SectionedListTest, AReloadWithFewerSectionsDuringADeletionReloads)
{
    source.sections[1].removeAt(1);
    list->deleteRow({1, 1});
    ASSERT_TRUE(list->isDeleting());
    list->setDataSource(nullptr);
    EXPECT_FALSE(list->isDeleting());
    EXPECT_EQ(list->numberOfSections(), 0);
    EXPECT_EQ(list->headerWidget(1), nullptr);
}

TEST_F(SectionedListTest, TapsSelectRowsButTheirButtonsActForThemselves)
{
    QSignalSpy tapped(list.get(), &SectionedList::rowTapped);
    auto *row = static_cast<TextRow *>(list->rowWidget({1, 0}));
    QSignalSpy starred(row->star, &QPushButton::clicked);

    mouse.tap(viewport(), centreOf({1, 0}));
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.at(0).at(0).value<IndexPath>(), (IndexPath{1, 0}));

    mouse.tap(row->star, {20, 20});
    EXPECT_EQ(starred.count(), 1);
    EXPECT_EQ(tapped.count(), 1);

    mouse.tap(viewport(), {100, 140}); // the header
    EXPECT_EQ(tapped.count(), 1);
}

TEST_F(SectionedListTest, LongPressReportsTheRowUnderIt)
{
    list->setRowLongPress(LongPressOptions{350, 15});
    QSignalSpy pressed(list.get(), &SectionedList::rowLongPressed);
    QSignalSpy tapped(list.get(), &SectionedList::rowTapped);
    mouse.press(viewport(), centreOf({0, 2}));
    mouse.moveBy({4, 4}, 400);
    mouse.release();
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed.at(0).at(0).value<IndexPath>(), (IndexPath{0, 2}));
    EXPECT_EQ(pressed.at(0).at(1).value<GesturePhase>(), GesturePhase::Began);
    EXPECT_EQ(pressed.at(1).at(1).value<GesturePhase>(), GesturePhase::Ended);
    EXPECT_EQ(tapped.count(), 0);

    list->setRowLongPress(std::nullopt);
    mouse.press(viewport(), centreOf({0, 2}));
    mouse.release(600);
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(tapped.count(), 1);
}

TEST_F(SectionedListTest, HorizontalDragMovesTheRowNotTheList)
{
    ListRow *row = list->rowWidget({1, 1});
    auto *star = static_cast<TextRow *>(row)->star;
    QSignalSpy starred(star, &QPushButton::clicked);
    mouse.press(viewport(), centreOf({1, 1}));
    mouse.moveBy({30, 2});
    mouse.moveBy({50, 0});
    EXPECT_TRUE(row->isSwiping());
    EXPECT_DOUBLE_EQ(row->swipeOffset(), 80);
    EXPECT_EQ(row->contentView()->x(), 80);
    EXPECT_EQ(star->mapTo(viewport(), QPoint(0, 0)).x(), 250 + 80);
    EXPECT_EQ(list->contentOffset(), 0);
    mouse.release();

    time.advance(ListRow::kSpringBackMs);
    EXPECT_FALSE(row->isSwipeAnimating());
    EXPECT_DOUBLE_EQ(row->swipeOffset(), 0);
    EXPECT_EQ(starred.count(), 0);
}

struct PullCase
{
    const char *name;
    bool bounces;
    bool withControl;
    int fingerTravel;
    bool triggers;
};

TEST_F(SectionedListTest, PullingPastTheTopTriggersTheControlOnlyWhenFarEnough)
{
    const PullCase cases[] = {
        {"far pull", true, true, 140, true},     // 70 px of pull
        {"short pull", true, true, 100, false},  // 50 px
        {"no control", true, false, 140, false},
        {"no bouncing", false, true, 140, false},
    };
    for (const PullCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto *control = c.withControl ? new PullControl : nullptr;
        list->setPullControl(control);
        list->setBounces(c.bounces);
        int triggered = 0;
        if (control)
            QObject::connect(control, &PullControl::triggered, [&] { ++triggered; });

        mouse.press(viewport(), {100, 20});
        for (int i = 1; i <= 7; ++i)
            mouse.moveTo({100, 20 + c.fingerTravel * i / 7}, 40);
        EXPECT_DOUBLE_EQ(list->pullOffset(), c.bounces ? (c.fingerTravel * 7 / 7) * SectionedList::kPullResistance : 0);
        if (c.bounces) {
            EXPECT_EQ(list->rowWidget({0, 0})->y(), static_cast<int>(list->pullOffset()));
        }
        if (control) {
            EXPECT_EQ(control->isVisible(), c.bounces);
        }
        mouse.release(200);

        EXPECT_EQ(triggered, c.triggers ? 1 : 0);
        const qreal rest = c.triggers ? PullControl::kRefreshingHeight : 0;
        time.advance(SectionedList::kPullReturnMs);
        ASSERT_EQ(list->pullOffset(), rest);
        EXPECT_EQ(list->contentOffset(), 0);
        if (c.triggers) {
            EXPECT_TRUE(control->isRefreshing());
            EXPECT_EQ(list->indexPathAt({5, PullControl::kRefreshingHeight + 1}), (IndexPath{0, 0}));
            control->endRefreshing();
            time.advance(SectionedList::kPullReturnMs);
            ASSERT_EQ(list->pullOffset(), 0);
            EXPECT_FALSE(control->isVisible());
        }
    }
}

TEST_F(SectionedListTest, ARefreshStartedWithoutAPullShowsTheControlAtOnce)
{
    auto *control = new PullControl;
    list->setPullControl(control);
    control->beginRefreshing();
    EXPECT_EQ(list->pullOffset(), PullControl::kRefreshingHeight);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(list->rowWidget({0, 0})->y(), PullControl::kRefreshingHeight);
    control->endRefreshing();
    time.advance(SectionedList::kPullReturnMs);
    EXPECT_EQ(list->pullOffset(), 0);
    EXPECT_FALSE(control->isVisible());
}

TEST_F(SectionedListTest, PushingAPulledListBackUpScrollsOnWithoutAJump)
{
    list->setPullControl(new PullControl);
    mouse.press(viewport(), {100, 100});
    mouse.moveTo({100, 140}, 40); // 30 past the slop...
    EXPECT_DOUBLE_EQ(list->pullOffset(), 20);
    mouse.moveTo({100, 40}, 40); // ...then 100 up: 40 of it undoes the pull, 60 scroll
    EXPECT_DOUBLE_EQ(list->pullOffset(), 0);
    EXPECT_EQ(list->contentOffset(), 60);
    mouse.release(200);
}

} // namespace
