#pragma once

#include "toolkit/style/stylemanager.h"

#include <QColor>

// The colours the grouped lists of rows share (the settings' and the
// editor's), in the light or the dark appearance of the moment.
namespace ListLook {

inline bool dark()
{
    return StyleManager::sharedManager().isDarkMode();
}
inline QColor rowBackColor()
{
    return dark() ? QColor(0x1c, 0x1c, 0x1e) : QColor(Qt::white);
}
inline QColor rowTextColor()
{
    return dark() ? QColor(Qt::white) : QColor(Qt::black);
}
inline QColor separatorColor()
{
    return dark() ? QColor(0x38, 0x38, 0x3a) : QColor(0xd9, 0xd9, 0xdc);
}
// Check marks, and the links of the bars above the lists.
inline QColor tintColor()
{
    return dark() ? QColor(0x4d, 0xa3, 0xff) : QColor(0x00, 0x6e, 0xe6);
}

} // namespace ListLook
