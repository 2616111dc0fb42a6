#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

class SettingsCell;
class SettingsViewController;

// The five groups of the settings screen, by their rows there.
enum class SettingsGroup { None, Basic, Schedule, Display, Ope, Notif };

// One numbered setting (a SettingsMenuKey, 0 to 46): how its row looks, in
// which group list it stands, what a tap on it does and whether the tabs
// are built anew afterwards.
struct SettingsMenuEntry
{
    using Fill = void (*)(const SettingsMenuEntry &entry, SettingsCell &cell);
    using Action = void (*)(const SettingsMenuEntry &entry, SettingsViewController &screen);
    enum class TabBarReset { None, AfterPush, AfterEachChoice };

    int key;
    // The text's key; empty: the row shows nothing (33).
    QString textKey;
    // The image's name; empty: none.
    QString image;
    SettingsGroup group;
    // The place in the group's list, from 0.
    int position;
    // nullptr: the common row (text, image, disclosure arrow).
    Fill fill;
    // nullptr: a tap does nothing.
    Action action;
    // AfterPush: right after the action; AfterEachChoice: the action's
    // chooser does it after every choice.
    TabBarReset tabBarReset;
};

// The table of the 47 numbered settings and its dispatch: a number with a
// cell fills the cell as the number's row, without one performs its action.
// Every number out of 0 to 46 (the number read without sign) does nothing
// but set the text-fitting of a given cell.
namespace SettingsMenuCatalogue {

constexpr quint64 kLastKey = 46;
constexpr qreal kMinimumScale = 0.5;

const std::array<SettingsMenuEntry, kLastKey + 1> &entries();
// nullptr for a number out of range.
const SettingsMenuEntry *entry(quint64 key);
// The numbers of a group's list, top to bottom.
QList<int> groupKeys(SettingsGroup group);

void fillRow(quint64 key, SettingsCell &cell);
void performAction(quint64 key, SettingsViewController &screen);

} // namespace SettingsMenuCatalogue
