#include "toolkit/style/skincolors.h"

#include "core/settings/settingskeys.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/style/skinfamily.h"
#include "toolkit/style/styleinputs.h"

#include <QHash>

#include <utility>

using namespace SkinFamily;

namespace {

const QString &kTabbarColorKey = SettingsKeys::USERDEF_SETTINGS_TABBARCOLOR_TYPE;
const QString &kFlatBackKey = SettingsKeys::USERDEF_FLATSKIN_BACKCOLOR;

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

} // namespace

QColor SkinColors::pickerBackColor() const
{
    return StyleInputs::isDarkMode() ? black() : white();
}

QColor SkinColors::viewBackColor() const
{
    return StyleInputs::isDarkMode() ? black() : white();
}

QColor SkinColors::topBarBackColor() const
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

QColor SkinColors::lblDispDateColor() const
{
    return headerLabelColours(styleType()).first;
}

QColor SkinColors::lblDispDateWeekColor() const
{
    return headerLabelColours(styleType()).second;
}

QColor SkinColors::lblDispDateYearMonthColor() const
{
    return lblDispDateWeekColor();
}

QColor SkinColors::lblDispDateShadowColor() const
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

QColor SkinColors::lblDispDateWeekShadowColor() const
{
    return lblDispDateShadowColor();
}

QColor SkinColors::lblDispDateYearMonthShadowColor() const
{
    return lblDispDateShadowColor();
}

QColor SkinColors::sectionHeadFontColor() const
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

QColor SkinColors::sectionHeadFontShadowColr() const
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

QBrush SkinColors::tableBackColor() const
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

QColor SkinColors::cellNameTextColor() const
{
    return isDesigner(styleType()) ? frac(0.2, 0, 0) : grey(0.19);
}

QColor SkinColors::cellDateTextColor() const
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

QColor SkinColors::enk_fontColor() const
{
    return isFlat(styleType()) ? white() : grey(0.19);
}

QColor SkinColors::enk_shadowColor() const
{
    if (isFlat(styleType()))
        return rgb(210, 210, 210, 0.5);
    if (isSoft(styleType()))
        return rgb(110, 110, 110);
    return grey(0.19);
}
