#pragma once

#include "core/store/eventcalendar.h"

#include <QString>

// A colour as fractions from 0 to 1 (the core has no GUI colour type; the
// screens turn it into theirs).
struct RgbaColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool valid = false;

    static RgbaColor fromRgbF(double red, double green, double blue, double alpha = 1);
    // "#rgb" or "#rrggbb"; invalid otherwise.
    static RgbaColor fromName(const QString &name);
    bool operator==(const RgbaColor &other) const = default;
};

// A colour per calendar, kept in the settings ("CALCOLOR_<identifier>"), that
// replaces the calendar's own colour in the lists and choosers.
class CalendarColorUtil
{
public:
    static RgbaColor getCalColor(const EventCalendar &calendar);
    static void setColor(const RgbaColor &color, const EventCalendar &calendar);
    static void resetColor(const EventCalendar &calendar);

    // "<colour space> red green blue alpha".
    static QString stringFromUIColor(const RgbaColor &color);
    // Invalid when the text has fewer than five blank-separated parts.
    static RgbaColor colorFromNSString(const QString &text);

    static QString settingsKey(const EventCalendar &calendar);
};
