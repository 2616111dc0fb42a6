#pragma once

#include "core/store/calendarevent.h"

#include <QList>
#include <QStringList>

// One loaded day as the loader built it, handed to the list that shows the day.
struct LoadedDay
{
    int dayOffset = 0;
    QList<CalendarEvent> arAlldayEventLists;
    QList<CalendarEvent> arAlldayEventLists_NoCheck;
    QList<CalendarEvent> arEventLists;
    QList<CalendarEvent> arNoAlldayEventLists;
    QList<CalendarEvent> arNoAlldayEventLists_NoCheck;
    int redEventCount = 0;
    QStringList arRedEventTitles;
    QStringList arYellowEventTitles;
    // A load cut short by a cancel: the lists are only partly filled.
    bool cancelled = false;
};
