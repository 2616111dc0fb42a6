// The registry's identity, flags, texts, fonts, frames, offsets and colours,
// checked against tables of expected answers for every number and variant.

#include "tests/toolkit/style/skintestsupport.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/testenvironment.h"

#include <QLocale>

#include <memory>

using namespace skintest;

namespace {

// Font names here are plain ASCII, so a Latin-1 conversion is enough. The size is in points.
SkinFont font(const char *name, qreal size)
{
    return {QString::fromLatin1(name), size};
}

void expectFont(const SkinFont &actual, const SkinFont &expected, const char *answer)
{
    EXPECT_EQ(actual.name, expected.name) << answer;
    EXPECT_DOUBLE_EQ(actual.pointSize, expected.pointSize) << answer;
}

class StyleRegistry : public SkinTest
{
};

// Writing the stored setting changes styleType and the image answers immediately, with no apply or
// relaunch. Writing through setStyleType also updates the stored setting. 22 is not a listed
// top-bar number, so it falls back to "topbar.png".
TEST_F(StyleRegistry, FollowsTheStoredSkinAtOnce)
{
    UserDefManager::sharedManager()->setInteger(31, QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT"));
    EXPECT_EQ(sm().styleType(), 31);
    EXPECT_EQ(sm().topBarImage().name, QStringLiteral("uni_black_top2.png"));
    UserDefManager::sharedManager()->setInteger(22, QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT"));
    EXPECT_EQ(sm().styleType(), 22);
    EXPECT_EQ(sm().topBarImage().name, QStringLiteral("topbar.png"));
    sm().setStyleType(43);
    EXPECT_EQ(UserDefManager::sharedManager()->integerForKey(QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT")), 43);
}

TEST_F(StyleRegistry, FirstRunSkinIsLightGreenFlat)
{
    // Removing the stored setting and relaunching must give 57, and 57 must report flat mode.
    UserDefManager::sharedManager()->removeObjectForKey(QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT"));
    relaunch();
    EXPECT_EQ(sm().styleType(), 57);
    EXPECT_TRUE(sm().isFlatMode());
}

TEST_F(StyleRegistry, ThirtySixSkinsAndNamesForEveryNumber)
{
    // Exactly 36 numbers are returned. For each number from checkedNumbers, isSkin must agree with
    // in(t, kSkins), and only skins may have a name other than "?". -7 checks a negative number
    // too.
    EXPECT_EQ(StyleManager::allStyleTypes().size(), 36);
    for (qint64 t : checkedNumbers()) {
        SCOPED_TRACE(t);
        EXPECT_EQ(StyleManager::isSkin(t), in(t, kSkins));
        const QString name = StyleManager::getStyleName(t);
        if (in(t, kSkins)) {
            EXPECT_FALSE(name.isEmpty());
            EXPECT_NE(name, QStringLiteral("?"));
        } else {
            EXPECT_EQ(name, QStringLiteral("?"));
        }
    }
    EXPECT_EQ(StyleManager::getStyleName(-7), QStringLiteral("?"));
}

TEST_F(StyleRegistry, FlagsAndTexts)
{
    forEveryVariant([this](const Variant &v) {
        const qint64 t = v.t;
        // Only 56 expects status bar style 0; every other number expects 1.
        EXPECT_EQ(sm().statusBarStyle(), t == 56 ? 0 : 1);
        EXPECT_EQ(sm().isFlatMode(), in(t, kFlat));
        EXPECT_EQ(sm().isDarkMode(), v.dark);
        // The tab bar is dark when the variant is dark or when tabbar is 1, whatever the number.
        EXPECT_EQ(sm().isTabbarDarkColor(), v.dark || v.tabbar == 1);
        EXPECT_TRUE(sameColor(sm().pickerBackColor(), v.dark ? grey(0) : grey(1)));
        EXPECT_TRUE(sameColor(sm().viewBackColor(), v.dark ? grey(0) : grey(1)));
        EXPECT_EQ(sm().dispDateForceUSformat(), in(t, kGrid) || in(t, kFlat));
        const bool noSeparator = in(t, join({{0}, kDesigner, kMinimal, kFabrics, {43}, kFlat}));
        EXPECT_EQ(sm().tableCellSeparatorStyle(), noSeparator ? 0 : 1);
        // Flat is tested before grid, so a number in both kFlat and kGrid would expect " Next".
        // Only the last branch goes through L; the other two strings, including their leading
        // space, are fixed.
        const QString header = in(t, kFlat)   ? QStringLiteral(" Next")
                               : in(t, kGrid) ? QStringLiteral(" Next Schedule")
                                              : L(QStringLiteral("NEXT EVENT"));
        EXPECT_EQ(sm().sectionHeaderString(), header);
    });
}

TEST_F(StyleRegistry, Fonts)
{
    forEveryVariant([this](const Variant &v) {
        const qint64 t = v.t;
        // kFlatDark is tested before 56, so 56 gets GillSans-Light only if kFlatDark does not
        // accept it. The same face is expected at 37 points for the date and 16 points for the
        // week and year-month labels.
        const char *headerFace = in(t, kFlatDark) ? "Futura-Medium" : t == 56 ? "GillSans-Light" : "HelveticaNeue-Bold";
        expectFont(sm().lblDispDateFont(), font(headerFace, 37), "lblDispDateFont");
        expectFont(sm().lblDispDateWeekFont(), font(headerFace, 16), "lblDispDateWeekFont");
        expectFont(sm().lblDispDateYearMonthFont(), font(headerFace, 16), "lblDispDateYearMonthFont");

        const SkinFont section = in(t, kFlat)       ? font("Futura-Medium", 13)
                                 : t == 43          ? font("Helvetica", 15)
                                 : in(t, kDesigner) ? font("HiraKakuProN-W6", 15)
                                                    : font("Helvetica-Bold", 17);
        expectFont(sm().sectionHeadFont(), section, "sectionHeadFont");

        // The list-font step moves the base size by 3 points per step, with step 2 as the base.
        // Step 0 gives l = -6 and step 4 gives l = 6.
        const qreal l = v.listFont * 3 - 6;
        // 54 and 57, like the non-flat numbers, fall to the 14-point bold base; 56 uses plain
        // Helvetica at 13.
        const SkinFont name = in(t, {50, 51, 52, 53, 55, 58}) ? font("Helvetica-Bold", 13 + l)
                              : t == 56                      ? font("Helvetica", 13 + l)
                                                             : font("Helvetica-Bold", 14 + l);
        expectFont(sm().cellNameTextFont(), name, "cellNameTextFont");
        // The note font follows the list step as well, but the date font on the next line does
        // not.
        expectFont(sm().cellNoteTextFont(), font("Helvetica", (in(t, kFlat) ? 11 : 13) + l), "cellNoteTextFont");
        expectFont(sm().celldateTextFont(), in(t, kFlat) ? font("Futura-Medium", 12) : font("Helvetica", 13),
                   "celldateTextFont");

        // Numbers outside kFlatDark and 56 expect an empty font name at 15 points.
        const SkinFont minical = in(t, kFlatDark) ? font("Futura-Medium", 15)
                                 : t == 56        ? font("GillSans-Light", 15)
                                                  : SkinFont{QString(), 15};
        expectFont(sm().minical_cell_font(), minical, "minical_cell_font");
    });
}

// Traces the step formula at both ends of the scale. For 50: 13 + (0 * 3 - 6) = 7 and 13 + (4 * 3
// - 6) = 19. For 57: 14 - 6 = 8 and 14 + 6 = 20.
TEST_F(StyleRegistry, ListFontStepExamples)
{
    apply(Variant{50, false, false, 0, 1, 0});
    expectFont(sm().cellNameTextFont(), font("Helvetica-Bold", 7), "skin 50, size 0");
    apply(Variant{57, false, false, 0, 1, 0});
    expectFont(sm().cellNameTextFont(), font("Helvetica-Bold", 8), "skin 57, size 0");
    apply(Variant{50, false, false, 0, 1, 4});
    expectFont(sm().cellNameTextFont(), font("Helvetica-Bold", 19), "skin 50, size 4");
    apply(Variant{57, false, false, 0, 1, 4});
    expectFont(sm().cellNameTextFont(), font("Helvetica-Bold", 20), "skin 57, size 4");
}

// The postpone-menu fonts follow the interface language and the region.
struct LanguageCase
{
    bool ja;       // first preferred language Japanese
    bool jaFormat; // region Japan
};

// Base SetUp runs first, and then the parameter's language and region are set on top of the
// fixture state.
class StyleRegistryLanguage : public SkinTest, public ::testing::WithParamInterface<LanguageCase>
{
protected:
    void SetUp() override
    {
        const LanguageCase c = GetParam();
        SkinTest::SetUp();
        setLanguage(c.ja ? QStringLiteral("ja") : QStringLiteral("en-US"));
        setRegion(c.jaFormat ? "ja_JP.UTF-8" : "en_US.UTF-8");
    }
};

TEST_P(StyleRegistryLanguage, PostponeMenuFonts)
{
    const LanguageCase c = GetParam();
    for (qint64 t : checkedNumbers()) {
        apply(Variant{t});
        SCOPED_TRACE(t);
        // Region outside Japan takes 5 points off the time font, scaled by 1.5 in the plain look.
        // That gives 24 - 7.5 = 16.5 in the plain look and 24 - 5 = 19 otherwise.
        const qreal j = c.jaFormat ? 0 : -5;
        const SkinFont time = in(t, kPlainLook) ? font("Helvetica-Bold", 24 + 1.5 * j) : font("Helvetica", 24 + j);
        expectFont(sm().enk_time_font(), time, "enk_time_font");
        expectFont(sm().enk_date_font(), font("Helvetica-Bold", c.jaFormat ? 14 : 11), "enk_date_font");
        // A non-Japanese language takes 3 points off the title and button fonts. The date font
        // depends only on the region.
        const qreal less = c.ja ? 0 : 3;
        const SkinFont title =
            in(t, kPlainLook) ? font("HiraKakuProN-W6", 16 - less) : font("Helvetica-Bold", 19 - less);
        expectFont(sm().enk_title_font(), title, "enk_title_font");
        expectFont(sm().enk_btn1p_fontWithMini(false), font("HiraKakuProN-W6", 15 - less), "enk_btn1p_font");
        expectFont(sm().enk_btn1p_font(), font("HiraKakuProN-W6", 15 - less), "enk_btn1p_font");
        expectFont(sm().enk_btn1p_fontWithMini(true), font("HiraKakuProN-W6", 12 - less), "enk_btn1p_font small");
    }
    // The two sizes the time font takes in the plain look.
    apply(Variant{0});
    // These checks assume 0 is a plain-look number and 1 is not. Both expect 24 in Japan.
    EXPECT_DOUBLE_EQ(sm().enk_time_font().pointSize, c.jaFormat ? 24 : 16.5);
    apply(Variant{1});
    EXPECT_DOUBLE_EQ(sm().enk_time_font().pointSize, c.jaFormat ? 24 : 19);
}

// Covers all four combinations. The name generator turns, for example, {true, false} into
// "JapaneseElsewhere".
INSTANTIATE_TEST_SUITE_P(Languages, StyleRegistryLanguage,
                         ::testing::Values(LanguageCase{false, false}, LanguageCase{true, true},
                                           LanguageCase{true, false}, LanguageCase{false, true}),
                         [](const ::testing::TestParamInfo<LanguageCase> &info) {
                             return std::string(info.param.ja ? "Japanese" : "English") +
                                    (info.param.jaFormat ? "InJapan" : "Elsewhere");
                         });

// The width override makes the section frames 414 wide. The change-button branches are tried in
// order, so each number takes the first set that accepts it.
TEST_F(StyleRegistry, FramesSizesAndOffsets)
{
    StyleInputs::setScreenWidthOverride(414);
    forEveryVariant([this](const Variant &v) {
        const qint64 t = v.t;
        const QRectF change = in(t, join({{0}, kMinimal}))   ? QRectF(1, 20, 60, 42)
                              : in(t, {3, 12})                ? QRectF(1, 23, 60, 37)
                              : in(t, kGrid)                  ? QRectF(0, 20, 70, 42)
                              : in(t, kColors)                ? QRectF(1, 20, 60, 41)
                              : in(t, kDesigner)              ? QRectF(1, 18, 74, 41)
                              : in(t, kFabrics)               ? QRectF(5, 19, 60, 42)
                              : in(t, kFlat)                  ? QRectF(0, 20, 60, 42)
                                                              : QRectF(1, 21, 60, 41);
        EXPECT_EQ(sm().changeBtnFrame(), change);

        // b is 0 on pad and 20 otherwise. A non-pad number outside kGrid and kDesigner expects
        // date 18, week 19 and year 37.
        const qreal b = v.pad ? 0 : 20;
        EXPECT_EQ(sm().lblDispDateYOffset(), in(t, kGrid) ? b : b - 2);
        EXPECT_EQ(sm().lblDispWeekYOffset(), in(t, kGrid) ? b + 1 : in(t, kDesigner) ? b : b - 1);
        EXPECT_EQ(sm().lblDispYearYOffset(), in(t, kGrid) ? b + 19 : b + 17);

        EXPECT_EQ(sm().lblDispDateShadowOffsetSize(), t == 20 ? QSizeF(0, -1) : QSizeF(-1, -1));
        const QSizeF labelShadow = in(t, kDesigner) ? QSizeF(0, -1) : QSizeF(-1, -1);
        EXPECT_EQ(sm().lblDispDateWeekShadowOffsetSize(), labelShadow);
        EXPECT_EQ(sm().lblDispDateYearMonthShadowOffsetSize(), labelShadow);

        // The add frame is measured from the base width passed in: 320 - 38 = 282 for fabrics, 275
        // for designer, and 280 for the rest.
        const QRectF add = in(t, kFabrics)    ? QRectF(320 - 38, 25, 31, 31)
                           : in(t, kDesigner) ? QRectF(320 - 45, 19, 44, 41)
                                              : QRectF(320 - 40, 26, 29, 29);
        EXPECT_EQ(sm().addBtnFrameBaseWidth(320), add);

        // These numbers expect a 20-point section head; every other number expects 21.
        const bool low = in(t, join({{0}, kGrid, kColors, kDesigner, kMinimal, kFabrics}));
        const QRectF head(0, 0, 414, low ? 20 : 21);
        EXPECT_EQ(sm().sectionHeadFrame(), head);
        // The designer font frame starts 2.5 points above the head and is 25 high; every other
        // number expects the font frame to equal the head frame.
        EXPECT_EQ(sm().sectionHeadFontFrame(), in(t, kDesigner) ? QRectF(0, -2.5, 414, 25) : head);
        EXPECT_EQ(sm().sectionHeadFontShadowOffsetSize(),
                  in(t, join({{0}, kDesigner, kMinimal, kFabrics})) ? QSizeF(0, 1) : QSizeF(1, 1));
        EXPECT_EQ(sm().checkBtnFrame(), QRectF(0, 0, 44, 44));
        EXPECT_EQ(sm().enk_btn_3retu_offset(), in(t, join({{1, 3, 4}, kDesigner})) ? 0 : 10);

        // The plain look expects three 80x40 buttons at x 0, 90 and 180. The other numbers expect
        // three 80x35 buttons at x 11, 91 and 171, 2 points down.
        const bool plain = in(t, kPlainLook);
        EXPECT_EQ(sm().enk_btnLeft_frame(), plain ? QRectF(0, 0, 80, 40) : QRectF(11, 2, 80, 35));
        EXPECT_EQ(sm().enk_btnCenter_frame(), plain ? QRectF(90, 0, 80, 40) : QRectF(91, 2, 80, 35));
        EXPECT_EQ(sm().enk_btnRight_frame(), plain ? QRectF(180, 0, 80, 40) : QRectF(171, 2, 80, 35));
    });
}

TEST_F(StyleRegistry, TabletLayoutByEnvironmentOrSetting)
{
    apply(Variant{50});
    // Clearing the override lets the registry decide the pad layout itself. Non-pad 50 gives 20 -
    // 2 = 18 and pad gives 0 - 2 = -2.
    StyleInputs::setPadOverride(std::nullopt);
    EXPECT_EQ(sm().lblDispDateYOffset(), 18);
    qputenv("PLOVIK_IDIOM", "pad");
    EXPECT_EQ(sm().lblDispDateYOffset(), -2);
    // The environment variable is removed before the setting is tried, so each input is shown to
    // switch the layout on its own.
    qunsetenv("PLOVIK_IDIOM");
    UserDefManager::sharedManager()->setInteger(1, QStringLiteral("PLOVIK_IDIOM"));
    EXPECT_EQ(sm().lblDispDateYOffset(), -2);
    UserDefManager::sharedManager()->removeObjectForKey(QStringLiteral("PLOVIK_IDIOM"));
    EXPECT_EQ(sm().lblDispDateYOffset(), 18);
}

TEST_F(StyleRegistry, HeaderShadowOffsetsOfTheDesignerSkins)
{
    // Of the two designer numbers, only 20 expects (0, -1) on the date label; 21 expects (-1, -1)
    // there, while both expect (0, -1) on the week and year-month labels.
    apply(Variant{21});
    EXPECT_EQ(sm().lblDispDateShadowOffsetSize(), QSizeF(-1, -1));
    EXPECT_EQ(sm().lblDispDateWeekShadowOffsetSize(), QSizeF(0, -1));
    EXPECT_EQ(sm().lblDispDateYearMonthShadowOffsetSize(), QSizeF(0, -1));
    apply(Variant{20});
    EXPECT_EQ(sm().lblDispDateShadowOffsetSize(), QSizeF(0, -1));
}

// kGrid and kDesigner are tested before the table, so those numbers expect rgb(30, 30, 30) even if
// they were listed. Numbers that are in neither set and not in the table expect grey(0).
QColor expectedTopBar(qint64 t)
{
    const std::vector<std::pair<qint64, QColor>> table{
        {0, rgb(88, 170, 62)},    {13, rgb(87, 169, 62)},  {14, rgb(252, 123, 171)}, {15, rgb(219, 185, 41)},
        {16, rgb(79, 105, 128)},  {17, rgb(217, 92, 75)},  {18, rgb(196, 77, 216)},  {19, rgb(80, 219, 197)},
        {30, rgb(130, 159, 197)}, {31, rgb(100, 100, 100)}, {32, rgb(150, 155, 166)}, {40, rgb(111, 111, 111)},
        {41, rgb(68, 68, 68)},    {42, rgb(103, 79, 67)},  {50, rgb(27, 168, 197)},  {51, rgb(201, 8, 19)},
        {52, rgb(188, 165, 34)},  {53, rgb(0, 0, 0)},      {54, rgb(80, 135, 82)},   {55, rgb(204, 76, 216)},
        {56, rgb(248, 248, 248)}, {57, rgb(111, 182, 64)}, {58, rgb(46, 45, 44)},
    };
    if (in(t, kGrid) || in(t, kDesigner))
        return rgb(30, 30, 30);
    for (const auto &[id, colour] : table)
        if (id == t)
            return colour;
    return grey(0);
}

TEST_F(StyleRegistry, Colours)
{
    forEveryVariant([this](const Variant &v) {
        const qint64 t = v.t;
        EXPECT_TRUE(sameColor(sm().topBarBackColor(), expectedTopBar(t))) << "topBarBackColor";

        // The branches are tried in order and the first one that accepts t sets both colours. Only
        // 1, 3 and 12 and the fall-back expect different day and week colours.
        QColor day, week;
        if (in(t, join({{0}, kColors, kMinimal, kFabrics}))) {
            day = week = frac(0.95, 0.95, 0.95);
        } else if (t == 1) {
            day = frac(0.8, 0.8, 0.76);
            week = frac(0.66, 0.66, 0.69);
        } else if (t == 3) {
            day = frac(0.85, 0.9, 0.85);
            week = frac(0.9, 1.0, 0.9, 0.8);
        } else if (in(t, {6, 7, 9})) {
            day = week = grey(0);
        } else if (in(t, join({{8, 10, 11}, kFlatDark}))) {
            day = week = frac(0.99, 0.99, 0.99);
        } else if (t == 12) {
            day = frac(0.9, 0.85, 0.85);
            week = frac(1.0, 0.9, 0.9, 0.8);
        } else if (in(t, kDesigner)) {
            day = week = frac(0.99, 0.96, 0.92);
        } else if (t == 43) {
            day = week = grey(0.19);
        } else if (t == 56) {
            day = week = rgb(255, 59, 48);
        } else {
            day = frac(1.0, 0.78, 0.36);
            week = frac(1.0, 0.49, 0.0);
        }
        EXPECT_TRUE(sameColor(sm().lblDispDateColor(), day)) << "lblDispDateColor";
        EXPECT_TRUE(sameColor(sm().lblDispDateWeekColor(), week)) << "lblDispDateWeekColor";
        EXPECT_TRUE(sameColor(sm().lblDispDateYearMonthColor(), week)) << "lblDispDateYearMonthColor";

        // Its order matters where sets overlap: a number accepted by the first branch never
        // reaches the kGrid or kColors branches.
        const QColor shadow = in(t, join({{0}, kMinimal, kFabrics, {43}, kFlat})) ? grey(0, 0)
                              : in(t, {3, 12})                                    ? grey(0, 0.4)
                              : in(t, kGrid)                                      ? grey(0, 0)
                              : in(t, kColors)                                    ? frac(0.95, 0.95, 0.95, 0)
                                                                                  : grey(0);
        EXPECT_TRUE(sameColor(sm().lblDispDateShadowColor(), shadow)) << "lblDispDateShadowColor";
        EXPECT_TRUE(sameColor(sm().lblDispDateWeekShadowColor(), shadow)) << "lblDispDateWeekShadowColor";
        EXPECT_TRUE(sameColor(sm().lblDispDateYearMonthShadowColor(), shadow)) << "lblDispDateYearMonthShadowColor";

        // Flat numbers expect 146 grey for tabbar 0, 186 grey for tabbar 1, and the shared light
        // grey for any other value.
        QColor sectionText = frac(0.95, 0.95, 0.95);
        if (in(t, kFlat))
            sectionText = v.tabbar == 0 ? rgb(146, 146, 146) : v.tabbar == 1 ? rgb(186, 186, 186) : frac(0.95, 0.95, 0.95);
        else if (in(t, kDesigner))
            sectionText = frac(0.266667, 0.239216, 0.211765);
        else if (t == 43)
            sectionText = grey(1.0 / 3.0);
        EXPECT_TRUE(sameColor(sm().sectionHeadFontColor(), sectionText)) << "sectionHeadFontColor";

        const QColor sectionShadow = in(t, kSoft)                    ? frac(0.101, 0.101, 0.101, 0.45)
                                     : in(t, kDesigner)              ? frac(0.95, 0.93, 0.83)
                                     : in(t, join({{43}, kFlat}))    ? grey(0, 0)
                                                                     : grey(0, 0.5);
        EXPECT_TRUE(sameColor(sm().sectionHeadFontShadowColr(), sectionShadow)) << "sectionHeadFontShadowColr";

        // Designer numbers expect a texture brush; every other number expects a solid brush, whose
        // colour for flat numbers depends on flatBack: 0, 1 and 2 pick their own greys and any
        // other value gives grey(0.5).
        const QBrush back = sm().tableBackColor();
        if (in(t, kDesigner)) {
            EXPECT_EQ(back.style(), Qt::TexturePattern) << "tableBackColor";
        } else {
            QColor expected = grey(0.5);
            if (in(t, join({{0}, kMinimal})))
                expected = frac(0.94, 0.94, 0.94);
            else if (in(t, kGrid))
                expected = rgb(230, 230, 230);
            else if (in(t, kFabrics))
                expected = rgb(224, 219, 215);
            else if (t == 43)
                expected = rgb(205, 205, 205);
            else if (in(t, kFlat))
                expected = v.flatBack == 0 ? grey(0.2) : v.flatBack == 1 ? grey(1) : v.flatBack == 2 ? grey(2.0 / 3.0) : grey(0.5);
            EXPECT_EQ(back.style(), Qt::SolidPattern) << "tableBackColor";
            EXPECT_TRUE(sameColor(back.color(), expected)) << "tableBackColor";
        }

        EXPECT_TRUE(sameColor(sm().cellNameTextColor(), in(t, kDesigner) ? frac(0.2, 0, 0) : grey(0.19)));
        // Only the date colour separates flat numbers into groups: 56 and 57 expect 146 grey and
        // the other flat numbers expect grey(0.3).
        const QColor date = in(t, {50, 51, 52, 53, 54, 55, 58}) ? grey(0.3)
                            : in(t, kDesigner)                  ? frac(0.2, 0, 0)
                            : in(t, {56, 57})                   ? rgb(146, 146, 146)
                                                                : grey(0.19);
        EXPECT_TRUE(sameColor(sm().cellDateTextColor(), date)) << "cellDateTextColor";
        EXPECT_TRUE(sameColor(sm().enk_fontColor(), in(t, kFlat) ? grey(1) : grey(0.19))) << "enk_fontColor";
        const QColor enkShadow = in(t, kFlat) ? rgb(210, 210, 210, 0.5) : in(t, kSoft) ? rgb(110, 110, 110) : grey(0.19);
        EXPECT_TRUE(sameColor(sm().enk_shadowColor(), enkShadow)) << "enk_shadowColor";
    });
}

TEST_F(StyleRegistry, NonSkinsTakeEveryFallBack)
{
    // 2, 22 and 99 are not skins, so each must take the fall-back for its name, top-bar colour and
    // image, separator, section height and status bar.
    for (qint64 t : {2, 22, 99}) {
        SCOPED_TRACE(t);
        apply(Variant{t});
        EXPECT_EQ(StyleManager::getStyleName(t), QStringLiteral("?"));
        EXPECT_TRUE(sameColor(sm().topBarBackColor(), grey(0)));
        EXPECT_EQ(sm().topBarImage().name, QStringLiteral("topbar.png"));
        EXPECT_EQ(sm().tableCellSeparatorStyle(), 1);
        EXPECT_EQ(sm().sectionHeadFrame().height(), 21);
        EXPECT_EQ(sm().statusBarStyle(), 1);
    }
}

TEST_F(StyleRegistry, DarkModeMakesTheTabBarDarkWhateverTheSetting)
{
    // A dark variant makes the tab bar dark even with tabbar 0; the same variant without dark does
    // not.
    apply(Variant{57, false, true, 0});
    EXPECT_TRUE(sm().isTabbarDarkColor());
    apply(Variant{57, false, false, 0});
    EXPECT_FALSE(sm().isTabbarDarkColor());
}

} // namespace
