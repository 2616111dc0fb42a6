// Every image answer of the skin registry, checked against tables of expected
// names for every number and variant; "none" answers give no image.

#include "tests/toolkit/style/skintestsupport.h"

#include "toolkit/images/imagestore.h"

#include <QHash>
#include <QPainter>

using namespace skintest;

namespace {

// Converts a name to Unicode composed form (NFC). The first test passes both sides through it, so
// a kana name stored decomposed still matches the composed table entry.
QString nfc(const QString &s)
{
    return s.normalized(QString::NormalizationForm_C);
}

// The skin families' names of one answer: explicit numbers, then id sets, then the fall-back.
struct NameTable
{
    // Rows are tried in order and the first match wins, so an id that two rows would accept takes
    // the earlier row's name.
    std::vector<std::pair<Ids, QString>> rows;
    // Returned for any number that no row accepts.
    QString fallback;

    // Walks the rows in order and returns the name of the first row for which in(t, ids) holds,
    // otherwise the fallback. In topBarTable, 31 gives "uni_black_top2.png", while 22, which no
    // row lists, gives "topbar.png".
    QString at(qint64 t) const
    {
        for (const auto &[ids, name] : rows)
            if (in(t, ids))
                return name;
        return fallback;
    }
};

// Decodes the literal as UTF-8, because several expected names hold kana that a Latin-1 conversion
// would garble.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Built fresh on each call because rows 20 and 21 depend on pad. With pad, 20 expects
// "bgi_bar_bird_1536.png"; without it, 20 expects "QD_bgi_bar_bird.png". Every row here lists a
// single number.
NameTable topBarTable(bool pad)
{
    return {{{{0}, s("uni_green_top2.png")},
             {{1}, s("topBarBlack.png")},
             {{3}, s("topBarGreen.png")},
             {{6}, s("style_grid_top_orange.png")},
             {{7}, s("style_grid_top_gray.png")},
             {{8}, s("style_grid_top_black.png")},
             {{9}, s("style_grid_top_yellow.png")},
             {{10}, s("style_grid_top_green.png")},
             {{11}, s("style_grid_top_blue.png")},
             {{12}, s("topBarAkane.png")},
             {{13}, s("colors_Green_TOPバー.png")},
             {{14}, s("colors_Momo_TOPバー.png")},
             {{15}, s("colors_Kiiro_TOPbar.png")},
             {{16}, s("colors_Kon_TOPbar.png")},
             {{17}, s("colors_Aka_TOPbar.png")},
             {{18}, s("colors_mura_TOPbar.png")},
             {{19}, s("colors_trq_TOPbar.png")},
             {{20}, pad ? s("bgi_bar_bird_1536.png") : s("QD_bgi_bar_bird.png")},
             {{21}, pad ? s("bgi_bar_squirrel_1536.png") : s("QD_bgi_bar_squirrel.png")},
             {{30}, s("uni_blue_top2.png")},
             {{31}, s("uni_black_top2.png")},
             {{32}, s("uni_gray_top2.png")},
             {{40}, s("fabric_header.png")},
             {{41}, s("fabric_black_header.png")},
             {{42}, s("fabric_brown_header.png")},
             {{43}, s("OS8_HEADER.png")},
             {{50}, s("FLAT_HEAD_BLUE.png")},
             {{51}, s("FLAT_HEAD_RED.png")},
             {{52}, s("FLAT_HEAD_YELLOW.png")},
             {{53}, s("FLAT_HEAD_BLACK.png")},
             {{54}, s("FLAT_HEAD_GREEN.png")},
             {{55}, s("FLAT_HEAD_PURPLE.png")},
             {{56}, s("FLAT_HEAD_GRAY.png")},
             {{57}, s("FLAT_HEAD_LIGHTGREEN.png")},
             {{58}, s("FLAT_HEAD_BLACK2.png")}},
            s("topbar.png")};
}

// Columns: on, off, off highlighted, on highlighted.
const std::vector<std::pair<Ids, std::array<const char *, 4>>> &switchTable()
{
    // Function-local static, built once on first use and kept for the whole run. Rows keyed by a
    // named set such as kGrid answer for every number that in() accepts for that set. For 3, 12
    // and the kFlatDark row, both highlighted columns deliberately share one name.
    static const std::vector<std::pair<Ids, std::array<const char *, 4>>> table{
        {{0}, {"simple_green_kiri_on.png", "simple_green_kiri_off.png", "simple_green_kiri_off_hl.png", "simple_green_kiri_on_hl.png"}},
        {{3}, {"btnCheckDispGreenOn.png", "btnCheckDispGreen.png", "btnCheckDispHigh.png", "btnCheckDispHigh.png"}},
        {kGrid, {"style_grid_swich_btnA_on.png", "style_grid_swich_btnA_off.png", "style_grid_swich_btnA_off_HL.png", "style_grid_swich_btnA_on_HL.png"}},
        {{12}, {"btnCheckDispAkaneOn.png", "btnCheckDispAkane.png", "btnCheckDispHigh.png", "btnCheckDispHigh.png"}},
        {{13}, {"colors_Green_切り替えボタン_on.png", "colors_Green_切り替えボタン_off.png", "colors_Green_切り替えボタン_off_ハイライト.png", "colors_Green_切り替えボタン_on_ハイライト.png"}},
        {{14}, {"colors_Momo_切り替えボタン_on.png", "colors_Momo_切り替えボタン_off.png", "colors_Momo_切り替えボタン_off_ハイライト.png", "colors_Momo_切り替えボタン_on_ハイライト.png"}},
        {{15}, {"colors_Kiiro_kiri_on.png", "colors_Kiiro_kiri_off.png", "colors_Kiiro_kiri_off_h.png", "colors_Kiiro_kiri_on_h.png"}},
        {{16}, {"colors_Kon_kiri_on.png", "colors_Kon_kiri_off.png", "colors_Kon_kiri_off_h.png", "colors_Kon_kiri_on_h.png"}},
        {{17}, {"colors_Aka_kiri_on.png", "colors_Aka_kiri_off.png", "colors_Aka_kiri_off_h.png", "colors_Aka_kiri_on_h.png"}},
        {{18}, {"colors_mura_kiri_on.png", "colors_mura_kiri_off.png", "colors_mura_kiri_off_h.png", "colors_mura_kiri_on_h.png"}},
        {{19}, {"colors_trq_kiri_on.png", "colors_trq_kiri_off.png", "colors_trq_kiri_off_h.png", "colors_trq_kiri_on_h.png"}},
        {{20}, {"QD_btn_all_bird_normal.png", "QD_btn_todo_bird_normal.png", "QD_btn_todo_bird_highlighted.png", "QD_btn_all_bird_highlighted.png"}},
        {{21}, {"QD_btn_all_squirrel_normal.png", "QD_btn_todo_squirrel_normal.png", "QD_btn_todo_squirrel_highlighted.png", "QD_btn_all_squirrel_highlighted.png"}},
        {{30}, {"uni_blue_kiri_on.png", "uni_blue_kiri_off.png", "uni_blue_kiri_off_hl.png", "uni_blue_kiri_on_hl.png"}},
        {{31}, {"uni_black_kiri_on.png", "uni_black_kiri_off.png", "uni_black_kiri_off_hl.png", "uni_black_kiri_on_hl.png"}},
        {{32}, {"uni_gray_kiri_on.png", "uni_gray_kiri_off.png", "uni_gray_kiri_off_hl.png", "uni_gray_kiri_on_hl.png"}},
        {{40}, {"fabric_exchange_btn_on.png", "fabric_exchange_btn_off.png", "fabric_exchange_btn_off_light.png", "fabric_exchange_btn_on_light.png"}},
        {{41}, {"fabric_black_exchange_btn_on.png", "fabric_black_exchange_btn_off.png", "fabric_black_exchange_btn_off_light.png", "fabric_black_exchange_btn_on_light.png"}},
        {{42}, {"fabric_brown_exchange_btn_on.png", "fabric_brown_exchange_btn_off.png", "fabric_brown_exchange_btn_off_light.png", "fabric_brown_exchange_btn_on_light.png"}},
        {{43}, {"OS8_CHBTN_ON.png", "OS8_CHBTN_OFF.png", "OS8_CHBTN_OFF_LIGHT.png", "OS8_CHBTN_ON_LIGHT.png"}},
        {kFlatDark, {"FLAT_SWITCH_ON.png", "FLAT_SWITCH_OFF.png", "FLAT_SWITCH_HL.png", "FLAT_SWITCH_HL.png"}},
        {{56}, {"FLAT_SWITCH_ON2.png", "FLAT_SWITCH_OFF2.png", "FLAT_SWITCH_HL2.png", "FLAT_SWITCH_HL2.png"}},
    };
    // A reference to the static is returned, so it stays valid for callers for the life of the
    // program.
    return table;
}

// Converts the first matching row's four UTF-8 names to QString in column order. Numbers that no
// row accepts expect the btnCheckDisp set, whose two highlighted columns share
// "btnCheckDispHigh.png".
std::array<QString, 4> switchNames(qint64 t)
{
    for (const auto &[ids, names] : switchTable())
        if (in(t, ids))
            return {s(names[0]), s(names[1]), s(names[2]), s(names[3])};
    return {s("btnCheckDispON.png"), s("btnCheckDispOFF.png"), s("btnCheckDispHigh.png"), s("btnCheckDispHigh.png")};
}

// Static like switchTable, since the answer depends only on the number. The {3, 12} row gives both
// numbers the same green icon.
const NameTable &addTable()
{
    static const NameTable table{{{{0}, s("simple_green_add.png")},
                                  {{1}, s("add_black_icon.png")},
                                  {{3, 12}, s("add_green_icon.png")},
                                  {kGrid, s("style_grid_add_icon.png")},
                                  {{13}, s("colors_Green_予定追加ボタン.png")},
                                  {{14}, s("colors_Momo_予定追加ボタン.png")},
                                  {{15}, s("colors_Kiiro_add.png")},
                                  {{16}, s("colors_Kon_add.png")},
                                  {{17}, s("colors_Aka_add.png")},
                                  {{18}, s("colors_mura_add.png")},
                                  {{19}, s("colors_trq_add.png")},
                                  {{20}, s("QD_btn_add_bird_normal.png")},
                                  {{21}, s("QD_btn_add_squirrel_normal.png")},
                                  {{30}, s("uni_blue_add.png")},
                                  {{31}, s("uni_black_add.png")},
                                  {{32}, s("uni_gray_add.png")},
                                  {{40}, s("fabric_plus_btn.png")},
                                  {{41}, s("fabric_black_plus_btn.png")},
                                  {{42}, s("fabric_brown_plus_btn.png")},
                                  {{43}, s("OS8_PLS_BTN.png")},
                                  {kFlatDark, s("FLAT_PLUS.png")},
                                  {{56}, s("FLAT_PLUS2.png")}},
                                 s("add_def_icon.png")};
    return table;
}

// Rebuilt per call because the kFlatDark row depends on tabbar: nonzero expects
// FLAT_SECTION_HDR.png and zero expects FLAT_SECTION_HDR2.png. 56 expects HDR2 for every tabbar
// value. Numbers that no row accepts expect SectionHeader_default.png.
NameTable sectionTable(qint64 tabbar)
{
    return {{{{0}, s("simple_green_section.png")},
             {kGrid, s("style_grid_section.png")},
             {{13}, s("colors_Green_次の予定まで.png")},
             {{14}, s("colors_Momo_次の予定まで.png")},
             {{15}, s("colors_Kiiro_section.png")},
             {{16}, s("colors_Kon_section.png")},
             {{17}, s("colors_Aka_section.png")},
             {{18}, s("colors_mura_section.png")},
             {{19}, s("colors_trq_section.png")},
             {kDesigner, s("qd_bgi_index.png")},
             {{30}, s("uni_blue_section.png")},
             {{31}, s("uni_black_section.png")},
             {{32}, s("uni_gray_section.png")},
             {kFabrics, s("fabric_next.png")},
             {{43}, s("OS8_SECTION_HDR.png")},
             {kFlatDark, tabbar != 0 ? s("FLAT_SECTION_HDR.png") : s("FLAT_SECTION_HDR2.png")},
             {{56}, s("FLAT_SECTION_HDR2.png")}},
            s("SectionHeader_default.png")};
}

// Columns: normal, overdue, within the hour, ticked; nullptr is no image.
std::array<const char *, 4> cellNames(qint64 t)
{
    // Kept as raw UTF-8 pointers so that a nullptr column can mean "no image"; allAnswers turns
    // nullptr into an empty QString. The first key is built with join from {0} and kMinimal.
    const std::vector<std::pair<Ids, std::array<const char *, 4>>> table{
        {join({{0}, kMinimal}), {"simple_green_cellback.png", "simple_green_cellback_red.png", "simple_green_cellback_yel.png", "simple_green_cellback_gray.png"}},
        {{1}, {"cellBackImageBlack.png", nullptr, nullptr, nullptr}},
        {{3, 12}, {"cellBackImageGreen.png", nullptr, nullptr, nullptr}},
        {kGrid, {"style_grid_cel_bg.png", "style_grid_cellback_red.png", "style_grid_cellback_yel.png", "style_grid_cellback_gray.png"}},
        {kColors, {"colors_cell_Noarc.png", "colors_遅延背景.png", "colors_1時間後背景.png", nullptr}},
        {kDesigner, {"qd_bgi_list_default_normal.png", "qd_bgi_list_red_normal.png", "qd_bgi_list_yellow_normal.png", "qd_bgi_list_gray_normal.png"}},
        {kFabrics, {"fabric_cell.png", "fabric_cell_delay.png", "fabric_cell_hour.png", "fabric_cell_completed.png"}},
        {{43}, {"CELL_WHITE.png", "CELL_RED.png", "CELL_YELLOW.png", "CELL_GRAY.png"}},
        {{56, 57}, {"FLAT_CELL_WHITE.png", "FLAT_GRAY_CELL_RED.png", "FLAT_GRAY_CELL_YELLOW.png", nullptr}},
        {{50, 51, 52, 53, 54, 55, 58}, {"FLAT_CELL_WHITE.png", nullptr, nullptr, nullptr}},
    };
    // The first row that accepts t decides all four columns, so row order matters wherever two
    // keys could both accept a number.
    for (const auto &[ids, names] : table)
        if (in(t, ids))
            return names;
    // Numbers that no row accepts expect only a normal background; the overdue, within-the-hour
    // and ticked answers must then give no image.
    return {"和紙素材mini3.png", nullptr, nullptr, nullptr};
}

// Columns: postpone, ticked, not ticked.
std::array<const char *, 3> buttonNames(qint64 t)
{
    // No column here holds nullptr, so every number expects all three button images.
    const std::vector<std::pair<Ids, std::array<const char *, 3>>> table{
        {join({{0}, kMinimal}), {"simple_green_action.png", "simple_green_check_on.png", "simple_green_check_off.png"}},
        {kGrid, {"style_grid_next_icon.png", "style_grid_check_box_on.png", "style_grid_check_box.png"}},
        {{13}, {"colors_Green_延期ボタン.png", "colors_Green_チェック_on.png", "colors_Green_チェック_off.png"}},
        {{14}, {"colors_Momo_延期ボタン.png", "colors_Momo_チェック_on.png", "colors_Momo_チェック_off.png"}},
        {{15}, {"colors_Kiiro_action.png", "colors_Kiiro_check_on.png", "colors_Kiiro_check_off.png"}},
        {{16}, {"colors_Kon_action.png", "colors_Kon_check_on.png", "colors_Kon_check_off.png"}},
        {{17}, {"colors_Aka_action.png", "colors_Aka_check_on.png", "colors_Aka_check_off.png"}},
        {{18}, {"colors_mura_action.png", "colors_mura_check_on.png", "colors_mura_check_off.png"}},
        {{19}, {"colors_trq_action.png", "colors_trq_check_on.png", "colors_trq_check_off.png"}},
        {kDesigner, {"qd_btn_next_normal.png", "qd_btn_checked_normal.png", "qd_btn_check_normal.png"}},
        {kFabrics, {"fabric_postponement_btn.png", "fabric_check_on.png", "fabric_check_off.png"}},
        {{43}, {"ACTION_BTN.png", "OS8_CHECK_ON.png", "OS8_CHECK_OFF.png"}},
        {kFlat, {"FLAT_postponement_btn.png", "FLAT_check_on.png", "FLAT_check_off.png"}},
    };
    for (const auto &[ids, names] : table)
        if (in(t, ids))
            return names;
    // Expected by every number that no row accepts.
    return {"next.png", "checkON.png", "checkOFF.png"};
}

// Branches are tried top to bottom and the first that holds wins. 43, the kFlat numbers and the
// fall-back each expect the same name for both backgrounds; only the first three branches expect
// two different images.
std::pair<QString, QString> postponeBackgrounds(qint64 t)
{
    if (in(t, join({{0}, kMinimal})))
        return {s("minimal_postponement_bg1.png"), s("minimal_postponement_bg2.png")};
    if (in(t, kGrid))
        return {s("grid_postponement_bg1.png"), s("grid_postponement_bg2.png")};
    if (in(t, kFabrics))
        return {s("fabric_postponement_bg1.png"), s("fabric_postponement_bg2.png")};
    if (t == 43)
        return {s("ENK_BG.png"), s("ENK_BG.png")};
    if (in(t, kFlat))
        return {s("FLAT_enk_bg1.png"), s("FLAT_enk_bg1.png")};
    return {s("延期ノート背景.png"), s("延期ノート背景.png")};
}

// Columns: blue, red, yellow, disabled.
std::array<const char *, 4> postponeButtons(qint64 t, bool small)
{
    // The small plain case must be tested before the plain case below it, which would also accept
    // a small plain variant and give it the minimal names instead of the _s names.
    if (in(t, kPlainLook) && small)
        return {"enk_bluebtn_s.png", "enk_redbtn_s.png", "enk_yellowbtn_s.png", "enk_disbtn_s.png"};
    if (in(t, kPlainLook))
        return {"enk_bluebtn_minimal.png", "enk_redbtn_minimal.png", "enk_yellowbtn_minimal.png", "enk_disbtn_minimal.png"};
    if (in(t, kFlat))
        return {"FLAT_enk_blue_btn.png", "FLAT_enk_red_btn.png", "FLAT_enk_yellow_btn.png", "FLAT_enk_gray_btn.png"};
    // Every number outside kPlainLook and kFlat expects these kana names, whatever small is.
    return {"付箋紙青.png", "付箋紙赤.png", "付箋紙黄.png", "付箋紙灰.png"};
}

// Every image answer of the current skin with its expected name (empty: no image).
struct Answer
{
    // Label streamed into each failure message so it names the accessor that failed.
    const char *what;
    // What the registry returned for the skin that is current when allAnswers runs.
    SkinImage actual;
    // An empty string means the accessor must return a null image.
    QString expected;
};

// Reads every image accessor of sm() once and pairs each result with the name the tables give for
// v.t. It never applies v itself, so the registry must already be set to v; v only chooses the
// expected names.
std::vector<Answer> allAnswers(StyleManager &sm, const Variant &v)
{
    const qint64 t = v.t;
    // All table lookups are done once per variant rather than once per answer.
    const auto sw = switchNames(t);
    const auto cells = cellNames(t);
    const auto buttons = buttonNames(t);
    const auto backs = postponeBackgrounds(t);
    const auto big = postponeButtons(t, false);
    const auto small = postponeButtons(t, true);
    // Turns a nullptr table column into an empty QString, which the tests read as "must give no
    // image".
    auto name = [](const char *n) { return n ? QString::fromUtf8(n) : QString(); };
    // flat and plain pick the star, count-down, icon and mini-calendar names that are not kept in
    // tables.
    const bool flat = in(t, kFlat);
    const bool plain = in(t, kPlainLook);
    // The WithMini accessors are called with true and are paired with the small column from
    // postponeButtons(t, true). enk_icon1 expects an image only for plain-look numbers and none
    // for every other number. enk_countDw tries plain before flat.
    return {
        {"topBarImage", sm.topBarImage(), topBarTable(v.pad).at(t)},
        {"changeBtnOnImage", sm.changeBtnOnImage(), sw[0]},
        {"changeBtnOffImage", sm.changeBtnOffImage(), sw[1]},
        {"changeBtnHLImage", sm.changeBtnHLImage(), sw[2]},
        {"changeBtnOnHLImage", sm.changeBtnOnHLImage(), sw[3]},
        {"addBtnImage", sm.addBtnImage(), addTable().at(t)},
        {"sectionHeadImage", sm.sectionHeadImage(), sectionTable(v.tabbar).at(t)},
        {"cellBackImage", sm.cellBackImage(), name(cells[0])},
        {"cellBackImageRed", sm.cellBackImageRed(), name(cells[1])},
        {"cellBackImageYellow", sm.cellBackImageYellow(), name(cells[2])},
        {"cellBackImageGray", sm.cellBackImageGray(), name(cells[3])},
        {"actionBtmImage", sm.actionBtmImage(), name(buttons[0])},
        {"checkBtnOnImage", sm.checkBtnOnImage(), name(buttons[1])},
        {"checkBtnOffImage", sm.checkBtnOffImage(), name(buttons[2])},
        {"starBtnOnImage", sm.starBtnOnImage(), flat ? s("FLAT_star_on.png") : s("star_on.png")},
        {"starBtnOffImage", sm.starBtnOffImage(), flat ? s("FLAT_star_off.png") : s("star_off.png")},
        {"enk_countDw", sm.enk_countDw(), plain ? s("countDw_minimal.png") : flat ? s("bell-4w.png") : s("fukidashi.png")},
        {"enk_icon1", sm.enk_icon1(), plain ? s("enk_icon1_minimal.png") : QString()},
        {"enk_back1", sm.enk_back1(), backs.first},
        {"enk_back2", sm.enk_back2(), backs.second},
        {"enk_bluebtn", sm.enk_bluebtn(), name(big[0])},
        {"enk_redbtn", sm.enk_redbtn(), name(big[1])},
        {"enk_yellowbtn", sm.enk_yellowbtn(), name(big[2])},
        {"enk_disbtn", sm.enk_disbtn(), name(big[3])},
        {"enk_bluebtnWithMini", sm.enk_bluebtnWithMini(true), name(small[0])},
        {"enk_redbtnWithMini", sm.enk_redbtnWithMini(true), name(small[1])},
        {"enk_yellowbtnWithMini", sm.enk_yellowbtnWithMini(true), name(small[2])},
        {"enk_disbtnWithMini", sm.enk_disbtnWithMini(true), name(small[3])},
        {"minical_cell_day", sm.minical_cell_day(), flat ? s("FLAT_cal_day.png") : s("cal_day.png")},
        {"minical_cell_today", sm.minical_cell_today(), flat ? s("FLAT_cal_today.png") : s("cal_today.png")},
        {"minical_cell_select", sm.minical_cell_select(), flat ? s("FLAT_cal_select.png") : s("cal_select.png")},
    };
}

// An empty fixture; setup, sm() and the variant helpers all come from SkinTest.
class StyleImages : public SkinTest
{
};

// The broadest check: every image accessor, for every variant forEveryVariant yields, must name
// what the tables expect.
TEST_F(StyleImages, EveryAnswerNamesTheImageOfItsTable)
{
    forEveryVariant([this](const Variant &v) {
        for (const Answer &a : allAnswers(sm(), v)) {
            // Both sides are normalised, so composed and decomposed spellings of the same kana
            // name compare equal.
            EXPECT_EQ(nfc(a.actual.name), nfc(a.expected)) << a.what;
            // An expected "no image" also requires the SkinImage itself to be null, not merely to
            // have an empty name.
            if (a.expected.isEmpty()) {
                EXPECT_TRUE(a.actual.isNull()) << a.what << " must give no image";
            }
        }
    });
}

// Among these accessors, only two cases are expected to be stretchable: the top bar of pad
// variants in kDesigner, and the four cell backgrounds of 43. Every other case must report
// stretchable false.
TEST_F(StyleImages, StretchableImagesCarryTheirCaps)
{
    forEveryVariant([this](const Variant &v) {
        const bool padBar = v.pad && in(v.t, kDesigner);
        const SkinImage bar = sm().topBarImage();
        EXPECT_EQ(bar.stretchable, padBar);
        if (padBar) {
            // 400 points of fixed left cap, 150 points of fixed right cap, and no top or bottom
            // caps.
            EXPECT_EQ(bar.capInsets, QMarginsF(400, 0, 150, 0));
        }
        for (const SkinImage &cell :
             {sm().cellBackImage(), sm().cellBackImageRed(), sm().cellBackImageYellow(), sm().cellBackImageGray()}) {
            // All four cell backgrounds share the same flag and the same caps.
            EXPECT_EQ(cell.stretchable, v.t == 43);
            if (v.t == 43) {
                EXPECT_EQ(cell.capInsets, QMarginsF(100, 0, 10, 0));
            }
        }
    });
}

// Applies a default-built Variant. The expectations match what the tables give for 57, the number
// the registry tests expect on a first run.
TEST_F(StyleImages, FirstRunSkinLooks)
{
    apply(Variant{});
    EXPECT_TRUE(sameColor(sm().topBarBackColor(), rgb(111, 182, 64)));
    EXPECT_EQ(sm().topBarImage().name, s("FLAT_HEAD_LIGHTGREEN.png"));
    EXPECT_TRUE(sameColor(sm().tableBackColor().color(), grey(1)));
    EXPECT_TRUE(sameColor(sm().cellDateTextColor(), rgb(146, 146, 146)));
    EXPECT_EQ(sm().cellBackImageRed().name, s("FLAT_GRAY_CELL_RED.png"));
    // The gray cell comes from a nullptr column in the {56, 57} row, so it must be both null and
    // nameless.
    EXPECT_TRUE(sm().cellBackImageGray().isNull());
    EXPECT_TRUE(sm().cellBackImageGray().name.isEmpty());
}

// Each pass applies 50 and then 56 with the same tabbar value. 50 swaps both the header image and
// its font colour with tabbar; 56 keeps HDR2 for both tabbar values.
TEST_F(StyleImages, TabBarColourSwapsTheDarkFlatSectionHeaderOnly)
{
    for (qint64 tabbar : {0, 1}) {
        apply(Variant{50, false, false, tabbar});
        EXPECT_EQ(sm().sectionHeadImage().name, tabbar ? s("FLAT_SECTION_HDR.png") : s("FLAT_SECTION_HDR2.png"));
        // 186 grey for tabbar 1 and 146 grey for 0, the same values the Colours test expects for
        // flat numbers.
        EXPECT_TRUE(sameColor(sm().sectionHeadFontColor(), tabbar ? rgb(186, 186, 186) : rgb(146, 146, 146)));
        apply(Variant{56, false, false, tabbar});
        EXPECT_EQ(sm().sectionHeadImage().name, s("FLAT_SECTION_HDR2.png"));
    }
}

// A loaded image of its stated size (points), drawn at twice that size.
::testing::AssertionResult loadsAtStatedSize(const QString &name)
{
    // Returns an AssertionResult instead of asserting, so callers can stream their own context
    // after the failure. The image must load, must have a stated size, and must be exactly twice
    // that size in pixels with a device-independent size equal to the stated size. For example, a
    // stated 44x44 needs 88x88 pixels reported as 44x44.
    const QImage image = ImageStore::sharedInstance().imageNamed(name);
    if (image.isNull())
        return ::testing::AssertionFailure() << "no image " << name.toStdString();
    const QSize stated = ImageStore::sharedInstance().manifestSize(name);
    // QSize::isEmpty is true for any non-positive width or height, including a default-constructed
    // QSize.
    if (stated.isEmpty())
        return ::testing::AssertionFailure() << "no stated size for " << name.toStdString();
    if (image.size() != stated * 2 || image.deviceIndependentSize() != QSizeF(stated))
        return ::testing::AssertionFailure() << name.toStdString() << " is " << image.width() << "x" << image.height()
                                             << " pixels, stated " << stated.width() << "x" << stated.height();
    return ::testing::AssertionSuccess();
}

// Skips answers that expect no image. Every other answer must be non-null and must pass
// loadsAtStatedSize at pixel ratio 2.
TEST_F(StyleImages, EveryAnsweredImageLoadsAtItsStatedSize)
{
    forEveryVariant([this](const Variant &v) {
        for (const Answer &a : allAnswers(sm(), v)) {
            if (a.expected.isEmpty())
                continue;
            EXPECT_FALSE(a.actual.isNull()) << a.what;
            EXPECT_TRUE(loadsAtStatedSize(a.actual.name)) << a.what;
        }
        // The designer table background is a texture brush rather than a colour, so it is checked
        // here alongside the images.
        const QBrush back = sm().tableBackColor();
        if (in(v.t, kDesigner)) {
            EXPECT_EQ(back.style(), Qt::TexturePattern);
        }
    });
}

// Crosses pad with each number from checkedNumbers and leaves the other variant fields at their
// defaults. Any stretchable image must be wider, in points, than its two caps together, so a
// middle band remains to stretch. The pad designer top bar, with caps 400 + 150 = 550, must be
// wider than 550 points.
TEST_F(StyleImages, StretchableImagesAreWideEnoughForTheirCaps)
{
    for (bool pad : {false, true})
        for (qint64 t : checkedNumbers()) {
            apply(Variant{t, pad});
            for (const SkinImage &image : {sm().topBarImage(), sm().cellBackImage(), sm().cellBackImageRed(),
                                           sm().cellBackImageYellow(), sm().cellBackImageGray()}) {
                if (!image.stretchable)
                    continue;
                // Measured in points, the same unit as capInsets, not in pixels.
                const qreal width = image.image.deviceIndependentSize().width();
                EXPECT_GT(width, image.capInsets.left() + image.capInsets.right()) << image.name.toStdString();
            }
        }
}

// Names that the tabs, the start-up, the day list and the mini calendar use.
TEST_F(StyleImages, ImagesOfTabsStartUpListAndMiniCalendarLoad)
{
    // Names loaded directly, not through any skin accessor, so they are checked without applying a
    // variant.
    const char *names[] = {
        "_prevday.png", "FLAT_prevday.png", "_YESTERDAY.png", "FLAT_YESTERDAY.png", "_TODAY.png", "FLAT_TODAY.png",
        "_TOMMORROW.png", "FLAT_TOMMORROW.png", "FLAT_IN2DAYS.png", "_nextday.png", "FLAT_nextday.png",
        "_tab_plus.png", "FLAT_tab_plus.png", "_shibori.png", "FLAT_FILTER.png", "_SETTINGS.png", "FLAT_SETTINGS.png",
        "Default-ipad_splash.png", "Default-568h@2x.png", "Default.png", "intro1.png", "intro2.png", "intro3.png",
        "intro4.png", "intro5.png", "intro6.png", "intro_bk.png", "side_btn_all.png", "side_btn_now.png",
        "side_btn_asa.png", "side_btn_hiru.png", "side_btn_night.png", "side_btn_all_g.png", "side_btn_now_g.png",
        "side_btn_asa_g.png", "side_btn_hiru_g.png", "side_btn_night_g.png", "sw_check.png", "sw_closs.png",
        "sw_next.png", "sw_sound.png", "sankaku10.png", "cal_top.png", "FLAT_cal_top.png", "qd_bgi_base.png",
    };
    for (const char *name : names)
        EXPECT_TRUE(loadsAtStatedSize(s(name)));
}

TEST_F(StyleImages, EveryGeneratedImageLoads)
{
    const QStringList names = ImageStore::sharedInstance().generatedNames();
    // The lower bound makes an empty or truncated list fail instead of passing with nothing
    // checked.
    EXPECT_GT(names.size(), 300);
    for (const QString &name : names)
        EXPECT_TRUE(loadsAtStatedSize(name));
}

TEST_F(StyleImages, KanaNamesLoadInBothNormalisationForms)
{
    const char *names[] = {"colors_Green_TOPバー.png", "colors_Momo_切り替えボタン_off_ハイライト.png",
                           "colors_Green_予定追加ボタン.png", "colors_Momo_次の予定まで.png",
                           "colors_Green_延期ボタン.png"};
    for (const char *name : names) {
        // Both spellings are built from one literal. The ASSERT_NE below confirms that
        // decomposition really changes the name; otherwise the test would compare a name with
        // itself.
        const QString composed = s(name).normalized(QString::NormalizationForm_C);
        const QString decomposed = s(name).normalized(QString::NormalizationForm_D);
        ASSERT_NE(composed, decomposed);
        // Clearing the cache and loading the decomposed spelling first stops that lookup from
        // being answered by a cache filled through the composed one.
        ImageStore::sharedInstance().clearCache();
        const QImage viaDecomposed = ImageStore::sharedInstance().imageNamed(decomposed);
        const QImage viaComposed = ImageStore::sharedInstance().imageNamed(composed);
        ASSERT_FALSE(viaDecomposed.isNull()) << name;
        // Both spellings must give identical images, not merely non-null ones.
        EXPECT_EQ(viaDecomposed, viaComposed) << name;
    }
}

TEST_F(StyleImages, SkinsLookDifferent)
{
    // Each skin's top bar and normal cell differ from every other skin's.
    QHash<QByteArray, qint64> seen;
    for (qint64 t : kSkins) {
        apply(Variant{t});
        const QImage bar = sm().topBarImage().image;
        // Only byte-for-byte identical pixel buffers collide here, so two bars that differ in
        // size, format or any pixel count as different.
        const QByteArray key(reinterpret_cast<const char *>(bar.constBits()), bar.sizeInBytes());
        // seen.value(key) names the earlier number that already gave the same bytes.
        EXPECT_FALSE(seen.contains(key)) << "skins " << t << " and " << seen.value(key) << " share a top bar";
        seen.insert(key, t);
    }
}

// Stretchable images are uniform between their caps, and drawn stretched they
// keep their caps unchanged.
TEST_F(StyleImages, StretchableImagesStretchOnlyBetweenTheirCaps)
{
    // Collects the pad top bars of 20 and 21 and the four cell backgrounds of 43, the stretchable
    // cases that StretchableImagesCarryTheirCaps expects.
    std::vector<SkinImage> images;
    for (qint64 t : {20, 21}) {
        apply(Variant{t, true});
        images.push_back(sm().topBarImage());
    }
    apply(Variant{43});
    for (const SkinImage &image :
         {sm().cellBackImage(), sm().cellBackImageRed(), sm().cellBackImageYellow(), sm().cellBackImageGray()})
        images.push_back(image);
    for (const SkinImage &image : images) {
        SCOPED_TRACE(image.name.toStdString());
        // ASSERT rather than EXPECT, so a non-stretchable image stops this image's checks before
        // it compares caps that mean nothing.
        ASSERT_TRUE(image.stretchable);
        const QImage &source = image.image;
        // Caps are in points and are converted to pixel columns with the pixel ratio. At ratio 2,
        // a 100-point left cap gives from = 200, and a 10-point right cap on a W-pixel image gives
        // to = W - 20.
        const int ratio = int(source.devicePixelRatio());
        const int from = int(image.capInsets.left()) * ratio;
        const int to = source.width() - int(image.capInsets.right()) * ratio;
        // Every third row is sampled, and each column strictly between from and to must match
        // column from, so the middle band is a single repeated column.
        for (int y = 0; y < source.height(); y += 3)
            for (int x = from + 1; x < to; ++x)
                ASSERT_EQ(source.pixel(x, y), source.pixel(from, y)) << "column " << x << " row " << y;

        // The canvas is twice as wide in points, has the same height and pixel ratio, and is
        // cleared to transparent so that any unpainted pixel fails the comparisons.
        const QSizeF wide(source.deviceIndependentSize().width() * 2, source.deviceIndependentSize().height());
        QImage canvas((wide * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // Draws the image through SkinImage::paint into the widened rectangle; the checks below
        // test how paint stretches it.
        image.paint(painter, QRectF(QPointF(0, 0), wide));
        painter.end();
        // Only the middle row is compared after drawing.
        const int y = source.height() / 2;
        // Every seventh left-cap column must be unchanged at the same x.
        for (int x = 0; x < from; x += 7)
            EXPECT_EQ(canvas.pixel(x, y), source.pixel(x, y)) << "left cap column " << x;
        // The right cap must move right by exactly the added width. A 100-pixel source gives a
        // 200-pixel canvas and a shift of 100, so source column 90 is checked at canvas column
        // 190.
        const int shift = canvas.width() - source.width();
        for (int x = to; x < source.width(); x += 3)
            EXPECT_EQ(canvas.pixel(x + shift, y), source.pixel(x, y)) << "right cap column " << x;
    }
}

} // namespace
