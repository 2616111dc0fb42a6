// The operation settings (4, 5, 6, 8 to 12, 40, 44).

#include "settings/numbered/chooserbuilder.h"
#include "settings/numbered/numberedsettings.h"

#include "settings/numbered/settingsmenucontext.h"
#include "settings/numbered/settingsmenuentry.h"
#include "settings/postpone/settingszurasivalviewcont.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "daylist/host/addkeys.h"
#include "daylist/host/daylistkeys.h"
#include "daylist/host/gesturekeys.h"
#include "daylist/host/quickbarkeys.h"

namespace {

using namespace ChooserBuilder;
using Kind = Section::Kind;

// The five-hour bands from first to first + 4, "7〜11".
QStringList bands(int first, int last)
{
    QStringList rows;
    // One row per starting hour from first to last inclusive, each spanning four hours: bands(11,
    // 15) gives five rows, "11〜15" up to "15〜19".
    for (int hour = first; hour <= last; ++hour)
        rows << QStringLiteral("%1〜%2").arg(hour).arg(hour + 4);
    return rows;
}

} // namespace

namespace NumberedSettings {

void openQuickBar(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    using namespace SettingsKeys;
    // Eight sections, matched one for one by the eight offsets below. The offsets of the three
    // band lists, 5, 11 and 15, equal the first hours passed to bands. Under the header's rule of
    // adding the offset to the row index, noon row 2, "13〜17", is stored as 2 + 11 = 13, its
    // starting hour. Every other section gets 0, and the last head appears only in Japanese.
    sectioned(
        entry, screen,
        {{jaOr(QStringLiteral("■「クイック予定追加バー」を使う"), QStringLiteral("■Quick Bar")), Kind::Text,
          {L("enabled"), L("disabled")}, DayListKeys::USERDEF_QUICKBAR_OFF},
         {{}, Kind::Switch, {L("Quick large")}, DayListKeys::USERDEF_QUICKBAR_LARGE},
         {jaOr(QStringLiteral("■クイックバーから予定登録の場合、タイトルのみの入力となり素早く登録できます（オススメ！）"),
               QStringLiteral("■Quick Entry:If you plan to register from the quick bar, you can register quickly "
                              "becomes the input to only title.")),
          Kind::Switch, {L("Quick entry")}, AddKeys::USERDEF_QUICKBAR_QUICKENTRY},
         {jaOr(QStringLiteral("■長押しでカレンダー選択"), QStringLiteral("■LongPress(Select calendar)")), Kind::Switch,
          {L("enabled")}, QuickBarKeys::USERDEF_QUICKBAR_LPRESS_CALSEL},
         {jaOr(QStringLiteral("■朝ボタンの時間帯"), QStringLiteral("■Morning")), Kind::Text, bands(5, 9),
          USERDEF_QUICKBAR_START1},
         {jaOr(QStringLiteral("■昼ボタンの時間帯"), QStringLiteral("■Noon")), Kind::Text, bands(11, 15),
          USERDEF_QUICKBAR_START2},
         {jaOr(QStringLiteral("■夕ボタンの時間帯"), QStringLiteral("■Evening")), Kind::Text, bands(15, 19),
          USERDEF_QUICKBAR_START3},
         {jaOnly(QStringLiteral("■予定分選択の種類")), Kind::Text,
          {QStringLiteral(":15 / :30 / :45"), QStringLiteral(":10 / :20 / :30 / :40 / :50")},
          QuickBarKeys::USERDEF_QUICKBAR_MIN_TYPE}},
        QList<qint64>{0, 0, 0, 0, 5, 11, 15, 0});
}

void openToolbarLow(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // The head appears only in Japanese.
    single(entry, screen, jaOnly(QStringLiteral("各画面のツールバーを極力下方に表示します。")),
           {L("disabled"), L("enabled")}, SettingsKeys::USERDEF_TOOLBAR_2_BOTM);
}

void openPostponeMenuSettings(const SettingsMenuEntry &, SettingsMenuContext &screen)
{
    // The entry is unused: this setting opens its own table screen, built with the application,
    // instead of a chooser.
    screen.pushScreen(new SettingsZurasiValViewCont(screen.host()));
}

void openMailOnSwipe(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Row 0 is disabled and row 1 enabled, as in the other on/off choosers here.
    single(entry, screen, L("SETTINGS_SWIPERIGHT_MAIL_MESSAGE"), {L("disabled"), L("enabled")},
           SettingsKeys::USERDEF_SWIPERIGHT_MAIL);
}

void openTweetOnSwipe(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    using namespace SettingsKeys;
    // Three text lists, each with its own key: on or off, which of four apps, and title alone or
    // title with note.
    sectioned(entry, screen,
              {{L("SETTINGS_SWIPEUP_TWEET_MESSAGE"), Kind::Text, {L("disabled"), L("enabled")}, USERDEF_SWIPEUP_TWEET},
               {L("SETTINGS_SWIPEUP_TWEET_MESSAGE2"), Kind::Text,
                {L("fromplovik"), L("TwitterOfficial"), L("postonly"), L("Tweetbot")}, USERDEF_SWIPEUP_TWEET_APP},
               {L("SETTINGS_SWIPEUP_TWEET_MESSAGE3"), Kind::Text, {L("title"), L("titleAndNote")},
                USERDEF_SWIPEUP_TWEET_NOTE}});
}

void openBlankAreaTap(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // A switch for side taps, then a four-row list for what a centre tap does.
    sectioned(entry, screen,
              {{L("SETTINGS_YOHAKU_TAP_MES"), Kind::Switch, {L("SETTINGS_YOHAKU_TAP_SIDE")},
                GestureKeys::USERDEF_YOHAKU_TAP_SIDE},
               {L("SETTINGS_YOHAKU_TAP_CENTER_MES"), Kind::Text,
                {L("SETTINGS_YEST_CENTER_NONE"), L("SETTINGS_YEST_CENTER_ADD"), L("SETTINGS_YEST_CENTER_CALENDAR"),
                 L("SETTINGS_YEST_CENTER_KIRIKAE")},
                GestureKeys::USERDEF_YOHAKU_TAP_CENTER}});
}

void openSwipeDirection(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Row 0 makes a left swipe go forward, row 1 a right swipe.
    single(entry, screen, L("SETTINGS_DERUR_DIRECTION_MESSAGE"), {L("LEFTSWIPE2FORWARD"), L("RIGHTSWIPE2FORWARD")},
           SettingsKeys::USERDEF_DERUR_DIRECTION);
}

void openLongPress(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Two lists: three long-press actions, then six title choices.
    sectioned(entry, screen,
              {{L("SETTINGS_CELL_LONG_MES"), Kind::Text,
                {L("SETTINGS_CELL_LONG_0"), L("SETTINGS_CELL_LONG_CXL"), L("SETTINGS_CELL_LONG_SEL_CAL")},
                DayListKeys::USERDEF_CEL_LONGPRES_ACTION},
               {L("SETTINGS_CxA_MES"), Kind::Text,
                {L("SETTINGS_CxA_TITLE1"), L("SETTINGS_CxA_TITLE2"), L("SETTINGS_CxA_TITLE3"), L("SETTINGS_CxA_TITLE4"),
                 L("SETTINGS_CxA_TITLE5"), L("SETTINGS_CxA_TITLE6")},
                DayListKeys::USERDEF_CxA_TITLE}});
}

void openDeleteOnSwipe(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // The rows run enabled, then disabled, so row 0 is enabled. The explicit offset list holds 0
    // for the one section, which leaves the row index unchanged under the header's rule.
    sectioned(entry, screen,
              {{jaOr(QStringLiteral("■スワイプ操作で予定削除を使う\n(スワイプスタイルの場合のみこの設定は有効です)"),
                     QStringLiteral("■use the Delete command on the swipe")),
                Kind::Text, {L("enabled"), L("disabled")}, DayListKeys::USERDEF_DERUR_IN_DELCMD}},
              QList<qint64>{0});
}

void openShortcutMenu(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    // Four menu-item choices in one list, with the same explicit zero offset as the
    // delete-on-swipe chooser.
    sectioned(entry, screen,
              {{jaOr(QStringLiteral("■トレイアイコンとデスクトップのメニューに出す項目を選択"),
                     QStringLiteral("■Items of the tray icon's and the desktop entry's menus")),
                Kind::Text,
                {L("SETTINGS_SHORTCUT_SPEECH1"), L("SETTINGS_SHORTCUT_SPEECH2"), L("SETTINGS_SHORTCUT_SPEECH3"),
                 L("SETTINGS_SHORTCUT_SPEECH4")},
                SettingsKeys::USERDEF_SHORTCUT_SPEECH}},
              QList<qint64>{0});
}

} // namespace NumberedSettings
