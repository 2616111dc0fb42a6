#pragma once

#include <QString>

// Stored keys that more than one file reads or writes, each named by its own
// text. The texts are stored in the users' settings files, the app-group
// store and the cloud store, so they never change (misspellings included).
// A check among the tests (StoredKeys.NamedOnce) fails when a key text is
// written out in two source files.
namespace SettingsKeys {

// The calendars chosen for the lists, in the standard user defaults: two
// parallel arrays of identifiers and titles, and the saved choice that exists
// exactly while the single-calendar filter is on.
inline const QString choiceCalendarName = QStringLiteral("choiceCalendarName");
inline const QString choiceCalendarTitle = QStringLiteral("choiceCalendarTitle");
inline const QString choiceCalendarBKName = QStringLiteral("choiceCalendarBKName");
// The widget's own choice of calendars, the same two parallel arrays.
inline const QString choiceCalendarNameWg = QStringLiteral("choiceCalendarNameWg");
inline const QString choiceCalendarTitleWg = QStringLiteral("choiceCalendarTitleWg");
// Set when a chosen calendar was found again only by its title; the calendar
// choice screen tells the user once and clears it.
inline const QString CALENDER_RECHECK_WARNING = QStringLiteral("CALENDER_RECHECK_WARNING");
// Whether a chosen calendar that is gone is replaced by one of its title
// without asking (0: ask with a toast).
inline const QString USERDEF_SETTINGS_AUTO_RECHECK_CAL = QStringLiteral("USERDEF_SETTINGS_AUTO_RECHECK_CAL");

// The length of a new event, as an option index (7: all-day).
inline const QString SETTINGS_DEFAULT_LENGTH = QStringLiteral("SETTINGS_DEFAULT_LENGTH");
// Weeks of the mini calendar, as an option index (the value plus one).
inline const QString USERDEF_SETTINGS_NUMBEROFWEEKS = QStringLiteral("USERDEF_SETTINGS_NUMBEROFWEEKS");
// The postpone memo in the notes of a moved event (user defaults only).
inline const QString USERDEF_SETTINGS_ENKI_MEMO = QStringLiteral("USERDEF_SETTINGS_ENKI_MEMO");
// The calendar whose old events are deleted (user defaults only).
inline const QString USERDEF_SETTINGS_AUTODEL_CALENDAR = QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR");
// Which events get reminders (0 none ... 3).
inline const QString USERDEF_SETTINGS_NOTIFICATIONMODE = QStringLiteral("USERDEF_SETTINGS_NOTIFICATIONMODE");

// A command that arrived by URL until it has run: the command word, the
// decoded parameter pieces, and whether it came with the x-callback scheme.
inline const QString USERDEF_SCHEME_URL_COMMAND = QStringLiteral("USERDEF_SCHEME_URL_COMMAND");
inline const QString USERDEF_SCHEME_URL_PARAS = QStringLiteral("USERDEF_SCHEME_URL_PARAS");
inline const QString USERDEF_SCHEME_XCALLBACK = QStringLiteral("USERDEF_SCHEME_XCALLBACK");
// The return trip of an add by URL: opened after a save, and after a cancel.
inline const QString CALLBACK_URL_STRING = QStringLiteral("CALLBACK_URL_STRING");
inline const QString CALLBACK_ERROR_URL_STRING = QStringLiteral("CALLBACK_ERROR_URL_STRING");
// In the app-group store: occurrences ticked outside the lists (key -> time
// of the tick), taken over when the application becomes active.
inline const QString GUD_RET_CHECKS = QStringLiteral("GUD_RET_CHECKS");
// Which set of shortcut items the tray and the desktop entry offer.
inline const QString USERDEF_SHORTCUT_SPEECH = QStringLiteral("USERDEF_SHORTCUT_SPEECH");
// Background fetch: wanted (non-zero); every 3 x interval-th fetch does the
// work; the count of fetches that did nothing.
inline const QString USERDEF_BACKGROUNDFETCH_ON = QStringLiteral("USERDEF_BACKGROUNDFETCH_ON");
inline const QString USERDEF_BACKGROUNDFETCH_INTERVAL = QStringLiteral("USERDEF_BACKGROUNDFETCH_INTERVAL");
inline const QString USERDEF_BACKGROUNDFETCH_CNT = QStringLiteral("USERDEF_BACKGROUNDFETCH_CNT");

// The time codes of the four time bands (morning, afternoon, evening, night),
// used by the moves to a band and by the band reminders.
inline const QString USERDEF_ZURASI_TIMEZONE1 = QStringLiteral("USERDEF_ZURASI_TIMEZONE1");
inline const QString USERDEF_ZURASI_TIMEZONE2 = QStringLiteral("USERDEF_ZURASI_TIMEZONE2");
inline const QString USERDEF_ZURASI_TIMEZONE3 = QStringLiteral("USERDEF_ZURASI_TIMEZONE3");
inline const QString USERDEF_ZURASI_TIMEZONE4 = QStringLiteral("USERDEF_ZURASI_TIMEZONE4");
// The key of button 1 to 4 of a row of four keys; empty for any other number.
inline QString buttonKey(const QString &first, const QString &second, const QString &third, const QString &fourth,
                         int button)
{
    switch (button) {
    case 1: return first;
    case 2: return second;
    case 3: return third;
    case 4: return fourth;
    default: return {};
    }
}
// The key of band 1 to 4; empty for any other number.
inline QString zurasiTimezone(int band)
{
    return buttonKey(USERDEF_ZURASI_TIMEZONE1, USERDEF_ZURASI_TIMEZONE2, USERDEF_ZURASI_TIMEZONE3,
                     USERDEF_ZURASI_TIMEZONE4, band);
}

// The postpone menu: the day codes of its day buttons 1 to 4, the time codes
// of its time buttons, how many buttons a row shows (4, or else three),
// whether an all-day event gets the time rows (non-zero), and the linked
// application of the link button and the long swipe (0: none).
inline const QString USERDEF_ZURASI_HIDUKE1 = QStringLiteral("USERDEF_ZURASI_HIDUKE1");
inline const QString USERDEF_ZURASI_HIDUKE2 = QStringLiteral("USERDEF_ZURASI_HIDUKE2");
inline const QString USERDEF_ZURASI_HIDUKE3 = QStringLiteral("USERDEF_ZURASI_HIDUKE3");
inline const QString USERDEF_ZURASI_HIDUKE4 = QStringLiteral("USERDEF_ZURASI_HIDUKE4");
inline const QString USERDEF_ZURASI_TIME1 = QStringLiteral("USERDEF_ZURASI_TIME1");
inline const QString USERDEF_ZURASI_TIME2 = QStringLiteral("USERDEF_ZURASI_TIME2");
inline const QString USERDEF_ZURASI_TIME3 = QStringLiteral("USERDEF_ZURASI_TIME3");
inline const QString USERDEF_ZURASI_TIME4 = QStringLiteral("USERDEF_ZURASI_TIME4");
inline const QString USERDEF_ZURASI_ROWS = QStringLiteral("USERDEF_ZURASI_ROWS");
inline const QString USERDEF_ALL_TIMEBTN = QStringLiteral("USERDEF_ALL_TIMEBTN");
inline const QString USERDEF_VRL_LINK_ON = QStringLiteral("USERDEF_VRL_LINK_ON");
// The postpone menu's hand-over swipes: right shares, up tweets (0: off).
inline const QString USERDEF_SWIPERIGHT_MAIL = QStringLiteral("USERDEF_SWIPERIGHT_MAIL");
inline const QString USERDEF_SWIPEUP_TWEET = QStringLiteral("USERDEF_SWIPEUP_TWEET");
// The hand-over: the countdown calendar's URL carries our return URL
// (non-zero); the client the up swipe posts with (0 the compose dialog, 1 to 5
// a client's URL); the post carries the notes after the title (1).
inline const QString USERDEF_SETTINGS_DEF_VRLALRETURN = QStringLiteral("USERDEF_SETTINGS_DEF_VRLALRETURN");
inline const QString USERDEF_SWIPEUP_TWEET_APP = QStringLiteral("USERDEF_SWIPEUP_TWEET_APP");
inline const QString USERDEF_SWIPEUP_TWEET_NOTE = QStringLiteral("USERDEF_SWIPEUP_TWEET_NOTE");
// The key of day button or time button 1 to 4; empty for any other number.
inline QString zurasiHiduke(int button)
{
    return buttonKey(USERDEF_ZURASI_HIDUKE1, USERDEF_ZURASI_HIDUKE2, USERDEF_ZURASI_HIDUKE3, USERDEF_ZURASI_HIDUKE4,
                     button);
}
inline QString zurasiTime(int button)
{
    return buttonKey(USERDEF_ZURASI_TIME1, USERDEF_ZURASI_TIME2, USERDEF_ZURASI_TIME3, USERDEF_ZURASI_TIME4, button);
}
// The minutes between the minutes a date picker offers, as an option index
// (UserDefManager::getIntResultValueForKey gives the minutes).
inline const QString USERDEF_SETTINGS_DATEPICKER_UNIT = QStringLiteral("USERDEF_SETTINGS_DATEPICKER_UNIT");

// Where the sub-screens' toolbars stand: 1 at the bottom (written at every
// start), anything else at the top.
inline const QString USERDEF_TOOLBAR_2_BOTM = QStringLiteral("USERDEF_TOOLBAR_2_BOTM");

// Look and sound.
inline const QString USERDEF_SETTINGS_STYLE_SELECT = QStringLiteral("USERDEF_SETTINGS_STYLE_SELECT");
inline const QString USERDEF_FLATSKIN_BACKCOLOR = QStringLiteral("USERDEF_FLATSKIN_BACKCOLOR");
inline const QString USERDEF_SETTINGS_LISTFONTSIZE = QStringLiteral("USERDEF_SETTINGS_LISTFONTSIZE");
inline const QString USERDEF_SOUNDON = QStringLiteral("USERDEF_SOUNDON");

// Check-to-action: the rewrite of an event when it is ticked (0: off).
inline const QString USERDEF_C2A_ON = QStringLiteral("USERDEF_C2A_ON");
// 00:00 of the day on which the application was last brought to the front.
inline const QString USERDEF_LASTUSEDATE1 = QStringLiteral("USERDEF_LASTUSEDATE1");

// The day list: its pull-down action (4: no pull-down control) and whether
// stars are switched off (non-zero).
inline const QString USERDEF_SETTINGS_PULLTO_SETTING = QStringLiteral("USERDEF_SETTINGS_PULLTO_SETTING");
inline const QString USERDEF_STAR_HIDE = QStringLiteral("USERDEF_STAR_HIDE");
// The first hours of the quick bar's three bands (morning, noon, evening);
// the start-up defaults put 7, 12 and 17 back in place of a 0.
inline const QString USERDEF_QUICKBAR_START1 = QStringLiteral("USERDEF_QUICKBAR_START1");
inline const QString USERDEF_QUICKBAR_START2 = QStringLiteral("USERDEF_QUICKBAR_START2");
inline const QString USERDEF_QUICKBAR_START3 = QStringLiteral("USERDEF_QUICKBAR_START3");

// Cloud synchronisation on (1) or off; kept in the app-group store as well.
inline const QString USERDEF_SETTINGS_ICLOUD_USE = QStringLiteral("USERDEF_SETTINGS_ICLOUD_USE");

// The copies of the tick and star tables: in the app-group store for the
// widget and the watch, in the cloud store for the user's other devices. The
// time of the last save ("yyyyMMdd HH:mm:ss") is kept in all three stores.
inline const QString GUD_CHECKS = QStringLiteral("GUD_CHECKS");
inline const QString GUD_STARS = QStringLiteral("GUD_STARS");
inline const QString ICLOUD_CHECK = QStringLiteral("ICLOUD_CHECK");
inline const QString ICLOUD_STARS = QStringLiteral("ICLOUD_STARS");
inline const QString formatStringFromDateTimeFull = QStringLiteral("formatStringFromDateTimeFull");

// In the app-group store: the calendars the reminders cover, and the commands
// the widget and the watch leave for the application.
inline const QString GUD_C_CALENDARS = QStringLiteral("GUD_C_CALENDARS");
inline const QString GUD_COMMANDARRAY = QStringLiteral("GUD_COMMANDARRAY");
// Changes of the calendar taken from the queue and the ticks and not known to
// be made yet (the application's own; a kill may cut them short).
inline const QString GUD_COMMANDS_IN_FLIGHT = QStringLiteral("GUD_COMMANDS_IN_FLIGHT");

// The base of a move by hours (non-zero: from the event's start), and its
// copy in the app-group store for the reminders' actions.
inline const QString USERDEF_ZURASI_TIME_MODE = QStringLiteral("USERDEF_ZURASI_TIME_MODE");
inline const QString GUD_ZURASI_TIME_MODE = QStringLiteral("GUD_ZURASI_TIME_MODE");

// Start-up: cleared at every launch and return so that the wrapper checks
// the chosen calendars once more; set while the start-up check is still to
// run (the today list runs it when shown).
inline const QString ONETIME_CAL_CHECKED = QStringLiteral("ONETIME_CAL_CHECKED");
inline const QString NEED_STARTUPCHECK = QStringLiteral("NEED_STARTUPCHECK");
// The calendars for new events and for the read-later command.
inline const QString USERDEF_SETTINGS_DEF_CALENDAR = QStringLiteral("USERDEF_SETTINGS_DEF_CALENDAR");
inline const QString USERDEF_SETTINGS_AFTERREAD_CALENDAR = QStringLiteral("USERDEF_SETTINGS_AFTERREAD_CALENDAR");

// The side the old day slides to on a day move (0 or not 0).
inline const QString USERDEF_DERUR_DIRECTION = QStringLiteral("USERDEF_DERUR_DIRECTION");

// The day tabs (each counts only when exactly 1): the in-two-days list, the
// filter button and the tomorrow list; the first-run values set them.
inline const QString USERDEF_AFTER_DISP = QStringLiteral("USERDEF_AFTER_DISP");
inline const QString USERDEF_TABPCALSEL_DISP = QStringLiteral("USERDEF_TABPCALSEL_DISP");
inline const QString USERDEF_TOMORROW_DISP = QStringLiteral("USERDEF_TOMORROW_DISP");

// Which calendars the widget shows: 0 those of the lists, 1 its own choice.
inline const QString USERDEF_SELECT_CAL_Today_Enable = QStringLiteral("USERDEF_SELECT_CAL_Today_Enable");

// Snippet expansion in the text entry (1: on; off until chosen).
inline const QString USERDEF_TE_0523 = QStringLiteral("USERDEF_TE_0523");

// The favourites of event titles: texts, oldest first, at most 30.
inline const QString FAVKEY_EVENT_TITLE = QStringLiteral("FAVKEY_EVENT_TITLE");

// The author's request: launches counted on a Japanese-language device since
// the offer was last answered (the offer shows from 51; 0, 35 and -99999 are
// the answers' values).
inline const QString keyOnegaiStrCnt = QStringLiteral("keyOnegaiStrCnt");

// Read by their own part and written by the settings' choosers.
// The reminders at the four postpone bands (1: on).
inline const QString USERDEF_SETTINGS_ALARM3_MORNING = QStringLiteral("USERDEF_SETTINGS_ALARM3_MORNING");
inline const QString USERDEF_SETTINGS_ALARM3_AFTERNOON = QStringLiteral("USERDEF_SETTINGS_ALARM3_AFTERNOON");
inline const QString USERDEF_SETTINGS_ALARM3_EVENING = QStringLiteral("USERDEF_SETTINGS_ALARM3_EVENING");
inline const QString USERDEF_SETTINGS_ALARM3_NIGHT = QStringLiteral("USERDEF_SETTINGS_ALARM3_NIGHT");
// The map application of a location (0: the desktop's, 1: Google Maps).
inline const QString USERDEF_SETTINGS_MAPAPP = QStringLiteral("USERDEF_SETTINGS_MAPAPP");
// The first day of the mini calendar's week (0: Sunday, 1: Monday).
inline const QString USERDEF_SETTINGS_WEEKSTART = QStringLiteral("USERDEF_SETTINGS_WEEKSTART");
// Tabs of the tab set besides today's (1: shown).
inline const QString USERDEF_TABPREVIOUS_DISP = QStringLiteral("USERDEF_TABPREVIOUS_DISP");
inline const QString USERDEF_TABNEXT_DISP = QStringLiteral("USERDEF_TABNEXT_DISP");
inline const QString USERDEF_YEST_DISP = QStringLiteral("USERDEF_YEST_DISP");
inline const QString USERDEF_TABPLUS_DISP = QStringLiteral("USERDEF_TABPLUS_DISP");
// How events over several days are listed (0: first day only, 1: all-day
// every day, 2: every day).
inline const QString USERDEF_OVER_DAY_USE = QStringLiteral("USERDEF_OVER_DAY_USE");
// Tips shown (0) or not (1).
inline const QString USERDEF_TIPS_OFF = QStringLiteral("USERDEF_TIPS_OFF");
// Every return to the foreground goes to the today tab (1).
inline const QString USERDEF_TODAYTAB_ONSTART = QStringLiteral("USERDEF_TODAYTAB_ONSTART");
// The rewrite of a ticked event: not for events with attendees (1), the
// title's mark (0: none), start or end moved to the tick (1, 2), alarms
// removed (1).
inline const QString USERDEF_C2A_DISIFATTEND = QStringLiteral("USERDEF_C2A_DISIFATTEND");
inline const QString USERDEF_C2A_TITLE = QStringLiteral("USERDEF_C2A_TITLE");
inline const QString USERDEF_C2A_TIME = QStringLiteral("USERDEF_C2A_TIME");
inline const QString USERDEF_C2A_ALARMOFF = QStringLiteral("USERDEF_C2A_ALARMOFF");
// The morning question after an early tick of a starred event: absent or 1
// asks, anything else (0 after "never ask again") does not.
inline const QString USERDEF_STAR_BACK2YEST = QStringLiteral("USERDEF_STAR_BACK2YEST");
// The cancel mark's text: 0 to 5 choose one of six, anything else none.
inline const QString USERDEF_CxA_TITLE = QStringLiteral("USERDEF_CxA_TITLE");
// The tab bar's colour (0: white, 1: black).
inline const QString USERDEF_SETTINGS_TABBARCOLOR_TYPE = QStringLiteral("USERDEF_SETTINGS_TABBARCOLOR_TYPE");
// Keeping the desktop awake while the application runs: 0 never, 1 while on
// mains power, 2 always.
inline const QString USERDEF_NO_SLEEP = QStringLiteral("USERDEF_NO_SLEEP");
// Parts of a day-list row hidden (1): the action button, the tick box.
inline const QString USERDEF_ACTION_HIDE = QStringLiteral("USERDEF_ACTION_HIDE");
inline const QString USERDEF_CHECKBOX_HIDE = QStringLiteral("USERDEF_CHECKBOX_HIDE");

} // namespace SettingsKeys
