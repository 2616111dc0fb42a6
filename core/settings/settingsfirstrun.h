#pragma once

class KeyValueStore;
class UserDefManager;

// The settings' first-run values and one-time migrations, run at every
// creation of the settings store: a missing value gets its default, a
// migration runs once and marks itself done. The writes go out together at
// the end.
class SettingsFirstRun
{
public:
    SettingsFirstRun(UserDefManager &settings, KeyValueStore &defaults) : m_settings(settings), m_defaults(defaults) {}

    void apply();

private:
    UserDefManager &m_settings;
    KeyValueStore &m_defaults;
};
