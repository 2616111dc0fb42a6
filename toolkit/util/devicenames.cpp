#include "toolkit/util/devicenames.h"

#include <sys/utsname.h>

#include <iterator>

namespace {

struct Entry
{
    const char *identifier;
    const char *name;
};

// Compared entry by entry; the first equal identifier wins.
const Entry kNames[] = {
    {"iPhone1,1", "iPhone 1G"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4 (GSM)"},
    {"iPhone3,3", "iPhone 4 (CDMA)"},
    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5 (GSM)"},
    {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
    {"iPhone5,3", "iPhone 5c (GSM)"},
    {"iPhone5,4", "iPhone 5c (GSM+CDMA)"},
    {"iPhone6,1", "iPhone 5s (GSM)"},
    {"iPhone6,2", "iPhone 5s (GSM+CDMA)"},
    {"iPod1,1", "iPod Touch 1G"},
    {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"},
    {"iPod5,1", "iPod Touch 5G"},
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"iPad2,4", "iPad 2 (WiFi)"},
    {"iPad2,5", "iPad Mini (WiFi)"},
    {"iPad2,6", "iPad Mini (GSM)"},
    {"iPad2,7", "iPad Mini (GSM+CDMA)"},
    {"iPad3,1", "iPad 3 (WiFi)"},
    {"iPad3,2", "iPad 3 (GSM+CDMA)"},
    {"iPad3,3", "iPad 3 (GSM)"},
    {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4 (GSM)"},
    {"iPad3,6", "iPad 4 (GSM+CDMA)"},
    {"iPad4,1", "iPad Air (WiFi)"},
    {"iPad4,2", "iPad Air (GSM)"},
    {"iPad4,4", "iPad Mini Retina (WiFi)"},
    {"iPad4,5", "iPad Mini Retina (GSM)"},
    {"i386", "Simulator"},
    {"x86_64", "Simulator"},
};

// The one character at position as a number; no character or no digit reads 0.
int digitAt(const QString &text, qsizetype position)
{
    if (position >= text.size())
        return 0;
    const QChar c = text.at(position);
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

QString DeviceNames::platformName()
{
    struct utsname names {};
    if (uname(&names) != 0)
        return {};
    return QString::fromUtf8(names.machine);
}

QString DeviceNames::platformString()
{
    return platformStringFor(platformName());
}

QString DeviceNames::platformStringFor(const QString &identifier)
{
    for (const Entry &entry : kNames)
        if (identifier == QLatin1String(entry.identifier))
            return QString::fromLatin1(entry.name);
    return identifier;
}

bool DeviceNames::isShadowAvailableFor(const QString &identifier)
{
    if (identifier.contains(QLatin1String("iPhone")))
        return digitAt(identifier, 6) >= 5;
    if (identifier.contains(QLatin1String("iPad")))
        return digitAt(identifier, 4) >= 4;
    return false;
}

bool DeviceNames::isShadowAvailable()
{
    return isShadowAvailableFor(platformName());
}
