#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class EditingScreens;
class ListAdd;
class ListGestureHost;
class NavigationStack;
class QuickMenuButton;

// The calendar first, when the settings ask for it: a press held on a quick
// bar menu's button brings the calendar picker (calendars that take no new
// events dimmed). A chosen calendar becomes the next add's and the button
// acts as if tapped; cancelling, or a button gone meanwhile, closes the
// menus. While the picker is up, further reports of the press open no
// second one. Main thread only.
class QuickBarCalendarFirst
{
public:
    // What it asks of the menus it stands on: to close, and to act on a
    // button as if it had been tapped (isHour: a band-menu button).
    using CloseMenus = std::function<void()>;
    using TapButton = std::function<void(QuickMenuButton *button, bool isHour)>;

    // adds: the list's add action, which takes the chosen calendar.
    QuickBarCalendarFirst(CloseMenus closeMenus, TapButton tapButton, ListAdd &adds, EditingScreens &editing,
                          NavigationStack &navigation, ListGestureHost &host)
        : m_closeMenus(std::move(closeMenus)), m_tapButton(std::move(tapButton)), m_adds(adds), m_editing(editing),
          m_navigation(navigation), m_host(host)
    {
    }

    // isHour: a band-menu button, else a minute button.
    void pressHeld(QuickMenuButton *button, bool isHour);

private:
    CloseMenus m_closeMenus;
    TapButton m_tapButton;
    ListAdd &m_adds;
    EditingScreens &m_editing;
    NavigationStack &m_navigation;
    ListGestureHost &m_host;
    QPointer<QWidget> m_picker;
    // Goes with this part and so with its menus: a late choice finds it gone.
    QObject m_life;
};
