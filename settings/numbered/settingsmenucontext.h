#pragma once

class NavigationStack;
class QWidget;
class SettingsAppDelegate;

// What the action of a numbered setting asks of the settings screen that
// opens it: the application, the navigation stack its screens go on, and
// the push of a screen there. The settings tab answers it. Main thread only.
class SettingsMenuContext
{
public:
    virtual SettingsAppDelegate &host() const = 0;
    // nullptr while the screen stands on no stack.
    virtual NavigationStack *naviCon() const = 0;
    // Pushes a sub-screen on naviCon (animated); nullptr pushes nothing.
    virtual void pushScreen(QWidget *screen) = 0;

protected:
    ~SettingsMenuContext() = default;
};
