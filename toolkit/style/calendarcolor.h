#pragma once

#include "core/calendar/calendarcolorutil.h"

#include <QColor>

// The core's colour values as the widgets' colours and back.
namespace CalendarColor {

// Grey for a colour that is not valid (a calendar without one).
inline QColor toQColor(const RgbaColor &color)
{
    if (!color.valid)
        return QColor(Qt::gray);
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

inline RgbaColor fromQColor(const QColor &color)
{
    if (!color.isValid())
        return {};
    const QColor rgb = color.toRgb();
    return RgbaColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

// The colour a calendar is painted in: its own or the one the user gave it.
inline QColor displayColor(const EventCalendar &calendar)
{
    return toQColor(CalendarColorUtil::getCalColor(calendar));
}

} // namespace CalendarColor
