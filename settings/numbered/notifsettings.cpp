// The notification and hand-over settings (0 to 3).

#include "settings/numbered/chooserbuilder.h"
#include "settings/numbered/numberedsettings.h"

#include "settings/host/settingsappdelegate.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/numbered/settingsmenuentry.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/utilzurasistrchange.h"
#include "daylist/host/daylistkeys.h"

namespace {

using namespace ChooserBuilder;
using Kind = Section::Kind;

// "morning (09:00)": a band's name and its stored time of day.
QString bandRow(const char *name, const QString &key)
{
    // Reads the band's stored time code and renders it. The row text is fixed when the chooser
    // opens, so it shows the time as it was then.
    const qint64 code = UserDefManager::sharedManager()->integerForKey(key);
    return QStringLiteral("%1 (%2)").arg(L(QString::fromLatin1(name)), UtilZurasiStrChange::timezone(int(code)));
}

} // namespace

namespace NumberedSettings {

void openLinkTarget(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Three rows in the order off, on, due.
    single(entry, screen, L("SETTINGS_VRL_LINK_ON_MESSAGE"),
           {L("VRLLINK BTN OFF"), L("VRLLINK BTN ON"), L("VRLLINK BTN DUE")}, SettingsKeys::USERDEF_VRL_LINK_ON);
}

void openReminders(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    using namespace SettingsKeys;
    // One image name, shared by every row that shows a bell.
    const QString bell = QStringLiteral("st_bell.png");
    // A four-row text list with a bell on every row (one image per row), then a
    // calendar-notification switch, then four band switches. The band rows show the times set on
    // the postpone-menu screen through the same TIMEZONE1 to TIMEZONE4 keys, and only the first
    // band switch has a head.
    sectioned(entry, screen,
              {{L("Configuring Notification Text"),
                Kind::Text,
                {L("Not notice"), L("alarm event only"), L("All Event"), L("time of alarms")},
                USERDEF_SETTINGS_NOTIFICATIONMODE,
                {bell, bell, bell, bell}},
               {L("iPhoneCalNotifDisp"), Kind::Switch, {QStringLiteral("表示する")},
                DayListKeys::USERDEF_SETTINGS_CALNODISP, {bell}},
               {L("SETTINGS_ALARM3_MES"), Kind::Switch, {bandRow("morning", USERDEF_ZURASI_TIMEZONE1)},
                USERDEF_SETTINGS_ALARM3_MORNING, {bell}},
               {{}, Kind::Switch, {bandRow("afternoon", USERDEF_ZURASI_TIMEZONE2)}, USERDEF_SETTINGS_ALARM3_AFTERNOON,
                {bell}},
               {{}, Kind::Switch, {bandRow("evening", USERDEF_ZURASI_TIMEZONE3)}, USERDEF_SETTINGS_ALARM3_EVENING,
                {bell}},
               {{}, Kind::Switch, {bandRow("night", USERDEF_ZURASI_TIMEZONE4)}, USERDEF_SETTINGS_ALARM3_NIGHT, {bell}}});
}

void openMapApp(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Row 0 is the iOSMap text, row 1 the GoogleMap text.
    sectioned(entry, screen,
              {{L("SETTINGS_MAPAPP_MESSAGE"), Kind::Text, {L("iOSMap"), L("GoogleMap")},
                SettingsKeys::USERDEF_SETTINGS_MAPAPP}});
}

void openSnippets(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // The fetch may be asked again and again; it stores nothing.
    SettingsAppDelegate &host = screen.host();
    // A text list that turns the feature on or off, then a button section with an empty key and no
    // images. Its action asks the application for snippets on each tap.
    sectioned(entry, screen,
              {{jaOr(QStringLiteral("予定入力でTEを利用できます。"), QStringLiteral("TextExpander")), Kind::Text,
                {L("disabled"), L("enabled")}, SettingsKeys::USERDEF_TE_0523},
               {jaOr(QStringLiteral("Snippets更新"), QStringLiteral("get Snippets")),
                Kind::Button,
                {QStringLiteral("get Snippets")},
                {},
                {},
                [&host] { host.getSnippets(); }}});
}

} // namespace NumberedSettings
