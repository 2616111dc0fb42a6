#pragma once

#include "toolkit/style/skinfont.h"

#include <QFont>

// Fonts sized in the screens' points. A point of the screens is a logical
// pixel here, whereas QFont's points follow the screen's dots per inch (14 pt
// would draw 19 pixels tall at 96 dpi), so the size is set in pixels.
namespace PointFont {

// The installed face that stands in for a named one, points as pixels.
QFont of(const SkinFont &font);
// The system's face, regular and bold.
QFont system(qreal points);
QFont boldSystem(qreal points);

} // namespace PointFont
