// The fills of one block: the series expanded in turn within the block's
// budget, or side by side on the store's threads while what they spend
// together stays within it; the shares of a block over its budget are in
// icsoccurrenceshares.cpp.
#include "platform/ics/icsblockfiller.h"

#include "platform/ics/icsblockfill.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>

namespace {

using namespace IcsStore;
using IcsBlockFill::SavedCursors;
using IcsBlockFill::startsBefore;

} // namespace

IcsBlockFiller::IcsBlockFiller(IcsOccurrenceSource &source, const std::function<IcsWorkers &()> &workers, int threads)
    : m_source(source), m_workers(workers), m_threads(threads)
{
}

std::optional<IcsBlockFilling::Filled> IcsBlockFiller::fillOnTrial(Block &b, qint64 from, qint64 to,
                                                                   const IcsSeriesInOrder &series,
                                                                   const Allowance &budget, double share)
{
    m_trialShare = share;
    m_cutOnTrial = false;
    m_onTrial = true;
    const Filled filled = fill(b, from, to, series,
                               Allowance{std::max<qint64>(1, qint64(double(budget.work) * share)),
                                         std::max<qint64>(1, qint64(double(budget.occurrences) * share))});
    m_onTrial = false;
    if (m_cutOnTrial)
        return std::nullopt;
    return filled;
}

IcsBlockFilling::Allowance IcsBlockFiller::allowanceOf(qsizetype seriesCount) const
{
    const Allowance whole = IcsOccurrenceBlocks::fileAllowance(seriesCount);
    if (!m_onTrial)
        return whole;
    return {std::max<qint64>(1, qint64(double(whole.work) * m_trialShare)),
            std::max<qint64>(1, qint64(double(whole.occurrences) * m_trialShare))};
}

IcsBlockFilling::Filled IcsBlockFiller::fill(Block &b, qint64 from, qint64 to, const IcsSeriesInOrder &series,
                                             const Allowance &budget)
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

IcsBlockFilling::Filled IcsBlockFiller::fillInTurn(Block &b, qint64 from, qint64 to,
                                                   const IcsSeriesInOrder &ordered, const Allowance &budget)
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
            const Cut cut = all.spent() ? Cut::Block : IcsOccurrenceBlocks::expand(*series[i], from, to, &b.items, &file, &all);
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


std::optional<IcsBlockFilling::Filled>
IcsBlockFiller::fillSideBySide(Block &b, qint64 from, qint64 to, const IcsSeriesInOrder &ordered,
                               const Allowance &budget)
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
                const Cut cut = IcsOccurrenceBlocks::expand(*series[i], from, to, &result.items, &file, &all);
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
    b.items = IcsOccurrenceBlocks::mergeInOrder(sorted);
    Filled filled;
    filled.work = budget.work - workLeft;
    return filled;
}

void IcsBlockFiller::warnCut(const IcsStoredSeries &series, Cut cut)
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
