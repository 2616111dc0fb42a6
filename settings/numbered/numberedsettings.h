/*
 * Declares one free function per numbered setting, each with the Action signature. That signature
 * is the same as SettingsMenuEntry::Action, so a catalogue table can hold these functions
 * directly. Each receives the tapped entry, whose textKey gives the title, and the context, whose
 * host and pushScreen it uses to build and show its screen. All return void, so the caller cannot
 * tell whether anything was pushed.
 */
#pragma once

// Forward declarations are enough, since only references cross this interface.
class SettingsMenuContext;
struct SettingsMenuEntry;

// The actions of the numbered settings: each opens its setting's chooser or
// screen on the settings screen's navigation stack, configured as its group
// asks. The catalogue names them by number.
namespace NumberedSettings {

using Action = void (*)(const SettingsMenuEntry &entry, SettingsMenuContext &screen);

// Notifications and hand-over: 0 to 3.
void openLinkTarget(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
// Its band switches show the times set on the postpone-menu screen.
void openReminders(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openMapApp(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
// Besides its enabled/disabled list, it offers a button that asks the application to fetch
// snippets.
void openSnippets(const SettingsMenuEntry &entry, SettingsMenuContext &screen);

// Operation: 4, 5, 6, 8 to 12, 40, 44.
void openQuickBar(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openToolbarLow(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
// Ignores the entry and pushes the postpone-menu settings screen instead of a chooser.
void openPostponeMenuSettings(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openMailOnSwipe(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openTweetOnSwipe(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openBlankAreaTap(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openSwipeDirection(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openLongPress(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openDeleteOnSwipe(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openShortcutMenu(const SettingsMenuEntry &entry, SettingsMenuContext &screen);

// Display: 13 to 22, 41, 42.
void openWeek(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openTabs(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openAllDayPosition(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openFontSize(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openNotesInList(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openOverDays(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openTips(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openTodayOnStart(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openTickedShown(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openRowParts(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
// This and the next push choosers that rebuild the tabs after every choice.
void openTabBarColour(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openColourWidth(const SettingsMenuEntry &entry, SettingsMenuContext &screen);

// New events and ticking: 36 to 38, 43.
void openEventLength(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
// Its title list and time list both start with the same none text.
void openTickRewrite(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openStarOnNew(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openPostponeNote(const SettingsMenuEntry &entry, SettingsMenuContext &screen);

// Basic: 24 to 32.
void openSkins(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openTabBadge(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openAppBadge(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openBackgroundFetch(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openCloudCopy(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openKeepAwake(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openSoundSet(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openCalendarRecheck(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
void openAutoDeleteCalendar(const SettingsMenuEntry &entry, SettingsMenuContext &screen);

} // namespace NumberedSettings
