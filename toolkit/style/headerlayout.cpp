#include "toolkit/style/headerlayout.h"

#include "toolkit/style/stylemanager.h"

HeaderLayout HeaderLayout::forBarWidth(const StyleManager &skins, qreal barWidth)
{
    const qreal x = barWidth / 2 - 70;
    HeaderLayout layout;
    layout.date = QRectF(x, skins.lblDispDateYOffset(), 60, 44);
    layout.week = QRectF(x + 66, skins.lblDispWeekYOffset() + 4, 100, 20);
    layout.yearMonth = QRectF(x + 66, skins.lblDispYearYOffset() + 4, 100, 20);
    return layout;
}
