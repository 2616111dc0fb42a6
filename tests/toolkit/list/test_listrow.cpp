// A row with the day list's four swipe states, built on the row API alone:
// short and long swipes either way, thresholds at 20% and 69% of the width,
// a band colour and an icon that follow the finger, and a bounce past the
// origin before the state is reported.

#include "toolkit/list/listdatasource.h"
#include "toolkit/list/listrow.h"
#include "toolkit/list/sectionedlist.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/mousedriver.h"
#include "tests/support/steppedtime.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

namespace {

constexpr int kWidth = 320;

class FourStateRow : public ListRow
{
public:
    FourStateRow() : ListRow(QStringLiteral("four")) {}

    std::array<std::optional<QColor>, 4> colors;
    std::vector<int> reported;
    qreal lowestOffset = 0;

    static QImage icon(const QColor &color)
    {
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

    bool valid(int state) const { return colors[static_cast<size_t>(state - 1)].has_value(); }

    int stateFor(qreal p) const
    {
        int state = 0;
        if (p >= 0.2)
            state = valid(1) ? 1 : 0;
        if (p >= 0.69 && valid(2))
            state = 2;
        if (p <= -0.2 && valid(3))
            state = 3;
        if (p <= -0.69 && valid(4))
            state = 4;
        return state;
    }

    std::optional<QColor> colorFor(qreal p) const
    {
        if (p >= 0.69 && valid(2))
            return colors[1];
        if (p >= 0.2)
            return colors[0];
        if (p <= -0.69 && valid(4))
            return colors[3];
        if (p <= -0.2)
            return colors[2];
        return QColor(Qt::transparent);
    }

protected:
    void swipeOffsetDidChange(qreal offset) override
    {
        lowestOffset = std::min(lowestOffset, offset);
        const qreal p = swipePercentage();
        if (const auto color = colorFor(p))
            setSwipeBandColor(*color);
        const qreal w = width();
        const qreal x = p >= 0.2 ? (p - 0.1) * w : p >= 0 ? 0.1 * w : p >= -0.2 ? w - 0.1 * w : w + (p + 0.1) * w;
        setSwipeIcon(icon(Qt::black), QPointF(x, height() / 2.0), std::min(1.0, std::abs(p) / 0.2));
    }

    void swipeEnded(qreal) override
    {
        const qreal p = swipePercentage();
        const int state = stateFor(p);
        animateSwipeOffset(-p * 20, 200, QEasingCurve::OutCubic, [this, state] {
            animateSwipeOffset(0, 100, QEasingCurve::InCubic, [this, state] {
                if (state != 0)
                    reported.push_back(state);
                setSwipeBandColor(Qt::transparent);
            });
        });
    }
};

class FourStateListTest : public EnvironmentTest, public ListDataSource
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        time.start();
        list = std::make_unique<SectionedList>();
        list->resize(kWidth, 200);
        list->setDataSource(this);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        row = static_cast<FourStateRow *>(list->rowWidget({0, 0}));
        ASSERT_NE(row, nullptr);
    }

    int numberOfSections() const override { return 1; }
    int numberOfRows(int) const override { return 2; }
    ListRow *rowAt(SectionedList &l, const IndexPath &) override
    {
        auto *r = static_cast<FourStateRow *>(l.dequeueReusableRow(QStringLiteral("four")));
        if (!r)
            r = new FourStateRow;
        r->colors = {QColor(65, 210, 70), QColor(232, 81, 14), QColor(27, 154, 254), QColor(254, 217, 56)};
        return r;
    }

    SteppedTime time{clock, SteppedTime::defaultStart()};
    std::unique_ptr<SectionedList> list;
    FourStateRow *row = nullptr;
    MouseDriver mouse;
};

struct SwipeCase
{
    const char *name;
    int dx;            // finger travel; the row's width is 320
    bool secondSlot;   // the long right swipe is offered
    int state;         // reported; 0: none
    QColor bandAtRelease;
};

TEST_F(FourStateListTest, ReleasedSwipesReportTheirStateAfterTheBounce)
{
    const SwipeCase cases[] = {
        {"p 0.1: nothing", 32, true, 0, Qt::transparent},
        {"p 0.5: short right", 160, true, 1, QColor(65, 210, 70)},
        {"p 0.8: long right", 256, true, 2, QColor(232, 81, 14)},
        {"p 0.8 without a long right slot", 256, false, 1, QColor(65, 210, 70)},
        {"p -0.5: short left", -160, true, 3, QColor(27, 154, 254)},
        {"p -0.75: long left", -240, true, 4, QColor(254, 217, 56)},
    };
    for (const SwipeCase &c : cases) {
        SCOPED_TRACE(c.name);
        row->reported.clear();
        row->lowestOffset = 0;
        if (!c.secondSlot)
            row->colors[1].reset();
        const QPoint from(c.dx > 0 ? 40 : 300, 22);
        mouse.press(list->viewport(), from);
        for (int i = 1; i <= 4; ++i)
            mouse.moveTo(from + QPoint(c.dx * i / 4, 0), 30);
        EXPECT_DOUBLE_EQ(row->swipeOffset(), c.dx);
        EXPECT_EQ(row->swipeBandColor(), c.bandAtRelease);
        // The icon trails the content's edge by a tenth of the width once uncovered.
        if (std::abs(c.dx) >= 0.2 * kWidth) {
            EXPECT_NEAR(row->swipeIconRect().center().x(), c.dx > 0 ? c.dx - 32 : kWidth + c.dx + 32, 1.0);
        }
        mouse.release(200);

        time.advance(200); // the bounce past the origin...
        time.advance(100); // ...then back
        EXPECT_FALSE(row->isSwipeAnimating());
        EXPECT_DOUBLE_EQ(row->swipeOffset(), 0);
        EXPECT_EQ(row->reported, c.state ? std::vector{c.state} : std::vector<int>{});
        if (c.dx > 0) {
            EXPECT_NEAR(row->lowestOffset, -20.0 * c.dx / kWidth, 0.5); // the overshoot past the origin
        }
        EXPECT_EQ(list->contentOffset(), 0);
        row->colors[1] = QColor(232, 81, 14);
    }
}

TEST_F(FourStateListTest, AFingerCatchingABouncingRowTakesItFromWhereItIs)
{
    mouse.drag(list->viewport(), {40, 22}, {200, 22}, 4, 30, 200);
    ASSERT_TRUE(row->isSwipeAnimating());
    time.advance(100);
    mouse.press(list->viewport(), {100, 22});
    const qreal caughtAt = row->swipeOffset();
    EXPECT_GT(caughtAt, 0);
    EXPECT_LT(caughtAt, 160) << "caught on its way back";
    mouse.moveBy({100, 0});
    EXPECT_FALSE(row->isSwipeAnimating());
    EXPECT_DOUBLE_EQ(row->swipeOffset(), caughtAt + 100);
    time.advance(100);
    EXPECT_DOUBLE_EQ(row->swipeOffset(), caughtAt + 100) << "the finger holds it";
    mouse.release(200);
    time.advance(200);
    time.advance(100);
    EXPECT_FALSE(row->isSwipeAnimating());
    // The caught bounce never finished, so only the second release reports.
    EXPECT_EQ(row->reported, std::vector{1});
}

TEST_F(FourStateListTest, APooledRowComesBackAtRest)
{
    row->setSwipeOffset(120);
    row->setSwipeBandColor(Qt::red);
    list->reloadData();
    ListRow *again = list->rowWidget({0, 0});
    EXPECT_DOUBLE_EQ(again->swipeOffset(), 0);
    EXPECT_EQ(again->swipeBandColor(), QColor(Qt::transparent));
    EXPECT_TRUE(again->swipeIcon().isNull());
}

} // namespace
