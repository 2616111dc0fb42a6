#pragma once

#include <QColor>
#include <QFont>

// The colours and fonts the information screens share, asked of the skin
// registry at each call: plain screens follow the dark appearance, bars the
// dark-bar setting.
namespace InfoLook {

QColor background();
QColor text();
QColor secondaryText();
QColor separator();
// Bars: dark grey with white items, or white with dark-grey items.
QColor barBackground();
QColor barItem();
// The system font at a pixel size.
QFont font(int pixelSize, bool bold = false);

} // namespace InfoLook
