#pragma once

#include "daylist/rows/deruractioncell.h"

// The four swipes of a day list's rows and what offers them: a short swipe
// right ticks, a long one deletes (unless the settings take delete off the
// swipe), a short swipe left opens the postpone menu, a long one hands the
// event to the linked application (only when one is linked).
namespace SwipeStates {

inline const QString kCheckIcon = QStringLiteral("sw_check.png");
inline const QString kDeleteIcon = QStringLiteral("sw_closs.png");
inline const QString kPostponeIcon = QStringLiteral("sw_next.png");
inline const QString kHandOverIcon = QStringLiteral("sw_sound.png");
inline const QColor kCheckColor{65, 210, 70};
inline const QColor kDeleteColor{232, 81, 14};
inline const QColor kPostponeColor{27, 154, 254};
inline const QColor kHandOverColor{254, 217, 56};

// The slots as the settings have them now.
DerurSlots current();

} // namespace SwipeStates
