// The postpone-menu settings opened from the operation settings with the
// mouse: the fresh install's values, the slot rows following the stored
// count, the value choosers pushed over the page (and left without a choice
// by their back button or Esc), the time mode and the time rows of all-day
// events.

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/postpone/settingszurasivalviewcont.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/texts/utilzurasistrchange.h"
#include "tests/settings/numbered/numberedfixture.h"

#include "toolkit/navigation/navigationbar.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Accessory = SettingsCell::AccessoryType;
using Screen = SettingsZurasiValViewCont;

// Fixture for the postpone-menu page, which it reaches as setting 6 through the numbered-settings
// helpers; tests that loop call restart() on each pass so every case starts from the fresh
// install's stored values.
class PostponeMenuSettings : public NumberedTest
{
protected:
    // Opens setting 6 and casts it to the postpone page; every test asserts the result is not null
    // before touching it.
    Screen *open() { return openAs<Screen>(6); }

    // The chooser pushed over the page, after a click on a slot row.
    SettingSelectBaseViewController *chooserOf(Screen *screen, int section, int row)
    {
        tapIn(screen, section, row);
        settle();
        EXPECT_EQ(stack->presentedScreen(), nullptr) << "pushed as every settings page";
        // Looks at the presented screen first so that, if the chooser came up presented rather
        // than pushed, the failed expectation above is reported while the test can still find the
        // chooser and go on.
        QWidget *shown = stack->presentedScreen() ? stack->presentedScreen() : stack->topScreen();
        return qobject_cast<SettingSelectBaseViewController *>(shown);
    }

    // Expects row 0 to 3, one per entry of names; e.g. band(1, "13:00") gives the localized
    // "afternoon" followed by " (13:00)", the form the time-band rows show.
    static QString band(int row, const char *time)
    {
        static const char *names[] = {"morning", "afternoon", "evening", "night"};
        return QStringLiteral("%1 (%2)").arg(L(QString::fromLatin1(names[row])), QString::fromLatin1(time));
    }
};

TEST_F(PostponeMenuSettings, AFreshInstallShowsThreeSlotsWithTheirFirstValues)
{
    for (const char *language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        restart();
        setLanguage(QString::fromLatin1(language));
        Screen *screen = open();
        ASSERT_NE(screen, nullptr);
        SectionedList *list = screen->tableView();
        // Six sections: the slot count (3 or 4), days, time bands, times, the time mode and the
        // all-day time button; a fresh install shows three slots in sections 1 to 3.
        ASSERT_EQ(list->numberOfSections(), 6);
        const int rows[] = {2, 3, 3, 3, 2, 2};
        for (int section = 0; section < 6; ++section)
            EXPECT_EQ(list->numberOfRows(section), rows[section]) << section;
        EXPECT_EQ(textIn(screen, 0, 0), QStringLiteral("3"));
        EXPECT_EQ(textIn(screen, 0, 1), QStringLiteral("4"));
        EXPECT_EQ(accessoryIn(screen, 0, 0), Accessory::Checkmark);
        EXPECT_EQ(accessoryIn(screen, 0, 1), Accessory::None);
        EXPECT_EQ(textIn(screen, 1, 0), L("today"));
        EXPECT_EQ(textIn(screen, 1, 1), L("nextday"));
        EXPECT_EQ(textIn(screen, 1, 2), L("nextweek"));
        EXPECT_EQ(textIn(screen, 2, 0), band(0, "09:00"));
        EXPECT_EQ(textIn(screen, 2, 1), band(1, "13:00"));
        EXPECT_EQ(textIn(screen, 2, 2), band(2, "20:00"));
        // The time rows show codes 2, 6 and 10 run through the same text function the time chooser
        // lists, so the test holds whatever that function renders in either language.
        EXPECT_EQ(textIn(screen, 3, 0), UtilZurasiStrChange::time(2));
        EXPECT_EQ(textIn(screen, 3, 1), UtilZurasiStrChange::time(6));
        EXPECT_EQ(textIn(screen, 3, 2), UtilZurasiStrChange::time(10));
        // Only the day rows are checked for the disclosure arrow that leads to their chooser.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(accessoryIn(screen, 1, row), Accessory::DisclosureIndicator);
        EXPECT_EQ(textIn(screen, 4, 0), L("SEC_TIME_SETTING0"));
        EXPECT_EQ(accessoryIn(screen, 4, 0), Accessory::Checkmark);
        EXPECT_EQ(accessoryIn(screen, 4, 1), Accessory::None);
        EXPECT_EQ(textIn(screen, 5, 0), L("disabled"));
        EXPECT_EQ(textIn(screen, 5, 1), L("enabled"));
        EXPECT_EQ(accessoryIn(screen, 5, 0), Accessory::Checkmark);
    }
}

TEST_F(PostponeMenuSettings, FourAddsTheFourthSlotsAndThreeHidesThemKeepingTheirValues)
{
    Screen *screen = open();
    ASSERT_NE(screen, nullptr);
    // Row 1 of the count section stands for four slots, so the tap stores 4 and moves the
    // checkmark.
    tapIn(screen, 0, 1);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_ZURASI_ROWS), 4);
    EXPECT_EQ(accessoryIn(screen, 0, 1), Accessory::Checkmark);
    for (int section = 1; section <= 3; ++section)
        EXPECT_EQ(screen->tableView()->numberOfRows(section), 4);
    EXPECT_EQ(textIn(screen, 1, 3), L("today"));
    // The fourth slot's defaults: today, the night band at 00:00 and "now".
    EXPECT_EQ(textIn(screen, 2, 3), band(3, "00:00"));
    EXPECT_EQ(textIn(screen, 3, 3), L("now"));

    // The fourth time-band slot's chooser; tapping its row 44 stores code 44 under the fourth
    // slot's key.
    SettingSelectBaseViewController *chooser = chooserOf(screen, 2, 3);
    ASSERT_NE(chooser, nullptr);
    tapIn(chooser, 0, 44);
    settle();
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_ZURASI_TIMEZONE4), 44);
    // Back to three slots: the fourth rows go away, but the value chosen above stays in the store
    // for when four slots return.
    tapIn(screen, 0, 0);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_ZURASI_ROWS), 3);
    for (int section = 1; section <= 3; ++section)
        EXPECT_EQ(screen->tableView()->numberOfRows(section), 3);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_ZURASI_TIMEZONE4), 44) << "kept while hidden";
}

TEST_F(PostponeMenuSettings, SlotRowsFollowTheStoredCountHeldToThreeOrFour)
{
    const struct
    {
        qint64 stored;
        int rows;
        int marked; // -1: neither
    } cases[] = {{3, 3, 0}, {4, 4, 1}, {7, 4, -1}, {2, 3, -1}};
    // The row count is held to 3 or 4, but the count rows are marked only when the stored value is
    // exactly 3 or 4; e.g. stored 7 gives four slot rows with neither count row marked, and stored
    // 2 gives three with neither marked.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        restart();
        // The start repairs only counts of 0 or less.
        store()->setInteger(c.stored, SettingsKeys::USERDEF_ZURASI_ROWS);
        Screen *screen = open();
        ASSERT_NE(screen, nullptr);
        for (int section = 1; section <= 3; ++section)
            EXPECT_EQ(screen->tableView()->numberOfRows(section), c.rows);
        EXPECT_EQ(accessoryIn(screen, 0, 0), c.marked == 0 ? Accessory::Checkmark : Accessory::None);
        EXPECT_EQ(accessoryIn(screen, 0, 1), c.marked == 1 ? Accessory::Checkmark : Accessory::None);
    }
}

TEST_F(PostponeMenuSettings, EachChooserOffersItsCodesAndStoresTheTappedOneAndCloses)
{
    const struct
    {
        int section;
        int slot;
        int count;
        int row;
        const QString &key;
        QString (*textOf)(int);
    } cases[] = {
        {1, 0, 20, 15, SettingsKeys::USERDEF_ZURASI_HIDUKE1, &UtilZurasiStrChange::day},
        {1, 2, 20, 19, SettingsKeys::USERDEF_ZURASI_HIDUKE3, &UtilZurasiStrChange::day},
        {2, 1, 48, 47, SettingsKeys::USERDEF_ZURASI_TIMEZONE2, &UtilZurasiStrChange::timezone},
        {3, 2, 48, 3, SettingsKeys::USERDEF_ZURASI_TIME3, &UtilZurasiStrChange::time},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        restart();
        Screen *screen = open();
        ASSERT_NE(screen, nullptr);
        SettingSelectBaseViewController *chooser = chooserOf(screen, c.section, c.slot);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->stUserDefKey(), c.key);
        // Day choosers offer 20 codes, time-band and time choosers 48; row n of a chooser is code
        // n, so the text at each row equals the slot's text function applied to n.
        ASSERT_EQ(chooser->arDataSource().size(), c.count);
        for (int code = 0; code < c.count; ++code)
            EXPECT_EQ(chooser->arDataSource().at(code), c.textOf(code));
        // Before any tap the chooser's selection matches what the store already holds for its key.
        EXPECT_EQ(chooser->selectedValue(), store()->integerForKey(c.key));
        tapIn(chooser, 0, c.row);
        settle();
        // The tapped row's index is what gets stored, e.g. row 47 of the second band slot stores
        // 47.
        EXPECT_EQ(store()->integerForKey(c.key), c.row);
        EXPECT_EQ(stack->topScreen(), screen) << "the chooser closes";
        EXPECT_EQ(stack->presentedScreen(), nullptr);
        // Band rows wrap the chosen time in the band name; e.g. slot 1 with code 47 reads band(1,
        // timezone(47)), while day and time rows show the text alone.
        EXPECT_EQ(textIn(screen, c.section, c.slot),
                  c.section == 2 ? band(c.slot, qPrintable(c.textOf(c.row))) : c.textOf(c.row));
    }
}

TEST_F(PostponeMenuSettings, EachChooserIsLeftWithoutAChoiceByItsBackButtonOrEsc)
{
    const struct
    {
        int section;
        int slot;
        const QString &key;
        QString title;
    } choosers[] = {
        {1, 1, SettingsKeys::USERDEF_ZURASI_HIDUKE2, L("hdLabelDate") + QStringLiteral(" 2")},
        {2, 2, SettingsKeys::USERDEF_ZURASI_TIMEZONE3, L("evening")},
        {3, 0, SettingsKeys::USERDEF_ZURASI_TIME1, L("hdLabelTime") + QStringLiteral(" 1")},
    };
    for (const auto &c : choosers) {
        for (const bool byEsc : {false, true}) {
            SCOPED_TRACE(c.key.toStdString() + (byEsc ? " by Esc" : " by the back button"));
            restart();
            Screen *screen = open();
            ASSERT_NE(screen, nullptr);
            const qint64 before = store()->integerForKey(c.key);
            SettingSelectBaseViewController *chooser = chooserOf(screen, c.section, c.slot);
            ASSERT_NE(chooser, nullptr);
            // A QPointer becomes null once the chooser object is deleted, which lets the test
            // check that leaving destroys the chooser rather than only hiding it.
            QPointer<SettingSelectBaseViewController> shown(chooser);
            // The bar names the button the chooser sets and offers the way back.
            NavigationBar *bar = stack->navigationBar();
            ASSERT_TRUE(bar->isVisible());
            EXPECT_EQ(bar->title(), c.title);
            // An ellipsis at the end of the label would mean the title was cut to fit the bar.
            EXPECT_FALSE(bar->titleLabel()->text().endsWith(QStringLiteral("…"))) << "the title whole";
            QPushButton *back = bar->backButton();
            ASSERT_TRUE(back->isVisible());
            // It names where it leads: the page below, or "Back" where that name is too long.
            EXPECT_TRUE(back->text() == QStringLiteral("‹ ") + L("SETTINGS_ENKI_BTN")
                        || back->text() == QStringLiteral("‹ ") + L("NAV_BACK"))
                << back->text().toStdString();
            // The back button's rectangle, mapped into the stack's coordinates, must lie wholly
            // inside the stack so a user can reach it.
            EXPECT_TRUE(stack->rect().contains(QRect(back->mapTo(stack.get(), QPoint(0, 0)), back->size())))
                << "in sight";
            if (byEsc) {
                // Esc goes to the stack's window, so the key takes the same path a key press from
                // the user would.
                QTest::keyClick(stack->windowHandle(), Qt::Key_Escape);
            } else {
                mouse.tap(back, back->rect().center());
            }
            settle();
            EXPECT_TRUE(shown.isNull()) << "the chooser is gone";
            EXPECT_EQ(stack->topScreen(), screen);
            // Leaving by either way must leave the stored value as it was before the chooser
            // opened.
            EXPECT_EQ(store()->integerForKey(c.key), before) << "nothing chosen";
            // The page below takes Esc in turn: back to the operation settings.
            QTest::keyClick(stack->windowHandle(), Qt::Key_Escape);
            settle();
            EXPECT_EQ(stack->topScreen(), group.data());
        }
    }
}

TEST_F(PostponeMenuSettings, TimeModeAndAllDayTimeRowsMoveTheirMarks)
{
    Screen *screen = open();
    ASSERT_NE(screen, nullptr);
    // Row 1 of the time-mode section stores 1 and moves the checkmark off row 0.
    tapIn(screen, 4, 1);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_ZURASI_TIME_MODE), 1);
    EXPECT_EQ(accessoryIn(screen, 4, 1), Accessory::Checkmark);
    EXPECT_EQ(accessoryIn(screen, 4, 0), Accessory::None);
    tapIn(screen, 5, 1);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_ALL_TIMEBTN), 1);
    EXPECT_EQ(accessoryIn(screen, 5, 1), Accessory::Checkmark);
    // A mode of 5 matches neither row, so after the reload neither row carries a mark; tapping row
    // 0 then writes 0 over it.
    store()->setInteger(5, SettingsKeys::USERDEF_ZURASI_TIME_MODE);
    // Reloaded so that the cells read again the value written straight into the store.
    screen->tableView()->reloadData();
    EXPECT_EQ(accessoryIn(screen, 4, 0), Accessory::None);
    EXPECT_EQ(accessoryIn(screen, 4, 1), Accessory::None);
    tapIn(screen, 4, 0);
    EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_ZURASI_TIME_MODE), 0);
}

} // namespace
