#pragma once

#include <QString>

class SettingsCell;
class SettingsMenuContext;

// The five groups of the settings screen, by their rows there.
enum class SettingsGroup { None, Basic, Schedule, Display, Ope, Notif };

// One numbered setting (a SettingsMenuKey, 0 to 46): how its row looks, in
// which group list it stands, what a tap on it does and whether the tabs
// are built anew afterwards.
struct SettingsMenuEntry
{
    using Fill = void (*)(const SettingsMenuEntry &entry, SettingsCell &cell);
    using Action = void (*)(const SettingsMenuEntry &entry, SettingsMenuContext &screen);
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
