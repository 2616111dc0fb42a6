// The numbered settings: every number's row and what it opens, as one table;
// each group's list with its numbers in order, clicked with the mouse; rows
// filled again after a tap and on the return to the foreground.

#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/common/settingsubviewcontroller.h"
#include "settings/tab/settingsmenucatalogue.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/tab/settingstabfixture.h"
#include "toolkit/images/imagestore.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Accessory = SettingsCell::AccessoryType;

// What each number shows and opens. An empty title: a tap opens nothing.
struct Number
{
    qint64 key;
    const char *text;
    const char *image;
    const char *opens; // the title of the opened screen; nullptr: nothing
    bool resetsTabs;
};

const Number kNumbers[] = {
    {0, "VINTREL LINK ON", "st_vnt1.png", "VINTREL LINK ON", false},
    {1, "SETTINGS_ALARM3", "st_bell.png", "SETTINGS_ALARM3", false},
    {2, "SETTINGS_MAPAPP", "st_map.png", "SETTINGS_MAPAPP", false},
    {3, "SETTINGS_TE", "st_te.png", "SETTINGS_TE", false},
    {4, "SETTINGS_QUICKBAR_OFF", "st_quickbar.png", "SETTINGS_QUICKBAR_OFF", false},
    {5, "SETTINGS_TOOLBAR_2_BOTM", "st_topbar2.png", "SETTINGS_TOOLBAR_2_BOTM", false},
    {6, "SETTINGS_ENKI_BTN", "st_next.png", "SETTINGS_ENKI_BTN", false},
    {7, "SETTINGS_DERUR_STYLE", "st_swipestyle.png", nullptr, false},
    {8, "SETTINGS_SWIPERIGHT_MAIL", "st_mailright.png", "SETTINGS_SWIPERIGHT_MAIL", false},
    {9, "SETTINGS_SWIPEUP_TWEET", "st_up_twitter.png", "SETTINGS_SWIPEUP_TWEET", false},
    {10, "SETTINGS_YOHAKU_TAP", "st_spacetap.png", "SETTINGS_YOHAKU_TAP", true},
    {11, "SETTINGS_DERUR_DIRECTION", "st_swipdirec.png", "SETTINGS_DERUR_DIRECTION", false},
    {12, "SETTINGS_CELL_LONG", "st_longpress.png", "SETTINGS_CELL_LONG", false},
    {13, "SETTINGS_WEEKSTART", "st_cal2.png", "SETTINGS_WEEKSTART", false},
    {14, "SETTINGS_TAB_DISP", "st_tab.png", "SETTINGS_TAB_DISP", true},
    {15, "SETTINGS_ALLDAYUNDER", "alldaydown.png", "SETTINGS_ALLDAYUNDER", false},
    {16, "SETTINGS_LISTFONTSIZE", "st_fontsize.png", "SETTINGS_LISTFONTSIZE", true},
    {17, "SETTINGS_LISTNOTE", "st_cal.png", "SETTINGS_LISTNOTE", true},
    {18, "OVER_DAY_USE", "st_cal2.png", "OVER_DAY_USE", false},
    {19, "SETTINGS_TIPS_OFF", "st_tips.png", "SETTINGS_TIPS_OFF", false},
    {20, "SETTINGS_TODAYTAB_ONSTART", "st_gotoday.png", "SETTINGS_TODAYTAB_ONSTART", false},
    {21, "DEF_COMP_DISP", "st_defcheckdisp.png", "DEF_COMP_DISP", false},
    {22, "SETTINGS_ACTION_HIDE", "st_star.png", "SETTINGS_ACTION_HIDE", true},
    {23, "SELECT CALENDAR", "st_cal.png", "SELECT CALENDAR", false},
    {24, "SETTINGS_STYLE_SELECT", "st_skin.png", "SETTINGS_STYLE_SELECT", true},
    {25, "TAB BADGE SETTING", "st_badge.png", "TAB BADGE SETTING", false},
    {26, "APPLICATION BADGE SETTING", "st_badge.png", "APPLICATION BADGE SETTING", false},
    {27, "SETTINGS_BACKFETCH_ON", "st_backfetch.png", "SETTINGS_BACKFETCH_ON", false},
    {28, "SETTINGS_ICLOUD_USE", "st_ic_icloud.png", "SETTINGS_ICLOUD_USE", false},
    {29, "SETTINGS_NO_SLEEP", "st_ic_nosleep.png", "SETTINGS_NO_SLEEP", false},
    {30, "SETTINGS_SOUND_ON", "st_sound.png", "SETTINGS_SOUND_ON", false},
    {31, "AUTO_RECHECK_CAL", "st_rechcalendar.png", "AUTO_RECHECK_CAL", false},
    {32, "SETTINGS_AUTODEL_CAL_MESSAGE", "st_rechcalendar.png", "SETTINGS_AUTODEL_CAL_MESSAGE", false},
    {33, nullptr, nullptr, nullptr, false},
    {34, "SETTINGS_DEFAULT_CAL", "st_add_red.png", "SETTINGS_DEFAULT_CAL", false},
    {35, "SETTINGS_AFTERREAD_CAL", "st_add.png", "SETTINGS_AFTERREAD_CAL", false},
    {36, "SETTINGS_DEFAULT_LENGTH", "st_add.png", "SETTINGS_DEFAULT_LENGTH", false},
    {37, "SETTINGS_CHECK2ACTION", "st_defcheckdisp.png", "SETTINGS_CHECK2ACTION", false},
    {38, "SETTINGS_DEFAULT_STARON", "st_defstar.png", "SETTINGS_DEFAULT_STARON", false},
    {39, "SETTINGS_TIMEZONE_TIME", nullptr, nullptr, false},
    {40, "SETTINGS_DERUR_IN_DELCMD", "st_alldel2.png", "SETTINGS_DERUR_IN_DELCMD", false},
    {41, "SETTINGS_TAB_COLOR", "st_tab.png", "SETTINGS_TAB_COLOR", false},
    {42, "KEY_SETTINGS_CAL_COLOR_WIDTH", "st_calcol.png", "KEY_SETTINGS_CAL_COLOR_WIDTH", false},
    {43, "SETTINGS_ENKI_MEMO", "st_document-time", "SETTINGS_ENKI_MEMO", false},
    {44, "SETTINGS_SHORTCUT_SPEECH", "st_longpress.png", "SETTINGS_SHORTCUT_SPEECH", false},
    {45, "Widget uses the same calendears as app", "st_widgetcal.png", nullptr, false},
    {46, "Choose a calendars for widget", "st_widgetcal_sel.png", "Choose a calendars for widget", false},
    {47, nullptr, nullptr, nullptr, false},
    {100, nullptr, nullptr, nullptr, false},
    {-1, nullptr, nullptr, nullptr, false},
    {std::numeric_limits<qint64>::min(), nullptr, nullptr, nullptr, false},
};

class Catalogue : public SettingsTabTest
{
protected:
    // The group list of a row of the settings screen, opened with the mouse.
    SettingSubViewController *openGroup(int row)
    {
        openSettings();
        tapSettingsRow(0, row);
        auto *group = qobject_cast<SettingSubViewController *>(top());
        EXPECT_NE(group, nullptr) << "row " << row;
        return group;
    }

    QStringList shownTexts(SettingSubViewController *group)
    {
        QStringList texts;
        for (int row = 0; row < group->tableView()->numberOfRows(0); ++row)
            texts << scrolledText(group->tableView(), {0, row});
        return texts;
    }
};

TEST_F(Catalogue, EveryNumberFillsItsRowAndOpensItsScreen)
{
    store()->setInteger(0, SettingsKeys::USERDEF_SELECT_CAL_Today_Enable);
    for (const Number &n : kNumbers) {
        SCOPED_TRACE(n.key);
        SettingsViewController *screen = openSettings();
        SettingsCell cell;
        screen->execSubmenuProcWithKey(quint64(n.key), &cell);
        EXPECT_TRUE(cell.textLabel()->adjustsFontSizeToFitWidth());
        EXPECT_EQ(cell.textLabel()->minimumScaleFactor(), 0.5);
        QString text = n.text ? L(QString::fromLatin1(n.text)) : QString();
        if (n.key == 32)
            text += QStringLiteral(" ");
        EXPECT_EQ(cell.textLabel()->text(), text);
        EXPECT_EQ(cell.image(), n.image ? ImageStore::sharedInstance().imageNamed(n.image) : QImage());
        if (n.image) {
            EXPECT_FALSE(cell.image().isNull()) << "drawn: " << n.image;
        }
        const Accessory accessory = !n.text                            ? Accessory::None
                                    : n.key == 45                       ? Accessory::Checkmark
                                    : n.key == 46                       ? Accessory::None
                                                                        : Accessory::DisclosureIndicator;
        EXPECT_EQ(cell.accessoryType(), accessory);

        host.calls.clear();
        screen->execSubmenuProcWithKey(quint64(n.key), nullptr);
        settle();
        EXPECT_EQ(stack->depth(), n.opens ? 2 : 1);
        if (n.opens) {
            EXPECT_EQ(stack->topScreen()->windowTitle(), L(QString::fromLatin1(n.opens)));
        }
        EXPECT_EQ(host.calls.contains("setFlgResetTabBar:1"), n.resetsTabs);
    }
}

TEST_F(Catalogue, EachGroupListsItsNumbersInOrder)
{
    // What the user reads, in English: each group's title and its rows, the
    // rows of these numbers in this order.
    const struct
    {
        int row;
        SettingsGroup group;
        const char *title;
        QList<int> keys;
        QStringList texts;
    } groups[] = {
        {SettingsViewController::GroupBasic, SettingsGroup::Basic,
         "Basic settings",
         {23, 45, 46, 24, 25, 26, 27, 28, 29, 30, 31, 32},
         {"Calendars to show", "Widget shows the app's calendars", "Choose the widget's calendars", "Skin", "Tab badge",
          "App badge", "Background refresh", "Sync ticks and stars", "Keep the screen awake", "Sounds",
          "Check the chosen calendars", "Auto-delete old events "}},
        {SettingsViewController::GroupSchedule, SettingsGroup::Schedule,
         "New events and ticking",
         {34, 35, 36, 37, 38, 43},
         {"Calendar for new events", "Calendar for URL commands", "Length of new events", "When an event is ticked",
          "Star new events", "Postpone memo"}},
        {SettingsViewController::GroupDisplay, SettingsGroup::Display,
         "Display settings",
         {13, 14, 41, 42, 15, 16, 17, 18, 19, 20, 21},
         {"Mini calendar", "Tabs", "Bar colour", "Width of the calendar colour", "All-day events at the bottom",
          "Text size of the list", "Notes in the list", "Events over several days", "Tips", "Today's tab at the start",
          "Done events at the start"}},
        {SettingsViewController::GroupOpe, SettingsGroup::Ope,
         "Operation settings",
         {4, 5, 6, 40, 8, 9, 10, 11, 12, 44},
         {"Quick bar", "Toolbar position", "Postpone menu", "Delete in the swipe menu", "Swipe right to mail",
          "Swipe up to post", "Taps on the empty space", "Direction of day swipes", "Long press on a row",
          "Shortcut menu"}},
        {SettingsViewController::GroupNotif, SettingsGroup::Notif,
         "Notifications and linked apps",
         {0, 1, 2, 3},
         {"Linked alarm app", "Notifications", "Map app", "Snippet expansion"}},
    };
    QList<int> grouped;
    for (const auto &g : groups) {
        SettingSubViewController *group = openGroup(g.row);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->windowTitle(), QString::fromUtf8(g.title));
        EXPECT_EQ(shownTexts(group), g.texts) << "row " << g.row;
        EXPECT_EQ(SettingsMenuCatalogue::groupKeys(g.group), g.keys);
        grouped += g.keys;
    }
    // 43 numbers in groups; 7, 22, 33 and 39 in none.
    std::sort(grouped.begin(), grouped.end());
    QList<int> expected;
    for (int key = 0; key <= 46; ++key)
        if (key != 7 && key != 22 && key != 33 && key != 39)
            expected << key;
    EXPECT_EQ(grouped, expected);
}

TEST_F(Catalogue, AClickRunsTheActionThenFillsTheRowsInViewAgainAsTheForegroundDoes)
{
    store()->setInteger(1, SettingsKeys::USERDEF_SELECT_CAL_Today_Enable);
    SettingSubViewController *basic = openGroup(SettingsViewController::GroupBasic);
    ASSERT_NE(basic, nullptr);
    SectionedList *list = basic->tableView();
    auto checkmarks = [&] {
        return std::pair{cellAt(list, {0, 1})->accessoryType(), cellAt(list, {0, 2})->accessoryType()};
    };
    EXPECT_EQ(checkmarks(), std::pair(Accessory::None, Accessory::Checkmark));

    // "Same calendars as the app" stores 0 and pushes nothing.
    tapRow(list, {0, 1});
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SELECT_CAL_Today_Enable), 0);
    EXPECT_EQ(top(), basic);
    EXPECT_EQ(checkmarks(), std::pair(Accessory::Checkmark, Accessory::None)) << "filled again after the tap";

    // Changed elsewhere: the rows follow on the return to the foreground.
    store()->setInteger(1, SettingsKeys::USERDEF_SELECT_CAL_Today_Enable);
    EXPECT_EQ(checkmarks(), std::pair(Accessory::Checkmark, Accessory::None));
    returnToForeground();
    EXPECT_EQ(checkmarks(), std::pair(Accessory::None, Accessory::Checkmark));

    // The widget's own list: the filter ends, the list edits the widget's keys.
    store()->setInteger(0, SettingsKeys::USERDEF_SELECT_CAL_Today_Enable);
    host.calls.clear();
    tapRow(list, {0, 2});
    auto *choice = qobject_cast<choicecalendarView *>(top());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->saveKeyCalName(), SettingsKeys::choiceCalendarNameWg);
    EXPECT_EQ(choice->saveKeyCalTitle(), SettingsKeys::choiceCalendarTitleWg);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SELECT_CAL_Today_Enable), 1);
    EXPECT_TRUE(host.calls.contains("resetSiboriBadge"));
    stack->pop(false);
    settle();
    EXPECT_EQ(checkmarks(), std::pair(Accessory::None, Accessory::Checkmark));
}

TEST_F(Catalogue, TheAutoDeleteRowNamesItsCalendarWhileItExists)
{
    openSettings();
    const struct
    {
        QString stored;
        QString suffix;
    } cases[] = {{{}, {}}, {"home", "：Home"}, {"gone", {}}};
    for (const auto &c : cases) {
        if (c.stored.isEmpty())
            store()->userDefault()->remove(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR);
        else
            store()->userDefault()->setValue(SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR, c.stored);
        SettingsCell cell;
        settings->execSubmenuProcWithKey(32, &cell);
        EXPECT_EQ(cell.textLabel()->text(), L("SETTINGS_AUTODEL_CAL_MESSAGE") + " " + c.suffix) << c.stored.toStdString();
    }
}

TEST_F(Catalogue, TheGroupListHoldsTheSettingsScreenWeakly)
{
    SettingSubViewController *basic = openGroup(SettingsViewController::GroupBasic);
    ASSERT_NE(basic, nullptr);
    // The tabs are built anew: the settings screen goes, the list stays on the stack.
    delete settings.data();
    ASSERT_FALSE(settings);
    basic->tableView_reloadData();
    tapRow(basic->tableView(), {0, 1});
    EXPECT_EQ(top(), basic) << "a tap does nothing then";
}

TEST_F(Catalogue, AnEmptyActionDoesNothing)
{
    openSettings();
    auto *list = new SettingSubViewController;
    int fills = 0;
    list->setArRows({{[&fills](SettingsCell &cell) {
                          ++fills;
                          cell.textLabel()->setText(QStringLiteral("no action"));
                      },
                      nullptr}});
    push(list);
    const int before = fills;
    tapRow(list->tableView(), {0, 0});
    EXPECT_EQ(top(), list);
    EXPECT_EQ(fills, before + 1) << "filled again all the same";
}

} // namespace
