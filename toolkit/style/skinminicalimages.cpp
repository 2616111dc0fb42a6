#include "toolkit/style/skinminicalimages.h"

#include "toolkit/style/skinfamily.h"

using namespace SkinFamily;

SkinImage SkinMiniCalImages::minical_cell_day() const
{
    return SkinImage::named(isFlat(styleType()) ? QStringLiteral("FLAT_cal_day.png")
                                                : QStringLiteral("cal_day.png"));
}

SkinImage SkinMiniCalImages::minical_cell_today() const
{
    return SkinImage::named(isFlat(styleType()) ? QStringLiteral("FLAT_cal_today.png")
                                                : QStringLiteral("cal_today.png"));
}

SkinImage SkinMiniCalImages::minical_cell_select() const
{
    return SkinImage::named(isFlat(styleType()) ? QStringLiteral("FLAT_cal_select.png")
                                                : QStringLiteral("cal_select.png"));
}
