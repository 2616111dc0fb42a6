#pragma once

#include <QColor>

// The colours the settings screens share, in the light or the dark
// appearance of the moment: grouped lists of white (or near-black) rows on
// a grey ground, with grey bands of text above and below sections.
namespace SettingsLook {

QColor listBackColor();
QColor rowBackColor();
QColor rowTextColor();
// A touched row.
QColor highlightColor();
QColor separatorColor();
// Check marks and disclosure arrows.
QColor checkColor();
QColor disclosureColor();
QColor bandTextColor();

} // namespace SettingsLook
