#include "toolkit/controls/textlabel.h"

#include "toolkit/style/skinfont.h"

#include <gtest/gtest.h>

namespace {

// 14-pixel bold lines are 17 pixels apart or so: 37 pixels hold two.
class TextLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        label.setFont(SkinFont{QStringLiteral("Helvetica-Bold"), 14}.font());
        label.setMaximumLines(3);
        label.resize(200, 37);
    }

    TextLabel label;
};

TEST_F(TextLabelTest, ShortTextIsOneWholeLine)
{
    label.setText(QStringLiteral("Dentist"));
    EXPECT_EQ(label.visibleLines(), QStringList{"Dentist"});
    EXPECT_FALSE(label.isTruncated());
}

TEST_F(TextLabelTest, LongTextWrapsIntoTheLinesThatFitAndTheLastIsCut)
{
    label.setText(QStringLiteral("Team meeting: quarterly review and planning for the next quarter with everyone"));
    const QStringList lines = label.visibleLines();
    ASSERT_EQ(lines.size(), 2) << "two lines fit in 37 pixels";
    EXPECT_TRUE(label.isTruncated());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(label.text().startsWith(lines.first() + u' ')) << "the first line ends at a blank";
    const QFontMetricsF metrics(label.font());
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 200.5) << line.toStdString();

    label.resize(200, 80);
    EXPECT_EQ(label.visibleLines().size(), 3) << "never more than the maximum";
}

// The list's title face with Japanese text: two lines at the face's pitch.
TEST_F(TextLabelTest, JapaneseWrapsWithoutBlanks)
{
    label.setText(QStringLiteral("チームミーティング：四半期の振り返りと来期の計画"));
    const QStringList lines = label.visibleLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), label.text()) << "all of it fits in two lines, split anywhere";
}

TEST_F(TextLabelTest, LineBreaksAreKeptAndAOneLineLabelShowsTheFirst)
{
    label.setText(QStringLiteral("3/20\n12:30"));
    EXPECT_EQ(label.visibleLines(), (QStringList{"3/20", "12:30"}));
    label.setMaximumLines(1);
    label.setText(QStringLiteral("Bring the card\nand the letter"));
    const QStringList lines = label.visibleLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Bring the card")));
    EXPECT_TRUE(label.isTruncated());
}

TEST_F(TextLabelTest, ALabelLowerThanALineStillShowsOne)
{
    label.resize(200, 8);
    label.setText(QStringLiteral("Next 02:06"));
    EXPECT_EQ(label.visibleLines(), QStringList{"Next 02:06"});
}

TEST_F(TextLabelTest, MarkupIsShownAsText)
{
    label.setText(QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(label.visibleLines(), QStringList{"<b>bold</b>"});
}

} // namespace
