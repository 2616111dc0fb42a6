#pragma once

#include "daylist/add/quickaddtime.h"

#include <QString>

class DayListScreens;
class DayListView;
class EditingScreens;
class ListGestureHost;
class NavigationStack;

// The add action of one day list: opens the event editor, presented full
// screen, on a new unsaved event of the list's day. Where the event lies
// comes from the start asked for (NewEventTimes); its calendar is the one
// chosen for this add only, else the filtered calendar or the default
// calendar of new events (the read-later calendar for an add by URL
// command), else the store's default; the editor saves it or not. Main
// thread only.
class AddFromList
{
public:
    // day: the list whose day the new event lies on.
    AddFromList(const DayListView &day, NavigationStack &navigation, EditingScreens &editing, DayListScreens &screens,
                ListGestureHost &host)
        : m_day(day), m_navigation(navigation), m_editing(editing), m_screens(screens), m_host(host)
    {
    }

    void doBtnAdd(const QuickAddTime &time);

    // The calendar of the next add only; every add clears it.
    void setNextAddDefCalID(const QString &calendarIdentifier) { m_nextAddDefCalID = calendarIdentifier; }

    // The calendar identifier an add asks for (empty: none); it may name a
    // calendar that no longer exists.
    static QString calendarIdFor(const QuickAddTime &time, const QString &nextAddDefCalID);

private:
    const DayListView &m_day;
    NavigationStack &m_navigation;
    EditingScreens &m_editing;
    DayListScreens &m_screens;
    ListGestureHost &m_host;
    QString m_nextAddDefCalID;
};
