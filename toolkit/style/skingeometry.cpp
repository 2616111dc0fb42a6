#include "toolkit/style/skingeometry.h"

#include "toolkit/style/skinfamily.h"
#include "toolkit/style/styleinputs.h"

using namespace SkinFamily;

namespace {

qreal headerBase()
{
    return StyleInputs::isPad() ? 0 : 20;
}

} // namespace

QRectF SkinGeometry::changeBtnFrame() const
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

qreal SkinGeometry::lblDispDateYOffset() const
{
    const qreal b = headerBase();
    return isGrid(styleType()) ? b : b - 2;
}

qreal SkinGeometry::lblDispWeekYOffset() const
{
    const qreal b = headerBase();
    if (isGrid(styleType()))
        return b + 1;
    if (isDesigner(styleType()))
        return b;
    return b - 1;
}

qreal SkinGeometry::lblDispYearYOffset() const
{
    const qreal b = headerBase();
    return isGrid(styleType()) ? b + 19 : b + 17;
}

QSizeF SkinGeometry::lblDispDateShadowOffsetSize() const
{
    return styleType() == 20 ? QSizeF(0, -1) : QSizeF(-1, -1);
}

QSizeF SkinGeometry::lblDispDateWeekShadowOffsetSize() const
{
    return isDesigner(styleType()) ? QSizeF(0, -1) : QSizeF(-1, -1);
}

QSizeF SkinGeometry::lblDispDateYearMonthShadowOffsetSize() const
{
    return lblDispDateWeekShadowOffsetSize();
}

QRectF SkinGeometry::addBtnFrameBaseWidth(qreal w) const
{
    if (isFabrics(styleType()))
        return {w - 38, 25, 31, 31};
    if (isDesigner(styleType()))
        return {w - 45, 19, 44, 41};
    return {w - 40, 26, 29, 29};
}

QRectF SkinGeometry::sectionHeadFrame() const
{
    const qint64 t = styleType();
    const bool low = t == 0 || isGrid(t) || isColors(t) || isDesigner(t) || isMinimal(t) || isFabrics(t);
    return {0, 0, StyleInputs::mainScreenWidth(), low ? 20.0 : 21.0};
}

QRectF SkinGeometry::sectionHeadFontFrame() const
{
    if (isDesigner(styleType()))
        return {0, -2.5, StyleInputs::mainScreenWidth(), 25};
    return sectionHeadFrame();
}

QSizeF SkinGeometry::sectionHeadFontShadowOffsetSize() const
{
    const qint64 t = styleType();
    if (t == 0 || isDesigner(t) || isMinimal(t) || isFabrics(t))
        return {0, 1};
    return {1, 1};
}

QRectF SkinGeometry::checkBtnFrame() const
{
    return {0, 0, 44, 44};
}

qreal SkinGeometry::enk_btn_3retu_offset() const
{
    const qint64 t = styleType();
    return (t == 1 || t == 3 || t == 4 || isDesigner(t)) ? 0 : 10;
}

QRectF SkinGeometry::enk_btnLeft_frame() const
{
    return isPlainLook(styleType()) ? QRectF(0, 0, 80, 40) : QRectF(11, 2, 80, 35);
}

QRectF SkinGeometry::enk_btnCenter_frame() const
{
    return isPlainLook(styleType()) ? QRectF(90, 0, 80, 40) : QRectF(91, 2, 80, 35);
}

QRectF SkinGeometry::enk_btnRight_frame() const
{
    return isPlainLook(styleType()) ? QRectF(180, 0, 80, 40) : QRectF(171, 2, 80, 35);
}
