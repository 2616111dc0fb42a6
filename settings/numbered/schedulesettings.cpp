// The new-event and ticking settings (36 to 38, 43); 34 and 35 are the
// calendar pickers of the settings tab.

#include "settings/numbered/chooserbuilder.h"
#include "settings/numbered/numberedsettings.h"

#include "settings/numbered/settingsmenucontext.h"
#include "settings/numbered/settingsmenuentry.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "daylist/host/addkeys.h"
#include "daylist/host/daylistkeys.h"

namespace {

using namespace ChooserBuilder;
using Kind = Section::Kind;

} // namespace

namespace NumberedSettings {

void openEventLength(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Eight event lengths, the last being all-day, then five date-picker steps. The time rows are
    // literal; only All-day is localized.
    sectioned(entry, screen,
              {{L("SETTINGS_DEFAULT_LENGTH_MESSAGE"), Kind::Text,
                {QStringLiteral("00:00"), QStringLiteral("00:15"), QStringLiteral("00:30"), QStringLiteral("00:45"),
                 QStringLiteral("01:00"), QStringLiteral("01:30"), QStringLiteral("02:00"), L("All-day")},
                SettingsKeys::SETTINGS_DEFAULT_LENGTH},
               {L("SETTINGS_DATEPICKER_UNIT"), Kind::Text,
                {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                 QStringLiteral("30")},
                SettingsKeys::USERDEF_SETTINGS_DATEPICKER_UNIT}});
}

void openTickRewrite(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    using namespace SettingsKeys;
    // The none text is shared, so row 0 of both the title list and the time list reads the same.
    const QString none = L("SETTINGS_C2A_NONE");
    QStringList titles{none};
    // Adds SETTINGS_C2A_TITLE1 to TITLE7, so titles has eight rows: row 0 is none and row i is the
    // i-th title.
    for (int i = 1; i <= 7; ++i)
        titles << L(QStringLiteral("SETTINGS_C2A_TITLE%1").arg(i));
    // Six sections: four switches and two text lists, each with its own key. The star switch
    // writes a day-list key; the rest write settings keys.
    sectioned(entry, screen,
              {{L("SETTINGS_CHECK2ACTION_MES"), Kind::Switch, {L("SETTINGS_C2A")}, USERDEF_C2A_ON},
               {L("SETTINGS_C2A_IFATTEND"), Kind::Switch, {L("DONOTUPDATE")}, USERDEF_C2A_DISIFATTEND},
               {L("SETTINGS_C2A_STAR_BACK2_YEST"), Kind::Switch, {L("enabled")}, DayListKeys::USERDEF_STAR_BACK2YEST},
               {L("SETTINGS_C2A_TITLE_MES"), Kind::Text, titles, USERDEF_C2A_TITLE},
               {L("SETTINGS_C2A_TIME_MES"), Kind::Text, {none, L("SETTINGS_C2A_TIME_START"), L("SETTINGS_C2A_TIME_END")},
                USERDEF_C2A_TIME},
               {L("SETTINGS_C2A_ALARTOFF_MES"), Kind::Switch, {L("SETTINGS_C2A_ALARMOFF_SW")}, USERDEF_C2A_ALARMOFF}});
}

void openStarOnNew(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Row 0 is disabled and row 1 enabled; the head is always localized.
    single(entry, screen, L("SETTINGS_DEFAULT_STARON_MESSAGE"), {L("disabled"), L("enabled")},
           AddKeys::USERDEF_SETTINGS_DEFAULT_STARON);
}

void openPostponeNote(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Same two rows as the star default, here for the postpone note.
    single(entry, screen, L("SETTINGS_ENKI_MEMO_MESSAGE"), {L("disabled"), L("enabled")},
           SettingsKeys::USERDEF_SETTINGS_ENKI_MEMO);
}

} // namespace NumberedSettings
