#pragma once

#include <QRectF>

class StyleManager;

// Where the day header's three labels sit on the top bar: the day number
// right-aligned just left of the middle, the weekday and the year-month
// beside it, at the skin's heights. The skin gallery draws them there and the
// skin tests measure their contrast over the bar there.
struct HeaderLayout
{
    QRectF date;
    QRectF week;
    QRectF yearMonth;

    static HeaderLayout forBarWidth(const StyleManager &skins, qreal barWidth);
};
