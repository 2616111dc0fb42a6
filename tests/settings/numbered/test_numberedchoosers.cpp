// The choosers of the numbered settings, opened with the mouse through the
// settings tab: one table of every chooser's sections, headers, rows, images,
// offsets and keys in both languages; the values that clicks store; the
// tab rebuilds that follow.

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/choosers/settingselectbaseviewcontroller2.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/numbered/numberedfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/recordingsoundplayer.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/sound/soundutil.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Chooser1 = SettingSelectBaseViewController;
using Chooser2 = SettingSelectBaseViewController2;

// A text as the table gives it: "=x" the literal x, "ja:x|en:y" literals by
// language, "" none, anything else a text key.
QString shown(const QString &given, bool ja)
{
    if (given.startsWith(QLatin1String("=")))
        return given.mid(1);
    if (given.startsWith(QLatin1String("ja:"))) {
        const qsizetype bar = given.indexOf(QLatin1String("|en:"));
        return ja ? given.mid(3, bar - 3) : given.mid(bar + 4);
    }
    return given.isEmpty() ? QString() : L(given);
}

struct Section
{
    QString head;
    char type; // 'T' text, 'S' switch, 'B' button
    QStringList rows;
    QString key;
    QStringList images = {};
};

struct Chooser
{
    int number;
    bool single;
    QList<Section> sections;
    QString foot = {};
    QList<qint64> offsets = {};
};

const QStringList kOffOn{QStringLiteral("disabled"), QStringLiteral("enabled")};
const QString kBell = QStringLiteral("st_bell.png");

QList<Chooser> choosers()
{
    const QStringList bands5to9{"=5〜9", "=6〜10", "=7〜11", "=8〜12", "=9〜13"};
    const QStringList bands11to15{"=11〜15", "=12〜16", "=13〜17", "=14〜18", "=15〜19"};
    const QStringList bands15to19{"=15〜19", "=16〜20", "=17〜21", "=18〜22", "=19〜23"};
    return {
        {0, true, {{"SETTINGS_VRL_LINK_ON_MESSAGE", 'T', {"VRLLINK BTN OFF", "VRLLINK BTN ON", "VRLLINK BTN DUE"},
                    "USERDEF_VRL_LINK_ON"}}},
        {1, false, {{"Configuring Notification Text", 'T', {"Not notice", "alarm event only", "All Event", "time of alarms"},
                     "USERDEF_SETTINGS_NOTIFICATIONMODE", {kBell, kBell, kBell, kBell}},
                    {"iPhoneCalNotifDisp", 'S', {"=表示する"}, "USERDEF_SETTINGS_CALNODISP", {kBell}},
                    {"SETTINGS_ALARM3_MES", 'S', {"band:morning:09:00"}, "USERDEF_SETTINGS_ALARM3_MORNING", {kBell}},
                    {"", 'S', {"band:afternoon:13:00"}, "USERDEF_SETTINGS_ALARM3_AFTERNOON", {kBell}},
                    {"", 'S', {"band:evening:20:00"}, "USERDEF_SETTINGS_ALARM3_EVENING", {kBell}},
                    {"", 'S', {"band:night:00:00"}, "USERDEF_SETTINGS_ALARM3_NIGHT", {kBell}}}},
        {2, false, {{"SETTINGS_MAPAPP_MESSAGE", 'T', {"iOSMap", "GoogleMap"}, "USERDEF_SETTINGS_MAPAPP"}}},
        {3, false, {{"ja:予定入力でTEを利用できます。|en:TextExpander", 'T', kOffOn, "USERDEF_TE_0523"},
                    {"ja:Snippets更新|en:get Snippets", 'B', {"=get Snippets"}, ""}}},
        {4, false,
         {{"ja:■「クイック予定追加バー」を使う|en:■Quick Bar", 'T', {"enabled", "disabled"}, "USERDEF_QUICKBAR_OFF"},
          {"", 'S', {"Quick large"}, "USERDEF_QUICKBAR_LARGE"},
          {"ja:■クイックバーから予定登録の場合、タイトルのみの入力となり素早く登録できます（オススメ！）|en:■Quick "
           "Entry:If you plan to register from the quick bar, you can register quickly becomes the input to only title.",
           'S', {"Quick entry"}, "USERDEF_QUICKBAR_QUICKENTRY"},
          {"ja:■長押しでカレンダー選択|en:■LongPress(Select calendar)", 'S', {"enabled"}, "USERDEF_QUICKBAR_LPRESS_CALSEL"},
          {"ja:■朝ボタンの時間帯|en:■Morning", 'T', bands5to9, "USERDEF_QUICKBAR_START1"},
          {"ja:■昼ボタンの時間帯|en:■Noon", 'T', bands11to15, "USERDEF_QUICKBAR_START2"},
          {"ja:■夕ボタンの時間帯|en:■Evening", 'T', bands15to19, "USERDEF_QUICKBAR_START3"},
          {"ja:■予定分選択の種類|en:", 'T', {"=:15 / :30 / :45", "=:10 / :20 / :30 / :40 / :50"},
           "USERDEF_QUICKBAR_MIN_TYPE"}},
         {},
         {0, 0, 0, 0, 5, 11, 15, 0}},
        {5, true, {{"ja:各画面のツールバーを極力下方に表示します。|en:", 'T', kOffOn, "USERDEF_TOOLBAR_2_BOTM"}}},
        {8, true, {{"SETTINGS_SWIPERIGHT_MAIL_MESSAGE", 'T', kOffOn, "USERDEF_SWIPERIGHT_MAIL"}}},
        {9, false, {{"SETTINGS_SWIPEUP_TWEET_MESSAGE", 'T', kOffOn, "USERDEF_SWIPEUP_TWEET"},
                    {"SETTINGS_SWIPEUP_TWEET_MESSAGE2", 'T', {"fromplovik", "TwitterOfficial", "postonly", "Tweetbot"},
                     "USERDEF_SWIPEUP_TWEET_APP"},
                    {"SETTINGS_SWIPEUP_TWEET_MESSAGE3", 'T', {"title", "titleAndNote"}, "USERDEF_SWIPEUP_TWEET_NOTE"}}},
        {10, false, {{"SETTINGS_YOHAKU_TAP_MES", 'S', {"SETTINGS_YOHAKU_TAP_SIDE"}, "USERDEF_YOHAKU_TAP_SIDE"},
                     {"SETTINGS_YOHAKU_TAP_CENTER_MES", 'T',
                      {"SETTINGS_YEST_CENTER_NONE", "SETTINGS_YEST_CENTER_ADD", "SETTINGS_YEST_CENTER_CALENDAR",
                       "SETTINGS_YEST_CENTER_KIRIKAE"},
                      "USERDEF_YOHAKU_TAP_CENTER"}}},
        {11, true, {{"SETTINGS_DERUR_DIRECTION_MESSAGE", 'T', {"LEFTSWIPE2FORWARD", "RIGHTSWIPE2FORWARD"},
                     "USERDEF_DERUR_DIRECTION"}}},
        {12, false, {{"SETTINGS_CELL_LONG_MES", 'T',
                      {"SETTINGS_CELL_LONG_0", "SETTINGS_CELL_LONG_CXL", "SETTINGS_CELL_LONG_SEL_CAL"},
                      "USERDEF_CEL_LONGPRES_ACTION"},
                     {"SETTINGS_CxA_MES", 'T',
                      {"SETTINGS_CxA_TITLE1", "SETTINGS_CxA_TITLE2", "SETTINGS_CxA_TITLE3", "SETTINGS_CxA_TITLE4",
                       "SETTINGS_CxA_TITLE5", "SETTINGS_CxA_TITLE6"},
                      "USERDEF_CxA_TITLE"}}},
        {13, false, {{"SETTINGS_WEEKSTART_MESSAGE", 'T', {"SUN", "MON"}, "USERDEF_SETTINGS_WEEKSTART"},
                     {"SETTINGS_WEEKSTART_MESSAGE2", 'T', {"=1", "=2", "=3", "=4", "=5", "=6", "=7", "=8"},
                      "USERDEF_SETTINGS_NUMBEROFWEEKS"}}},
        {14, false, {{"SETTINGS_TAB_DISP_MES", 'S', {"SETTINGS_TABPREVIOUS_DISP"}, "USERDEF_TABPREVIOUS_DISP",
                      {"_prevday.png"}},
                     {"", 'S', {"SETTINGS_TABNEXT_DISP"}, "USERDEF_TABNEXT_DISP", {"_nextday.png"}},
                     {"", 'S', {"SETTINGS_YEST_DISP"}, "USERDEF_YEST_DISP", {"st_prev.png"}},
                     {"", 'S', {"SETTINGS_TOMORROW_DISP"}, "USERDEF_TOMORROW_DISP", {"_TOMMORROW.png"}},
                     {"", 'S', {"SETTINGS_AFTER_DISP"}, "USERDEF_AFTER_DISP", {"st_next3.png"}},
                     {"", 'S', {"SETTINGS_TABPLUS_DISP"}, "USERDEF_TABPLUS_DISP", {"st_add.png"}},
                     {"", 'S', {"SETTINGS_TABPCALSEL_DISP"}, "USERDEF_TABPCALSEL_DISP", {"_shibori.png"}}}},
        {15, true, {{"", 'T', {"ALLDAYTASK_UPPER", "ALLDAYTASK_LOWER"}, "USERDEF_ALLDAYUNDER"}}},
        {16, false, {{"SETTINGS_LISTFONTSIZE_MES", 'T', {"=1", "=2", "=3 Default", "=4", "=5"},
                      "USERDEF_SETTINGS_LISTFONTSIZE"}}},
        {17, false, {{"SETTINGS_LISTNOTE_MES", 'S', {"SETTINGS_LISTNOTE_DISP"}, "USERDEF_SETTINGS_LISTNOTE"}}},
        {18, true, {{"SETTINGS_OVER_DAY_USE_MESSAGE", 'T', {"ONLY FIRST DAY", "ALLDAY EVERY DAY", "EVERY DAY"},
                     "USERDEF_OVER_DAY_USE"}}},
        {19, true, {{"", 'T', {"SETTINGS_TIPS_OFF_ON", "SETTINGS_TIPS_OFF_OFF"}, "USERDEF_TIPS_OFF"}}},
        {20, true, {{"ja:起動時に必ず「TODAY」タブを開くようにします。|en:", 'T', kOffOn, "USERDEF_TODAYTAB_ONSTART"}}},
        {21, true, {{"SETTINGS_DEF_COMP_DISP_MESSAGE", 'T', kOffOn, "USERDEF_SETTINGS_DEF_COMP_DISP"}},
         "ja:本アプリは予定消化をサポートするアプリですので、「無効」設定をオススメします。|en:"},
        {22, false, {{"SETTINGS_ACTION_HIDE_MESSAGE", 'T', {"display", "hide"}, "USERDEF_ACTION_HIDE"},
                     {"SETTINGS_STAR_HIDE_MESSAGE", 'T', {"display", "hide"}, "USERDEF_STAR_HIDE"},
                     {"SETTINGS_CHECKBOX_HIDE_MESSAGE", 'T', {"display", "hide"}, "USERDEF_CHECKBOX_HIDE"}}},
        {25, true, {{"", 'T', {"The number of non-processing tasks", "The number of the delay tasks"},
                     "USERDEF_BADGEMODE"}}},
        {26, true,
         {{"ja:※アプリバッジ（ウィンドウのタイトルとランチャーの数字）に表示される数は本日の件数です。昨日のものはカウ"
           "ントされません。\n\n※ウィンドウを閉じている間も「遅延タスク数」を更新するには、「基本設定」＞「バックグラウ"
           "ンド更新」を有効にしてください。\n\n※他のPCやサーバーとカレンダーを同期している場合、同期ツールがカレンダー"
           "のフォルダに書き込んだ変更がすぐに反映されます。|en:",
           'T', {"APPBADGE NON", "The number of non-processing tasks", "The number of the delay tasks"},
           "USERDEF_APP_BADGE"}}},
        {27, false, {{"BACKFETCH_SETTING", 'T', {"SETTINGS_BACKFETCH_ON_off", "SETTINGS_BACKFETCH_ON_on"},
                      "USERDEF_BACKGROUNDFETCH_ON"},
                     {"BACKFETCH_Frequency", 'T', {"BACKFETCH_SPEED0", "BACKFETCH_SPEED1", "BACKFETCH_SPEED2"},
                      "USERDEF_BACKGROUNDFETCH_INTERVAL"}}},
        {28, true, {{"SETTINGS_ICLOUD_USE_MESSAGE", 'T', kOffOn, "USERDEF_SETTINGS_ICLOUD_USE"}},
         "SETTINGS_ICLOUD_USE_MESSAGE2"},
        {29, true, {{"ja:plovik起動中、Sleepを抑制します|en:", 'T', {"disabled", "atBatteryCharge", "alltimes"},
                     "USERDEF_NO_SLEEP"}}},
        {30, true, {{"ja:操作時に効果音を鳴らせます|en:", 'T',
                     {"disabled", "Electronic", "Basic", "Slime", "Light Waight", "Glitter", "Healing", "reality"},
                     "USERDEF_SOUNDON"}}},
        {31, true, {{"SETTINGS_AUTO_RECHECK_CAL_MESSAGE", 'T', kOffOn, "USERDEF_SETTINGS_AUTO_RECHECK_CAL"}}},
        {36, false, {{"SETTINGS_DEFAULT_LENGTH_MESSAGE", 'T',
                      {"=00:00", "=00:15", "=00:30", "=00:45", "=01:00", "=01:30", "=02:00", "All-day"},
                      "SETTINGS_DEFAULT_LENGTH"},
                     {"SETTINGS_DATEPICKER_UNIT", 'T', {"=1", "=5", "=10", "=15", "=30"},
                      "USERDEF_SETTINGS_DATEPICKER_UNIT"}}},
        {37, false, {{"SETTINGS_CHECK2ACTION_MES", 'S', {"SETTINGS_C2A"}, "USERDEF_C2A_ON"},
                     {"SETTINGS_C2A_IFATTEND", 'S', {"DONOTUPDATE"}, "USERDEF_C2A_DISIFATTEND"},
                     {"SETTINGS_C2A_STAR_BACK2_YEST", 'S', {"enabled"}, "USERDEF_STAR_BACK2YEST"},
                     {"SETTINGS_C2A_TITLE_MES", 'T',
                      {"SETTINGS_C2A_NONE", "SETTINGS_C2A_TITLE1", "SETTINGS_C2A_TITLE2", "SETTINGS_C2A_TITLE3",
                       "SETTINGS_C2A_TITLE4", "SETTINGS_C2A_TITLE5", "SETTINGS_C2A_TITLE6", "SETTINGS_C2A_TITLE7"},
                      "USERDEF_C2A_TITLE"},
                     {"SETTINGS_C2A_TIME_MES", 'T', {"SETTINGS_C2A_NONE", "SETTINGS_C2A_TIME_START", "SETTINGS_C2A_TIME_END"},
                      "USERDEF_C2A_TIME"},
                     {"SETTINGS_C2A_ALARTOFF_MES", 'S', {"SETTINGS_C2A_ALARMOFF_SW"}, "USERDEF_C2A_ALARMOFF"}}},
        {38, true, {{"SETTINGS_DEFAULT_STARON_MESSAGE", 'T', kOffOn, "USERDEF_SETTINGS_DEFAULT_STARON"}}},
        {40, false, {{"ja:■スワイプ操作で予定削除を使う\n(スワイプスタイルの場合のみこの設定は有効です)|en:■use the "
                      "Delete command on the swipe",
                      'T', {"enabled", "disabled"}, "USERDEF_DERUR_IN_DELCMD"}},
         {}, {0}},
        {41, true, {{"", 'T', {"TAB_COLOR_WHITE", "TAB_COLOR_BLACK"}, "USERDEF_SETTINGS_TABBARCOLOR_TYPE"}}},
        {42, true, {{"", 'T', {"Thick", "Thin"}, "USERDEF_SETTINGS_CAL_COLOR_WIDTH"}}},
        {43, true, {{"SETTINGS_ENKI_MEMO_MESSAGE", 'T', kOffOn, "USERDEF_SETTINGS_ENKI_MEMO"}}},
        {44, false, {{"ja:■トレイアイコンとデスクトップのメニューに出す項目を選択|en:■Items of the tray icon's and the "
                      "desktop entry's menus", 'T',
                      {"SETTINGS_SHORTCUT_SPEECH1", "SETTINGS_SHORTCUT_SPEECH2", "SETTINGS_SHORTCUT_SPEECH3",
                       "SETTINGS_SHORTCUT_SPEECH4"},
                      "USERDEF_SHORTCUT_SPEECH"}},
         {}, {0}},
    };
}

// A row text of the table; "band:name:hh:mm" is a band row of number 1.
QString rowShown(const QString &given, bool ja)
{
    if (given.startsWith(QLatin1String("band:"))) {
        const QStringList parts = given.split(QLatin1Char(':'));
        return QStringLiteral("%1 (%2:%3)").arg(L(parts.at(1)), parts.at(2), parts.at(3));
    }
    return shown(given, ja);
}

QStringList rowsShown(const QStringList &rows, bool ja)
{
    QStringList texts;
    for (const QString &row : rows)
        texts << rowShown(row, ja);
    return texts;
}

QString typeName(char type)
{
    switch (type) {
    case 'S': return Chooser2::AR_DATASOURCE_TYPE_SWITCH;
    case 'B': return Chooser2::AR_DATASOURCE_TYPE_BUTTON;
    default: return Chooser2::AR_DATASOURCE_TYPE_TEXT;
    }
}

class NumberedChoosers : public NumberedTest
{
};

TEST_F(NumberedChoosers, EachNumberOpensItsChooserWithItsSectionsInBothLanguages)
{
    for (const char *language : {"en", "ja"}) {
        const bool ja = QString::fromLatin1(language) == QLatin1String("ja");
        for (const Chooser &c : choosers()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(language)).arg(c.number).toStdString());
            restart();
            setLanguage(QString::fromLatin1(language));
            QWidget *opened = openNumber(c.number);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->windowTitle(), L(SettingsMenuCatalogue::entry(quint64(c.number))->textKey));
            if (c.single) {
                auto *chooser = qobject_cast<Chooser1 *>(opened);
                ASSERT_NE(chooser, nullptr);
                ASSERT_EQ(c.sections.size(), 1);
                const Section &s = c.sections.first();
                EXPECT_EQ(chooser->headMessage(), shown(s.head, ja));
                EXPECT_EQ(chooser->footMessage(), shown(c.foot, ja));
                EXPECT_EQ(chooser->arDataSource(), rowsShown(s.rows, ja));
                EXPECT_EQ(chooser->stUserDefKey(), s.key);
                EXPECT_EQ(chooser->tableView()->numberOfRows(0), s.rows.size());
                continue;
            }
            auto *chooser = qobject_cast<Chooser2 *>(opened);
            ASSERT_NE(chooser, nullptr);
            QStringList heads, types, keys;
            QList<QStringList> rows, images;
            for (const Section &s : c.sections) {
                heads << shown(s.head, ja);
                types << typeName(s.type);
                keys << s.key;
                rows << rowsShown(s.rows, ja);
                images << s.images;
            }
            EXPECT_EQ(chooser->headMessages(), heads);
            EXPECT_EQ(chooser->arDataSourceTypes(), types);
            EXPECT_EQ(chooser->stUserDefKeys(), keys);
            EXPECT_EQ(chooser->arDataSources(), rows);
            EXPECT_EQ(chooser->arValueOffset(), c.offsets);
            EXPECT_EQ(chooser->tableView()->numberOfSections(), c.sections.size());
            QStringList imagesGiven;
            for (const QStringList &list : chooser->arDataSourceImgs())
                imagesGiven << list.join(QLatin1Char(','));
            QStringList imagesWanted;
            for (const QStringList &list : images)
                imagesWanted << list.join(QLatin1Char(','));
            EXPECT_EQ(imagesGiven, imagesWanted);
        }
    }
}

// What a click on a row of a chooser stores.
struct Click
{
    int number;
    int section;
    int row;
    const char *key;
    qint64 value;
};

// The pages with the longest English titles, opened with the mouse at the
// window's first width: their back button keeps its word, and the title
// shows whole, set smaller where it must be, or at the smallest size before
// it is cut.
TEST_F(NumberedChoosers, BesideTheLongestTitlesTheBackButtonKeepsItsWord)
{
    setLanguage(QStringLiteral("en"));
    const struct
    {
        int key; // -1: the group's own page
        QString title;
    } pages[] = {
        {-1, "Notifications and linked apps"},
        {42, "Width of the calendar colour"},
        {35, "Calendar for URL commands"},
        {31, "Check the chosen calendars"},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.title.toStdString());
        QWidget *screen = nullptr;
        if (page.key < 0) {
            openSettings();
            tapSettingsRow(0, SettingsViewController::groupRow(int(SettingsGroup::Notif)));
            screen = top();
        } else {
            screen = openNumber(page.key);
        }
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->windowTitle(), page.title);
        ASSERT_EQ(stack->width(), kPhone.width());

        NavigationBar *bar = stack->navigationBar();
        const QPushButton *back = bar->backButton();
        ASSERT_TRUE(back->isVisible());
        EXPECT_TRUE(back->text().startsWith(QStringLiteral("‹ ")) && back->text().size() > 2)
            << "a word beside the arrow: " << back->text().toStdString();
        EXPECT_LE(back->fontMetrics().horizontalAdvance(back->text()), back->width());
        const QLabel *shown = bar->titleLabel();
        EXPECT_TRUE(shown->text() == page.title || shown->font().pixelSize() == NavigationBar::kTitleMinimumPixelSize)
            << shown->text().toStdString() << " at " << shown->font().pixelSize() << " px";
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
        EXPECT_FALSE(shown->geometry().intersects(back->geometry()));
    }
}

TEST_F(NumberedChoosers, EveryImageARowNamesIsDrawn)
{
    // Every row of the settings tab, of each group and of each number's page
    // in view once; no image they name may be missing from the art.
    const auto everyRow = [](SectionedList *list) {
        for (int section = 0; section < list->numberOfSections(); ++section)
            for (int row = 0; row < list->numberOfRows(section); ++row)
                list->scrollToRow({section, row}, SectionedList::ScrollPosition::Middle, false);
    };
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        restart();
        setLanguage(QString::fromLatin1(language));
        ImageStore::sharedInstance().clearCache();
        LogCapture log;
        everyRow(openSettings()->tableView());
        for (int key = 0; key <= int(SettingsMenuCatalogue::kLastKey); ++key) {
            restart();
            QWidget *opened = openNumber(key);
            if (group)
                everyRow(group->tableView());
            if (auto *page = qobject_cast<SettingsTableScreen *>(opened))
                everyRow(page->tableView());
        }
        const QStringList missing = log.messages().filter(QStringLiteral("no image named"));
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(NumberedChoosers, TheLongPressChoiceOfZeroSaysThatAPressDoesNothing)
{
    for (const auto &[language, text] : {std::pair{"en", "Do nothing"}, std::pair{"ja", "何もしない"}}) {
        SCOPED_TRACE(language);
        restart();
        setLanguage(QString::fromLatin1(language));
        auto *chooser = qobject_cast<Chooser2 *>(openNumber(12));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(textIn(chooser, 0, 0), QString::fromUtf8(text));
    }
}

TEST_F(NumberedChoosers, ClicksStoreTheRowsValue)
{
    const Click clicks[] = {
        {4, 4, 4, "USERDEF_QUICKBAR_START1", 9},       // "9〜13"
        {4, 6, 0, "USERDEF_QUICKBAR_START3", 15},      // evening "15〜19"
        {4, 5, 4, "USERDEF_QUICKBAR_START2", 15},      // noon "15〜19"
        {4, 0, 0, "USERDEF_QUICKBAR_OFF", 0},          // "enabled" first
        {4, 0, 1, "USERDEF_QUICKBAR_OFF", 1},
        {4, 7, 1, "USERDEF_QUICKBAR_MIN_TYPE", 1},
        {40, 0, 0, "USERDEF_DERUR_IN_DELCMD", 0},      // "enabled" first
        {40, 0, 1, "USERDEF_DERUR_IN_DELCMD", 1},
        {16, 0, 2, "USERDEF_SETTINGS_LISTFONTSIZE", 2}, // "3 Default"
        {16, 0, 0, "USERDEF_SETTINGS_LISTFONTSIZE", 0},
        {13, 1, 0, "USERDEF_SETTINGS_NUMBEROFWEEKS", 0}, // week count "1"
        {36, 0, 7, "SETTINGS_DEFAULT_LENGTH", 7},       // "All-day"
        {36, 0, 5, "SETTINGS_DEFAULT_LENGTH", 5},       // "01:30"
        {36, 1, 4, "USERDEF_SETTINGS_DATEPICKER_UNIT", 4}, // step "30"
        {9, 1, 3, "USERDEF_SWIPEUP_TWEET_APP", 3},
        {22, 2, 1, "USERDEF_CHECKBOX_HIDE", 1},
        {37, 0, 0, "USERDEF_C2A_ON", 1},               // a switch's row turns it on
        {14, 4, 0, "USERDEF_AFTER_DISP", 0},           // on after the first start: off
        {5, 0, 0, "USERDEF_TOOLBAR_2_BOTM", 0},
        {0, 0, 2, "USERDEF_VRL_LINK_ON", 2},
        {1, 0, 3, "USERDEF_SETTINGS_NOTIFICATIONMODE", 3},
    };
    for (const Click &c : clicks) {
        SCOPED_TRACE(QStringLiteral("%1: %2/%3").arg(c.number).arg(c.section).arg(c.row).toStdString());
        auto *chooser = qobject_cast<SettingsTableScreen *>(openNumber(c.number));
        ASSERT_NE(chooser, nullptr);
        host.calls.clear();
        tapIn(chooser, c.section, c.row);
        EXPECT_EQ(store()->integerForKey(QString::fromLatin1(c.key)), c.value);
        EXPECT_TRUE(host.calls.contains(QStringLiteral("setFlgAllEventNeedReload:1")));
        EXPECT_EQ(stack->topScreen(), chooser) << "a choice leaves the chooser open";
    }
}

TEST_F(NumberedChoosers, TabsAreBuiltAnewWhenTheirChooserOpensOrAfterEachChoice)
{
    for (const int number : {10, 14, 16, 17, 22, 24}) {
        SCOPED_TRACE(number);
        restart();
        host.calls.clear();
        openNumber(number);
        EXPECT_EQ(host.count(QStringLiteral("setFlgResetTabBar:1")), 1);
    }
    for (const int number : {41, 42}) {
        SCOPED_TRACE(number);
        restart();
        host.calls.clear();
        auto *chooser = qobject_cast<SettingsTableScreen *>(openNumber(number));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(host.count(QStringLiteral("setFlgResetTabBar:1")), 0);
        tapIn(chooser, 0, 0);
        tapIn(chooser, 0, 0);
        EXPECT_EQ(host.count(QStringLiteral("setFlgResetTabBar:1")), 2) << "also for the value already stored";
    }
    for (const int number : {0, 4, 13, 30}) {
        SCOPED_TRACE(number);
        restart();
        host.calls.clear();
        auto *chooser = qobject_cast<SettingsTableScreen *>(openNumber(number));
        tapIn(chooser, 0, 1);
        EXPECT_EQ(host.count(QStringLiteral("setFlgResetTabBar:1")), 0);
    }
}

TEST_F(NumberedChoosers, ToolbarsLowOffIsStoredAsZero)
{
    // The start writes 1 at every start; the chooser marks it.
    store()->setInteger(1, SettingsKeys::USERDEF_TOOLBAR_2_BOTM);
    auto *chooser = qobject_cast<Chooser1 *>(openNumber(5));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->selectedValue(), 1);
    tapIn(chooser, 0, 0);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_TOOLBAR_2_BOTM), 0);
    EXPECT_EQ(chooser->selectedValue(), 0);
}

TEST_F(NumberedChoosers, BandRowsOfTheRemindersShowTheBandsStoredWhenOpened)
{
    store()->setInteger(15, SettingsKeys::USERDEF_ZURASI_TIMEZONE1);
    auto *chooser = qobject_cast<Chooser2 *>(openNumber(1));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->arDataSources().at(2), QStringList{QStringLiteral("%1 (07:30)").arg(L("morning"))});
    store()->setInteger(16, SettingsKeys::USERDEF_ZURASI_TIMEZONE1);
    EXPECT_EQ(chooser->arDataSources().at(2).first(), QStringLiteral("%1 (07:30)").arg(L("morning")))
        << "a change shows only at the next opening";
}

TEST_F(NumberedChoosers, GetSnippetsAsksTheSnippetClientAndStoresNothing)
{
    auto *chooser = qobject_cast<Chooser2 *>(openNumber(3));
    ASSERT_NE(chooser, nullptr);
    const auto defaults = storage->standardDefaults();
    QVariantMap before;
    for (const QString &key : defaults->keys())
        before.insert(key, defaults->objectForKey(key));
    tapIn(chooser, 1, 0);
    tapIn(chooser, 1, 0);
    EXPECT_EQ(host.count(QStringLiteral("getSnippets")), 2);
    QVariantMap after;
    for (const QString &key : defaults->keys())
        after.insert(key, defaults->objectForKey(key));
    EXPECT_EQ(after, before);
    EXPECT_EQ(stack->topScreen(), chooser);
}

TEST_F(NumberedChoosers, SoundOffPlaysNothingAfterwards)
{
    auto sounds = std::make_shared<RecordingSoundPlayer>();
    SoundUtil::setPlayer(sounds);
    SoundUtil::resetSound();
    store()->setInteger(2, SettingsKeys::USERDEF_SOUNDON);
    auto *chooser = qobject_cast<Chooser1 *>(openNumber(30));
    ASSERT_NE(chooser, nullptr);
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK);
    const int before = int(sounds->played.size());
    EXPECT_GT(before, 0);
    tapIn(chooser, 0, 0);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SOUNDON), 0);
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK);
    EXPECT_EQ(int(sounds->played.size()), before);
    tapIn(chooser, 0, 3);
    SoundUtil::autoPlaySoundAtNo(SOUNDTYPE_CHECK);
    ASSERT_EQ(int(sounds->played.size()), before + 1);
    EXPECT_EQ(QFileInfo(sounds->played.last()).completeBaseName(),
              QFileInfo(SoundUtil::fileNameFor(SoundsetSlime, SOUNDTYPE_CHECK)).completeBaseName())
        << "the new set at once";
    SoundUtil::setPlayer(nullptr);
}

TEST_F(NumberedChoosers, KeepAwakeAppliesTheRuleAfterEachChoice)
{
    auto *chooser = qobject_cast<Chooser1 *>(openNumber(29));
    ASSERT_NE(chooser, nullptr);
    for (const int row : {2, 0, 1, 1}) {
        host.calls.clear();
        tapIn(chooser, 0, row);
        EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_NO_SLEEP), row);
        EXPECT_EQ(host.count(QStringLiteral("applyNoSleep")), 1);
    }
}

} // namespace
