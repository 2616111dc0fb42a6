#pragma once

#include <QPointer>
#include <QWidget>

class ListGestureHost;
class PlovikViewController;
class QuickBarMenus;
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
    QuickBarCalendarFirst(QuickBarMenus &menus, PlovikViewController &list, ListGestureHost &host)
        : m_menus(menus), m_list(list), m_host(host)
    {
    }

    // isHour: a band-menu button, else a minute button.
    void pressHeld(QuickMenuButton *button, bool isHour);

private:
    QuickBarMenus &m_menus;
    PlovikViewController &m_list;
    ListGestureHost &m_host;
    QPointer<QWidget> m_picker;
};
