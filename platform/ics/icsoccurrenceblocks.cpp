#include "platform/ics/icsoccurrenceblocks.h"

#include "core/foundation/outsidetext.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icstimerules.h"
#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <iterator>
#include <queue>
#include <utility>

namespace {

using namespace IcsStore;

bool startsBefore(const IcsOccurrence &a, const IcsOccurrence &b)
{
    return a.start < b.start;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Where the rules' walks of series stood, put back when a fill is undone.
class SavedCursors
{
public:
    explicit SavedCursors(const QList<const IcsStoredSeries *> &series)
        : m_series(series), m_cursors(size_t(series.size()))
    {
    }
    // Those of series [first, last); runs apart may be saved side by side.
    void save(qsizetype first, qsizetype last)
    {
        for (qsizetype i = first; i < last; ++i)
            m_cursors[size_t(i)] = m_series[i]->cursors;
    }
    void restore()
    {
        for (qsizetype i = 0; i < m_series.size(); ++i)
            m_series[i]->cursors = std::move(m_cursors[size_t(i)]);
    }

private:
    const QList<const IcsStoredSeries *> &m_series;
    std::vector<std::vector<IcsRuleCursor>> m_cursors;
};

} // namespace

IcsOccurrenceBlocks::IcsOccurrenceBlocks(IcsOccurrenceSource &source, const std::function<IcsWorkers &()> &workers,
                                         int threads)
    : m_source(source), m_workers(workers), m_threads(threads)
{
}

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

IcsOccurrenceBlocks::Allowance IcsOccurrenceBlocks::allowanceOf(qsizetype seriesCount) const
{
    const Allowance whole = fileAllowance(seriesCount);
    if (!m_onTrial)
        return whole;
    return {std::max<qint64>(1, qint64(double(whole.work) * m_trialShare)),
            std::max<qint64>(1, qint64(double(whole.occurrences) * m_trialShare))};
}

IcsOccurrenceBlocks::Filled IcsOccurrenceBlocks::fill(Block &b, qint64 from, qint64 to,
                                                      const IcsSeriesInOrder &series, const Allowance &budget) const
{
    std::optional<Filled> filled = fillSideBySide(b, from, to, series, budget);
    if (!filled) {
        // Put back should the block's budget run out.
        SavedCursors cursors(series.series);
        cursors.save(0, series.series.size());
        filled = fillInTurn(b, from, to, series, budget);
        if (filled->cut) {
            b.items.clear();
            cursors.restore();
        }
    }
    // On trial, a cut is all there is to know.
    if (m_onTrial && filled->cut) {
        m_cutOnTrial = true;
        b.items.clear();
        return *filled;
    }
    // Over the block's budget: each calendar and file gets its share,
    // whatever the others hold or their order.
    if (filled->cut)
        filled = fillShared(b, from, to, series, budget);
    if (!std::is_sorted(b.items.begin(), b.items.end(), startsBefore))
        std::stable_sort(b.items.begin(), b.items.end(), startsBefore);
    // Kept while the block is: not the room its growth left.
    if (b.items.capacity() > b.items.size() + b.items.size() / 4)
        b.items.shrink_to_fit();
    b.maxLength = 0;
    for (const Occurrence &item : b.items)
        b.maxLength = std::max(b.maxLength, item.end - item.start);
    if (filled->cut) {
        qWarning("Calendar store: the days from %s to %s hold more work or occurrences than a query may take; "
                 "cut to their share: %s",
                 qPrintable(QDateTime::fromSecsSinceEpoch(from, Qt::UTC).toString(Qt::ISODate)),
                 qPrintable(QDateTime::fromSecsSinceEpoch(to, Qt::UTC).toString(Qt::ISODate)),
                 qPrintable(m_source.calendarNames(filled->cutCalendars)));
        for (const QString &calendar : std::as_const(filled->cutCalendars))
            m_source.noteCut(calendar);
    }
    return *filled;
}

IcsOccurrenceBlocks::Filled IcsOccurrenceBlocks::fillInTurn(Block &b, qint64 from, qint64 to,
                                                            const IcsSeriesInOrder &ordered,
                                                            const Allowance &budget) const
{
    // Files in the order of their paths and series in file order, so that
    // what a budget cuts does not depend on the order of a hash.
    Allowance all = budget;
    Filled filled;
    const QList<const IcsStoredSeries *> &series = ordered.series;
    // Told only when the block is whole: a block over its budget is filled
    // again by shares, which say what was cut, as the side-by-side fill does.
    std::vector<std::pair<const IcsStoredSeries *, Cut>> cuts;
    for (const IcsSeriesInOrder::FileRun &run : ordered.files) {
        Allowance file = allowanceOf(run.held);
        for (qsizetype i = run.first; i < run.last && !filled.cut; ++i) {
            const Cut cut = all.spent() ? Cut::Block : expand(*series[i], from, to, &b.items, &file, &all);
            if (cut == Cut::Block)
                filled.cut = true;
            else if (cut != Cut::None)
                cuts.emplace_back(series[i], cut);
        }
        if (filled.cut)
            break;
    }
    if (!filled.cut) {
        for (const auto &[s, cut] : cuts)
            warnCut(*s, cut);
    }
    filled.work = budget.work - all.work;
    return filled;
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

std::optional<IcsOccurrenceBlocks::Filled>
IcsOccurrenceBlocks::fillSideBySide(Block &b, qint64 from, qint64 to, const IcsSeriesInOrder &ordered,
                                    const Allowance &budget) const
{
    const QList<const IcsStoredSeries *> &series = ordered.series;
    if (m_threads < 2 || series.size() < 2 * kSeriesPerThread)
        return std::nullopt;
    // Runs of whole files, a few per thread, each expanded with its files'
    // own budgets, while what all of them spent is counted against the
    // budget of the block as they go. When they stay within it, nothing was
    // cut that one thread would not cut, and the result is the one of
    // expanding them in turn; otherwise they stop, and are expanded in turn
    // after all, from the same rule cursors.
    const std::vector<IcsSeriesInOrder::FileRun> &files = ordered.files;
    std::vector<std::pair<size_t, size_t>> runs; // of files: [first, last)
    const qsizetype runLength = std::max<qsizetype>(kSeriesPerThread / 4, series.size() / (4 * m_threads));
    for (size_t first = 0; first < files.size();) {
        size_t last = first + 1;
        while (last < files.size() && files[last].last - files[first].first < runLength)
            ++last;
        runs.emplace_back(first, last);
        first = last;
    }
    SavedCursors cursors(series);
    struct RunResult
    {
        std::vector<Occurrence> items;
        std::vector<std::pair<const IcsStoredSeries *, Cut>> cuts;
    };
    std::vector<RunResult> results(runs.size());
    std::atomic<qint64> workLeft{budget.work};
    std::atomic<qint64> occurrencesLeft{budget.occurrences};
    std::atomic_bool over{false};
    m_workers().run(qsizetype(runs.size()), [&](qsizetype r) {
        RunResult &result = results[size_t(r)];
        const qint64 unbounded = LLONG_MAX / 4;
        // Put back should the run have to be undone.
        cursors.save(files[runs[size_t(r)].first].first, files[runs[size_t(r)].second - 1].last);
        for (size_t f = runs[size_t(r)].first; f < runs[size_t(r)].second; ++f) {
            Allowance file = allowanceOf(files[f].held);
            for (qsizetype i = files[f].first; i < files[f].last; ++i) {
                if (over.load(std::memory_order_relaxed))
                    return;
                Allowance all{unbounded, unbounded};
                const Cut cut = expand(*series[i], from, to, &result.items, &file, &all);
                if (cut != Cut::None)
                    result.cuts.emplace_back(series[i], cut);
                const qint64 work = unbounded - all.work;
                const qint64 occurrences = unbounded - all.occurrences;
                if (workLeft.fetch_sub(work) - work <= 0 || occurrencesLeft.fetch_sub(occurrences) - occurrences <= 0)
                    over = true;
            }
        }
        std::stable_sort(result.items.begin(), result.items.end(), startsBefore);
    });
    if (over) {
        cursors.restore();
        Filled cut;
        cut.cut = true;
        return cut;
    }
    // The runs' items after what the block held, each in order already: as
    // a stable sort of all of them one after the other would order them.
    std::vector<std::vector<Occurrence>> sorted;
    sorted.reserve(results.size() + 1);
    sorted.push_back(std::move(b.items));
    for (RunResult &result : results) {
        sorted.push_back(std::move(result.items));
        for (const auto &[s, cut] : result.cuts)
            warnCut(*s, cut);
    }
    b.items = mergeInOrder(sorted);
    Filled filled;
    filled.work = budget.work - workLeft;
    return filled;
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
    if (!before)
        missing.push_back({from, to});
    if (before && from < before->from)
        missing.push_back({from, before->from - 1});
    if (before && to > before->to)
        missing.push_back({before->to + 1, to});
    std::optional<Built> built;
    if (before || from > blockFrom || to < blockTo)
        built = buildDays(index, before, missing, budget);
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

IcsOccurrenceBlocks::Built IcsOccurrenceBlocks::buildWhole(qint64 blockFrom, qint64 blockTo, const Allowance &budget)
{
    Built built;
    built.block = std::make_shared<Block>();
    built.block->from = blockFrom;
    built.block->to = blockTo;
    const IcsSeriesInOrder series = m_source.seriesInOrder(blockFrom, blockTo, nullptr);
    built.filled = fill(*built.block, blockFrom, blockTo, series, budget);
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
    m_cutOnTrial = false;
    for (size_t i = 0; i < missing.size() && !m_cutOnTrial; ++i) {
        const Days &days = missing[i];
        cursors.emplace_back(series[i].series).save(0, series[i].series.size());
        // The days' share of what the block and each file may spend: within
        // it, the whole block would cut nothing there either.
        m_trialShare = double(days.to - days.from + 1) / double(kBlockSeconds);
        const Allowance share{std::max<qint64>(1, qint64(double(budget.work) * m_trialShare)),
                              std::max<qint64>(1, qint64(double(budget.occurrences) * m_trialShare))};
        Block piece;
        m_onTrial = true;
        const Filled filled = fill(piece, days.from, days.to, series[i], share);
        m_onTrial = false;
        built.filled.work += filled.work;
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
    if (m_cutOnTrial) {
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
            fill(changed, b.from, b.to, m_source.seriesInOrder(b.from, b.to, &changedFiles),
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

void IcsOccurrenceBlocks::warnCut(const IcsStoredSeries &series, Cut cut) const
{
    if (m_onTrial && cut != Cut::None && cut != Cut::Block) {
        m_cutOnTrial = true;
        return;
    }
    QString text;
    switch (cut) {
    case Cut::TooFrequent:
        text = QStringLiteral("the event %1 occurs more often than once a minute; its occurrences are cut")
                   .arg(series.uid);
        break;
    case Cut::SeriesWork:
    case Cut::Rules:
        text = IcsCalendarFile::cutRuleWarning(series.uid);
        break;
    case Cut::FileOccurrences:
        text = QStringLiteral("more occurrences in four weeks than a file may have; the rest are cut");
        break;
    case Cut::FileWork:
        text = QStringLiteral("its rules take more work than a query may spend on one file; the rest are cut");
        break;
    case Cut::Block:
    case Cut::None:
        return;
    }
    m_source.warnOnce(series.path, text);
    m_source.noteCut(series.calendarIdentifier);
}
