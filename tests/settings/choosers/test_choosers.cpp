// The two generic choosers of the settings, clicked with the mouse: where the
// check mark stands for stored values in and out of range, what a click
// stores and whom it tells, value offsets, switches (the switch and the row's
// text), button sections, and the settings' backup copy.

#include "settings/choosers/settingselectbaseviewcontroller.h"
#include "settings/choosers/settingselectbaseviewcontroller2.h"

#include "core/foundation/localizer.h"
#include "core/settings/memorykeyvaluestore.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/tab/settingstabfixture.h"
#include "toolkit/controls/uiblockswitch.h"
#include "toolkit/images/imagestore.h"

#include <gtest/gtest.h>

namespace {

using Accessory = SettingsCell::AccessoryType;
using Chooser2 = SettingSelectBaseViewController2;

const QString kKey = QStringLiteral("TEST_CHOOSER_VALUE");
const QString kSwitchKey = QStringLiteral("TEST_CHOOSER_SWITCH");
const QString kOffsetKey = QStringLiteral("TEST_CHOOSER_OFFSET");

class Choosers : public SettingsTabTest
{
protected:
    SettingSelectBaseViewController *openSingle(int rows = 3)
    {
        auto *chooser = new SettingSelectBaseViewController(host);
        chooser->setHeadMessage(QStringLiteral("Head"));
        QStringList texts;
        for (int i = 0; i < rows; ++i)
            texts << QStringLiteral("choice %1").arg(i);
        chooser->setArDataSource(texts);
        chooser->setStUserDefKey(kKey);
        chooser->setCompletionHandler([this](bool done) { completions << done; });
        push(chooser);
        return chooser;
    }

    // Sections: a TEXT section with offset 5 (five rows), a SWITCH section,
    // a BUTTON section whose key holds the value of its row.
    Chooser2 *openSectioned()
    {
        auto *chooser = new Chooser2(host);
        chooser->setHeadMessages({"Offset", "Switch", "Button"});
        chooser->setArDataSources({{"5", "6", "7", "8", "9"}, {"On or off"}, {"Press"}});
        chooser->setArDataSourceTypes(
            {Chooser2::AR_DATASOURCE_TYPE_TEXT, Chooser2::AR_DATASOURCE_TYPE_SWITCH, Chooser2::AR_DATASOURCE_TYPE_BUTTON});
        chooser->setArDataSourceImgs({{"st_cal.png", "", "", "", ""}, {"st_sound.png"}, {""}});
        chooser->setArValueOffset({5, 0, 0});
        chooser->setArButtonActions({nullptr, nullptr, [this] { ++buttonRuns; }});
        chooser->setStUserDefKeys({kOffsetKey, kSwitchKey, kKey});
        push(chooser);
        return chooser;
    }

    static QList<int> checked(SectionedList *list, int section)
    {
        QList<int> rows;
        for (int row = 0; row < list->numberOfRows(section); ++row)
            if (scrolledCell(list, {section, row})->accessoryType() == Accessory::Checkmark)
                rows << row;
        return rows;
    }

    UIBlockSwitch *switchOf(SectionedList *list, const IndexPath &path)
    {
        return qobject_cast<UIBlockSwitch *>(scrolledCell(list, path)->accessoryView());
    }

    int reloadFlags() const { return host.count("setFlgAllEventNeedReload:1"); }

    QList<bool> completions;
    int buttonRuns = 0;
};

TEST_F(Choosers, TheSingleChoiceMarksTheStoredRowAndNoneOutOfRange)
{
    const struct
    {
        std::optional<qint64> stored;
        QList<int> marked;
    } cases[] = {{std::nullopt, {0}}, {0, {0}}, {2, {2}}, {3, {}}, {-1, {}}, {99, {}}};
    for (const auto &c : cases) {
        if (c.stored)
            store()->setInteger(*c.stored, kKey);
        else
            store()->removeObjectForKey(kKey);
        SettingSelectBaseViewController *chooser = openSingle();
        EXPECT_EQ(checked(chooser->tableView(), 0), c.marked) << c.stored.value_or(-100);
        stack->pop(false);
        settle();
    }
}

TEST_F(Choosers, AClickStoresAtOnceMovesTheMarkFlagsTheListsAndCallsTheCompletion)
{
    store()->setInteger(7, kKey);
    SettingSelectBaseViewController *chooser = openSingle();
    EXPECT_TRUE(checked(chooser->tableView(), 0).isEmpty());
    for (const int row : {1, 2, 2, 0}) {
        const int flags = reloadFlags();
        const qsizetype calls = completions.size();
        tapRow(chooser->tableView(), {0, row});
        EXPECT_EQ(store()->integerForKey(kKey), row);
        EXPECT_EQ(store()->userDefault()->integerForKey(kKey), row);
        EXPECT_EQ(checked(chooser->tableView(), 0), QList<int>{row});
        EXPECT_EQ(reloadFlags(), flags + 1) << "also on the marked row";
        EXPECT_EQ(completions.size(), calls + 1);
        EXPECT_EQ(top(), chooser) << "it never closes itself";
    }
    EXPECT_EQ(completions, (QList<bool>{true, true, true, true}));
    EXPECT_EQ(chooser->tableView()->headerWidget(0)->property("text").toString(), "Head");
}

TEST_F(Choosers, ThePullGestureChooserStoresZeroToFour)
{
    openSettings();
    tapSettingsRow(0, SettingsViewController::PullTo);
    auto *chooser = qobject_cast<SettingSelectBaseViewController *>(top());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->stUserDefKey(), SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING);
    EXPECT_EQ(chooser->headMessage(), L("SETTINGS_PULLTO_SETTING_MESSAGE"));
    ASSERT_EQ(chooser->arDataSource().size(), 5);
    EXPECT_EQ(checked(chooser->tableView(), 0), QList<int>{4}) << "no pull gesture at first";
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(chooser->arDataSource()[row], L(QStringLiteral("SETTINGS_PULLTO_SETTING_menu%1").arg(row + 1)));
        tapRow(chooser->tableView(), {0, row});
        EXPECT_EQ(store()->integerForKey(SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING), row);
    }
}

TEST_F(Choosers, AnOffsetOfFiveStoresFiveToNineAndMarksByValue)
{
    const struct
    {
        std::optional<qint64> stored;
        QList<int> marked;
    } cases[] = {{std::nullopt, {}}, {4, {}}, {5, {0}}, {9, {4}}, {10, {}}};
    for (const auto &c : cases) {
        if (c.stored)
            store()->setInteger(*c.stored, kOffsetKey);
        else
            store()->removeObjectForKey(kOffsetKey);
        Chooser2 *chooser = openSectioned();
        EXPECT_EQ(checked(chooser->tableView(), 0), c.marked) << c.stored.value_or(-100);
        stack->pop(false);
        settle();
    }
    Chooser2 *chooser = openSectioned();
    for (int row = 0; row < 5; ++row) {
        const int flags = reloadFlags();
        tapRow(chooser->tableView(), {0, row});
        EXPECT_EQ(store()->integerForKey(kOffsetKey), 5 + row);
        EXPECT_EQ(checked(chooser->tableView(), 0), QList<int>{row});
        EXPECT_EQ(reloadFlags(), flags + 1);
    }
    // Icons where given.
    chooser->tableView()->scrollToRow({0, 0}, SectionedList::ScrollPosition::Top, false);
    EXPECT_EQ(cellAt(chooser->tableView(), {0, 0})->image(), ImageStore::sharedInstance().imageNamed("st_cal.png"));
    EXPECT_TRUE(cellAt(chooser->tableView(), {0, 1})->image().isNull());
}

TEST_F(Choosers, TheSwitchAndItsRowsTextTurnTheSettingOver)
{
    store()->setInteger(3, kSwitchKey);
    Chooser2 *chooser = openSectioned();
    SectionedList *list = chooser->tableView();
    UIBlockSwitch *toggle = switchOf(list, {1, 0});
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn()) << "on for any value but 0";
    EXPECT_TRUE(checked(list, 1).isEmpty()) << "no check mark in a switch section";

    // The switch itself.
    int flags = reloadFlags();
    mouse.tap(toggle, toggle->rect().center());
    time.advance(300);
    EXPECT_EQ(store()->integerForKey(kSwitchKey), 0);
    EXPECT_EQ(reloadFlags(), flags + 1) << "flipping has the lists reload too";

    // The row's text.
    flags = reloadFlags();
    tapRow(list, {1, 0});
    EXPECT_EQ(store()->integerForKey(kSwitchKey), 1);
    EXPECT_TRUE(switchOf(list, {1, 0})->isOn());
    EXPECT_EQ(reloadFlags(), flags + 1);
    tapRow(list, {1, 0});
    EXPECT_EQ(store()->integerForKey(kSwitchKey), 0);
    EXPECT_FALSE(switchOf(list, {1, 0})->isOn());

    // A choice in another section keeps the switch as stored.
    toggle = switchOf(list, {1, 0});
    mouse.tap(toggle, toggle->rect().center());
    time.advance(300);
    tapRow(list, {0, 2});
    EXPECT_EQ(store()->integerForKey(kSwitchKey), 1);
    EXPECT_TRUE(switchOf(list, {1, 0})->isOn());
}

TEST_F(Choosers, AButtonSectionOnlyRunsItsAction)
{
    store()->setInteger(0, kKey);
    Chooser2 *chooser = openSectioned();
    EXPECT_TRUE(checked(chooser->tableView(), 2).isEmpty()) << "no mark although its key holds the row's value";
    const int flags = reloadFlags();
    tapRow(chooser->tableView(), {2, 0});
    EXPECT_EQ(buttonRuns, 1);
    EXPECT_FALSE(store()->userDefault()->integerForKey(kKey) != 0);
    EXPECT_EQ(chooser->arSelectedValues().value(2), 0);
    EXPECT_EQ(reloadFlags(), flags + 1);
    EXPECT_EQ(top(), chooser);
}

TEST_F(Choosers, InBackupModeBothShowTheBackupCopyAndAClickWritesBothStores)
{
    store()->setInteger(2, kKey);
    store()->setInteger(7, kOffsetKey);
    store()->setInteger(1, kSwitchKey);
    stack.reset();
    storage->setStandardDefaults(std::make_shared<MemoryKeyValueStore>());
    relaunch();
    ASSERT_TRUE(store()->isBackupMode());
    showStack();

    SettingSelectBaseViewController *single = openSingle();
    EXPECT_EQ(checked(single->tableView(), 0), QList<int>{2});
    tapRow(single->tableView(), {0, 1});
    EXPECT_EQ(store()->userDefault()->integerForKey(kKey), 1);
    EXPECT_EQ(store()->integerForKey(kKey), 1) << "and the backup copy";

    Chooser2 *sectioned = openSectioned();
    EXPECT_EQ(checked(sectioned->tableView(), 0), QList<int>{2});
    EXPECT_TRUE(switchOf(sectioned->tableView(), {1, 0})->isOn());
}

} // namespace
