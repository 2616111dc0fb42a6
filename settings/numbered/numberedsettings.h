#pragma once

class SettingsViewController;
struct SettingsMenuEntry;

// The actions of the numbered settings: each opens its setting's chooser or
// screen on the settings screen's navigation stack, configured as its group
// asks. The catalogue names them by number.
namespace NumberedSettings {

using Action = void (*)(const SettingsMenuEntry &entry, SettingsViewController &screen);

// Notifications and hand-over: 0 to 3.
void openLinkTarget(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openReminders(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openMapApp(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openSnippets(const SettingsMenuEntry &entry, SettingsViewController &screen);

// Operation: 4, 5, 6, 8 to 12, 40, 44.
void openQuickBar(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openToolbarLow(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openPostponeMenuSettings(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openMailOnSwipe(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTweetOnSwipe(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openBlankAreaTap(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openSwipeDirection(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openLongPress(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openDeleteOnSwipe(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openShortcutMenu(const SettingsMenuEntry &entry, SettingsViewController &screen);

// Display: 13 to 22, 41, 42.
void openWeek(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTabs(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openAllDayPosition(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openFontSize(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openNotesInList(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openOverDays(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTips(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTodayOnStart(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTickedShown(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openRowParts(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTabBarColour(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openColourWidth(const SettingsMenuEntry &entry, SettingsViewController &screen);

// New events and ticking: 36 to 38, 43.
void openEventLength(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTickRewrite(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openStarOnNew(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openPostponeNote(const SettingsMenuEntry &entry, SettingsViewController &screen);

// Basic: 24 to 32.
void openSkins(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openTabBadge(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openAppBadge(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openBackgroundFetch(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openCloudCopy(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openKeepAwake(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openSoundSet(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openCalendarRecheck(const SettingsMenuEntry &entry, SettingsViewController &screen);
void openAutoDeleteCalendar(const SettingsMenuEntry &entry, SettingsViewController &screen);

} // namespace NumberedSettings
