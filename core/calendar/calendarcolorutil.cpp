#include "core/calendar/calendarcolorutil.h"

#include "core/settings/userdefmanager.h"

#include <algorithm>
#include <cmath>

namespace {

// Stored texts are short; anything longer did not come from here.
constexpr int kMaxColorTextLength = 256;

double clampUnit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

RgbaColor RgbaColor::fromRgbF(double red, double green, double blue, double alpha)
{
    return {clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha), true};
}

RgbaColor RgbaColor::fromName(const QString &name)
{
    if (!name.startsWith(u'#'))
        return {};
    const QString hex = name.mid(1);
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return {};
    if (hex.size() == 6)
        return fromRgbF(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0);
    if (hex.size() == 3)
        return fromRgbF(((value >> 8) & 0xf) / 15.0, ((value >> 4) & 0xf) / 15.0, (value & 0xf) / 15.0);
    return {};
}

QString CalendarColorUtil::settingsKey(const EventCalendar &calendar)
{
    return QStringLiteral("CALCOLOR_%1").arg(calendar.calendarIdentifier());
}

RgbaColor CalendarColorUtil::getCalColor(const EventCalendar &calendar)
{
    const QString stored = UserDefManager::sharedManager()->stringForKey(settingsKey(calendar));
    if (!stored.isNull()) {
        const RgbaColor color = colorFromNSString(stored);
        if (color.valid)
            return color;
    }
    return RgbaColor::fromName(calendar.color());
}

void CalendarColorUtil::setColor(const RgbaColor &color, const EventCalendar &calendar)
{
    if (!color.valid || calendar.isNull())
        return;
    UserDefManager::sharedManager()->setString(stringFromUIColor(color), settingsKey(calendar));
}

void CalendarColorUtil::resetColor(const EventCalendar &calendar)
{
    UserDefManager::sharedManager()->removeObjectForKey(settingsKey(calendar));
}

QString CalendarColorUtil::stringFromUIColor(const RgbaColor &color)
{
    return QStringLiteral("sRGB %1 %2 %3 %4")
        .arg(color.red, 0, 'g', 6)
        .arg(color.green, 0, 'g', 6)
        .arg(color.blue, 0, 'g', 6)
        .arg(color.alpha, 0, 'g', 6);
}

RgbaColor CalendarColorUtil::colorFromNSString(const QString &text)
{
    if (text.size() > kMaxColorTextLength)
        return {};
    const QStringList parts = text.split(u' ');
    if (parts.size() < 5)
        return {};
    // A part that is no number reads as 0; toDouble answers 0 for it.
    return RgbaColor::fromRgbF(parts.at(1).toDouble(), parts.at(2).toDouble(), parts.at(3).toDouble(),
                               parts.at(4).toDouble());
}
