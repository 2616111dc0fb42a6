#include "platform/ics/icsoccurrenceblocks.h"

#include "core/foundation/outsidetext.h"
#include "platform/ics/icsblockfill.h"
#include "platform/ics/icsblockfiller.h"
#include "platform/ics/icstimerules.h"
#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <iterator>
#include <queue>
#include <utility>

namespace {

using namespace IcsStore;
using IcsBlockFill::SavedCursors;
using IcsBlockFill::startsBefore;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

IcsOccurrenceBlocks::IcsOccurrenceBlocks(IcsOccurrenceSource &source, const std::function<IcsWorkers &()> &workers,
                                         int threads)
    : m_source(source), m_filling(std::make_unique<IcsBlockFiller>(source, workers, threads))
{
}

IcsOccurrenceBlocks::~IcsOccurrenceBlocks() = default;

bool IcsOccurrenceBlocks::isEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_blocks.isEmpty();
}

void IcsOccurrenceBlocks::clear()
{
    // A walk holding a block that is no longer kept must gather again too.
    ++m_updates;
    std::lock_guard lock(m_mutex);
    m_blocks.clear();
}

IcsOccurrenceBlocks::Allowance IcsOccurrenceBlocks::fileAllowance(qsizetype seriesCount)
{
    return {kFileWorkBase + kFileWorkPerSeries * seriesCount,
            kFileOccurrencesBase + kFileOccurrencesPerSeries * seriesCount};
}

void IcsOccurrenceBlocks::keep(qint64 index, const std::shared_ptr<Block> &built)
{
    std::lock_guard lock(m_mutex);
    built->lastUse = ++m_uses;
    m_blocks.insert(index, built);
    // Built blocks are kept within a bound, the least recently used going first.
    qint64 kept = 0;
    for (const std::shared_ptr<Block> &b : std::as_const(m_blocks))
        kept += qint64(b->items.size());
    while (kept > kCachedOccurrences && m_blocks.size() > 1) {
        auto oldest = m_blocks.begin();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            if (it.value()->lastUse < oldest.value()->lastUse)
                oldest = it;
        }
        kept -= qint64(oldest.value()->items.size());
        m_blocks.erase(oldest);
    }
}

std::shared_ptr<const IcsOccurrenceBlocks::Block> IcsOccurrenceBlocks::block(qint64 index, qint64 from, qint64 to,
                                                                           Allowance *query)
{
    const qint64 blockFrom = index * kBlockSeconds;
    const qint64 blockTo = blockFrom + kBlockSeconds - 1;
    from = std::max(from, blockFrom);
    to = std::min(to, blockTo);
    std::shared_ptr<const Block> before;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_blocks.constFind(index);
        if (found != m_blocks.constEnd()) {
            if (found.value()->from <= from && found.value()->to >= to) {
                found.value()->lastUse = ++m_uses;
                return found.value();
            }
            before = found.value();
        }
    }
    if (query->work <= 0)
        return nullptr;
    const Allowance budget{std::min(kWorkPerBlock, query->work), kOccurrencesPerBlock};
    // Only the days not built yet, not the whole weeks of their block (a
    // day's question of a big calendar would build tens of thousands of
    // occurrences to show a few hundred), nor again the days built before
    // (the next 24 hours after today's list reach only into tomorrow). The
    // days between those built and those asked come too, so that a block
    // holds one run of days.
    std::vector<Days> missing;
    std::vector<Days> days; // the same, a day long at least
    const auto add = [&](Days run, qint64 first, qint64 last, bool forward) {
        missing.push_back(run);
        days.push_back(atLeastADay(run, first, last, forward));
    };
    if (!before)
        add({from, to}, blockFrom, blockTo, true);
    if (before && from < before->from)
        add({from, before->from - 1}, blockFrom, before->from - 1, false);
    if (before && to > before->to)
        add({before->to + 1, to}, before->to + 1, blockTo, true);
    std::optional<Built> built;
    if (before || from > blockFrom || to < blockTo) {
        built = buildDays(index, before, missing, budget);
        // A run of minutes or hours may not cover looking at every series
        // within its share of the budget: tried as a day before the weeks.
        if (!built && !std::equal(missing.begin(), missing.end(), days.begin(), days.end(), sameDays))
            built = buildDays(index, before, days, budget);
    }
    if (!built)
        built = buildWhole(blockFrom, blockTo, budget);
    query->work -= built->filled.work;
    // What filling a block of a big calendar took for a while (the copies of
    // rule cursors, each thread's occurrences) is handed back at once: it
    // lies between what the store keeps and would stay with the process.
    if (built->series >= kSeriesToReleaseMemory)
        IcsWorkers::releaseFreedMemory();
    // A block cut short by what the query had left is not the block, nor
    // one that lacks files the cache could not give.
    if ((!built->filled.cut || budget.work == kWorkPerBlock) && built->complete)
        keep(index, built->block);
    return built->block;
}

IcsOccurrenceBlocks::Days IcsOccurrenceBlocks::atLeastADay(Days days, qint64 first, qint64 last, bool forward)
{
    // What a run of days may spend is its share of the block's budget, and
    // looking at every series costs something whatever the length: the few
    // minutes the next 24 hours reach past the days built may not cover it
    // at a big calendar; a day's share does, as today's list shows.
    if (days.to - days.from + 1 >= kDay)
        return days;
    if (forward)
        days.to = std::min(last, days.from + kDay - 1);
    days.from = std::max(first, std::min(days.from, days.to - kDay + 1));
    return days;
}

IcsOccurrenceBlocks::Built IcsOccurrenceBlocks::buildWhole(qint64 blockFrom, qint64 blockTo, const Allowance &budget)
{
    Built built;
    built.block = std::make_shared<Block>();
    built.block->from = blockFrom;
    built.block->to = blockTo;
    const IcsSeriesInOrder series = m_source.seriesInOrder(blockFrom, blockTo, nullptr);
    built.filled = m_filling->fill(*built.block, blockFrom, blockTo, series, budget);
    built.complete = series.complete;
    built.series = series.series.size();
    return built;
}

std::optional<IcsOccurrenceBlocks::Built> IcsOccurrenceBlocks::buildDays(qint64 index,
                                                                       const std::shared_ptr<const Block> &before,
                                                                       const std::vector<Days> &missing,
                                                                       const Allowance &budget)
{
    // The series of each run of days. Taking in the files of one may change
    // what the store holds (a file changed on disk read anew): the series
    // of the runs before it are asked for again.
    std::vector<IcsSeriesInOrder> series(missing.size());
    bool steady = false;
    for (int round = 0; round < 3 && !steady; ++round) {
        steady = true;
        for (size_t i = 0; i < missing.size(); ++i) {
            const quint64 updates = m_updates;
            series[i] = m_source.seriesInOrder(missing[i].from, missing[i].to, nullptr);
            steady = steady && (m_updates == updates || i == 0);
        }
    }
    if (!steady)
        return std::nullopt;
    // The days built before are those kept still, updated in place by any
    // change taken in meanwhile; dropped, they are built anew with the rest.
    if (before) {
        std::lock_guard lock(m_mutex);
        auto found = m_blocks.constFind(index);
        if (found == m_blocks.constEnd() || found.value() != before)
            return std::nullopt;
    }
    // Where the budgets cut anything, what is cut and told is what the
    // whole block, built from the same rule cursors, cuts and tells.
    std::vector<SavedCursors> cursors;
    cursors.reserve(missing.size());
    std::vector<std::vector<Occurrence>> runs;
    runs.reserve(missing.size() + 1);
    if (before)
        runs.push_back(before->items);
    Built built;
    built.block = std::make_shared<Block>();
    built.block->from = before ? before->from : missing.front().from;
    built.block->to = before ? before->to : missing.front().to;
    built.block->maxLength = before ? before->maxLength : 0;
    bool cut = false;
    for (size_t i = 0; i < missing.size(); ++i) {
        const Days &days = missing[i];
        cursors.emplace_back(series[i].series).save(0, series[i].series.size());
        // The days' share of what the block and each file may spend: within
        // it, the whole block would cut nothing there either.
        Block piece;
        const std::optional<Filled> filled = m_filling->fillOnTrial(
            piece, days.from, days.to, series[i], budget, double(days.to - days.from + 1) / double(kBlockSeconds));
        cut = !filled;
        if (cut)
            break;
        built.filled.work += filled->work;
        built.complete = built.complete && series[i].complete;
        built.series = std::max(built.series, series[i].series.size());
        // What reaches the days built before is there already.
        if (before && days.to < before->from)
            std::erase_if(piece.items, [&](const Occurrence &item) { return item.end >= before->from; });
        if (before && days.from > before->to)
            std::erase_if(piece.items, [&](const Occurrence &item) { return item.start <= before->to; });
        built.block->from = std::min(built.block->from, days.from);
        built.block->to = std::max(built.block->to, days.to);
        built.block->maxLength = std::max(built.block->maxLength, piece.maxLength);
        runs.push_back(std::move(piece.items));
    }
    if (cut) {
        // The trial, bounded as the block is, is not charged to the query.
        for (SavedCursors &saved : cursors)
            saved.restore();
        return std::nullopt;
    }
    built.block->items = runs.size() == 1 ? std::move(runs.front()) : mergeInOrder(runs);
    return built;
}

void IcsOccurrenceBlocks::update(const QSet<const IcsStoredSeries *> &gone, const Files &changedFiles)
{
    ++m_updates;
    // Filling reads the store, which tells of cuts: not under this lock.
    QHash<qint64, std::shared_ptr<Block>> built;
    {
        std::lock_guard lock(m_mutex);
        built = m_blocks;
    }
    for (auto it = built.begin(); it != built.end(); ++it) {
        Block &b = *it.value();
        // A block no series that went reaches holds none of their occurrences.
        const bool reached = std::any_of(gone.cbegin(), gone.cend(), [&](const IcsStoredSeries *series) {
            return series->span.reaches(b.from, b.to);
        });
        if (reached)
            b.items.erase(std::remove_if(b.items.begin(), b.items.end(),
                                         [&](const Occurrence &item) { return gone.contains(item.series); }),
                          b.items.end());
        // The changed files' occurrences sorted on their own and merged in
        // once, after those the block held: as a stable sort of all of them
        // would order them, without sorting the block again.
        Block changed;
        if (!changedFiles.empty())
            m_filling->fill(changed, b.from, b.to, m_source.seriesInOrder(b.from, b.to, &changedFiles),
                            Allowance{kWorkPerBlock, kOccurrencesPerBlock});
        if (!changed.items.empty()) {
            std::vector<Occurrence> merged;
            merged.reserve(b.items.size() + changed.items.size());
            std::merge(b.items.begin(), b.items.end(), changed.items.begin(), changed.items.end(),
                       std::back_inserter(merged), startsBefore);
            b.items = std::move(merged);
        } else if (!reached) {
            continue;
        }
        b.maxLength = 0;
        for (const Occurrence &item : b.items)
            b.maxLength = std::max(b.maxLength, item.end - item.start);
    }
}

void IcsOccurrenceBlocks::walk(const QDateTime &fromDate, const QDateTime &toDate, qint64 work,
                               const std::function<bool(const IcsStoredSeries &)> &wanted,
                               const std::function<void(const Occurrence &)> &visit)
{
    if (!fromDate.isValid() || !toDate.isValid())
        return;
    const qint64 from = fromDate.toSecsSinceEpoch();
    const qint64 to = toDate.toSecsSinceEpoch();
    if (to < from)
        return;
    const qint64 firstBlock = floorDiv(from, kBlockSeconds);
    const qint64 lastBlock = floorDiv(to, kBlockSeconds);
    // What the query may hand out: more for more days, within a ceiling.
    const qint64 days = (to - from) / kDay + 1;
    const qint64 mostOccurrences =
        std::clamp(days * kOccurrencesPerQueryDay, kOccurrencesPerQuery, kOccurrencesPerQueryMax);
    const Allowance budget{work > 0 ? work : kWorkPerQuery, mostOccurrences};
    auto warnQueryCut = [&](const QStringList &cutCalendars) {
        if (!m_warnedQueryCut) {
            m_warnedQueryCut = true;
            qWarning("Calendar store: a query from %s to %s holds more work or occurrences than a query may take; "
                     "%s",
                     qPrintable(fromDate.toString(Qt::ISODate)), qPrintable(toDate.toString(Qt::ISODate)),
                     qPrintable(cutCalendars.isEmpty() ? QStringLiteral("the rest is cut")
                                                       : QStringLiteral("cut to their share: ")
                                                           + m_source.calendarNames(cutCalendars)));
        }
        if (cutCalendars.isEmpty())
            m_source.noteCut(QString());
        for (const QString &calendar : cutCalendars)
            m_source.noteCut(calendar);
    };
    // The blocks are held until the occurrences are handed out. Building one
    // may take in a file that changed on disk, which updates the blocks built
    // before it in place (or drops them): what was found in them may be gone
    // or moved, so they are gathered again. Each pass builds at least one
    // block more than the one before or takes nothing in; two more are for a
    // file rewritten while it is read.
    const int mostPasses = int(std::min<qint64>(lastBlock - firstBlock + 3, 64));
    Gathered gathered;
    for (int pass = 1;; ++pass) {
        const quint64 updatesBefore = m_updates;
        gathered = gather(from, to, budget, wanted);
        if (m_updates == updatesBefore)
            break;
        if (pass >= mostPasses) {
            qWarning("Calendar store: files changed on disk again and again while a query from %s to %s read them; "
                     "it is cut",
                     qPrintable(fromDate.toString(Qt::ISODate)), qPrintable(toDate.toString(Qt::ISODate)));
            m_source.noteCut(QString());
            return;
        }
    }
    // Over the query's cap, each calendar and file gets its share.
    std::vector<const Occurrence *> &found = gathered.found;
    if (qint64(found.size()) > budget.occurrences) {
        QStringList cutCalendars;
        found = shareOutOccurrences(found, budget.occurrences, &cutCalendars);
        warnQueryCut(cutCalendars);
    }
    for (const Occurrence *item : found)
        visit(*item);
    if (gathered.outOfWork)
        warnQueryCut({});
}

IcsOccurrenceBlocks::Gathered IcsOccurrenceBlocks::gather(qint64 from, qint64 to, Allowance query,
                                                          const std::function<bool(const IcsStoredSeries &)> &wanted)
{
    const qint64 firstBlock = floorDiv(from, kBlockSeconds);
    const qint64 lastBlock = floorDiv(to, kBlockSeconds);
    Gathered gathered;
    for (qint64 index = firstBlock; index <= lastBlock; ++index) {
        std::shared_ptr<const Block> b =
            block(index, std::max(from, index * kBlockSeconds), std::min(to, (index + 1) * kBlockSeconds - 1), &query);
        if (!b) {
            gathered.outOfWork = true;
            break;
        }
        auto it = std::lower_bound(b->items.begin(), b->items.end(), from - b->maxLength,
                                   [](const Occurrence &item, qint64 value) { return item.start < value; });
        for (; it != b->items.end() && it->start <= to; ++it) {
            if (it->end < from)
                continue;
            // An occurrence in several blocks is taken from the first one asked.
            if (std::max(floorDiv(it->start, kBlockSeconds), firstBlock) != index)
                continue;
            if (wanted && !wanted(*it->series))
                continue;
            gathered.found.push_back(&*it);
        }
        gathered.held.push_back(std::move(b));
    }
    return gathered;
}

std::vector<IcsOccurrenceBlocks::Occurrence>
IcsOccurrenceBlocks::mergeInOrder(const std::vector<std::vector<Occurrence>> &runs)
{
    // The run of the next start to take; among equal starts the earlier run.
    struct Next
    {
        qint64 start;
        size_t run;
        size_t at;
        bool operator>(const Next &other) const
        {
            return start != other.start ? start > other.start : run > other.run;
        }
    };
    std::priority_queue<Next, std::vector<Next>, std::greater<Next>> next;
    size_t total = 0;
    for (size_t run = 0; run < runs.size(); ++run) {
        total += runs[run].size();
        if (!runs[run].empty())
            next.push({runs[run].front().start, run, 0});
    }
    std::vector<Occurrence> merged;
    merged.reserve(total);
    while (!next.empty()) {
        const Next taken = next.top();
        next.pop();
        const std::vector<Occurrence> &run = runs[taken.run];
        merged.push_back(run[taken.at]);
        if (taken.at + 1 < run.size())
            next.push({run[taken.at + 1].start, taken.run, taken.at + 1});
    }
    return merged;
}
