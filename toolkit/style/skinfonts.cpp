#include "toolkit/style/skinfonts.h"

#include "core/foundation/commonlangtools.h"
#include "core/settings/settingskeys.h"
#include "toolkit/style/skinfamily.h"
#include "toolkit/style/styleinputs.h"

using namespace SkinFamily;

namespace {

const QString &kListFontKey = SettingsKeys::USERDEF_SETTINGS_LISTFONTSIZE;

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

SkinFont SkinFonts::lblDispDateFont() const
{
    return {headerFace(styleType()), 37};
}

SkinFont SkinFonts::lblDispDateWeekFont() const
{
    return {headerFace(styleType()), 16};
}

SkinFont SkinFonts::lblDispDateYearMonthFont() const
{
    return {headerFace(styleType()), 16};
}

SkinFont SkinFonts::sectionHeadFont() const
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

SkinFont SkinFonts::cellNameTextFont() const
{
    const qint64 t = styleType();
    const qreal step = listFontStep();
    if (t == 50 || t == 51 || t == 52 || t == 53 || t == 55 || t == 58)
        return {QStringLiteral("Helvetica-Bold"), 13 + step};
    if (t == 56)
        return {QStringLiteral("Helvetica"), 13 + step};
    return {QStringLiteral("Helvetica-Bold"), 14 + step};
}

SkinFont SkinFonts::cellNoteTextFont() const
{
    return {QStringLiteral("Helvetica"), (isFlat(styleType()) ? 11 : 13) + listFontStep()};
}

SkinFont SkinFonts::celldateTextFont() const
{
    if (isFlat(styleType()))
        return {QStringLiteral("Futura-Medium"), 12};
    return {QStringLiteral("Helvetica"), 13};
}

SkinFont SkinFonts::enk_time_font() const
{
    const qreal j = CommonLangTools::isJaFormat() ? 0 : -5;
    if (isPlainLook(styleType()))
        return {QStringLiteral("Helvetica-Bold"), 24 + 1.5 * j};
    return {QStringLiteral("Helvetica"), 24 + j};
}

SkinFont SkinFonts::enk_date_font() const
{
    return {QStringLiteral("Helvetica-Bold"), CommonLangTools::isJaFormat() ? 14.0 : 11.0};
}

SkinFont SkinFonts::enk_title_font() const
{
    const qreal less = CommonLangTools::isJa() ? 0 : 3;
    if (isPlainLook(styleType()))
        return {QStringLiteral("HiraKakuProN-W6"), 16 - less};
    return {QStringLiteral("Helvetica-Bold"), 19 - less};
}

SkinFont SkinFonts::enk_btn1p_fontWithMini(bool small) const
{
    qreal size = 15;
    if (!CommonLangTools::isJa())
        size -= 3;
    if (small)
        size -= 3;
    return {QStringLiteral("HiraKakuProN-W6"), size};
}

SkinFont SkinFonts::minical_cell_font() const
{
    if (isFlatDark(styleType()))
        return {QStringLiteral("Futura-Medium"), 15};
    if (styleType() == 56)
        return {QStringLiteral("GillSans-Light"), 15};
    return {QString(), 15};
}
