#pragma once

#include "core/settings/settingskeys.h"

#include <QString>

// The settings the day list reads, named once. The texts are stored in the
// users' settings, so they never change.
namespace DayListKeys {

// 1: timed events above the all-day events; otherwise all-day events first.
inline const QString USERDEF_ALLDAYUNDER = QStringLiteral("USERDEF_ALLDAYUNDER");
// Non-zero: a new list shows ticked events.
inline const QString USERDEF_SETTINGS_DEF_COMP_DISP = QStringLiteral("USERDEF_SETTINGS_DEF_COMP_DISP");
// The pull-down action; 4: no pull-down control.
inline const QString &USERDEF_SETTINGS_PULLTO_SETTING = SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING;
// The quick bar: off (non-zero), and its larger buttons (1).
inline const QString USERDEF_QUICKBAR_OFF = QStringLiteral("USERDEF_QUICKBAR_OFF");
inline const QString USERDEF_QUICKBAR_LARGE = QStringLiteral("USERDEF_QUICKBAR_LARGE");
// Set while the start-up check is still to run.
inline const QString &NEED_STARTUPCHECK = SettingsKeys::NEED_STARTUPCHECK;
// What the tab badge counts: 0 unticked events, 1 overdue ones, other: left alone.
inline const QString USERDEF_BADGEMODE = QStringLiteral("USERDEF_BADGEMODE");
// What the application badge shows: 0 nothing, 1 unticked, 2 overdue, other: left alone.
inline const QString USERDEF_APP_BADGE = QStringLiteral("USERDEF_APP_BADGE");

// Rows.
// 1: thin calendar colour bar; otherwise wide.
inline const QString USERDEF_SETTINGS_CAL_COLOR_WIDTH = QStringLiteral("USERDEF_SETTINGS_CAL_COLOR_WIDTH");
// Non-zero: a notes line under a one-line title.
inline const QString USERDEF_SETTINGS_LISTNOTE = QStringLiteral("USERDEF_SETTINGS_LISTNOTE");
// Non-zero: stars are switched off.
inline const QString &USERDEF_STAR_HIDE = SettingsKeys::USERDEF_STAR_HIDE;
// 1: a bell before the title of an event with alarms.
inline const QString USERDEF_SETTINGS_CALNODISP = QStringLiteral("USERDEF_SETTINGS_CALNODISP");

// Row actions.
// Non-zero: a long swipe to the right does not delete (it ticks, as a short one).
inline const QString USERDEF_DERUR_IN_DELCMD = QStringLiteral("USERDEF_DERUR_IN_DELCMD");
// The linked application a long swipe to the left hands the event to; 0: none.
inline const QString &USERDEF_VRL_LINK_ON = SettingsKeys::USERDEF_VRL_LINK_ON;
// A long press on a row: 1 asks for the cancel mark, 2 moves the event to
// another calendar, anything else does nothing.
inline const QString USERDEF_CEL_LONGPRES_ACTION = QStringLiteral("USERDEF_CEL_LONGPRES_ACTION");
// The morning question after an early tick of a starred event: absent or 1
// asks, anything else (0 after "never ask again") does not.
inline const QString &USERDEF_STAR_BACK2YEST = SettingsKeys::USERDEF_STAR_BACK2YEST;
// The cancel mark's text: 0 to 5 choose one of six, anything else none.
inline const QString &USERDEF_CxA_TITLE = SettingsKeys::USERDEF_CxA_TITLE;
// Check-to-action on (non-zero): the morning question may be asked.
inline const QString &USERDEF_C2A_ON = SettingsKeys::USERDEF_C2A_ON;
// The first time band, which ends the morning.
inline const QString &USERDEF_ZURASI_TIMEZONE1 = SettingsKeys::USERDEF_ZURASI_TIMEZONE1;
// 00:00 of the day the application last came to the front.
inline const QString &USERDEF_LASTUSEDATE1 = SettingsKeys::USERDEF_LASTUSEDATE1;

} // namespace DayListKeys
