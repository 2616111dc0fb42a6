#include "platform/ics/icsadapter.h"

#include "platform/ics/icslibical.h"
#include "platform/ics/icsrulemath.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>

using namespace IcsLibical;
using namespace IcsRuleMath;

namespace {

struct Probe
{
    bool matches = false;
    qint64 cost = 0; // what the look costs, charged each time
};

// Does the rule match from probeStart on? libical looks for a first
// instance up to its last year, which from today takes it a good part of a
// second; 28 years hold every kind of year, so looking from 28 years before
// that last year gives the same answer for a fraction of the work. Answers
// are remembered by rule and start, as many series share them.
Probe probeOnce(const icalrecurrencetype &probe, qint64 probeStart, bool isDate)
{
    static std::mutex answersMutex;
    static QHash<QByteArray, Probe> answers;
    QByteArray key = takeC(icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype *>(&probe)));
    key += ';' + QByteArray::number(probeStart) + (isDate ? ";date" : "");
    {
        std::lock_guard lock(answersMutex);
        if (const auto found = answers.constFind(key); found != answers.constEnd())
            return found.value();
    }
    icalrecur_iterator *it = icalrecur_iterator_new(probe, wallToIcal(probeStart, isDate));
    icaltimetype first = icaltime_null_time();
    if (it) {
        first = icalrecur_iterator_next(it);
        icalrecur_iterator_free(it);
    }
    icalerror_clear_errno();
    Probe answer;
    answer.matches = !icaltime_is_null_time(first);
    answer.cost = emptyWalkCost(probe, probeStart, answer.matches ? wallOfIcal(first) : lastWalkedWall());
    std::lock_guard lock(answersMutex);
    if (answers.size() >= 4096)
        answers.clear();
    answers.insert(key, answer);
    return answer;
}

// Walks a counted rule from DTSTART to its last instance, once, into the
// cursor; a walk that runs out of work keeps how far it got.
void walkCount(const QByteArray &rule, const IcsTime &start, const IcsRulePlan &plan, IcsRuleCursor *cursor,
               IcsWorkBudget *budget)
{
    prepareLibical();
    cursor->countWalked = true;
    icalrecurrencetype counted = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    counted.until = icaltime_null_time();
    icalrecur_iterator *it = icalrecur_iterator_new(counted, wallToIcal(start.wall, start.isDate()));
    qint64 previous = start.wall;
    qint64 instances = 0;
    qint64 last = LLONG_MIN;
    // DTSTART is the first instance and counts, whether or not the rule
    // makes it; libical counts only what the rule makes.
    qint64 limit = plan.count;
    budget->spend(kIteratorCost);
    while (it && instances < limit) {
        if (budget->exhausted()) {
            cursor->countCut = true;
            cursor->countKnownTo = instances > 0 ? last : start.wall - 1;
            cursor->countKnownInstances = instances;
            break;
        }
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) {
            // Short of the count, libical looked on to its last year.
            if (instances < plan.count)
                budget->spend(emptyWalkCost(counted, previous, lastWalkedWall()));
            break;
        }
        const qint64 wall = wallOfIcal(next);
        if (instances == 0 && wall != start.wall) {
            limit = plan.count - 1;
            if (limit == 0)
                break;
        }
        budget->spend(walkCost(counted, previous, wall));
        previous = wall;
        last = wall;
        ++instances;
    }
    if (it)
        icalrecur_iterator_free(it);
    icalerror_clear_errno();
    if (!cursor->countCut)
        cursor->countEnd = last;
}

// Where the count of a month-step rule ends, found without libical; false
// when that takes too long (a count far beyond what any file needs).
bool countMonthSteps(const IcsTime &start, IcsRulePlan *plan)
{
    constexpr qint64 kMostSteps = 1000000;
    if (start.date().day() <= 28) {
        // Every month has the day: the last instance is the count's step.
        if (const std::optional<qint64> wall = monthStepWall(start, plan->step, plan->count - 1)) {
            plan->countWalked = true;
            plan->countEnd = *wall;
            return true;
        }
    }
    qint64 found = 0;
    qint64 last = LLONG_MIN;
    const qint64 lastMonth = qint64(kLastYear) * 12 + 11;
    const qint64 firstMonth = qint64(start.date().year()) * 12 + start.date().month() - 1;
    for (qint64 k = 0; k < kMostSteps && firstMonth + k * plan->step <= lastMonth && found < plan->count; ++k) {
        if (const std::optional<qint64> wall = monthStepWall(start, plan->step, k)) {
            last = *wall;
            ++found;
        }
    }
    if (found < plan->count && firstMonth + kMostSteps * plan->step <= lastMonth)
        return false;
    plan->countWalked = true;
    plan->countEnd = last;
    return true;
}

qint64 monthIndex(qint64 wall)
{
    const QDate date = QDateTime::fromSecsSinceEpoch(wall, Qt::UTC).date();
    return qint64(date.year()) * 12 + date.month() - 1;
}

} // namespace

IcsRulePlan IcsAdapter::planRule(const QByteArray &rule, const IcsTime &start, IcsWorkBudget *budget)
{
    prepareLibical();
    IcsRulePlan plan;
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    if (r.freq == ICAL_NO_RECURRENCE || !start.isValid())
        return plan;
    plan.frequency = int(r.freq);
    plan.interval = r.interval > 0 ? r.interval : 1;
    plan.count = r.count > 0 ? r.count : 0;
    plan.until = timeOf(r.until, {});
    if (const qint64 unit = stepUnit(r.freq)) {
        // Below a day the instances are plain steps; the rule's BY parts are
        // not applied there, so no filter can make a walk run away.
        plan.kind = IcsRulePlan::Stepped;
        plan.step = unit * plan.interval;
        plan.dailyRate = 86400.0 / double(plan.step);
        return plan;
    }
    if (const qint64 days = wholeDayStep(r, start.date())) {
        // Every day or every week and nothing else: steps of wall-clock
        // days, as libical would walk them, without walking.
        plan.kind = IcsRulePlan::Stepped;
        plan.step = days * 86400 * plan.interval;
        plan.dailyRate = 86400.0 / double(plan.step);
        return plan;
    }
    if (const qint64 months = wholeMonthStep(r)) {
        // Every month or year on the start's day and nothing else: steps of
        // months, skipping those without the day, as libical walks them.
        IcsRulePlan stepped = plan;
        stepped.kind = IcsRulePlan::Monthly;
        stepped.step = months * plan.interval;
        stepped.dailyRate = 1.0 / (28.0 * double(stepped.step));
        if (plan.count == 0 || countMonthSteps(start, &stepped))
            return stepped;
    }
    if (budget->exhausted()) {
        plan.kind = IcsRulePlan::Cut;
        return plan;
    }
    const bool isDate = start.isDate();
    r.until = icaltime_null_time();
    r.count = 0;
    // The parts taken from DTSTART made explicit, as the walks see them.
    alignedStart(r, start.date(), start.time(), isDate, start.date());
    if (monthDaysNeverMatch(r) || setPositionsNeverMatch(r))
        return plan;
    plan.perPeriodMax = instancesPerPeriod(r);

    // Does the rule match at all (see probeOnce)?
    icalrecurrencetype probe = r;
    probe.interval = 1;
    const Probe answer = probeOnce(probe, IcsTime::wallOf(QDate(kProbeYear, 1, 1), start.time()), isDate);
    budget->spend(answer.cost);
    if (!answer.matches)
        return plan;
    // An interval can keep a rule off every day it would match (every
    // seventh day of a rule for Mondays, from a Tuesday): the same look,
    // from a start whole intervals after DTSTART.
    if (const std::optional<qint64> phased = phasedProbeStart(r, start, isDate)) {
        const Probe phasedAnswer = probeOnce(r, *phased, isDate);
        budget->spend(phasedAnswer.cost);
        if (!phasedAnswer.matches)
            return plan;
    }
    plan.kind = IcsRulePlan::Walked;
    const double periodDays = r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : r.freq == ICAL_MONTHLY_RECURRENCE ? 30
                            : r.freq == ICAL_YEARLY_RECURRENCE ? 365 : 1;
    plan.dailyRate = double(plan.perPeriodMax) / (periodDays * plan.interval);
    if (plan.count == 0)
        return plan;

    plan.countSafeUntil = countSafeUntil(plan, start);
    // A short count is walked now, once, so that no query walks it again.
    if (plan.countSafeUntil != LLONG_MAX && plan.count <= kPlannedCount && !budget->exhausted()) {
        IcsRuleCursor walked;
        const qint64 granted = std::min(kCountWork, budget->left());
        IcsWorkBudget own(granted);
        walkCount(rule, start, plan, &walked, &own);
        budget->spend(granted - own.left());
        if (!walked.countCut) {
            plan.countWalked = true;
            plan.countEnd = walked.countEnd;
        }
    }
    return plan;
}

IcsWalkEnd IcsAdapter::expandRule(const QByteArray &rule, const IcsTime &start, const IcsRulePlan &plan,
                                  IcsRuleCursor *cursor, qint64 fromWall, qint64 toWall, qint64 maxInstances,
                                  IcsWorkBudget *budget, QList<qint64> *walls)
{
    fromWall = std::max(fromWall, start.wall);
    if (toWall < fromWall
        || (plan.kind != IcsRulePlan::Stepped && plan.kind != IcsRulePlan::Walked && plan.kind != IcsRulePlan::Monthly))
        return IcsWalkEnd::Complete;

    if (plan.kind == IcsRulePlan::Monthly) {
        if (plan.countWalked)
            toWall = std::min(toWall, plan.countEnd);
        const qint64 firstMonth = monthIndex(start.wall);
        const qint64 lastMonth = monthIndex(std::max(toWall, fromWall));
        qint64 produced = 0;
        qint64 steps = 0;
        for (qint64 k = std::max<qint64>(0, (monthIndex(fromWall) - firstMonth) / plan.step);
             firstMonth + k * plan.step <= lastMonth; ++k, ++steps) {
            const std::optional<qint64> wall = monthStepWall(start, plan.step, k);
            if (!wall || *wall < fromWall)
                continue;
            if (*wall > toWall)
                break;
            if (produced >= maxInstances)
                return IcsWalkEnd::Capped;
            walls->append(*wall);
            ++produced;
        }
        budget->spend(1 + steps / 16);
        return IcsWalkEnd::Complete;
    }

    if (plan.kind == IcsRulePlan::Stepped) {
        qint64 k = (fromWall - start.wall + plan.step - 1) / plan.step;
        qint64 produced = 0;
        for (; start.wall + k * plan.step <= toWall; ++k) {
            if (plan.count > 0 && k >= plan.count)
                break;
            if (produced >= maxInstances)
                return IcsWalkEnd::Capped;
            walls->append(start.wall + k * plan.step);
            ++produced;
        }
        budget->spend(1 + produced / 16);
        return IcsWalkEnd::Complete;
    }

    IcsWalkEnd end = IcsWalkEnd::Complete;
    if (plan.count > 0 && toWall > plan.countSafeUntil) {
        if (!cursor->countWalked && plan.countWalked) {
            cursor->countWalked = true;
            cursor->countEnd = plan.countEnd;
        }
        if (!cursor->countWalked) {
            IcsWorkBudget own(kCountWork);
            walkCount(rule, start, plan, cursor, &own);
            budget->spend(kCountWork - own.left());
        }
        if (!cursor->countCut) {
            toWall = std::min(toWall, cursor->countEnd);
        } else if (toWall > cursor->countKnownTo
                   && cursor->countKnownInstances
                           + periodsBetween(plan, cursor->countKnownTo, toWall) * plan.perPeriodMax
                       >= plan.count) {
            // The count may end in here, and how far it reaches is not known.
            toWall = cursor->countKnownTo;
            end = IcsWalkEnd::CountCut;
        }
        if (toWall < fromWall)
            return end;
    }
    // Skip what an earlier walk found empty.
    qint64 walkFrom = fromWall;
    if (cursor->quietFrom <= fromWall && fromWall < cursor->quietTo) {
        if (toWall < cursor->quietTo)
            return end;
        walkFrom = cursor->quietTo;
    }

    prepareLibical();
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    r.until = icaltime_null_time();
    r.count = 0;
    const bool isDate = start.isDate();
    icaltimetype dtstart = wallToIcal(start.wall, isDate);
    if (walkFrom > start.wall) {
        // Close to the window by whole periods, never from the series' start.
        dtstart = alignedStart(r, start.date(), start.time(), isDate,
                               QDateTime::fromSecsSinceEpoch(walkFrom, Qt::UTC).date());
    }
    budget->spend(kIteratorCost);
    icalrecur_iterator *it = icalrecur_iterator_new(r, dtstart);
    qint64 previous = wallOfIcal(dtstart);
    qint64 lastFound = LLONG_MIN;
    qint64 firstBeyond = LLONG_MIN;
    bool exhausted = !it;
    while (it) {
        if (budget->exhausted()) {
            end = IcsWalkEnd::OverBudget;
            break;
        }
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) {
            exhausted = true;
            break;
        }
        const qint64 wall = wallOfIcal(next);
        budget->spend(walkCost(r, previous, wall));
        previous = wall;
        if (wall > toWall) {
            firstBeyond = wall;
            break;
        }
        if (wall < walkFrom)
            continue;
        if (walls->size() >= maxInstances) {
            end = IcsWalkEnd::Capped;
            break;
        }
        walls->append(wall);
        lastFound = wall;
    }
    if (it)
        icalrecur_iterator_free(it);
    icalerror_clear_errno();
    if (exhausted)
        budget->spend(emptyWalkCost(r, previous, lastWalkedWall()));
    if (end == IcsWalkEnd::Complete || end == IcsWalkEnd::CountCut) {
        if (exhausted || firstBeyond != LLONG_MIN) {
            cursor->quietFrom = std::max(walkFrom, lastFound == LLONG_MIN ? walkFrom : lastFound + 1);
            cursor->quietTo = exhausted ? LLONG_MAX : firstBeyond;
        }
    }
    return end;
}

std::optional<qint64> IcsAdapter::instancesBefore(const QByteArray &rule, const IcsTime &start,
                                                  const IcsRulePlan &plan, qint64 wall, IcsWorkBudget *budget)
{
    if (wall <= start.wall || plan.kind == IcsRulePlan::None)
        return 0;
    if (plan.kind == IcsRulePlan::Monthly) {
        qint64 instances = 0;
        const qint64 firstMonth = monthIndex(start.wall);
        for (qint64 k = 0; firstMonth + k * plan.step <= monthIndex(wall); ++k) {
            const std::optional<qint64> at = monthStepWall(start, plan.step, k);
            if (at && *at < wall)
                ++instances;
        }
        budget->spend(1);
        return plan.count > 0 ? std::min(instances, plan.count) : instances;
    }
    if (plan.kind == IcsRulePlan::Stepped) {
        const qint64 steps = (wall - start.wall + plan.step - 1) / plan.step;
        return plan.count > 0 ? std::min(steps, plan.count) : steps;
    }
    if (plan.kind != IcsRulePlan::Walked)
        return std::nullopt;
    prepareLibical();
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    r.until = icaltime_null_time();
    budget->spend(kIteratorCost);
    icalrecur_iterator *it = icalrecur_iterator_new(r, wallToIcal(start.wall, start.isDate()));
    qint64 previous = start.wall;
    qint64 instances = 0;
    std::optional<qint64> result;
    bool first = true;
    while (it) {
        if (budget->exhausted())
            break;
        const icaltimetype next = icalrecur_iterator_next(it);
        const qint64 at = icaltime_is_null_time(next) ? LLONG_MAX : wallOfIcal(next);
        if (std::exchange(first, false) && at != start.wall)
            ++instances; // DTSTART, which the rule does not make
        if (at >= wall) {
            result = instances;
            break;
        }
        budget->spend(walkCost(r, previous, at));
        previous = at;
        if (at >= start.wall)
            ++instances;
    }
    if (!it)
        result = 0;
    else
        icalrecur_iterator_free(it);
    icalerror_clear_errno();
    return result;
}

IcsTime IcsAdapter::ruleUntil(const QByteArray &rule)
{
    prepareLibical();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    return timeOf(r.until, {});
}

int IcsAdapter::ruleCount(const QByteArray &rule)
{
    prepareLibical();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    return r.count > 0 ? r.count : 0;
}

QByteArray IcsAdapter::ruleText(const RecurrenceRule &rule, IcsTime::Kind startKind)
{
    static const char *const frequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY", "HOURLY", "MINUTELY", "SECONDLY"};
    static const char *const days[] = {"", "SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    QByteArray text = QByteArray("FREQ=") + frequencies[qBound(0, int(rule.frequency), 6)];
    if (rule.interval > 1)
        text += ";INTERVAL=" + QByteArray::number(rule.interval);
    if (rule.recurrenceEnd.occurrenceCount() > 0) {
        text += ";COUNT=" + QByteArray::number(rule.recurrenceEnd.occurrenceCount());
    } else if (rule.recurrenceEnd.endDate().isValid()) {
        const QDateTime until = rule.recurrenceEnd.endDate();
        if (startKind == IcsTime::Date)
            text += ";UNTIL=" + until.toLocalTime().date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
        else if (startKind == IcsTime::Floating)
            text += ";UNTIL=" + until.toLocalTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
        else
            text += ";UNTIL=" + until.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    }
    auto numbers = [](const QList<int> &values) {
        QList<QByteArray> parts;
        for (int value : values)
            parts.append(QByteArray::number(value));
        return parts.join(',');
    };
    if (!rule.daysOfTheWeek.isEmpty()) {
        QList<QByteArray> parts;
        for (const RecurrenceDayOfWeek &day : rule.daysOfTheWeek)
            parts.append((day.weekNumber ? QByteArray::number(day.weekNumber) : QByteArray())
                         + days[qBound(1, day.dayOfTheWeek, 7)]);
        text += ";BYDAY=" + parts.join(',');
    }
    if (!rule.daysOfTheMonth.isEmpty())
        text += ";BYMONTHDAY=" + numbers(rule.daysOfTheMonth);
    if (!rule.daysOfTheYear.isEmpty())
        text += ";BYYEARDAY=" + numbers(rule.daysOfTheYear);
    if (!rule.weeksOfTheYear.isEmpty())
        text += ";BYWEEKNO=" + numbers(rule.weeksOfTheYear);
    if (!rule.monthsOfTheYear.isEmpty())
        text += ";BYMONTH=" + numbers(rule.monthsOfTheYear);
    if (!rule.setPositions.isEmpty())
        text += ";BYSETPOS=" + numbers(rule.setPositions);
    if (rule.firstDayOfTheWeek >= 1 && rule.firstDayOfTheWeek <= 7)
        text += QByteArray(";WKST=") + days[rule.firstDayOfTheWeek];
    return text;
}
