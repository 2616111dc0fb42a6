// The display settings (13 to 22, 41, 42).

#include "settings/numbered/chooserbuilder.h"
#include "settings/numbered/numberedsettings.h"

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/host/settingsappdelegate.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/numbered/settingsmenuentry.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "daylist/host/daylistkeys.h"

namespace {

using namespace ChooserBuilder;
using Kind = Section::Kind;

// Gives one row per whole number from first to last inclusive: numbers(1, 8) gives eight rows, "1"
// to "8", and a first above last gives none.
QStringList numbers(int first, int last)
{
    QStringList rows;
    for (int n = first; n <= last; ++n)
        rows << QString::number(n);
    return rows;
}

// The tabs are built anew after every choice, also of the value stored.
void resetTabsAfterEachChoice(SettingSelectBaseViewController *chooser, SettingsMenuContext &screen)
{
    SettingsAppDelegate &host = screen.host();
    // The completion's bool is ignored, so every completion, whatever it reports, sets the
    // application's tab-bar reset flag.
    chooser->setCompletionHandler([&host](bool) { host.setFlgResetTabBar(true); });
}

QStringList displayOrHide()
{
    // Row 0 shows the part and row 1 hides it; the three sections of openRowParts share this pair.
    return {L("display"), L("hide")};
}

} // namespace

namespace NumberedSettings {

void openWeek(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Two text lists: the first weekday (Sunday, Monday) and the number of weeks, eight rows from
    // "1" to "8". No offsets are given, so the chooser's default mapping from row to stored value
    // applies.
    sectioned(entry, screen,
              {{L("SETTINGS_WEEKSTART_MESSAGE"), Kind::Text, {L("SUN"), L("MON")},
                SettingsKeys::USERDEF_SETTINGS_WEEKSTART},
               {L("SETTINGS_WEEKSTART_MESSAGE2"), Kind::Text, numbers(1, 8),
                SettingsKeys::USERDEF_SETTINGS_NUMBEROFWEEKS}});
}

void openTabs(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    using namespace SettingsKeys;
    // Seven switch sections of one row each, each with its own image and key. Only the first has a
    // head, so the others follow it without a heading.
    sectioned(entry, screen,
              {{L("SETTINGS_TAB_DISP_MES"), Kind::Switch, {L("SETTINGS_TABPREVIOUS_DISP")}, USERDEF_TABPREVIOUS_DISP,
                {QStringLiteral("_prevday.png")}},
               {{}, Kind::Switch, {L("SETTINGS_TABNEXT_DISP")}, USERDEF_TABNEXT_DISP, {QStringLiteral("_nextday.png")}},
               {{}, Kind::Switch, {L("SETTINGS_YEST_DISP")}, USERDEF_YEST_DISP, {QStringLiteral("st_prev.png")}},
               {{}, Kind::Switch, {L("SETTINGS_TOMORROW_DISP")}, USERDEF_TOMORROW_DISP,
                {QStringLiteral("_TOMMORROW.png")}},
               {{}, Kind::Switch, {L("SETTINGS_AFTER_DISP")}, USERDEF_AFTER_DISP, {QStringLiteral("st_next3.png")}},
               {{}, Kind::Switch, {L("SETTINGS_TABPLUS_DISP")}, USERDEF_TABPLUS_DISP, {QStringLiteral("st_add.png")}},
               {{}, Kind::Switch, {L("SETTINGS_TABPCALSEL_DISP")}, USERDEF_TABPCALSEL_DISP,
                {QStringLiteral("_shibori.png")}}});
}

void openAllDayPosition(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // No head; row 0 is the upper text and row 1 the lower.
    single(entry, screen, {}, {L("ALLDAYTASK_UPPER"), L("ALLDAYTASK_LOWER")}, DayListKeys::USERDEF_ALLDAYUNDER);
}

void openFontSize(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // The five size rows are literal, not localized, and the third is labelled as the default.
    sectioned(entry, screen,
              {{L("SETTINGS_LISTFONTSIZE_MES"), Kind::Text,
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3 Default"), QStringLiteral("4"),
                 QStringLiteral("5")},
                SettingsKeys::USERDEF_SETTINGS_LISTFONTSIZE}});
}

void openNotesInList(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    sectioned(entry, screen,
              {{L("SETTINGS_LISTNOTE_MES"), Kind::Switch, {L("SETTINGS_LISTNOTE_DISP")},
                DayListKeys::USERDEF_SETTINGS_LISTNOTE}});
}

void openOverDays(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Three rows, in the order first day only, all day every day, every day.
    single(entry, screen, L("SETTINGS_OVER_DAY_USE_MESSAGE"),
           {L("ONLY FIRST DAY"), L("ALLDAY EVERY DAY"), L("EVERY DAY")}, SettingsKeys::USERDEF_OVER_DAY_USE);
}

void openTips(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    single(entry, screen, {}, {L("SETTINGS_TIPS_OFF_ON"), L("SETTINGS_TIPS_OFF_OFF")}, SettingsKeys::USERDEF_TIPS_OFF);
}

void openTodayOnStart(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // The explanation above the rows appears only in Japanese; elsewhere the head is empty.
    single(entry, screen, jaOnly(QStringLiteral("起動時に必ず「TODAY」タブを開くようにします。")),
           {L("disabled"), L("enabled")}, SettingsKeys::USERDEF_TODAYTAB_ONSTART);
}

void openTickedShown(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // The head is always localized, while the recommendation below the rows appears only in
    // Japanese.
    single(entry, screen, L("SETTINGS_DEF_COMP_DISP_MESSAGE"), {L("disabled"), L("enabled")},
           DayListKeys::USERDEF_SETTINGS_DEF_COMP_DISP,
           jaOnly(QStringLiteral("本アプリは予定消化をサポートするアプリですので、「無効」設定をオススメします。")));
}

void openRowParts(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    using namespace SettingsKeys;
    sectioned(entry, screen,
              {{L("SETTINGS_ACTION_HIDE_MESSAGE"), Kind::Text, displayOrHide(), USERDEF_ACTION_HIDE},
               {L("SETTINGS_STAR_HIDE_MESSAGE"), Kind::Text, displayOrHide(), USERDEF_STAR_HIDE},
               {L("SETTINGS_CHECKBOX_HIDE_MESSAGE"), Kind::Text, displayOrHide(), USERDEF_CHECKBOX_HIDE}});
}

void openTabBarColour(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // single returns the chooser so its completion handler can be set here. This gives a reset
    // after each choice rather than one after the push.
    resetTabsAfterEachChoice(single(entry, screen, {}, {L("TAB_COLOR_WHITE"), L("TAB_COLOR_BLACK")},
                                    SettingsKeys::USERDEF_SETTINGS_TABBARCOLOR_TYPE),
                             screen);
}

void openColourWidth(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Same per-choice tab rebuild as the tab bar colour, here for the two colour widths.
    resetTabsAfterEachChoice(
        single(entry, screen, {}, {L("Thick"), L("Thin")}, DayListKeys::USERDEF_SETTINGS_CAL_COLOR_WIDTH), screen);
}

} // namespace NumberedSettings
