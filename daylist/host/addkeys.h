#pragma once

#include "core/settings/settingskeys.h"

#include <QString>

// The settings an add from a day list reads, named once. The texts are
// stored in the users' settings, so they never change.
namespace AddKeys {

// The calendar of new events, and of those a URL command adds.
inline const QString &USERDEF_SETTINGS_DEF_CALENDAR = SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR;
inline const QString &USERDEF_SETTINGS_AFTERREAD_CALENDAR = SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR;
// Non-zero: an add from the quick bar opens the editor at its title entry.
inline const QString USERDEF_QUICKBAR_QUICKENTRY = QStringLiteral("USERDEF_QUICKBAR_QUICKENTRY");
// 1: new events start starred.
inline const QString USERDEF_SETTINGS_DEFAULT_STARON = QStringLiteral("USERDEF_SETTINGS_DEFAULT_STARON");

} // namespace AddKeys
