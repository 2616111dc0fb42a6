#pragma once

#include "daylist/add/quickaddtime.h"

#include <QDateTime>

// Where a new event of a day list lies: its start, end and whether it is
// all-day, from the start asked for, the list's day (an offset from today),
// the present moment and the default length in minutes (negative: all-day).
//
// A number of minutes is a timed event at that time of the list's day; the
// all-day choice an all-day event on the list's day; the default start is
// the next full hour on today's list and 9:00 on any other, all-day only
// when the default length is. Every event lasts the default length (an hour
// for the all-day default). An all-day event always lies on the list's own
// day, also when the next full hour is already tomorrow's.
struct NewEventTimes
{
    QDateTime start;
    QDateTime end;
    bool allDay = false;

    static NewEventTimes forAdd(const QuickAddTime &time, int dayOffset, const QDateTime &now, int defaultLength);
};
