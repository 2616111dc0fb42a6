#include "toolkit/style/skinlistimages.h"

#include "core/settings/settingskeys.h"
#include "toolkit/style/skinfamily.h"
#include "toolkit/style/styleinputs.h"

#include <QHash>

using namespace SkinFamily;

namespace {

const QString &kTabbarColorKey = SettingsKeys::USERDEF_SETTINGS_TABBARCOLOR_TYPE;

} // namespace

SkinImage SkinListImages::sectionHeadImage() const
{
    static const QHash<qint64, QString> names{
        {0, QStringLiteral("simple_green_section.png")},
        {13, QStringLiteral("colors_Green_次の予定まで.png")},
        {14, QStringLiteral("colors_Momo_次の予定まで.png")},
        {15, QStringLiteral("colors_Kiiro_section.png")},
        {16, QStringLiteral("colors_Kon_section.png")},
        {17, QStringLiteral("colors_Aka_section.png")},
        {18, QStringLiteral("colors_mura_section.png")},
        {19, QStringLiteral("colors_trq_section.png")},
        {30, QStringLiteral("uni_blue_section.png")},
        {31, QStringLiteral("uni_black_section.png")},
        {32, QStringLiteral("uni_gray_section.png")},
        {43, QStringLiteral("OS8_SECTION_HDR.png")},
    };
    const qint64 t = styleType();
    if (isGrid(t))
        return SkinImage::named(QStringLiteral("style_grid_section.png"));
    if (isDesigner(t))
        return SkinImage::named(QStringLiteral("qd_bgi_index.png"));
    if (isFabrics(t))
        return SkinImage::named(QStringLiteral("fabric_next.png"));
    if (isFlatDark(t))
        return SkinImage::named(StyleInputs::integerSetting(kTabbarColorKey) != 0
                                    ? QStringLiteral("FLAT_SECTION_HDR.png")
                                    : QStringLiteral("FLAT_SECTION_HDR2.png"));
    if (t == 56)
        return SkinImage::named(QStringLiteral("FLAT_SECTION_HDR2.png"));
    return SkinImage::named(names.value(t, QStringLiteral("SectionHeader_default.png")));
}

namespace {

enum class CellState { Normal, Overdue, Imminent, Ticked };

SkinImage cellImage(qint64 t, CellState state)
{
    auto pick = [state](const char *normal, const char *overdue, const char *imminent, const char *ticked) {
        const char *name = state == CellState::Normal    ? normal
                           : state == CellState::Overdue ? overdue
                           : state == CellState::Imminent ? imminent
                                                          : ticked;
        return name ? SkinImage::named(QString::fromUtf8(name)) : SkinImage();
    };
    if (t == 0 || isMinimal(t))
        return pick("simple_green_cellback.png", "simple_green_cellback_red.png", "simple_green_cellback_yel.png",
                    "simple_green_cellback_gray.png");
    if (t == 1)
        return pick("cellBackImageBlack.png", nullptr, nullptr, nullptr);
    if (t == 3 || t == 12)
        return pick("cellBackImageGreen.png", nullptr, nullptr, nullptr);
    if (isGrid(t))
        return pick("style_grid_cel_bg.png", "style_grid_cellback_red.png", "style_grid_cellback_yel.png",
                    "style_grid_cellback_gray.png");
    if (isColors(t))
        return pick("colors_cell_Noarc.png", "colors_遅延背景.png", "colors_1時間後背景.png", nullptr);
    if (isDesigner(t))
        return pick("qd_bgi_list_default_normal.png", "qd_bgi_list_red_normal.png", "qd_bgi_list_yellow_normal.png",
                    "qd_bgi_list_gray_normal.png");
    if (isFabrics(t))
        return pick("fabric_cell.png", "fabric_cell_delay.png", "fabric_cell_hour.png", "fabric_cell_completed.png");
    if (t == 43) {
        const char *name = state == CellState::Normal    ? "CELL_WHITE.png"
                           : state == CellState::Overdue ? "CELL_RED.png"
                           : state == CellState::Imminent ? "CELL_YELLOW.png"
                                                          : "CELL_GRAY.png";
        return SkinImage::namedStretchable(QString::fromLatin1(name), 0, 100, 0, 10);
    }
    if (t == 56 || t == 57)
        return pick("FLAT_CELL_WHITE.png", "FLAT_GRAY_CELL_RED.png", "FLAT_GRAY_CELL_YELLOW.png", nullptr);
    if (isFlat(t))
        return pick("FLAT_CELL_WHITE.png", nullptr, nullptr, nullptr);
    return pick("和紙素材mini3.png", nullptr, nullptr, nullptr);
}

// Postpone, ticked and not-ticked button images of a cell.
struct CellButtons
{
    QString action, checkOn, checkOff;
};

CellButtons cellButtons(qint64 t)
{
    static const QHash<qint64, QString> colorsStem{
        {15, QStringLiteral("colors_Kiiro")}, {16, QStringLiteral("colors_Kon")}, {17, QStringLiteral("colors_Aka")},
        {18, QStringLiteral("colors_mura")},  {19, QStringLiteral("colors_trq")},
    };
    if (t == 0 || isMinimal(t))
        return {QStringLiteral("simple_green_action.png"), QStringLiteral("simple_green_check_on.png"),
                QStringLiteral("simple_green_check_off.png")};
    if (isGrid(t))
        return {QStringLiteral("style_grid_next_icon.png"), QStringLiteral("style_grid_check_box_on.png"),
                QStringLiteral("style_grid_check_box.png")};
    if (t == 13 || t == 14) {
        const QString stem = t == 13 ? QStringLiteral("colors_Green") : QStringLiteral("colors_Momo");
        return {stem + QStringLiteral("_延期ボタン.png"), stem + QStringLiteral("_チェック_on.png"),
                stem + QStringLiteral("_チェック_off.png")};
    }
    if (colorsStem.contains(t)) {
        const QString stem = colorsStem.value(t);
        return {stem + QStringLiteral("_action.png"), stem + QStringLiteral("_check_on.png"),
                stem + QStringLiteral("_check_off.png")};
    }
    if (isDesigner(t))
        return {QStringLiteral("qd_btn_next_normal.png"), QStringLiteral("qd_btn_checked_normal.png"),
                QStringLiteral("qd_btn_check_normal.png")};
    if (isFabrics(t))
        return {QStringLiteral("fabric_postponement_btn.png"), QStringLiteral("fabric_check_on.png"),
                QStringLiteral("fabric_check_off.png")};
    if (t == 43)
        return {QStringLiteral("ACTION_BTN.png"), QStringLiteral("OS8_CHECK_ON.png"), QStringLiteral("OS8_CHECK_OFF.png")};
    if (isFlat(t))
        return {QStringLiteral("FLAT_postponement_btn.png"), QStringLiteral("FLAT_check_on.png"),
                QStringLiteral("FLAT_check_off.png")};
    return {QStringLiteral("next.png"), QStringLiteral("checkON.png"), QStringLiteral("checkOFF.png")};
}

} // namespace

SkinImage SkinListImages::cellBackImage() const
{
    return cellImage(styleType(), CellState::Normal);
}

SkinImage SkinListImages::cellBackImageRed() const
{
    return cellImage(styleType(), CellState::Overdue);
}

SkinImage SkinListImages::cellBackImageYellow() const
{
    return cellImage(styleType(), CellState::Imminent);
}

SkinImage SkinListImages::cellBackImageGray() const
{
    return cellImage(styleType(), CellState::Ticked);
}

SkinImage SkinListImages::actionBtmImage() const
{
    return SkinImage::named(cellButtons(styleType()).action);
}

SkinImage SkinListImages::checkBtnOnImage() const
{
    return SkinImage::named(cellButtons(styleType()).checkOn);
}

SkinImage SkinListImages::checkBtnOffImage() const
{
    return SkinImage::named(cellButtons(styleType()).checkOff);
}

SkinImage SkinListImages::starBtnOnImage() const
{
    return SkinImage::named(isFlat(styleType()) ? QStringLiteral("FLAT_star_on.png") : QStringLiteral("star_on.png"));
}

SkinImage SkinListImages::starBtnOffImage() const
{
    return SkinImage::named(isFlat(styleType()) ? QStringLiteral("FLAT_star_off.png") : QStringLiteral("star_off.png"));
}
