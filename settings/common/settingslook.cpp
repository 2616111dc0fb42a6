#include "settings/common/settingslook.h"

#include "toolkit/style/stylemanager.h"

namespace {

bool dark()
{
    return StyleManager::sharedManager().isDarkMode();
}

} // namespace

namespace SettingsLook {

QColor listBackColor()
{
    return dark() ? QColor(Qt::black) : QColor(0xf2, 0xf2, 0xf7);
}

QColor rowBackColor()
{
    return dark() ? QColor(0x1c, 0x1c, 0x1e) : QColor(Qt::white);
}

QColor rowTextColor()
{
    return dark() ? QColor(Qt::white) : QColor(Qt::black);
}

QColor highlightColor()
{
    return dark() ? QColor(0x1f, 0x4e, 0x8c) : QColor(0xbf, 0xdb, 0xfe);
}

QColor separatorColor()
{
    return dark() ? QColor(0x38, 0x38, 0x3a) : QColor(0xd9, 0xd9, 0xdc);
}

QColor checkColor()
{
    return dark() ? QColor(0x4d, 0xa3, 0xff) : QColor(0x00, 0x6e, 0xe6);
}

QColor disclosureColor()
{
    return dark() ? QColor(0x63, 0x63, 0x66) : QColor(0xc4, 0xc4, 0xc7);
}

QColor bandTextColor()
{
    return dark() ? QColor(0x8e, 0x8e, 0x93) : QColor(0x6d, 0x6d, 0x72);
}

} // namespace SettingsLook
