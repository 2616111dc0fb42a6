#pragma once

class SettingsCell;
class SettingsMenuContext;
struct SettingsMenuEntry;

// What the calendar settings of the settings tab do, for the catalogue's
// table; the other numbers' choosers are NumberedSettings.
namespace SettingsMenuActions {

// The rows that differ from the common one: the calendar of automatic
// deletion after its text; the widget's two calendar rows as radio buttons.
void fillAutoDeleteCalendar(const SettingsMenuEntry &entry, SettingsCell &cell);
void fillWidgetCalendarRadio(const SettingsMenuEntry &entry, SettingsCell &cell);

// 23: ends the calendar filter, then the calendar choice list.
void openCalendarChoice(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
// 34 and 35: the calendar for new events and for events added by URL.
void openDefaultCalendar(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openAfterReadCalendar(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
// 45: the widget shows the application's calendars; 46: its own list.
void useAppCalendarsForWidget(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openWidgetCalendarChoice(const SettingsMenuEntry &entry, SettingsMenuContext &screen);

} // namespace SettingsMenuActions
