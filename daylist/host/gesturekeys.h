#pragma once

#include "core/settings/settingskeys.h"

#include <QString>

// The settings of a day list's own gestures, named once. The texts are
// stored in the users' settings, so they never change.
namespace GestureKeys {

// 0: a left swipe shows the next day, a right swipe the day before; any
// other value the reverse.
inline const QString &USERDEF_DERUR_DIRECTION = SettingsKeys::USERDEF_DERUR_DIRECTION;
// Non-zero: taps on the side thirds below the rows act like swipes.
inline const QString USERDEF_YOHAKU_TAP_SIDE = QStringLiteral("USERDEF_YOHAKU_TAP_SIDE");
// A tap on the middle third below the rows: 1 add, 2 mini calendar,
// 3 show-ticked switch, other values nothing.
inline const QString USERDEF_YOHAKU_TAP_CENTER = QStringLiteral("USERDEF_YOHAKU_TAP_CENTER");

} // namespace GestureKeys
