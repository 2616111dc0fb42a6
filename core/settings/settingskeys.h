#pragma once

#include <QString>

// Stored keys that more than one file reads or writes. The texts are stored in
// the users' settings files, so they never change (misspellings included).
namespace SettingsKeys {

// The calendars chosen for the lists, in the standard user defaults: two
// parallel arrays of identifiers and titles, and the saved choice that exists
// exactly while the single-calendar filter is on.
inline const QString choiceCalendarName = QStringLiteral("choiceCalendarName");
inline const QString choiceCalendarTitle = QStringLiteral("choiceCalendarTitle");
inline const QString choiceCalendarBKName = QStringLiteral("choiceCalendarBKName");

} // namespace SettingsKeys
