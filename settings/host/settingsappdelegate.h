#pragma once

// What the settings screens ask of the application delegate instead of
// reloading the day lists themselves. The shell implements it; screen tests
// use a recording one. Main thread only.
class SettingsAppDelegate
{
public:
    virtual ~SettingsAppDelegate() = default;

    // true: every day list reloads when the user next selects a tab.
    virtual void setFlgAllEventNeedReload(bool needReload) = 0;
    // Every day list of the tabs and the open modal list is marked for reload.
    virtual void setAllReloadFlg() = 0;
    // Every day list of the tabs recomputes its next upcoming event.
    virtual void searchAllNextSchedule() = 0;
    // The filter tab's badge: cleared, or the filter calendar's title while
    // a single-calendar filter is on.
    virtual void resetSiboriBadge() = 0;
};
