#pragma once

#include "daylist/add/quickaddtime.h"

#include <QString>

class ListGestureHost;
class PlovikViewController;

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
    AddFromList(PlovikViewController &list, ListGestureHost &host) : m_list(list), m_host(host) {}

    void doBtnAdd(const QuickAddTime &time);

    // The calendar of the next add only; every add clears it.
    void setNextAddDefCalID(const QString &calendarIdentifier) { m_nextAddDefCalID = calendarIdentifier; }

    // The calendar identifier an add asks for (empty: none); it may name a
    // calendar that no longer exists.
    static QString calendarIdFor(const QuickAddTime &time, const QString &nextAddDefCalID);

private:
    PlovikViewController &m_list;
    ListGestureHost &m_host;
    QString m_nextAddDefCalID;
};
