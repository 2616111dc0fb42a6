#include "platform/ics/icsseriesspan.h"

#include <algorithm>

namespace {

constexpr qint64 kDay = 86400;
// Between a wall-clock reading and its instant: the zone's offset (within a
// day), and between a start and an end read in different zones, two of them.
constexpr qint64 kZoneMargin = 3 * kDay;

qint64 plus(qint64 a, qint64 b)
{
    qint64 sum;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? LLONG_MAX : LLONG_MIN;
}

qint64 times(qint64 a, qint64 b)
{
    qint64 product;
    return __builtin_mul_overflow(a, b, &product) ? LLONG_MAX : product;
}

// The longest an instance of the component lasts, in wall-clock seconds.
qint64 lengthOf(const IcsComponentData &c)
{
    if (c.start.isDate()) {
        const qint64 days = c.end.isValid() ? c.start.date().daysTo(c.end.date())
                          : c.duration.valid ? c.duration.days : 1;
        return std::max<qint64>(1, days) * kDay;
    }
    if (c.end.isValid())
        return std::max<qint64>(0, c.end.wall - c.start.wall);
    if (c.duration.valid)
        return plus(std::max<qint64>(0, c.duration.days) * kDay, std::max<qint64>(0, c.duration.seconds));
    return 0;
}

// The latest start a rule of the master makes (LLONG_MIN: none beyond
// DTSTART; LLONG_MAX: not known), as the store expands them: each rule within
// its COUNT, and all of them within the latest UNTIL when every rule has one.
qint64 lastRuleStart(const IcsSeriesData &series)
{
    const IcsComponentData &m = series.master;
    qint64 latest = LLONG_MIN;
    qint64 until = LLONG_MIN;
    bool everyRuleEnds = !m.ruleTexts.isEmpty();
    for (qsizetype i = 0; i < m.ruleTexts.size(); ++i) {
        if (i >= series.plans.size())
            return LLONG_MAX;
        const IcsRulePlan &plan = series.plans[i];
        qint64 end = LLONG_MAX;
        switch (plan.kind) {
        case IcsRulePlan::None:
            end = LLONG_MIN;
            break;
        case IcsRulePlan::Stepped:
            if (plan.count > 0)
                end = plus(m.start.wall, times(plan.count - 1, plan.step));
            break;
        case IcsRulePlan::Monthly:
        case IcsRulePlan::Walked:
            if (plan.count > 0 && plan.countWalked)
                end = plan.countEnd;
            break;
        case IcsRulePlan::Cut:
            break;
        }
        latest = std::max(latest, end);
        if (plan.until.isValid())
            until = std::max(until, plan.until.isDate() ? plus(plan.until.wall, kDay - 1) : plan.until.wall);
        else
            everyRuleEnds = false;
    }
    return everyRuleEnds ? std::min(latest, until) : latest;
}

} // namespace

IcsSeriesSpan IcsSeriesSpan::of(const IcsSeriesData &series)
{
    qint64 first = LLONG_MAX;
    qint64 last = LLONG_MIN;
    if (series.hasMaster) {
        const IcsComponentData &m = series.master;
        if (!m.start.isValid())
            return {};
        first = m.start.wall;
        qint64 lastStart = std::max(m.start.wall, lastRuleStart(series));
        const qint64 timeOfDay = m.start.isDate() ? 0 : m.start.time().msecsSinceStartOfDay() / 1000;
        for (const IcsTime &extra : m.extraDates) {
            const qint64 wall = extra.isDate() ? extra.wall + timeOfDay : extra.wall;
            first = std::min(first, wall);
            lastStart = std::max(lastStart, wall);
        }
        last = plus(lastStart, lengthOf(m));
    }
    for (const IcsComponentData &o : series.overrides) {
        if (!o.start.isValid())
            return {};
        first = std::min(first, o.start.wall);
        last = std::max(last, plus(o.start.wall, lengthOf(o)));
    }
    IcsSeriesSpan span;
    span.firstWall = first;
    span.lastWall = last;
    return span;
}

bool IcsSeriesSpan::reaches(qint64 from, qint64 to) const
{
    return plus(firstWall, -kZoneMargin) <= to && plus(lastWall, kZoneMargin) >= from;
}

qint64 IcsSeriesSpan::dayOf(qint64 wall)
{
    const qint64 day = wall >= 0 ? wall / kDay : -((-(wall + 1)) / kDay) - 1;
    return std::clamp<qint64>(day, INT_MIN, INT_MAX);
}

std::pair<qint64, qint64> IcsSeriesSpan::daysReaching(qint64 from, qint64 to)
{
    return {dayOf(plus(from, -kZoneMargin)), dayOf(plus(to, kZoneMargin))};
}
