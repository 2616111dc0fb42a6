// The more-apps row on its own: stars for exact half steps, the button's
// width and lingering highlight, the title's one or two lines, the reported
// heights of description and screenshots, reuse, and the interrupt post.

#include "info/moreapps/ftbuttoncell.h"
#include "info/moreapps/ftmoreappscell.h"
#include "info/moreapps/ftstarview.h"
#include "toolkit/controls/imageview.h"

#include "tests/info/infoscreenfixture.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// Counts button presses and keeps every reported height together with the cell's tag.
class RecordingCellDelegate : public FTMoreAppsCellDelegate
{
public:
    void moreAppsCellButtonPressed(FTMoreAppsCell *, QAbstractButton *) override { ++presses; }
    void moreAppsCellHeightCalculated(FTMoreAppsCell *, double height, int tag) override
    {
        heights.append({height, tag});
    }
    int presses = 0;
    QList<QPair<double, int>> heights;
};

class MoreAppsCellTest : public InfoScreenTest
{
protected:
    // A row 375 wide in its own window, as the list shows it.
    FTMoreAppsCell *showCell(int height = 400)
    {
        // The window, and with it the cell, is kept in windows, which TearDown clears; the tag 3
        // lets the height reports be checked.
        auto window = std::make_unique<QWidget>();
        window->resize(kPhone);
        auto *cell = new FTMoreAppsCell(window.get());
        cell->setGeometry(0, 0, kPhone.width(), height);
        cell->setDelegate(&delegate);
        cell->setTag(3);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        windows.push_back(std::move(window));
        settleCell();
        return cell;
    }
    void settleCell()
    {
        // Four turns of the event loop let queued layout and height reports arrive.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    static QImage image(int w, int h)
    {
        QImage picture(w, h, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        return picture;
    }
    QList<int> fills(FTMoreAppsCell *cell) const
    {
        QList<int> modes;
        // In the expected fills below, 2 is a full star, 1 a half and 0 an empty one.
        for (int i = 0; i < 5; ++i)
            modes << cell->star(i)->fillMode();
        return modes;
    }

    RecordingCellDelegate delegate;
};

TEST_F(MoreAppsCellTest, StarsOnlyForExactHalfSteps)
{
    FTMoreAppsCell *cell = showCell();
    // Each whole or half rating from 1 to 5 fills stars from the left; 3.5 gives three 2s, one 1
    // and a 0.
    const struct
    {
        double rating;
        QList<int> fills;
    } steps[] = {
        {1.0, {2, 0, 0, 0, 0}}, {1.5, {2, 1, 0, 0, 0}}, {2.0, {2, 2, 0, 0, 0}},
        {2.5, {2, 2, 1, 0, 0}}, {3.0, {2, 2, 2, 0, 0}}, {3.5, {2, 2, 2, 1, 0}},
        {4.0, {2, 2, 2, 2, 0}}, {4.5, {2, 2, 2, 2, 1}}, {5.0, {2, 2, 2, 2, 2}},
    };
    for (const auto &s : steps) {
        cell->setNumberOfStars(s.rating);
        EXPECT_EQ(fills(cell), s.fills) << s.rating;
        EXPECT_TRUE(cell->labelReviewsCount()->isVisible()) << s.rating;
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(cell->star(i)->isVisible()) << s.rating;
    }
    // In between, or none: no stars, no count, the fills as they were.
    for (double rating : {0.0, 4.3, 5.5, 0.5, double(float(4.3))}) {
        // Setting 4.5 first gives known fills, so the check sees that a rejected rating leaves
        // them as they were; float(4.3) widened back to double differs from 4.3 and is rejected
        // too.
        cell->setNumberOfStars(4.5);
        cell->setNumberOfStars(rating);
        EXPECT_FALSE(cell->labelReviewsCount()->isVisible()) << rating;
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(cell->star(i)->isVisible()) << rating;
        EXPECT_EQ(fills(cell), (QList<int>{2, 2, 2, 2, 1})) << rating;
    }
}

TEST_F(MoreAppsCellTest, TheButtonsWidthAndTheTitlesLines)
{
    FTMoreAppsCell *cell = showCell();
    cell->buttonAction()->setText(QStringLiteral("GET"));
    cell->showButton(true);
    EXPECT_EQ(cell->buttonAction()->width(), 50) << "a short title still gets 50";
    cell->buttonAction()->setText(QStringLiteral("¥1,200 (SALE)"));
    cell->layoutSubviews();
    // A longer title widens the button to its text advance plus 15.
    const int wide = cell->buttonAction()->fontMetrics().horizontalAdvance(cell->buttonAction()->text()) + 15;
    EXPECT_NEAR(cell->buttonAction()->width(), wide, 1);
    // The button ends 10 from the row's right edge, and the title ends 10 before the button.
    EXPECT_EQ(cell->buttonAction()->geometry().right() + 1, kPhone.width() - 10);
    EXPECT_EQ(cell->labelTitle()->geometry().right() + 1, cell->buttonAction()->x() - 10);

    cell->showButton(false);
    EXPECT_FALSE(cell->buttonAction()->isVisible());
    // Without the button, the title runs to 20 from the right edge.
    EXPECT_EQ(cell->labelTitle()->geometry().right() + 1, kPhone.width() - 20);

    cell->labelTitle()->setText(QStringLiteral("Short"));
    cell->layoutSubviews();
    settleCell();
    // One line gives a title height of 18 and two lines give 34.
    EXPECT_EQ(cell->titleHeight(), 18);
    cell->labelTitle()->setText(QStringLiteral("A name far too long to stand on one line of this row, it goes on"));
    cell->layoutSubviews();
    settleCell();
    EXPECT_EQ(cell->titleHeight(), 34);
    EXPECT_EQ(cell->labelTitle()->height(), 34);

    // The font that draws Japanese has taller lines: both still whole.
    for (const QString &title : {QStringLiteral("予定"), QStringLiteral("思いついたことをそのまま予定に変えるノート")}) {
        cell->labelTitle()->setText(title);
        cell->layoutSubviews();
        settleCell();
        QLabel *label = cell->labelTitle();
        // A label at least as tall as its heightForWidth shows every line, and it must end above
        // the subtitle.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << title.toStdString();
        EXPECT_LE(label->geometry().bottom(), cell->labelSubtitle()->y()) << title.toStdString();
    }
}

TEST_F(MoreAppsCellTest, TheButtonStaysHighlightedATenthOfASecondAfterRelease)
{
    FTMoreAppsCell *cell = showCell();
    cell->buttonAction()->setText(QStringLiteral("GET"));
    cell->showButton(true);
    FTButtonCell *button = cell->buttonAction();
    mouse.press(button, button->rect().center());
    step(1);
    EXPECT_TRUE(button->isHighlightedLook());
    mouse.release();
    step(1);
    // The highlight is still on 91 ms after release and off by 111 ms, with exactly one press
    // delivered.
    EXPECT_TRUE(button->isHighlightedLook());
    step(90);
    EXPECT_TRUE(button->isHighlightedLook());
    step(20);
    EXPECT_FALSE(button->isHighlightedLook());
    EXPECT_EQ(delegate.presses, 1);
}

TEST_F(MoreAppsCellTest, HeightsAreReportedTwentyPointsBelowWhatWasSetLast)
{
    FTMoreAppsCell *cell = showCell();
    // The report carries the cell's tag and is 20 below the description's bottom.
    cell->setTextDescription(QStringLiteral("A description that wraps over a few lines in the row's width, "
                                            "so that its height is more than one line of text."));
    settleCell();
    ASSERT_EQ(delegate.heights.size(), 1);
    EXPECT_EQ(delegate.heights[0].second, 3);
    EXPECT_GT(cell->descriptionHeight(), 30);
    // QRect bottom() is inclusive, hence the +1 before the 20.
    EXPECT_EQ(delegate.heights[0].first, cell->labelDescription()->geometry().bottom() + 1 + 20);

    cell->setDescriptionHeight(0);
    cell->setPortraitScreenshot(image(300, 600), 0);
    settleCell();
    ASSERT_EQ(delegate.heights.size(), 2);
    const QRect area = cell->viewScreenshots()->geometry();
    const QRect first = cell->imageViewScreenshotPortrait1()->geometry();
    // The portrait's geometry is inside the screenshots area, so the area's y is added.
    EXPECT_EQ(delegate.heights[1].first, area.y() + first.bottom() + 1 + 20);
    // The area is as wide as two of them; one alone stands in its middle.
    EXPECT_NEAR(area.width() / double(area.height()), 1.0, 0.02);
    EXPECT_NEAR(first.center().x(), area.width() / 2.0, 1);
    EXPECT_EQ(first.height(), area.height() - 8);

    cell->setPortraitScreenshot(image(300, 600), 1);
    settleCell();
    // A second portrait moves the first to the left edge and puts the second at the right edge.
    EXPECT_TRUE(cell->isFirstPortraitAtLeft());
    EXPECT_EQ(cell->imageViewScreenshotPortrait1()->x(), 0);
    EXPECT_EQ(cell->imageViewScreenshotPortrait2()->geometry().right() + 1, area.width());

    // A wide one on a phone: always 16:9.
    cell->setLandscapeScreenshot(image(1000, 300));
    settleCell();
    const QRect wideShot = cell->imageViewScreenshotLandscape()->geometry();
    EXPECT_NEAR(wideShot.width() / double(wideShot.height()), 16.0 / 9.0, 0.02);
    // Setting a landscape shot clears the first portrait's picture.
    EXPECT_TRUE(cell->imageViewScreenshotPortrait1()->image().isNull());
    EXPECT_EQ(delegate.heights.last().first, area.y() + wideShot.bottom() + 1 + 20);

    // A reused row starts with its first tall screenshot centred again.
    cell->prepareForReuse();
    cell->setPortraitScreenshot(image(300, 600), 0);
    EXPECT_FALSE(cell->isFirstPortraitAtLeft());
    EXPECT_NEAR(cell->imageViewScreenshotPortrait1()->geometry().center().x(), area.width() / 2.0, 1);

    // Zero-size pictures are ignored.
    const int reports = int(delegate.heights.size());
    cell->setPortraitScreenshot(QImage(), 0);
    cell->setLandscapeScreenshot(QImage());
    settleCell();
    EXPECT_EQ(delegate.heights.size(), reports + 1) << "only the reuse's portrait reported";
}

TEST_F(MoreAppsCellTest, OnATabletAWideScreenshotKeepsItsProportions)
{
    // On a tablet a 1000 by 250 shot keeps its 4:1 shape instead of 16:9.
    StyleInputs::setPadOverride(true);
    FTMoreAppsCell *cell = showCell();
    cell->setLandscapeScreenshot(image(1000, 250));
    const QRect wideShot = cell->imageViewScreenshotLandscape()->geometry();
    EXPECT_NEAR(wideShot.width() / double(wideShot.height()), 4.0, 0.05);
}

TEST_F(MoreAppsCellTest, AfterTheInterruptPostNothingReachesTheDelegate)
{
    FTMoreAppsCell *cell = showCell();
    cell->buttonAction()->setText(QStringLiteral("GET"));
    cell->showButton(true);
    // The post clears the cell's delegate, so the click and the late description reach nothing
    // even after 200 ms.
    NotificationCenter::defaultCenter().post(FTMoreAppsCell::kInterruptLoadingKey);
    EXPECT_EQ(cell->delegate(), nullptr);
    click(cell->buttonAction());
    cell->setTextDescription(QStringLiteral("Late."));
    step(200);
    settleCell();
    EXPECT_EQ(delegate.presses, 0);
    EXPECT_TRUE(delegate.heights.isEmpty());
}

} // namespace
