#pragma once

// What a recurrence rule can produce and what walking it with libical costs,
// worked out without walking: the bounds and estimates that IcsAdapter's
// rule walks plan and charge their budgets with.

#include "platform/ics/icsadapter.h"

#include <QDate>
#include <QTime>

#include <libical/ical.h>

#include <optional>

namespace IcsRuleMath {

// libical walks no year after this one (it gives up there).
constexpr int kLastYear = 2583;
// Every kind of year (leap or not, each first weekday) comes within 28 years
// when no century year is among them, as for these.
constexpr int kProbeYear = kLastYear - 29;
// Work units of making an iterator, besides the walk it does.
constexpr qint64 kIteratorCost = 5;

icaltimetype wallToIcal(qint64 wall, bool isDate);
qint64 wallOfIcal(const icaltimetype &t);
// Moves the start of an endless rule close to the window by whole periods, so
// that a query never walks a series from its first occurrence. The pattern
// repeats per period once the parts taken from the start are made explicit.
icaltimetype alignedStart(icalrecurrencetype &r, const QDate &start, const QTime &time, bool isDate,
                          const QDate &from);
// Seconds per instance step of a rule below a day; 0 for the others.
qint64 stepUnit(icalrecurrencetype_frequency frequency);
// Days per instance step (before the interval) of a rule that is nothing but
// every day, or every week on the weekday it starts: 1 or 7; 0 for the others.
qint64 wholeDayStep(const icalrecurrencetype &r, const QDate &start);
// Months per instance step (before the interval) of a rule that is nothing
// but every month or every year on the day it starts: 1 or 12; 0 for the others.
qint64 wholeMonthStep(const icalrecurrencetype &r);
// The wall-clock start of the k-th month step of a month-step rule (step
// months each) from start; none when that month has no such day.
std::optional<qint64> monthStepWall(const IcsTime &start, qint64 step, qint64 k);
// BYMONTHDAY values that none of the BYMONTH months has (30 February).
bool monthDaysNeverMatch(const icalrecurrencetype &r);
// libical applies BYSETPOS to monthly and yearly rules; positions beyond any
// period's set select nothing, ever.
bool setPositionsNeverMatch(const icalrecurrencetype &r);
qint64 instancesPerPeriod(const icalrecurrencetype &r);
// The work of one step of a walk, from one instance to the next; a gap of
// more than a year is an empty stretch.
qint64 walkCost(const icalrecurrencetype &r, qint64 fromWall, qint64 toWall);
// The work of a walk across an empty stretch.
qint64 emptyWalkCost(const icalrecurrencetype &r, qint64 fromWall, qint64 toWall);
// For a rule of days, weeks or months with an interval, a start whole
// intervals after DTSTART and close after the probe year; none when the rule
// has no interval or its periods are longer than a year.
std::optional<qint64> phasedProbeStart(const icalrecurrencetype &r, const IcsTime &start, bool isDate);
qint64 lastWalkedWall();
// At most how many periods of the rule start in [fromWall, toWall].
qint64 periodsBetween(const IcsRulePlan &plan, qint64 fromWall, qint64 toWall);
// The latest wall-clock time up to which no stretch from DTSTART can hold
// all of the rule's COUNT instances.
qint64 countSafeUntil(const IcsRulePlan &plan, const IcsTime &start);

} // namespace IcsRuleMath
