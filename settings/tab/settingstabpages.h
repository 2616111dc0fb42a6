#pragma once

#include <QPointer>

class QObject;
class SettingsMenuContext;

// The screens the settings tab's first section pushes: the recommended
// settings (their notice told on the first and fourth of five openings in
// Japanese), the list of a group of numbered settings and the pull-gesture
// chooser. They go where the menus' context pushes them; the rows of a group
// list act only while the tab lives. Main thread only.
class SettingsTabPages
{
public:
    // tab: the screen whose life the group lists' rows follow.
    SettingsTabPages(SettingsMenuContext &menus, QObject &tab) : m_menus(menus), m_tab(&tab) {}

    void openRecommendedSettings();
    // The list of the group of a row of the first section.
    void openGroup(int row);
    void openPullToChooser();

private:
    SettingsMenuContext &m_menus;
    QPointer<QObject> m_tab;
};
