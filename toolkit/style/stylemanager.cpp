#include "toolkit/style/stylemanager.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/images/imagestore.h"

#include <QHash>

#include <utility>

namespace {

const QString &kStyleSelectKey = SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT;
const QString &kTabbarColorKey = SettingsKeys::USERDEF_SETTINGS_TABBARCOLOR_TYPE;
const QString &kFlatBackKey = SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR;
const QString &kListFontKey = SettingsKeys::USERDEF_SETTINGS_LISTFONTSIZE;

// The skin families that the answers group skins into.
bool isGrid(qint64 t) { return t >= 6 && t <= 11; }
bool isColors(qint64 t) { return t >= 13 && t <= 19; }
bool isDesigner(qint64 t) { return t == 20 || t == 21; }
bool isMinimal(qint64 t) { return t >= 30 && t <= 32; }
bool isFabrics(qint64 t) { return t >= 40 && t <= 42; }
bool isFlat(qint64 t) { return t >= 50 && t <= 58; }
bool isFlatDark(qint64 t) { return isFlat(t) && t != 56; }
bool isPlainLook(qint64 t) { return t == 0 || isGrid(t) || isMinimal(t) || isFabrics(t); }
bool isSoft(qint64 t) { return t == 0 || isMinimal(t) || isFabrics(t); }

const QHash<qint64, QString> &nameKeys()
{
    static const QHash<qint64, QString> keys{
        {0, QStringLiteral("STYLE_SIMPLE_GREEN_NAME")},   {1, QStringLiteral("STYLE_BLACK_NAME")},
        {3, QStringLiteral("STYLE_GREEN_NAME")},          {4, QStringLiteral("STYLE_DEFAULT_NAME")},
        {6, QStringLiteral("STYLE_GRID_ORANGE_NAME")},    {7, QStringLiteral("STYLE_GRID_GLAY_NAME")},
        {8, QStringLiteral("STYLE_GRID_BLACK_NAME")},     {9, QStringLiteral("STYLE_GRID_YELLOW_NAME")},
        {10, QStringLiteral("STYLE_GRID_GREEN_NAME")},    {11, QStringLiteral("STYLE_GRID_BLUE_NAME")},
        {12, QStringLiteral("STYLE_COLORS_AKANE_NAME")},  {13, QStringLiteral("STYLE_COLORS_GREEN_NAME")},
        {14, QStringLiteral("STYLE_COLORS_MOMO_NAME")},   {15, QStringLiteral("STYLE_COLORS_YELLOW_NAME")},
        {16, QStringLiteral("STYLE_COLORS_KON_NAME")},    {17, QStringLiteral("STYLE_COLORS_RED_NAME")},
        {18, QStringLiteral("STYLE_COLORS_MURA_NAME")},   {19, QStringLiteral("STYLE_COLORS_TRQ_NAME")},
        {20, QStringLiteral("STYLE_QD_BIRD_NAME")},       {21, QStringLiteral("STYLE_QD_RISU_NAME")},
        {30, QStringLiteral("STYLE_uni_blue_NAME")},      {31, QStringLiteral("STYLE_uni_black_NAME")},
        {32, QStringLiteral("STYLE_uni_gray_NAME")},      {40, QStringLiteral("STYLE_fabric_gray_NAME")},
        {41, QStringLiteral("STYLE_fabric_black_NAME")},  {42, QStringLiteral("STYLE_fabric_brown_NAME")},
        {43, QStringLiteral("STYLE_MACOS8_NAME")},        {50, QStringLiteral("STYLE_FLAT_BLUE_NAME")},
        {51, QStringLiteral("STYLE_FLAT_RED_NAME")},      {52, QStringLiteral("STYLE_FLAT_YELLOW_NAME")},
        {53, QStringLiteral("STYLE_FLAT_BLACK_NAME")},    {54, QStringLiteral("STYLE_FLAT_GREEN_NAME")},
        {55, QStringLiteral("STYLE_FLAT_PURPLE_NAME")},   {56, QStringLiteral("STYLE_FLAT_GRAY_NAME")},
        {57, QStringLiteral("STYLE_FLAT_GREEN_LIGHT_NAME")}, {58, QStringLiteral("STYLE_FLAT_BLACK_NAME2")},
    };
    return keys;
}

QColor rgb(int r, int g, int b, qreal alpha = 1.0)
{
    QColor c(r, g, b);
    c.setAlphaF(alpha);
    return c;
}

QColor frac(qreal r, qreal g, qreal b, qreal alpha = 1.0)
{
    return QColor::fromRgbF(r, g, b, alpha);
}

QColor grey(qreal w, qreal alpha = 1.0)
{
    return QColor::fromRgbF(w, w, w, alpha);
}

// The platform's named colours.
QColor black(qreal alpha = 1.0) { return grey(0.0, alpha); }
QColor white() { return grey(1.0); }
QColor clear() { return grey(0.0, 0.0); }
QColor namedGrey() { return grey(0.5); }
QColor lightGrey() { return grey(2.0 / 3.0); }
QColor darkGrey() { return grey(1.0 / 3.0); }

SkinImage image(const QString &name)
{
    return SkinImage::named(name);
}

SkinImage noImage()
{
    return {};
}

SkinImage stretchable(const QString &name, qreal top, qreal left, qreal bottom, qreal right)
{
    SkinImage result = image(name);
    result.stretchable = true;
    result.capInsets = QMarginsF(left, top, right, bottom);
    return result;
}

qreal headerBase()
{
    return StyleInputs::isPad() ? 0 : 20;
}

qreal listFontStep()
{
    return StyleInputs::integerSetting(kListFontKey) * 3 - 6;
}

// Face of the header labels.
QString headerFace(qint64 t)
{
    if (isFlatDark(t))
        return QStringLiteral("Futura-Medium");
    if (t == 56)
        return QStringLiteral("GillSans-Light");
    return QStringLiteral("HelveticaNeue-Bold");
}

} // namespace

StyleManager &StyleManager::sharedManager()
{
    static StyleManager manager;
    return manager;
}

qint64 StyleManager::styleType() const
{
    return StyleInputs::integerSetting(kStyleSelectKey);
}

void StyleManager::setStyleType(qint64 styleType)
{
    StyleInputs::setIntegerSetting(kStyleSelectKey, styleType);
}

bool StyleManager::isSkin(qint64 styleType)
{
    return nameKeys().contains(styleType);
}

QList<qint64> StyleManager::allStyleTypes()
{
    QList<qint64> types = nameKeys().keys();
    std::sort(types.begin(), types.end());
    return types;
}

QString StyleManager::getStyleName(qint64 styleType)
{
    const auto it = nameKeys().constFind(styleType);
    if (it == nameKeys().constEnd())
        return QStringLiteral("?");
    return Localizer::hasKey(*it) ? L(*it) : QString();
}

// Flags and texts.

int StyleManager::statusBarStyle() const
{
    return styleType() == 56 ? 0 : 1;
}

bool StyleManager::isFlatMode() const
{
    return isFlat(styleType());
}

bool StyleManager::isDarkMode() const
{
    return StyleInputs::isDarkMode();
}

bool StyleManager::isTabbarDarkColor() const
{
    return isDarkMode() || StyleInputs::integerSetting(kTabbarColorKey) == 1;
}

QColor StyleManager::pickerBackColor() const
{
    return isDarkMode() ? black() : white();
}

QColor StyleManager::viewBackColor() const
{
    return isDarkMode() ? black() : white();
}

bool StyleManager::dispDateForceUSformat() const
{
    return isGrid(styleType()) || isFlat(styleType());
}

int StyleManager::tableCellSeparatorStyle() const
{
    const qint64 t = styleType();
    if (t == 0 || isDesigner(t) || isMinimal(t) || isFabrics(t) || t == 43 || isFlat(t))
        return 0;
    return 1;
}

QString StyleManager::sectionHeaderString() const
{
    if (isFlat(styleType()))
        return QStringLiteral(" Next");
    if (isGrid(styleType()))
        return QStringLiteral(" Next Schedule");
    return L(QStringLiteral("NEXT EVENT"));
}

// Fonts.

SkinFont StyleManager::lblDispDateFont() const
{
    return {headerFace(styleType()), 37};
}

SkinFont StyleManager::lblDispDateWeekFont() const
{
    return {headerFace(styleType()), 16};
}

SkinFont StyleManager::lblDispDateYearMonthFont() const
{
    return {headerFace(styleType()), 16};
}

SkinFont StyleManager::sectionHeadFont() const
{
    const qint64 t = styleType();
    if (isFlat(t))
        return {QStringLiteral("Futura-Medium"), 13};
    if (t == 43)
        return {QStringLiteral("Helvetica"), 15};
    if (isDesigner(t))
        return {QStringLiteral("HiraKakuProN-W6"), 15};
    return {QStringLiteral("Helvetica-Bold"), 17};
}

SkinFont StyleManager::cellNameTextFont() const
{
    const qint64 t = styleType();
    const qreal step = listFontStep();
    if (t == 50 || t == 51 || t == 52 || t == 53 || t == 55 || t == 58)
        return {QStringLiteral("Helvetica-Bold"), 13 + step};
    if (t == 56)
        return {QStringLiteral("Helvetica"), 13 + step};
    return {QStringLiteral("Helvetica-Bold"), 14 + step};
}

SkinFont StyleManager::cellNoteTextFont() const
{
    return {QStringLiteral("Helvetica"), (isFlat(styleType()) ? 11 : 13) + listFontStep()};
}

SkinFont StyleManager::celldateTextFont() const
{
    if (isFlat(styleType()))
        return {QStringLiteral("Futura-Medium"), 12};
    return {QStringLiteral("Helvetica"), 13};
}

SkinFont StyleManager::enk_time_font() const
{
    const qreal j = CommonLangTools::isJaFormat() ? 0 : -5;
    if (isPlainLook(styleType()))
        return {QStringLiteral("Helvetica-Bold"), 24 + 1.5 * j};
    return {QStringLiteral("Helvetica"), 24 + j};
}

SkinFont StyleManager::enk_date_font() const
{
    return {QStringLiteral("Helvetica-Bold"), CommonLangTools::isJaFormat() ? 14.0 : 11.0};
}

SkinFont StyleManager::enk_title_font() const
{
    const qreal less = CommonLangTools::isJa() ? 0 : 3;
    if (isPlainLook(styleType()))
        return {QStringLiteral("HiraKakuProN-W6"), 16 - less};
    return {QStringLiteral("Helvetica-Bold"), 19 - less};
}

SkinFont StyleManager::enk_btn1p_fontWithMini(bool small) const
{
    qreal size = 15;
    if (!CommonLangTools::isJa())
        size -= 3;
    if (small)
        size -= 3;
    return {QStringLiteral("HiraKakuProN-W6"), size};
}

SkinFont StyleManager::minical_cell_font() const
{
    if (isFlatDark(styleType()))
        return {QStringLiteral("Futura-Medium"), 15};
    if (styleType() == 56)
        return {QStringLiteral("GillSans-Light"), 15};
    return {QString(), 15};
}

// Frames, sizes and offsets.

QRectF StyleManager::changeBtnFrame() const
{
    const qint64 t = styleType();
    if (t == 0 || isMinimal(t))
        return {1, 20, 60, 42};
    if (t == 3 || t == 12)
        return {1, 23, 60, 37};
    if (isGrid(t))
        return {0, 20, 70, 42};
    if (isColors(t))
        return {1, 20, 60, 41};
    if (isDesigner(t))
        return {1, 18, 74, 41};
    if (isFabrics(t))
        return {5, 19, 60, 42};
    if (isFlat(t))
        return {0, 20, 60, 42};
    return {1, 21, 60, 41};
}

qreal StyleManager::lblDispDateYOffset() const
{
    const qreal b = headerBase();
    return isGrid(styleType()) ? b : b - 2;
}

qreal StyleManager::lblDispWeekYOffset() const
{
    const qreal b = headerBase();
    if (isGrid(styleType()))
        return b + 1;
    if (isDesigner(styleType()))
        return b;
    return b - 1;
}

qreal StyleManager::lblDispYearYOffset() const
{
    const qreal b = headerBase();
    return isGrid(styleType()) ? b + 19 : b + 17;
}

QSizeF StyleManager::lblDispDateShadowOffsetSize() const
{
    return styleType() == 20 ? QSizeF(0, -1) : QSizeF(-1, -1);
}

QSizeF StyleManager::lblDispDateWeekShadowOffsetSize() const
{
    return isDesigner(styleType()) ? QSizeF(0, -1) : QSizeF(-1, -1);
}

QSizeF StyleManager::lblDispDateYearMonthShadowOffsetSize() const
{
    return lblDispDateWeekShadowOffsetSize();
}

QRectF StyleManager::addBtnFrameBaseWidth(qreal w) const
{
    if (isFabrics(styleType()))
        return {w - 38, 25, 31, 31};
    if (isDesigner(styleType()))
        return {w - 45, 19, 44, 41};
    return {w - 40, 26, 29, 29};
}

QRectF StyleManager::sectionHeadFrame() const
{
    const qint64 t = styleType();
    const bool low = t == 0 || isGrid(t) || isColors(t) || isDesigner(t) || isMinimal(t) || isFabrics(t);
    return {0, 0, StyleInputs::mainScreenWidth(), low ? 20.0 : 21.0};
}

QRectF StyleManager::sectionHeadFontFrame() const
{
    if (isDesigner(styleType()))
        return {0, -2.5, StyleInputs::mainScreenWidth(), 25};
    return sectionHeadFrame();
}

QSizeF StyleManager::sectionHeadFontShadowOffsetSize() const
{
    const qint64 t = styleType();
    if (t == 0 || isDesigner(t) || isMinimal(t) || isFabrics(t))
        return {0, 1};
    return {1, 1};
}

QRectF StyleManager::checkBtnFrame() const
{
    return {0, 0, 44, 44};
}

qreal StyleManager::enk_btn_3retu_offset() const
{
    const qint64 t = styleType();
    return (t == 1 || t == 3 || t == 4 || isDesigner(t)) ? 0 : 10;
}

QRectF StyleManager::enk_btnLeft_frame() const
{
    return isPlainLook(styleType()) ? QRectF(0, 0, 80, 40) : QRectF(11, 2, 80, 35);
}

QRectF StyleManager::enk_btnCenter_frame() const
{
    return isPlainLook(styleType()) ? QRectF(90, 0, 80, 40) : QRectF(91, 2, 80, 35);
}

QRectF StyleManager::enk_btnRight_frame() const
{
    return isPlainLook(styleType()) ? QRectF(180, 0, 80, 40) : QRectF(171, 2, 80, 35);
}

// Images of the top bar and header.

SkinImage StyleManager::topBarImage() const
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
            return stretchable(QStringLiteral("bgi_bar_%1_1536.png").arg(creature), 0, 400, 0, 150);
        return image(QStringLiteral("QD_bgi_bar_%1.png").arg(creature));
    }
    return image(names.value(t, QStringLiteral("topbar.png")));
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

SkinImage StyleManager::changeBtnOnImage() const
{
    return image(switchNames(styleType()).on);
}

SkinImage StyleManager::changeBtnOffImage() const
{
    return image(switchNames(styleType()).off);
}

SkinImage StyleManager::changeBtnHLImage() const
{
    return image(switchNames(styleType()).offHighlighted);
}

SkinImage StyleManager::changeBtnOnHLImage() const
{
    return image(switchNames(styleType()).onHighlighted);
}

SkinImage StyleManager::addBtnImage() const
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
        return image(QStringLiteral("style_grid_add_icon.png"));
    if (isFlatDark(t))
        return image(QStringLiteral("FLAT_PLUS.png"));
    return image(names.value(t, QStringLiteral("add_def_icon.png")));
}

// Images of the list.

SkinImage StyleManager::sectionHeadImage() const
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
        return image(QStringLiteral("style_grid_section.png"));
    if (isDesigner(t))
        return image(QStringLiteral("qd_bgi_index.png"));
    if (isFabrics(t))
        return image(QStringLiteral("fabric_next.png"));
    if (isFlatDark(t))
        return image(StyleInputs::integerSetting(kTabbarColorKey) != 0 ? QStringLiteral("FLAT_SECTION_HDR.png")
                                                                       : QStringLiteral("FLAT_SECTION_HDR2.png"));
    if (t == 56)
        return image(QStringLiteral("FLAT_SECTION_HDR2.png"));
    return image(names.value(t, QStringLiteral("SectionHeader_default.png")));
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
        return name ? image(QString::fromUtf8(name)) : noImage();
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
        return stretchable(QString::fromLatin1(name), 0, 100, 0, 10);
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

SkinImage StyleManager::cellBackImage() const
{
    return cellImage(styleType(), CellState::Normal);
}

SkinImage StyleManager::cellBackImageRed() const
{
    return cellImage(styleType(), CellState::Overdue);
}

SkinImage StyleManager::cellBackImageYellow() const
{
    return cellImage(styleType(), CellState::Imminent);
}

SkinImage StyleManager::cellBackImageGray() const
{
    return cellImage(styleType(), CellState::Ticked);
}

SkinImage StyleManager::actionBtmImage() const
{
    return image(cellButtons(styleType()).action);
}

SkinImage StyleManager::checkBtnOnImage() const
{
    return image(cellButtons(styleType()).checkOn);
}

SkinImage StyleManager::checkBtnOffImage() const
{
    return image(cellButtons(styleType()).checkOff);
}

SkinImage StyleManager::starBtnOnImage() const
{
    return image(isFlat(styleType()) ? QStringLiteral("FLAT_star_on.png") : QStringLiteral("star_on.png"));
}

SkinImage StyleManager::starBtnOffImage() const
{
    return image(isFlat(styleType()) ? QStringLiteral("FLAT_star_off.png") : QStringLiteral("star_off.png"));
}

// Images of the postpone menu.

SkinImage StyleManager::enk_countDw() const
{
    if (isPlainLook(styleType()))
        return image(QStringLiteral("countDw_minimal.png"));
    if (isFlat(styleType()))
        return image(QStringLiteral("bell-4w.png"));
    return image(QStringLiteral("fukidashi.png"));
}

SkinImage StyleManager::enk_icon1() const
{
    return isPlainLook(styleType()) ? image(QStringLiteral("enk_icon1_minimal.png")) : noImage();
}

namespace {

QString postponeBackground(qint64 t, int which)
{
    const QString n = QString::number(which);
    if (t == 0 || isMinimal(t))
        return QStringLiteral("minimal_postponement_bg%1.png").arg(n);
    if (isGrid(t))
        return QStringLiteral("grid_postponement_bg%1.png").arg(n);
    if (isFabrics(t))
        return QStringLiteral("fabric_postponement_bg%1.png").arg(n);
    if (t == 43)
        return QStringLiteral("ENK_BG.png");
    if (isFlat(t))
        return QStringLiteral("FLAT_enk_bg1.png");
    return QStringLiteral("延期ノート背景.png");
}

// colour: "blue", "red", "yellow" or "dis"; the FLAT and paper names differ.
SkinImage postponeButton(qint64 t, const QString &colour, bool small)
{
    if (isPlainLook(t))
        return image(QStringLiteral("enk_%1btn_%2.png").arg(colour, small ? QStringLiteral("s") : QStringLiteral("minimal")));
    static const QHash<QString, QString> flat{{QStringLiteral("blue"), QStringLiteral("FLAT_enk_blue_btn.png")},
                                              {QStringLiteral("red"), QStringLiteral("FLAT_enk_red_btn.png")},
                                              {QStringLiteral("yellow"), QStringLiteral("FLAT_enk_yellow_btn.png")},
                                              {QStringLiteral("dis"), QStringLiteral("FLAT_enk_gray_btn.png")}};
    static const QHash<QString, QString> paper{{QStringLiteral("blue"), QStringLiteral("付箋紙青.png")},
                                               {QStringLiteral("red"), QStringLiteral("付箋紙赤.png")},
                                               {QStringLiteral("yellow"), QStringLiteral("付箋紙黄.png")},
                                               {QStringLiteral("dis"), QStringLiteral("付箋紙灰.png")}};
    return image(isFlat(t) ? flat.value(colour) : paper.value(colour));
}

} // namespace

SkinImage StyleManager::enk_back1() const
{
    return image(postponeBackground(styleType(), 1));
}

SkinImage StyleManager::enk_back2() const
{
    return image(postponeBackground(styleType(), 2));
}

SkinImage StyleManager::enk_bluebtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("blue"), small);
}

SkinImage StyleManager::enk_redbtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("red"), small);
}

SkinImage StyleManager::enk_yellowbtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("yellow"), small);
}

SkinImage StyleManager::enk_disbtnWithMini(bool small) const
{
    return postponeButton(styleType(), QStringLiteral("dis"), small);
}

// Images of the mini calendar.

SkinImage StyleManager::minical_cell_day() const
{
    return image(isFlat(styleType()) ? QStringLiteral("FLAT_cal_day.png") : QStringLiteral("cal_day.png"));
}

SkinImage StyleManager::minical_cell_today() const
{
    return image(isFlat(styleType()) ? QStringLiteral("FLAT_cal_today.png") : QStringLiteral("cal_today.png"));
}

SkinImage StyleManager::minical_cell_select() const
{
    return image(isFlat(styleType()) ? QStringLiteral("FLAT_cal_select.png") : QStringLiteral("cal_select.png"));
}

// Colours.

QColor StyleManager::topBarBackColor() const
{
    static const QHash<qint64, QColor> colours{
        {0, rgb(88, 170, 62)},   {13, rgb(87, 169, 62)},  {14, rgb(252, 123, 171)}, {15, rgb(219, 185, 41)},
        {16, rgb(79, 105, 128)}, {17, rgb(217, 92, 75)},  {18, rgb(196, 77, 216)},  {19, rgb(80, 219, 197)},
        {30, rgb(130, 159, 197)}, {31, rgb(100, 100, 100)}, {32, rgb(150, 155, 166)}, {40, rgb(111, 111, 111)},
        {41, rgb(68, 68, 68)},   {42, rgb(103, 79, 67)},  {50, rgb(27, 168, 197)},  {51, rgb(201, 8, 19)},
        {52, rgb(188, 165, 34)}, {53, rgb(0, 0, 0)},      {54, rgb(80, 135, 82)},   {55, rgb(204, 76, 216)},
        {56, rgb(248, 248, 248)}, {57, rgb(111, 182, 64)}, {58, rgb(46, 45, 44)},
    };
    const qint64 t = styleType();
    if (isGrid(t) || isDesigner(t))
        return rgb(30, 30, 30);
    return colours.value(t, black());
}

namespace {

// Day number and weekday colours of the header labels.
std::pair<QColor, QColor> headerLabelColours(qint64 t)
{
    auto same = [](const QColor &c) { return std::pair{c, c}; };
    if (t == 0 || isColors(t) || isMinimal(t) || isFabrics(t))
        return same(frac(0.95, 0.95, 0.95));
    if (t == 1)
        return {frac(0.8, 0.8, 0.76), frac(0.66, 0.66, 0.69)};
    if (t == 3)
        return {frac(0.85, 0.9, 0.85), frac(0.9, 1.0, 0.9, 0.8)};
    if (t == 6 || t == 7 || t == 9)
        return same(black());
    if (t == 8 || t == 10 || t == 11 || isFlatDark(t))
        return same(frac(0.99, 0.99, 0.99));
    if (t == 12)
        return {frac(0.9, 0.85, 0.85), frac(1.0, 0.9, 0.9, 0.8)};
    if (isDesigner(t))
        return same(frac(0.99, 0.96, 0.92));
    if (t == 43)
        return same(grey(0.19));
    if (t == 56)
        return same(rgb(255, 59, 48));
    return {frac(1.0, 0.78, 0.36), frac(1.0, 0.49, 0.0)};
}

} // namespace

QColor StyleManager::lblDispDateColor() const
{
    return headerLabelColours(styleType()).first;
}

QColor StyleManager::lblDispDateWeekColor() const
{
    return headerLabelColours(styleType()).second;
}

QColor StyleManager::lblDispDateYearMonthColor() const
{
    return lblDispDateWeekColor();
}

QColor StyleManager::lblDispDateShadowColor() const
{
    const qint64 t = styleType();
    if (t == 0 || isMinimal(t) || isFabrics(t) || t == 43 || isFlat(t))
        return clear();
    if (t == 3 || t == 12)
        return black(0.4);
    if (isGrid(t))
        return black(0.0);
    if (isColors(t))
        return frac(0.95, 0.95, 0.95, 0.0);
    return black();
}

QColor StyleManager::lblDispDateWeekShadowColor() const
{
    return lblDispDateShadowColor();
}

QColor StyleManager::lblDispDateYearMonthShadowColor() const
{
    return lblDispDateShadowColor();
}

QColor StyleManager::sectionHeadFontColor() const
{
    const qint64 t = styleType();
    if (isFlat(t)) {
        switch (StyleInputs::integerSetting(kTabbarColorKey)) {
        case 0:
            return rgb(146, 146, 146);
        case 1:
            return rgb(186, 186, 186);
        default:
            return frac(0.95, 0.95, 0.95);
        }
    }
    if (isDesigner(t))
        return frac(0.266667, 0.239216, 0.211765);
    if (t == 43)
        return darkGrey();
    return frac(0.95, 0.95, 0.95);
}

QColor StyleManager::sectionHeadFontShadowColr() const
{
    const qint64 t = styleType();
    if (isSoft(t))
        return frac(0.101, 0.101, 0.101, 0.45);
    if (isDesigner(t))
        return frac(0.95, 0.93, 0.83);
    if (t == 43 || isFlat(t))
        return clear();
    return black(0.5);
}

QBrush StyleManager::tableBackColor() const
{
    const qint64 t = styleType();
    if (t == 0 || isMinimal(t))
        return frac(0.94, 0.94, 0.94);
    if (isGrid(t))
        return rgb(230, 230, 230);
    if (isDesigner(t)) {
        const QImage tile = ImageStore::sharedInstance().imageNamed(QStringLiteral("qd_bgi_base.png"));
        return tile.isNull() ? QBrush(namedGrey()) : QBrush(tile);
    }
    if (isFabrics(t))
        return rgb(224, 219, 215);
    if (t == 43)
        return rgb(205, 205, 205);
    if (isFlat(t)) {
        switch (StyleInputs::integerSetting(kFlatBackKey)) {
        case 0:
            return grey(0.2);
        case 1:
            return white();
        case 2:
            return lightGrey();
        default:
            return namedGrey();
        }
    }
    return namedGrey();
}

QColor StyleManager::cellNameTextColor() const
{
    return isDesigner(styleType()) ? frac(0.2, 0, 0) : grey(0.19);
}

QColor StyleManager::cellDateTextColor() const
{
    const qint64 t = styleType();
    if ((t >= 50 && t <= 55) || t == 58)
        return grey(0.3);
    if (isDesigner(t))
        return frac(0.2, 0, 0);
    if (t == 56 || t == 57)
        return rgb(146, 146, 146);
    return grey(0.19);
}

QColor StyleManager::enk_fontColor() const
{
    return isFlat(styleType()) ? white() : grey(0.19);
}

QColor StyleManager::enk_shadowColor() const
{
    if (isFlat(styleType()))
        return rgb(210, 210, 210, 0.5);
    if (isSoft(styleType()))
        return rgb(110, 110, 110);
    return grey(0.19);
}
