#pragma once

#include <QString>

// The quick bar's settings, named once. The texts are stored in the users'
// settings, so they never change.
namespace QuickBarKeys {

// 0: the minute bar offers :15, :30, :45; otherwise :10 to :50.
inline const QString USERDEF_QUICKBAR_MIN_TYPE = QStringLiteral("USERDEF_QUICKBAR_MIN_TYPE");
// 0: a long press on an hour opens its minute bar; otherwise a long press on
// any menu button asks for the calendar of the new event first.
inline const QString USERDEF_QUICKBAR_LPRESS_CALSEL = QStringLiteral("USERDEF_QUICKBAR_LPRESS_CALSEL");

} // namespace QuickBarKeys
