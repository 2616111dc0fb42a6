#include "toolkit/style/skinfont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

struct FaceCase
{
    const char *name;
    const char *family;
    bool bold;
};

// The names the skins ask for, and the installed face that must answer.
const FaceCase kFaces[] = {
    {"Helvetica", "Liberation Sans", false},
    {"Helvetica-Bold", "Liberation Sans", true},
    {"HelveticaNeue-Bold", "Liberation Sans", true},
    {"Futura-Medium", "Liberation Sans", false},
    {"GillSans-Light", "Noto Sans CJK JP", false},
    {"HiraKakuProN-W3", "Noto Sans CJK JP", false},
    {"HiraKakuProN-W6", "Noto Sans CJK JP", true},
    {"", "Liberation Sans", true},
    {"NoSuchFace", "Liberation Sans", true},
};

TEST(SkinFont, EveryNamedFaceResolvesToAnInstalledFamily)
{
    for (const FaceCase &c : kFaces) {
        SCOPED_TRACE(c.name);
        const QFont font = SkinFont{QString::fromLatin1(c.name), 15}.font();
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << "installed? see scripts/install-deps.sh";
        // The face file actually drawn with, not the weight asked for.
        EXPECT_EQ(QRawFont::fromFont(font).styleName(), c.bold ? "Bold" : "Regular");
        EXPECT_EQ(font.pixelSize(), 15);
    }
}

// Liberation Sans keeps Helvetica's advance widths (in thousandths of the
// em: H 722, a 556, m 833, b 556, u 556, r 333, g 556), so a title measured for
// Helvetica fits; DejaVu Sans, the old stand-in, is about 12% wider.
TEST(SkinFont, HelveticaStandInHasHelveticaWidths)
{
    const QFontMetricsF metrics(SkinFont{QStringLiteral("Helvetica"), 100}.font());
    EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("Hamburg")), 411.2, 2.0);
    const QFontMetricsF bold(SkinFont{QStringLiteral("Helvetica-Bold"), 100}.font());
    // Bold: H 722, a 556, m 889, b 611, u 611, r 389, g 611.
    EXPECT_NEAR(bold.horizontalAdvance(QStringLiteral("Hamburg")), 438.9, 2.0);
}

TEST(SkinFont, SizesArePixelsRoundedToWholePixels)
{
    EXPECT_EQ(SkinFont({QStringLiteral("Helvetica"), 16.5}).font().pixelSize(), 17);
    EXPECT_EQ(SkinFont({QStringLiteral("Helvetica"), 12.4}).font().pixelSize(), 12);
    EXPECT_EQ(SkinFont({QStringLiteral("Helvetica"), 0}).font().pixelSize(), 1);
}

TEST(SkinFont, JapaneseTextInALatinFaceHasGlyphs)
{
    const QFont font = SkinFont{QStringLiteral("Helvetica-Bold"), 20}.font();
    const QFontMetricsF metrics(font);
    // Every character drawn, none as an empty box of the Latin face.
    EXPECT_TRUE(font.families().contains(QStringLiteral("Noto Sans CJK JP")));
    EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("予定")), 30.0);
}

} // namespace
