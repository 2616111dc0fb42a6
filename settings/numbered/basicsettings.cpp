// The basic settings (24 to 32); 23, 45 and 46 are the calendar choices of
// the settings tab.

#include "settings/numbered/chooserbuilder.h"
#include "settings/numbered/numberedsettings.h"

#include "settings/calendars/choicecalendarview3.h"
#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/common/settingsubviewcontroller.h"
#include "settings/host/settingsappdelegate.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/numbered/settingsmenuentry.h"
#include "settings/skins/settingstyleviewcont.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/delayedblock.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "daylist/host/daylistkeys.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sound/soundutil.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcBasicSettings, "plovik.settings", QtInfoMsg)

namespace {

using namespace ChooserBuilder;
using Kind = Section::Kind;

constexpr double kAutoDeleteToastDelaySeconds = 1.0;

QStringList localised(const QStringList &keys)
{
    QStringList texts;
    for (const QString &key : keys)
        texts << L(key);
    return texts;
}

// The list under the picker shows the chosen calendar again.
void reloadList(const QPointer<QWidget> &list)
{
    if (auto *group = qobject_cast<SettingSubViewController *>(list.data()))
        group->tableView_reloadData();
    else if (auto *table = qobject_cast<SettingsTableScreen *>(list.data()))
        table->tableView()->reloadData();
}

} // namespace

namespace NumberedSettings {

void openSkins(const SettingsMenuEntry &, SettingsMenuContext &screen)
{
    screen.pushScreen(new SettingStyleViewCont(screen.host()));
}

void openTabBadge(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    single(entry, screen, {}, {L("The number of non-processing tasks"), L("The number of the delay tasks")},
           DayListKeys::USERDEF_BADGEMODE);
}

void openAppBadge(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    single(entry, screen,
           jaOnly(QStringLiteral("※アプリバッジ（ウィンドウのタイトルとランチャーの数字）に表示される数は本日の件数です。"
                                 "昨日のものはカウントされません。\n\n"
                                 "※ウィンドウを閉じている間も「遅延タスク数」を更新するには、「基本設定」＞"
                                 "「バックグラウンド更新」を有効にしてください。\n\n"
                                 "※他のPCやサーバーとカレンダーを同期している場合、同期ツールがカレンダーのフォルダに"
                                 "書き込んだ変更がすぐに反映されます。")),
           {L("APPBADGE NON"), L("The number of non-processing tasks"), L("The number of the delay tasks")},
           DayListKeys::USERDEF_APP_BADGE);
}

void openBackgroundFetch(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    sectioned(entry, screen,
              {{L("BACKFETCH_SETTING"), Kind::Text, {L("SETTINGS_BACKFETCH_ON_off"), L("SETTINGS_BACKFETCH_ON_on")},
                SettingsKeys::USERDEF_BACKGROUNDFETCH_ON},
               {L("BACKFETCH_Frequency"), Kind::Text,
                {L("BACKFETCH_SPEED0"), L("BACKFETCH_SPEED1"), L("BACKFETCH_SPEED2")},
                SettingsKeys::USERDEF_BACKGROUNDFETCH_INTERVAL}});
}

void openCloudCopy(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    const auto manager = EventManager::sharedManager();
    if (manager->autoSaveCheck() == EventManager::Outcome::Failed)
        qCWarning(lcBasicSettings) << "ticks and stars not saved before the cloud choice";
    SettingSelectBaseViewController *chooser =
        single(entry, screen, L("SETTINGS_ICLOUD_USE_MESSAGE"), {L("disabled"), L("enabled")},
               SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE, L("SETTINGS_ICLOUD_USE_MESSAGE2"));
    SettingsAppDelegate &host = screen.host();
    chooser->setCompletionHandler([&host](bool) {
        // The cloud copy is read again; an older copy never replaces the
        // newer ticks of this device (the load keeps them).
        if (EventManager::sharedManager()->loadCheck() == EventManager::Outcome::Failed)
            qCWarning(lcBasicSettings) << "ticks and stars not read again after the cloud choice";
        host.setAllReloadFlg();
        host.refreshCurrentList();
    });
}

void openKeepAwake(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    SettingSelectBaseViewController *chooser =
        single(entry, screen, jaOnly(QStringLiteral("plovik起動中、Sleepを抑制します")),
               {L("disabled"), L("atBatteryCharge"), L("alltimes")}, SettingsKeys::USERDEF_NO_SLEEP);
    SettingsAppDelegate &host = screen.host();
    chooser->setCompletionHandler([&host](bool) { host.applyNoSleep(); });
}

void openSoundSet(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    SettingSelectBaseViewController *chooser =
        single(entry, screen, jaOnly(QStringLiteral("操作時に効果音を鳴らせます")),
               localised(SoundUtil::soundsetTextKeys()), SettingsKeys::USERDEF_SOUNDON);
    SoundUtil::resetSound();
    // The new set sounds at once.
    chooser->setCompletionHandler([](bool) { SoundUtil::resetSound(); });
}

void openCalendarRecheck(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    single(entry, screen, L("SETTINGS_AUTO_RECHECK_CAL_MESSAGE"), {L("disabled"), L("enabled")},
           SettingsKeys::USERDEF_SETTINGS_AUTO_RECHECK_CAL);
}

void openAutoDeleteCalendar(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    NavigationStack *stack = screen.naviCon();
    if (!stack)
        return;
    const auto defaults = UserDefManager::sharedManager()->userDefault();
    const QString stored = defaults->stringForKey(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR);
    auto *picker = new ChoiceCalendarView3;
    picker->setWindowTitle(L(entry.textKey));
    picker->setUseNoAvailableCalendar(false);
    picker->setSectionMessage(L("SETTINGS_AUTODEL_CAL_MESSAGE"));
    picker->setSelectedCalId(stored);
    picker->setCancelBtnText(jaOr(QStringLiteral("解除"), QStringLiteral("release the filter")));
    // The group list under the picker, held weakly: it alone shows the row.
    const QPointer<QWidget> list(stack->topScreen());
    const QPointer<ChoiceCalendarView3> shown(picker);
    picker->setCompletionBlock([list, shown](const std::optional<QString> &calendarIdentifier) {
        const auto settings = UserDefManager::sharedManager()->userDefault();
        if (calendarIdentifier && !calendarIdentifier->isEmpty()) {
            settings->setValue(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR, *calendarIdentifier);
            performBlock(
                [list] {
                    PostNames::postToast(L("SETTINGS_AUTODEL_CAL_MESSAGE_DONE"));
                    performBlock([list] { reloadList(list); }, 0);
                },
                kAutoDeleteToastDelaySeconds);
        } else {
            settings->remove(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR);
        }
        if (NavigationStack *on = shown ? NavigationStack::of(shown) : nullptr)
            on->close(shown, true);
    });
    screen.pushScreen(picker);
}

} // namespace NumberedSettings
