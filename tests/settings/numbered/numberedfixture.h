#pragma once

// The numbered settings reached as a user reaches them: the settings tab,
// the group's row, the setting's row, each a mouse click (a number in no
// group through its URL jump).

#include "settings/tab/settingsmenucatalogue.h"

#include "core/settings/settingskeys.h"
#include "settings/common/settingsubviewcontroller.h"

#include "tests/settings/tab/settingstabfixture.h"

class NumberedTest : public SettingsTabTest
{
protected:
    // The postpone buttons' values that the application's first start writes
    // (slots 1 to 3: days 0, 1, 7; bands 09:00, 13:00, 20:00; 1, 3, 5 hours).
    void prepare() override
    {
        SettingsTabTest::prepare();
        const auto settings = storage->standardDefaults();
        if (settings->value(QStringLiteral("_FIRS_1_0_04")).isValid())
            return;
        const QString days[] = {SettingsKeys::USERDEF_ZURASI_HIDUKE1, SettingsKeys::USERDEF_ZURASI_HIDUKE2,
                                SettingsKeys::USERDEF_ZURASI_HIDUKE3};
        const QString bands[] = {SettingsKeys::USERDEF_ZURASI_TIMEZONE1, SettingsKeys::USERDEF_ZURASI_TIMEZONE2,
                                 SettingsKeys::USERDEF_ZURASI_TIMEZONE3};
        const QString hours[] = {SettingsKeys::USERDEF_ZURASI_TIME1, SettingsKeys::USERDEF_ZURASI_TIME2,
                                 SettingsKeys::USERDEF_ZURASI_TIME3};
        const int values[3][3] = {{0, 1, 7}, {18, 26, 40}, {2, 6, 10}};
        for (int slot = 0; slot < 3; ++slot) {
            settings->setValue(days[slot], values[0][slot]);
            settings->setValue(bands[slot], values[1][slot]);
            settings->setValue(hours[slot], values[2][slot]);
        }
        settings->setValue(QStringLiteral("_FIRS_1_0_04"), 1);
    }

    // The screen the setting's row opens, on top of the stack.
    QWidget *openNumber(int key)
    {
        openSettings();
        const SettingsMenuEntry *entry = SettingsMenuCatalogue::entry(quint64(key));
        if (!entry || entry->group == SettingsGroup::None) {
            settings->openMenuAt(key);
            return top();
        }
        tapSettingsRow(0, SettingsViewController::groupRow(int(entry->group)));
        group = qobject_cast<SettingSubViewController *>(top());
        if (!group)
            return nullptr;
        tapRow(group->tableView(), {0, entry->position});
        return top();
    }

    // The screen the setting's row opens, as the type the test expects.
    template <class Screen>
    Screen *openAs(int key)
    {
        auto *screen = qobject_cast<Screen *>(openNumber(key));
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // A click on a row of a settings list on screen.
    void tapIn(SettingsTableScreen *screen, int section, int row) { tapRow(screen->tableView(), {section, row}); }

    // A row's cell of a settings list on screen, scrolled to the middle first.
    static SettingsCell *cellIn(SettingsTableScreen *screen, int section, int row)
    {
        return scrolledCell(screen->tableView(), {section, row});
    }
    static QString textIn(SettingsTableScreen *screen, int section, int row)
    {
        return scrolledText(screen->tableView(), {section, row});
    }
    static SettingsCell::AccessoryType accessoryIn(SettingsTableScreen *screen, int section, int row)
    {
        const SettingsCell *cell = cellIn(screen, section, row);
        return cell ? cell->accessoryType() : SettingsCell::AccessoryType::None;
    }

    // The toasts posted since the last call.
    QStringList takeToasts()
    {
        const QStringList posted = toasts;
        toasts.clear();
        return posted;
    }

    QPointer<SettingSubViewController> group;
};
