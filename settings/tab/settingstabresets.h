#pragma once

#include <QString>

#include <functional>

class SettingsAppDelegate;
class QWidget;

// The two resets of the settings tab's second section, each after a
// confirming sheet: every tick and star deleted, and the settings started
// afresh (then the application quits in Japanese, or builds its tabs anew).
// A confirmation runs only while the tab lives. Main thread only.
class SettingsTabResets
{
public:
    SettingsTabResets(SettingsAppDelegate &host, QWidget &screen) : m_host(host), m_screen(screen) {}

    void confirmDeleteAllChecks();
    void confirmStartAfresh();

    // Empties the tick and star tables and saves them.
    void deleteAllChecks();
    // Marks the settings alive and starts the settings store afresh; then
    // quits (Japanese) or builds the tabs anew (which replaces the tab).
    void startAfresh();

private:
    void confirm(const QString &title, const QString &actionTitle, std::function<void()> action);

    SettingsAppDelegate &m_host;
    QWidget &m_screen;
};
