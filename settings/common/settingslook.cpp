#include "settings/common/settingslook.h"

#include "toolkit/style/listlook.h"

namespace {

bool dark()
{
    return ListLook::dark();
}

} // namespace

namespace SettingsLook {

QColor listBackColor()
{
    return dark() ? QColor(Qt::black) : QColor(0xf2, 0xf2, 0xf7);
}

QColor rowBackColor()
{
    return ListLook::rowBackColor();
}

QColor rowTextColor()
{
    return ListLook::rowTextColor();
}

QColor highlightColor()
{
    return dark() ? QColor(0x1f, 0x4e, 0x8c) : QColor(0xbf, 0xdb, 0xfe);
}

QColor separatorColor()
{
    return ListLook::separatorColor();
}

QColor checkColor()
{
    return ListLook::tintColor();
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
