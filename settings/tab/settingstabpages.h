#pragma once

class SettingsViewController;

// The screens the settings tab's first section pushes: the recommended
// settings (their notice told on the first and fourth of five openings in
// Japanese), the list of a group of numbered settings and the pull-gesture
// chooser. Main thread only.
class SettingsTabPages
{
public:
    explicit SettingsTabPages(SettingsViewController &screen) : m_screen(screen) {}

    void openRecommendedSettings();
    // The list of the group of a row of the first section.
    void openGroup(int row);
    void openPullToChooser();

private:
    SettingsViewController &m_screen;
};
