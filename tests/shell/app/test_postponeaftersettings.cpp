// The postpone menu after a visit to the settings, through the real tabs and
// with the mouse, and through pages a URL command opened: the rows and the
// skin chosen there show on the first menu opened after leaving them.

#include "daylist/list/plovikviewcontroller.h"
#include "editing/postpone/eventmovemenuviewcontroller.h"
#include "editing/postpone/postponefirstpage.h"
#include "settings/common/settingsubviewcontroller.h"
#include "settings/postpone/settingszurasivalviewcont.h"
#include "settings/skins/settingstyleviewcont.h"
#include "settings/tab/settingsmenucatalogue.h"
#include "settings/tab/settingsviewcontroller.h"
#include "shell/screens/tabset.h"
#include "tests/shell/app/delegatefixture.h"
#include "tests/support/mousedriver.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/navigation/navigationbar.h"
#include "toolkit/navigation/navigationstack.h"
#include "toolkit/navigation/tabbar.h"
#include "toolkit/navigation/tabbarcontroller.h"
#include "toolkit/style/stylemanager.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PostponeAfterSettings : public DelegateTest
{
protected:
    // The application started on one event of today, with the tabs of the
    // other days and of adding hidden.
    void launchOnOneEventWithTheDayTabsHidden()
    {
        for (const char *key : {"USERDEF_TABPREVIOUS_DISP", "USERDEF_YEST_DISP", "USERDEF_TOMORROW_DISP",
                                "USERDEF_AFTER_DISP", "USERDEF_TABNEXT_DISP", "USERDEF_TABPLUS_DISP",
                                "USERDEF_TABPCALSEL_DISP"})
            settings()->setInteger(0, key);
        addEvent("Dentist", at(2024, 3, 20, 15), at(2024, 3, 20, 16));
        launch();
        settle();
        letWaitViewGo();
    }

    void tapTab(int index)
    {
        TabBar *bar = delegate->tabBarController().tabBar();
        mouse.press(bar, bar->itemRect(index).center(), 1000);
        mouse.release();
        settle();
    }

    // A click on a row of a list on screen, scrolled into view first.
    void tapRow(SectionedList *list, const IndexPath &path)
    {
        list->scrollToRow(path, SectionedList::ScrollPosition::Middle, false);
        const QRect r = list->rowRect(path);
        mouse.press(list->viewport(), QPoint(90, r.center().y() - list->contentOffset()), 1000);
        mouse.release();
        time->advanceSeconds(0.6);
        settle();
    }

    template <class Screen>
    Screen *top()
    {
        return qobject_cast<Screen *>(delegate->navigationStack().topScreen());
    }

    // The page of a numbered setting, through its group's list.
    template <class Screen>
    Screen *openSetting(int key)
    {
        const SettingsMenuEntry *entry = SettingsMenuCatalogue::entry(quint64(key));
        SettingsViewController *tab = delegate->others().settingsScreen();
        EXPECT_NE(tab, nullptr);
        if (!tab)
            return nullptr;
        tapRow(tab->tableView(), {0, SettingsViewController::groupRow(int(entry->group))});
        auto *group = top<SettingSubViewController>();
        EXPECT_NE(group, nullptr);
        if (!group)
            return nullptr;
        tapRow(group->tableView(), {0, entry->position});
        return top<Screen>();
    }

    // A left drag over half of today's first timed row, until the menu is up.
    EventMoveMenuViewController *dragLeftOnTheRow()
    {
        PlovikViewController *today = delegate->screens().listAt(0);
        SectionedList *table = today->myTableView();
        const QRect r = table->rowRect({1, 0});
        const QPoint from(table->viewport()->width() - 20, r.center().y() - table->contentOffset());
        mouse.press(table->viewport(), from, 1000);
        for (int i = 1; i <= 4; ++i)
            mouse.moveTo(from - QPoint(table->viewport()->width() / 2 * i / 4, 0), 30);
        mouse.release(200);
        time->advanceSeconds(1.5);
        auto *menu = dynamic_cast<EventMoveMenuViewController *>(delegate->others().eventMoveMenuViewController());
        EXPECT_TRUE(menu && menu->isShown()) << "the menu opened";
        return menu && menu->isShown() ? menu : nullptr;
    }

    // The settings' page a URL command opens, once it is on top.
    template <class Screen>
    Screen *openByUrl(int key)
    {
        delegate->handleLaunchRequest(
            {LaunchRequest::Kind::Url, QStringLiteral("plovik3://SETTING?menu=%1").arg(key)});
        time->advanceSeconds(0.7);
        settle();
        return top<Screen>();
    }

    // A click on the bar's back button, where it shows.
    void clickBack()
    {
        QPushButton *back = delegate->navigationStack().navigationBar()->backButton();
        ASSERT_TRUE(back->isVisible());
        mouse.press(back, back->rect().center(), 1000);
        mouse.release();
        time->advanceSeconds(0.6);
        settle();
    }

    // The menu's looks: four buttons a row, and the skin's panel and buttons.
    void expectFourARowInTheSkin(EventMoveMenuViewController *menu)
    {
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(menu->firstPage()->button(PostponeRow(row), 4)->isVisible()) << "four a row";
        const StyleManager &style = StyleManager::sharedManager();
        EXPECT_EQ(menu->firstPage()->paperBack()->image().name, style.enk_back1().name);
        EXPECT_EQ(menu->firstPage()->button(PostponeRow::Day, 2)->backgroundImage().name,
                  style.enk_redbtnWithMini(true).name);
    }

    void closeMenu(EventMoveMenuViewController *menu)
    {
        menu->tapCancel();
        time->advanceSeconds(1.5);
        settle();
    }

    MouseDriver mouse;
};

TEST_F(PostponeAfterSettings, TheFirstMenuAfterLeavingTheSettingsShowsTheirRowsAndSkin)
{
    launchOnOneEventWithTheDayTabsHidden();
    ASSERT_EQ(settings()->integerForKey(SettingsKeys::USERDEF_ZURASI_ROWS), 3);
    const qint64 skinBefore = StyleManager::sharedManager().styleType();

    tapTab(delegate->tabs().indexOfKind(TabEntry::Kind::Settings));
    // Four buttons a row: the postpone menu's page, its row "4".
    auto *rows = openSetting<SettingsZurasiValViewCont>(6);
    ASSERT_NE(rows, nullptr);
    tapRow(rows->tableView(), {SettingsZurasiValViewCont::Rows, 1});
    ASSERT_EQ(settings()->integerForKey(SettingsKeys::USERDEF_ZURASI_ROWS), 4);
    delegate->navigationStack().popToRoot(false);
    settle();
    // Another skin: the skin chooser's first grid skin.
    auto *skins = openSetting<SettingStyleViewCont>(24);
    ASSERT_NE(skins, nullptr);
    tapRow(skins->tableView(), {SettingStyleViewCont::Grid, 0});
    const qint64 skin = StyleManager::sharedManager().styleType();
    ASSERT_NE(skin, skinBefore);

    // Back to the settings list, where the tab bar is in reach.
    delegate->navigationStack().popToRoot(false);
    settle();
    tapTab(0);
    letWaitViewGo();
    EventMoveMenuViewController *menu = dragLeftOnTheRow();
    ASSERT_NE(menu, nullptr);
    expectFourARowInTheSkin(menu);
    closeMenu(menu);
}

TEST_F(PostponeAfterSettings, RowsAndSkinChosenOnPagesAUrlOpenedShowAtTheNextOpenings)
{
    launchOnOneEventWithTheDayTabsHidden();
    const qint64 skinBefore = StyleManager::sharedManager().styleType();
    // The menu as it first was: three a row.
    EventMoveMenuViewController *menu = dragLeftOnTheRow();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->firstPage()->button(PostponeRow::Day, 4)->isVisible());
    closeMenu(menu);

    // The help's links open such pages: the postpone menu's page, its row "4".
    auto *rows = openByUrl<SettingsZurasiValViewCont>(6);
    ASSERT_NE(rows, nullptr);
    tapRow(rows->tableView(), {SettingsZurasiValViewCont::Rows, 1});
    ASSERT_EQ(settings()->integerForKey(SettingsKeys::USERDEF_ZURASI_ROWS), 4);
    clickBack();
    // The skin chooser by its URL, its first grid skin.
    auto *skins = openByUrl<SettingStyleViewCont>(24);
    ASSERT_NE(skins, nullptr);
    tapRow(skins->tableView(), {SettingStyleViewCont::Grid, 0});
    ASSERT_NE(StyleManager::sharedManager().styleType(), skinBefore);
    // A new skin builds the settings anew, on their first page.
    if (delegate->navigationStack().depth() > 1)
        clickBack();

    tapTab(0);
    letWaitViewGo();
    for (const int opening : {1, 2}) {
        SCOPED_TRACE(opening);
        menu = dragLeftOnTheRow();
        ASSERT_NE(menu, nullptr);
        expectFourARowInTheSkin(menu);
        closeMenu(menu);
    }
}

} // namespace
