#include "toolkit/style/skinheaderimages.h"

#include "toolkit/style/skinfamily.h"
#include "toolkit/style/styleinputs.h"

#include <QHash>

using namespace SkinFamily;

SkinImage SkinHeaderImages::topBarImage() const
{
    static const QHash<qint64, QString> names{
        {0, QStringLiteral("uni_green_top2.png")},
        {1, QStringLiteral("topBarBlack.png")},
        {3, QStringLiteral("topBarGreen.png")},
        {6, QStringLiteral("style_grid_top_orange.png")},
        {7, QStringLiteral("style_grid_top_gray.png")},
        {8, QStringLiteral("style_grid_top_black.png")},
        {9, QStringLiteral("style_grid_top_yellow.png")},
        {10, QStringLiteral("style_grid_top_green.png")},
        {11, QStringLiteral("style_grid_top_blue.png")},
        {12, QStringLiteral("topBarAkane.png")},
        {13, QStringLiteral("colors_Green_TOPバー.png")},
        {14, QStringLiteral("colors_Momo_TOPバー.png")},
        {15, QStringLiteral("colors_Kiiro_TOPbar.png")},
        {16, QStringLiteral("colors_Kon_TOPbar.png")},
        {17, QStringLiteral("colors_Aka_TOPbar.png")},
        {18, QStringLiteral("colors_mura_TOPbar.png")},
        {19, QStringLiteral("colors_trq_TOPbar.png")},
        {30, QStringLiteral("uni_blue_top2.png")},
        {31, QStringLiteral("uni_black_top2.png")},
        {32, QStringLiteral("uni_gray_top2.png")},
        {40, QStringLiteral("fabric_header.png")},
        {41, QStringLiteral("fabric_black_header.png")},
        {42, QStringLiteral("fabric_brown_header.png")},
        {43, QStringLiteral("OS8_HEADER.png")},
        {50, QStringLiteral("FLAT_HEAD_BLUE.png")},
        {51, QStringLiteral("FLAT_HEAD_RED.png")},
        {52, QStringLiteral("FLAT_HEAD_YELLOW.png")},
        {53, QStringLiteral("FLAT_HEAD_BLACK.png")},
        {54, QStringLiteral("FLAT_HEAD_GREEN.png")},
        {55, QStringLiteral("FLAT_HEAD_PURPLE.png")},
        {56, QStringLiteral("FLAT_HEAD_GRAY.png")},
        {57, QStringLiteral("FLAT_HEAD_LIGHTGREEN.png")},
        {58, QStringLiteral("FLAT_HEAD_BLACK2.png")},
    };
    const qint64 t = styleType();
    if (isDesigner(t)) {
        const QString creature = t == 20 ? QStringLiteral("bird") : QStringLiteral("squirrel");
        if (StyleInputs::isPad())
            return SkinImage::namedStretchable(QStringLiteral("bgi_bar_%1_1536.png").arg(creature), 0, 400, 0, 150);
        return SkinImage::named(QStringLiteral("QD_bgi_bar_%1.png").arg(creature));
    }
    return SkinImage::named(names.value(t, QStringLiteral("topbar.png")));
}

namespace {

// The four switch images of a skin: on, off, off highlighted, on highlighted.
struct SwitchNames
{
    QString on, off, offHighlighted, onHighlighted;
};

SwitchNames switchNames(qint64 t)
{
    auto fourWith = [](const QString &stem, const QString &hl) {
        return SwitchNames{stem + QStringLiteral("_on.png"), stem + QStringLiteral("_off.png"),
                           stem + QStringLiteral("_off") + hl + QStringLiteral(".png"),
                           stem + QStringLiteral("_on") + hl + QStringLiteral(".png")};
    };
    static const QHash<qint64, QString> colorsStem{
        {15, QStringLiteral("colors_Kiiro_kiri")}, {16, QStringLiteral("colors_Kon_kiri")},
        {17, QStringLiteral("colors_Aka_kiri")},   {18, QStringLiteral("colors_mura_kiri")},
        {19, QStringLiteral("colors_trq_kiri")},
    };
    static const QHash<qint64, QString> minimalStem{
        {0, QStringLiteral("simple_green_kiri")},
        {30, QStringLiteral("uni_blue_kiri")},
        {31, QStringLiteral("uni_black_kiri")},
        {32, QStringLiteral("uni_gray_kiri")},
    };
    static const QHash<qint64, QString> fabricStem{
        {40, QStringLiteral("fabric_exchange_btn")},
        {41, QStringLiteral("fabric_black_exchange_btn")},
        {42, QStringLiteral("fabric_brown_exchange_btn")},
    };
    if (minimalStem.contains(t))
        return fourWith(minimalStem.value(t), QStringLiteral("_hl"));
    if (t == 3)
        return {QStringLiteral("btnCheckDispGreenOn.png"), QStringLiteral("btnCheckDispGreen.png"),
                QStringLiteral("btnCheckDispHigh.png"), QStringLiteral("btnCheckDispHigh.png")};
    if (isGrid(t))
        return {QStringLiteral("style_grid_swich_btnA_on.png"), QStringLiteral("style_grid_swich_btnA_off.png"),
                QStringLiteral("style_grid_swich_btnA_off_HL.png"), QStringLiteral("style_grid_swich_btnA_on_HL.png")};
    if (t == 12)
        return {QStringLiteral("btnCheckDispAkaneOn.png"), QStringLiteral("btnCheckDispAkane.png"),
                QStringLiteral("btnCheckDispHigh.png"), QStringLiteral("btnCheckDispHigh.png")};
    if (t == 13)
        return fourWith(QStringLiteral("colors_Green_切り替えボタン"), QStringLiteral("_ハイライト"));
    if (t == 14)
        return fourWith(QStringLiteral("colors_Momo_切り替えボタン"), QStringLiteral("_ハイライト"));
    if (colorsStem.contains(t))
        return fourWith(colorsStem.value(t), QStringLiteral("_h"));
    if (isDesigner(t)) {
        const QString c = t == 20 ? QStringLiteral("bird") : QStringLiteral("squirrel");
        return {QStringLiteral("QD_btn_all_%1_normal.png").arg(c), QStringLiteral("QD_btn_todo_%1_normal.png").arg(c),
                QStringLiteral("QD_btn_todo_%1_highlighted.png").arg(c),
                QStringLiteral("QD_btn_all_%1_highlighted.png").arg(c)};
    }
    if (fabricStem.contains(t))
        return fourWith(fabricStem.value(t), QStringLiteral("_light"));
    if (t == 43)
        return {QStringLiteral("OS8_CHBTN_ON.png"), QStringLiteral("OS8_CHBTN_OFF.png"),
                QStringLiteral("OS8_CHBTN_OFF_LIGHT.png"), QStringLiteral("OS8_CHBTN_ON_LIGHT.png")};
    if (isFlatDark(t))
        return {QStringLiteral("FLAT_SWITCH_ON.png"), QStringLiteral("FLAT_SWITCH_OFF.png"),
                QStringLiteral("FLAT_SWITCH_HL.png"), QStringLiteral("FLAT_SWITCH_HL.png")};
    if (t == 56)
        return {QStringLiteral("FLAT_SWITCH_ON2.png"), QStringLiteral("FLAT_SWITCH_OFF2.png"),
                QStringLiteral("FLAT_SWITCH_HL2.png"), QStringLiteral("FLAT_SWITCH_HL2.png")};
    return {QStringLiteral("btnCheckDispON.png"), QStringLiteral("btnCheckDispOFF.png"),
            QStringLiteral("btnCheckDispHigh.png"), QStringLiteral("btnCheckDispHigh.png")};
}

} // namespace

SkinImage SkinHeaderImages::changeBtnOnImage() const
{
    return SkinImage::named(switchNames(styleType()).on);
}

SkinImage SkinHeaderImages::changeBtnOffImage() const
{
    return SkinImage::named(switchNames(styleType()).off);
}

SkinImage SkinHeaderImages::changeBtnHLImage() const
{
    return SkinImage::named(switchNames(styleType()).offHighlighted);
}

SkinImage SkinHeaderImages::changeBtnOnHLImage() const
{
    return SkinImage::named(switchNames(styleType()).onHighlighted);
}

SkinImage SkinHeaderImages::addBtnImage() const
{
    static const QHash<qint64, QString> names{
        {0, QStringLiteral("simple_green_add.png")},
        {1, QStringLiteral("add_black_icon.png")},
        {3, QStringLiteral("add_green_icon.png")},
        {12, QStringLiteral("add_green_icon.png")},
        {13, QStringLiteral("colors_Green_予定追加ボタン.png")},
        {14, QStringLiteral("colors_Momo_予定追加ボタン.png")},
        {15, QStringLiteral("colors_Kiiro_add.png")},
        {16, QStringLiteral("colors_Kon_add.png")},
        {17, QStringLiteral("colors_Aka_add.png")},
        {18, QStringLiteral("colors_mura_add.png")},
        {19, QStringLiteral("colors_trq_add.png")},
        {20, QStringLiteral("QD_btn_add_bird_normal.png")},
        {21, QStringLiteral("QD_btn_add_squirrel_normal.png")},
        {30, QStringLiteral("uni_blue_add.png")},
        {31, QStringLiteral("uni_black_add.png")},
        {32, QStringLiteral("uni_gray_add.png")},
        {40, QStringLiteral("fabric_plus_btn.png")},
        {41, QStringLiteral("fabric_black_plus_btn.png")},
        {42, QStringLiteral("fabric_brown_plus_btn.png")},
        {43, QStringLiteral("OS8_PLS_BTN.png")},
        {56, QStringLiteral("FLAT_PLUS2.png")},
    };
    const qint64 t = styleType();
    if (isGrid(t))
        return SkinImage::named(QStringLiteral("style_grid_add_icon.png"));
    if (isFlatDark(t))
        return SkinImage::named(QStringLiteral("FLAT_PLUS.png"));
    return SkinImage::named(names.value(t, QStringLiteral("add_def_icon.png")));
}
