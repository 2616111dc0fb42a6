#include "platform/ics/icsoccurrenceblocks.h"

#include "platform/ics/icstimerules.h"

#include <algorithm>
#include <cmath>

// The expansion of one series into the occurrences of a window, within what
// its file and all files may still spend.

namespace {

using namespace IcsStore;
// Walks of rules in steps start this far before the window in wall-clock
// time, for the offsets of the zone; libical walks start two days before.
constexpr qint64 kSteppedMargin = 3 * 3600;
constexpr qint64 kWalkedMargin = 2 * kDay;
// Instances a walk may make beyond what the file may still take, for those
// that fall in the margins around the window.
constexpr qint64 kMarginInstances = 30000;

} // namespace

IcsOccurrenceBlocks::Cut IcsOccurrenceBlocks::expand(const IcsStoredSeries &s, qint64 from, qint64 to,
                                                     std::vector<Occurrence> *out, Allowance *file, Allowance *all)
{
    const IcsComponentData &m = s.data.master;
    Cut cut = Cut::None;
    auto overlaps = [&](qint64 start, qint64 end) { return start <= to && end >= from; };
    auto take = [&](qint64 start, qint64 end, int overrideIndex, qint64 occurrence) {
        if (file->occurrences <= 0 || all->occurrences <= 0) {
            cut = file->occurrences <= 0 ? Cut::FileOccurrences : Cut::Block;
            return false;
        }
        out->push_back({start, end, &s, overrideIndex, occurrence});
        --file->occurrences;
        --all->occurrences;
        return true;
    };
    if (file->occurrences <= 0)
        return Cut::FileOccurrences;
    if (all->occurrences <= 0)
        return Cut::Block;
    if (s.data.hasMaster && !s.recurring) {
        const auto &[start, end] = s.singleTimes;
        if (s.singleShown && overlaps(start, end) && !take(start, end, -1, s.startInstant))
            return cut;
    } else if (s.data.hasMaster) {
        QList<qint64> instants;
        const QTimeZone &zone = s.allDay ? IcsTimeRules::localZone() : s.zone;
        const qint64 firstWall = IcsTimeRules::wallOf(from - s.maxLength, zone);
        const qint64 lastWall = IcsTimeRules::wallOf(to, zone);
        if (m.start.wall >= firstWall - kWalkedMargin && m.start.wall <= lastWall + kWalkedMargin)
            instants.append(s.startInstant); // the start is always the first instance
        // Up to one instance a minute for the time asked; more is cut.
        const qint64 allowed = (to - from + s.maxLength) / 60 + 2;
        // Work in proportion to what the rules can make here.
        const double days = double(to - from + s.maxLength) / double(kDay) + 1;
        qint64 seriesWork = kSeriesWorkBase
            + kSeriesWorkPerInstance * std::min<qint64>(allowed, qint64(std::ceil(s.dailyRate * days)));
        // Ended before the window (UNTIL): nothing to walk.
        const bool ended = s.untilInstant != LLONG_MAX && s.untilInstant < from - s.maxLength;
        QList<qint64> walls;
        for (qsizetype i = 0; !ended && i < m.ruleTexts.size() && cut == Cut::None; ++i) {
            const IcsRulePlan plan = s.data.plans.value(i);
            if (plan.kind == IcsRulePlan::Cut) {
                cut = Cut::Rules;
                break;
            }
            const qint64 granted = std::min({seriesWork, file->work, all->work});
            if (granted <= 0) {
                cut = seriesWork <= 0 ? Cut::SeriesWork : file->work <= 0 ? Cut::FileWork : Cut::Block;
                break;
            }
            // Steps in a zone of one offset fall where they are asked for,
            // and only those that start before the window and last into it
            // come beside what the file can take.
            const bool exact = plan.kind == IcsRulePlan::Stepped && s.fixedOffset;
            const qint64 margin = exact ? 0 : plan.kind == IcsRulePlan::Stepped ? kSteppedMargin : kWalkedMargin;
            const qint64 marginInstances = exact ? s.maxLength / plan.step + 2 : kMarginInstances;
            // What the file can still take bounds the walk (not what the
            // block can: a walk must not depend on the other files).
            const qint64 room = file->occurrences + marginInstances - walls.size();
            const qint64 most = std::min(allowed - walls.size(), room);
            const bool fileBound = room < allowed - walls.size();
            IcsWorkBudget budget(granted);
            const IcsWalkEnd end = IcsAdapter::expandRule(m.ruleTexts[i], m.start, plan, &s.cursors[size_t(i)],
                                                          firstWall - margin, lastWall + margin, most, &budget,
                                                          &walls);
            const qint64 spent = granted - budget.left();
            seriesWork -= spent;
            file->work -= spent;
            all->work -= spent;
            if (end == IcsWalkEnd::Capped)
                cut = fileBound ? Cut::FileOccurrences : Cut::TooFrequent;
            else if (end == IcsWalkEnd::OverBudget)
                cut = seriesWork <= 0 ? Cut::SeriesWork : file->work <= 0 ? Cut::FileWork : Cut::Block;
            else if (end == IcsWalkEnd::CountCut)
                cut = Cut::Rules;
        }
        for (qint64 wall : std::as_const(walls))
            instants.append(IcsTimeRules::instantOf(wall, zone));
        for (const IcsTime &extra : m.extraDates) {
            const qint64 instant = extra.isDate()
                ? IcsTimeRules::instantOf(IcsTime::wallOf(extra.date(), s.allDay ? QTime(0, 0) : m.start.time()), zone)
                : IcsTimeRules::instantOf(extra);
            if (instant >= from - s.maxLength - kDay && instant <= to + kDay)
                instants.append(instant);
        }
        std::sort(instants.begin(), instants.end());
        instants.erase(std::unique(instants.begin(), instants.end()), instants.end());
        for (qint64 instant : std::as_const(instants)) {
            if (instant != s.startInstant && instant > s.untilInstant)
                continue;
            const qint64 key = s.occurrenceKey(instant);
            if (s.exceptions.contains(key) || s.overrideByOccurrence.contains(key))
                continue;
            const auto [start, end] =
                IcsStoredSeries::instanceTimes(s.allDay, s.zone, instant, s.length, s.nominalDays);
            if (overlaps(start, end) && !take(start, end, -1, instant))
                return cut;
        }
    }
    // Every override shows at its own time, whether or not the rule still
    // makes the instance it replaces.
    for (int i = 0; i < s.data.overrides.size(); ++i) {
        const auto &[start, end] = s.overrideTimes[size_t(i)];
        if (overlaps(start, end) && !take(start, end, i, IcsTimeRules::instantOf(s.data.overrides[i].recurrenceId)))
            return cut;
    }
    return cut;
}
