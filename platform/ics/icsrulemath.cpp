#include "platform/ics/icsrulemath.h"

#include <QDateTime>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace IcsRuleMath {

namespace {

bool hasAny(const short *values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

void setSingle(short *values, int value)
{
    values[0] = short(value);
    values[1] = ICAL_RECURRENCE_ARRAY_MAX;
}

template <size_t N>
qint64 listSize(const short (&values)[N])
{
    qint64 size = 0;
    while (size < qint64(N) && values[size] != ICAL_RECURRENCE_ARRAY_MAX)
        ++size;
    return size;
}

int longestMonth(int month)
{
    switch (month) {
    case 2: return 29;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

// At most how many days one period of the rule can select: the parts that
// add days are counted as if each added its own (however libical combines
// them), so this is never below the real number.
qint64 daysPerPeriod(const icalrecurrencetype &r)
{
    const qint64 months = hasAny(r.by_month) ? listSize(r.by_month) : 12;
    auto weekdays = [&](qint64 perWeekday) {
        qint64 days = 0;
        for (qint64 i = 0; i < listSize(r.by_day); ++i)
            days += icalrecurrencetype_day_position(r.by_day[i]) != 0 ? 1 : perWeekday;
        return days;
    };
    qint64 days = 0;
    switch (r.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        days = std::min<qint64>(7, listSize(r.by_day));
        break;
    case ICAL_MONTHLY_RECURRENCE:
        days = listSize(r.by_month_day) + weekdays(5) + listSize(r.by_year_day);
        break;
    case ICAL_YEARLY_RECURRENCE:
        days = listSize(r.by_year_day) + 7 * listSize(r.by_week_no) + listSize(r.by_month_day) * months
            + (hasAny(r.by_month) ? weekdays(5) * months : weekdays(53));
        if (days == 0 && hasAny(r.by_month))
            days = months;
        break;
    default:
        break;
    }
    return std::clamp<qint64>(days, 1, 366);
}

qint64 timesPerDay(const icalrecurrencetype &r)
{
    return std::max<qint64>(1, listSize(r.by_hour)) * std::max<qint64>(1, listSize(r.by_minute))
        * std::max<qint64>(1, listSize(r.by_second));
}

// What libical spends per day it walks, in thousandths of a work unit, as
// measured on libical 3.0: from one instance to the next of a rule that
// matches, and across stretches where nothing matches (dearer: every
// candidate day or month is built and thrown away).
qint64 milliUnitsPerDay(const icalrecurrencetype &r, bool empty)
{
    qint64 base = 2000;
    switch (r.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        base = empty ? 300 : 600;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        base = !empty ? 300 : hasAny(r.by_set_pos) ? 3500 : 1300;
        break;
    case ICAL_YEARLY_RECURRENCE:
        base = empty || hasAny(r.by_day) || hasAny(r.by_week_no) || hasAny(r.by_year_day) || hasAny(r.by_set_pos)
                || hasAny(r.by_month_day)
            ? 600
            : 50;
        break;
    default:
        break;
    }
    return std::max<qint64>(1, base / std::max<qint64>(1, r.interval));
}

} // namespace

icaltimetype wallToIcal(qint64 wall, bool isDate)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(wall, Qt::UTC);
    icaltimetype t = icaltime_null_time();
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    if (isDate) {
        t.is_date = 1;
    } else {
        t.hour = dt.time().hour();
        t.minute = dt.time().minute();
        t.second = dt.time().second();
    }
    return t;
}

qint64 wallOfIcal(const icaltimetype &t)
{
    return IcsTime::wallOf(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, qBound(0, t.second, 59)));
}

icaltimetype alignedStart(icalrecurrencetype &r, const QDate &start, const QTime &time, bool isDate,
                          const QDate &from)
{
    const int interval = r.interval > 0 ? r.interval : 1;
    QDate shifted = start;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE: {
        const qint64 k = start.daysTo(from) / interval - 1;
        if (k > 0)
            shifted = start.addDays(k * interval);
        break;
    }
    case ICAL_WEEKLY_RECURRENCE: {
        if (!hasAny(r.by_day))
            setSingle(r.by_day, start.dayOfWeek() % 7 + 1);
        const qint64 k = start.daysTo(from) / (7 * interval) - 1;
        if (k > 0)
            shifted = start.addDays(7 * k * interval);
        break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        if (!hasAny(r.by_day) && !hasAny(r.by_month_day) && !hasAny(r.by_year_day))
            setSingle(r.by_month_day, start.day());
        const int months = (from.year() - start.year()) * 12 + from.month() - start.month();
        const int k = months / interval - 1;
        if (k > 0)
            shifted = QDate(start.year(), start.month(), 1).addMonths(k * interval);
        break;
    }
    case ICAL_YEARLY_RECURRENCE: {
        const bool byDayParts = hasAny(r.by_day) || hasAny(r.by_year_day) || hasAny(r.by_week_no);
        if (!byDayParts && !hasAny(r.by_month))
            setSingle(r.by_month, start.month());
        if (!byDayParts && !hasAny(r.by_month_day))
            setSingle(r.by_month_day, start.day());
        const int k = (from.year() - start.year()) / interval - 1;
        if (k > 0)
            shifted = QDate(start.year() + k * interval, 1, 1);
        break;
    }
    default:
        break;
    }
    return wallToIcal(IcsTime::wallOf(shifted, time), isDate);
}

qint64 stepUnit(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE: return 1;
    case ICAL_MINUTELY_RECURRENCE: return 60;
    case ICAL_HOURLY_RECURRENCE: return 3600;
    default: return 0;
    }
}

qint64 wholeDayStep(const icalrecurrencetype &r, const QDate &start)
{
    if (hasAny(r.by_second) || hasAny(r.by_minute) || hasAny(r.by_hour) || hasAny(r.by_month_day)
        || hasAny(r.by_year_day) || hasAny(r.by_week_no) || hasAny(r.by_month) || hasAny(r.by_set_pos)
        || (r.rscale && *r.rscale))
        return 0;
    if (r.freq == ICAL_DAILY_RECURRENCE)
        return hasAny(r.by_day) ? 0 : 1;
    if (r.freq != ICAL_WEEKLY_RECURRENCE)
        return 0;
    if (!hasAny(r.by_day))
        return 7;
    const bool startsOnItsDay = listSize(r.by_day) == 1 && icalrecurrencetype_day_position(r.by_day[0]) == 0
        && int(icalrecurrencetype_day_day_of_week(r.by_day[0])) == start.dayOfWeek() % 7 + 1;
    return startsOnItsDay ? 7 : 0;
}

qint64 wholeMonthStep(const icalrecurrencetype &r)
{
    if (hasAny(r.by_second) || hasAny(r.by_minute) || hasAny(r.by_hour) || hasAny(r.by_day) || hasAny(r.by_month_day)
        || hasAny(r.by_year_day) || hasAny(r.by_week_no) || hasAny(r.by_month) || hasAny(r.by_set_pos)
        || (r.rscale && *r.rscale))
        return 0;
    return r.freq == ICAL_MONTHLY_RECURRENCE ? 1 : r.freq == ICAL_YEARLY_RECURRENCE ? 12 : 0;
}

std::optional<qint64> monthStepWall(const IcsTime &start, qint64 step, qint64 k)
{
    const QDate first = start.date();
    const qint64 month = qint64(first.year()) * 12 + first.month() - 1 + k * step;
    const QDate date(int(month / 12), int(month % 12) + 1, first.day());
    if (!date.isValid() || date.year() > kLastYear)
        return std::nullopt;
    return IcsTime::wallOf(date, start.isDate() ? QTime(0, 0) : start.time());
}

bool monthDaysNeverMatch(const icalrecurrencetype &r)
{
    if (!hasAny(r.by_month_day) || !hasAny(r.by_month))
        return false;
    for (qint64 i = 0; i < listSize(r.by_month_day); ++i) {
        for (qint64 j = 0; j < listSize(r.by_month); ++j) {
            const int month = icalrecurrencetype_month_month(r.by_month[j]);
            if (std::abs(r.by_month_day[i]) <= longestMonth(month))
                return false;
        }
    }
    return true;
}

bool setPositionsNeverMatch(const icalrecurrencetype &r)
{
    if (!hasAny(r.by_set_pos) || (r.freq != ICAL_MONTHLY_RECURRENCE && r.freq != ICAL_YEARLY_RECURRENCE))
        return false;
    const qint64 largest = daysPerPeriod(r) * timesPerDay(r);
    for (qint64 i = 0; i < listSize(r.by_set_pos); ++i) {
        if (std::abs(r.by_set_pos[i]) <= largest)
            return false;
    }
    return true;
}

qint64 instancesPerPeriod(const icalrecurrencetype &r)
{
    // libical 3.0 picks BYSETPOS among the days and then adds the times of
    // each day; the standard picks among all instances. Either stays within
    // this.
    qint64 days = daysPerPeriod(r);
    if (hasAny(r.by_set_pos) && (r.freq == ICAL_MONTHLY_RECURRENCE || r.freq == ICAL_YEARLY_RECURRENCE))
        days = std::min(days, listSize(r.by_set_pos));
    return std::max<qint64>(1, days * timesPerDay(r));
}

qint64 walkCost(const icalrecurrencetype &r, qint64 fromWall, qint64 toWall)
{
    const qint64 days = std::max<qint64>(0, toWall - fromWall) / 86400;
    const qint64 usual = std::min<qint64>(days, 366);
    return 1 + (usual * milliUnitsPerDay(r, false) + (days - usual) * milliUnitsPerDay(r, true)) / 1000;
}

qint64 emptyWalkCost(const icalrecurrencetype &r, qint64 fromWall, qint64 toWall)
{
    return 1 + std::max<qint64>(0, toWall - fromWall) / 86400 * milliUnitsPerDay(r, true) / 1000;
}

std::optional<qint64> phasedProbeStart(const icalrecurrencetype &r, const IcsTime &start, bool isDate)
{
    const qint64 interval = r.interval > 0 ? r.interval : 1;
    const QDate from = start.date();
    const QDate probe(kProbeYear, 1, 1);
    if (interval == 1 || from >= probe)
        return std::nullopt;
    QDate shifted;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE: {
        const qint64 period = (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1) * interval;
        if (period > 366)
            return std::nullopt;
        shifted = from.addDays((from.daysTo(probe) + period - 1) / period * period);
        break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        if (interval > 12)
            return std::nullopt;
        const qint64 months = qint64(probe.year() - from.year()) * 12 + probe.month() - from.month();
        shifted = QDate(from.year(), from.month(), 1).addMonths(int((months + interval - 1) / interval * interval));
        break;
    }
    default:
        return std::nullopt;
    }
    return IcsTime::wallOf(shifted, isDate ? QTime(0, 0) : start.time());
}

qint64 lastWalkedWall()
{
    return IcsTime::wallOf(QDate(kLastYear, 1, 1), QTime(0, 0));
}

qint64 periodsBetween(const IcsRulePlan &plan, qint64 fromWall, qint64 toWall)
{
    if (toWall < fromWall)
        return 0;
    const qint64 interval = std::max(1, plan.interval);
    const QDate from = QDateTime::fromSecsSinceEpoch(fromWall, Qt::UTC).date();
    const QDate to = QDateTime::fromSecsSinceEpoch(toWall, Qt::UTC).date();
    const qint64 days = from.daysTo(to) + 1;
    switch (plan.frequency) {
    case ICAL_WEEKLY_RECURRENCE:
        return days / (7 * interval) + 2;
    case ICAL_MONTHLY_RECURRENCE:
        return (qint64(to.year() - from.year()) * 12 + to.month() - from.month()) / interval + 2;
    case ICAL_YEARLY_RECURRENCE:
        return qint64(to.year() - from.year()) / interval + 2;
    default:
        return days / interval + 1;
    }
}

qint64 countSafeUntil(const IcsRulePlan &plan, const IcsTime &start)
{
    auto holdsAll = [&](qint64 wall) {
        return 1 + periodsBetween(plan, start.wall, wall) * plan.perPeriodMax >= plan.count;
    };
    if (!holdsAll(lastWalkedWall()))
        return LLONG_MAX;
    // Periods that surely leave the count short, as a span of days.
    const qint64 periods = (plan.count - 2) / plan.perPeriodMax - 2;
    if (periods <= 0)
        return start.wall - 1;
    const QDate from = start.date();
    const qint64 interval = std::max(1, plan.interval);
    QDate until;
    switch (plan.frequency) {
    case ICAL_WEEKLY_RECURRENCE:
        until = from.addDays(periods * 7 * interval);
        break;
    case ICAL_MONTHLY_RECURRENCE:
        until = from.addMonths(int(std::min<qint64>(periods * interval, 12 * 3000)));
        break;
    case ICAL_YEARLY_RECURRENCE:
        until = from.addYears(int(std::min<qint64>(periods * interval, 3000)));
        break;
    default:
        until = from.addDays(periods * interval);
        break;
    }
    const qint64 wall = IcsTime::wallOf(until, QTime(0, 0));
    return wall > start.wall && !holdsAll(wall) ? wall : start.wall - 1;
}

} // namespace IcsRuleMath
