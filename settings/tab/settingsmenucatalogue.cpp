#include "settings/tab/settingsmenucatalogue.h"

#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/numbered/numberedsettings.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/tab/settingsmenuactions.h"
#include "settings/host/settingsappdelegate.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "toolkit/images/imagestore.h"

#include <algorithm>

namespace {

using namespace Qt::Literals::StringLiterals;
using G = SettingsGroup;
using R = SettingsMenuEntry::TabBarReset;
namespace A = SettingsMenuActions;

namespace N = NumberedSettings;

// Texts and images of the rows, the group lists in the order of their rows,
// and what each number opens.
const std::array<SettingsMenuEntry, SettingsMenuCatalogue::kLastKey + 1> &table()
{
    // The row text of the default length is the name of its setting.
    static const std::array<SettingsMenuEntry, SettingsMenuCatalogue::kLastKey + 1> entries{{
        {0, u"VINTREL LINK ON"_s, u"st_vnt1.png"_s, G::Notif, 0, nullptr, &N::openLinkTarget, R::None},
        {1, u"SETTINGS_ALARM3"_s, u"st_bell.png"_s, G::Notif, 1, nullptr, &N::openReminders, R::None},
        {2, u"SETTINGS_MAPAPP"_s, u"st_map.png"_s, G::Notif, 2, nullptr, &N::openMapApp, R::None},
        {3, u"SETTINGS_TE"_s, u"st_te.png"_s, G::Notif, 3, nullptr, &N::openSnippets, R::None},
        {4, u"SETTINGS_QUICKBAR_OFF"_s, u"st_quickbar.png"_s, G::Ope, 0, nullptr, &N::openQuickBar, R::None},
        {5, u"SETTINGS_TOOLBAR_2_BOTM"_s, u"st_topbar2.png"_s, G::Ope, 1, nullptr, &N::openToolbarLow, R::None},
        {6, u"SETTINGS_ENKI_BTN"_s, u"st_next.png"_s, G::Ope, 2, nullptr, &N::openPostponeMenuSettings, R::None},
        {7, u"SETTINGS_DERUR_STYLE"_s, u"st_swipestyle.png"_s, G::None, -1, nullptr, nullptr, R::None},
        {8, u"SETTINGS_SWIPERIGHT_MAIL"_s, u"st_mailright.png"_s, G::Ope, 4, nullptr, &N::openMailOnSwipe, R::None},
        {9, u"SETTINGS_SWIPEUP_TWEET"_s, u"st_up_twitter.png"_s, G::Ope, 5, nullptr, &N::openTweetOnSwipe, R::None},
        {10, u"SETTINGS_YOHAKU_TAP"_s, u"st_spacetap.png"_s, G::Ope, 6, nullptr, &N::openBlankAreaTap, R::AfterPush},
        {11, u"SETTINGS_DERUR_DIRECTION"_s, u"st_swipdirec.png"_s, G::Ope, 7, nullptr, &N::openSwipeDirection, R::None},
        {12, u"SETTINGS_CELL_LONG"_s, u"st_longpress.png"_s, G::Ope, 8, nullptr, &N::openLongPress, R::None},
        {13, u"SETTINGS_WEEKSTART"_s, u"st_cal2.png"_s, G::Display, 0, nullptr, &N::openWeek, R::None},
        {14, u"SETTINGS_TAB_DISP"_s, u"st_tab.png"_s, G::Display, 1, nullptr, &N::openTabs, R::AfterPush},
        {15, u"SETTINGS_ALLDAYUNDER"_s, u"alldaydown.png"_s, G::Display, 4, nullptr, &N::openAllDayPosition, R::None},
        {16, u"SETTINGS_LISTFONTSIZE"_s, u"st_fontsize.png"_s, G::Display, 5, nullptr, &N::openFontSize, R::AfterPush},
        {17, u"SETTINGS_LISTNOTE"_s, u"st_cal.png"_s, G::Display, 6, nullptr, &N::openNotesInList, R::AfterPush},
        {18, u"OVER_DAY_USE"_s, u"st_cal2.png"_s, G::Display, 7, nullptr, &N::openOverDays, R::None},
        {19, u"SETTINGS_TIPS_OFF"_s, u"st_tips.png"_s, G::Display, 8, nullptr, &N::openTips, R::None},
        {20, u"SETTINGS_TODAYTAB_ONSTART"_s, u"st_gotoday.png"_s, G::Display, 9, nullptr, &N::openTodayOnStart, R::None},
        {21, u"DEF_COMP_DISP"_s, u"st_defcheckdisp.png"_s, G::Display, 10, nullptr, &N::openTickedShown, R::None},
        {22, u"SETTINGS_ACTION_HIDE"_s, u"st_star.png"_s, G::None, -1, nullptr, &N::openRowParts, R::AfterPush},
        {23, u"SELECT CALENDAR"_s, u"st_cal.png"_s, G::Basic, 0, nullptr, &A::openCalendarChoice, R::None},
        {24, u"SETTINGS_STYLE_SELECT"_s, u"st_skin.png"_s, G::Basic, 3, nullptr, &N::openSkins, R::AfterPush},
        {25, u"TAB BADGE SETTING"_s, u"st_badge.png"_s, G::Basic, 4, nullptr, &N::openTabBadge, R::None},
        {26, u"APPLICATION BADGE SETTING"_s, u"st_badge.png"_s, G::Basic, 5, nullptr, &N::openAppBadge, R::None},
        {27, u"SETTINGS_BACKFETCH_ON"_s, u"st_backfetch.png"_s, G::Basic, 6, nullptr, &N::openBackgroundFetch, R::None},
        {28, u"SETTINGS_ICLOUD_USE"_s, u"st_ic_icloud.png"_s, G::Basic, 7, nullptr, &N::openCloudCopy, R::None},
        {29, u"SETTINGS_NO_SLEEP"_s, u"st_ic_nosleep.png"_s, G::Basic, 8, nullptr, &N::openKeepAwake, R::None},
        {30, u"SETTINGS_SOUND_ON"_s, u"st_sound.png"_s, G::Basic, 9, nullptr, &N::openSoundSet, R::None},
        {31, u"AUTO_RECHECK_CAL"_s, u"st_rechcalendar.png"_s, G::Basic, 10, nullptr, &N::openCalendarRecheck, R::None},
        {32, u"SETTINGS_AUTODEL_CAL_MESSAGE"_s, u"st_rechcalendar.png"_s, G::Basic, 11, &A::fillAutoDeleteCalendar, &N::openAutoDeleteCalendar,
         R::None},
        {33, {}, {}, G::None, -1, nullptr, nullptr, R::None},
        {34, u"SETTINGS_DEFAULT_CAL"_s, u"st_add_red.png"_s, G::Schedule, 0, nullptr, &A::openDefaultCalendar, R::None},
        {35, u"SETTINGS_AFTERREAD_CAL"_s, u"st_add.png"_s, G::Schedule, 1, nullptr, &A::openAfterReadCalendar, R::None},
        {36, SettingsKeys::SETTINGS_DEFAULT_LENGTH, u"st_add.png"_s, G::Schedule, 2, nullptr, &N::openEventLength, R::None},
        {37, u"SETTINGS_CHECK2ACTION"_s, u"st_defcheckdisp.png"_s, G::Schedule, 3, nullptr, &N::openTickRewrite, R::None},
        {38, u"SETTINGS_DEFAULT_STARON"_s, u"st_defstar.png"_s, G::Schedule, 4, nullptr, &N::openStarOnNew, R::None},
        {39, u"SETTINGS_TIMEZONE_TIME"_s, {}, G::None, -1, nullptr, nullptr, R::None},
        {40, u"SETTINGS_DERUR_IN_DELCMD"_s, u"st_alldel2.png"_s, G::Ope, 3, nullptr, &N::openDeleteOnSwipe, R::None},
        {41, u"SETTINGS_TAB_COLOR"_s, u"st_tab.png"_s, G::Display, 2, nullptr, &N::openTabBarColour, R::AfterEachChoice},
        {42, u"KEY_SETTINGS_CAL_COLOR_WIDTH"_s, u"st_calcol.png"_s, G::Display, 3, nullptr, &N::openColourWidth, R::AfterEachChoice},
        {43, u"SETTINGS_ENKI_MEMO"_s, u"st_document-time"_s, G::Schedule, 5, nullptr, &N::openPostponeNote, R::None},
        {44, u"SETTINGS_SHORTCUT_SPEECH"_s, u"st_longpress.png"_s, G::Ope, 9, nullptr, &N::openShortcutMenu, R::None},
        {45, u"Widget uses the same calendears as app"_s, u"st_widgetcal.png"_s, G::Basic, 1, &A::fillWidgetCalendarRadio,
         &A::useAppCalendarsForWidget, R::None},
        {46, u"Choose a calendars for widget"_s, u"st_widgetcal_sel.png"_s, G::Basic, 2, &A::fillWidgetCalendarRadio,
         &A::openWidgetCalendarChoice, R::None},
    }};
    return entries;
}

void fillCommonRow(const SettingsMenuEntry &entry, SettingsCell &cell)
{
    cell.textLabel()->setText(L(entry.textKey));
    cell.setAccessoryType(SettingsCell::AccessoryType::DisclosureIndicator);
    if (!entry.image.isEmpty())
        cell.setImage(ImageStore::sharedInstance().imageNamed(entry.image));
}

} // namespace

namespace SettingsMenuCatalogue {

const std::array<SettingsMenuEntry, kLastKey + 1> &entries()
{
    return table();
}

const SettingsMenuEntry *entry(quint64 key)
{
    return key <= kLastKey ? &table()[key] : nullptr;
}

QList<int> groupKeys(SettingsGroup group)
{
    QList<const SettingsMenuEntry *> members;
    for (const SettingsMenuEntry &e : table()) {
        if (group != SettingsGroup::None && e.group == group)
            members << &e;
    }
    std::sort(members.begin(), members.end(), [](auto *a, auto *b) { return a->position < b->position; });
    QList<int> keys;
    for (const SettingsMenuEntry *e : std::as_const(members))
        keys << e->key;
    return keys;
}

void fillRow(quint64 key, SettingsCell &cell)
{
    cell.textLabel()->setAdjustsFontSizeToFitWidth(true);
    cell.textLabel()->setMinimumScaleFactor(kMinimumScale);
    const SettingsMenuEntry *found = entry(key);
    if (!found || found->textKey.isEmpty())
        return;
    fillCommonRow(*found, cell);
    if (found->fill)
        found->fill(*found, cell);
}

void performAction(quint64 key, SettingsMenuContext &screen)
{
    const SettingsMenuEntry *found = entry(key);
    if (!found || !found->action)
        return;
    // The action may have the tabs built anew, which takes the screen away.
    SettingsAppDelegate &host = screen.host();
    found->action(*found, screen);
    if (found->tabBarReset == SettingsMenuEntry::TabBarReset::AfterPush)
        host.setFlgResetTabBar(true);
}

} // namespace SettingsMenuCatalogue
