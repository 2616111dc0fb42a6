#pragma once

// Filling a block of occurrences from the series that reach it, within the
// block's budgets: the series in turn, or side by side on the store's
// threads, and by shares of the calendars and files once the budget runs
// out (IcsOccurrenceBlocks keeps what is filled).

#include "platform/ics/icsoccurrenceblocks.h"

#include <functional>
#include <optional>

class IcsWorkers;

// What the blocks ask of their filling.
class IcsBlockFilling
{
public:
    using Block = IcsOccurrenceBlocks::Block;
    using Allowance = IcsOccurrenceBlocks::Allowance;
    using Filled = IcsOccurrenceBlocks::Filled;
    using Occurrence = IcsOccurrence;

    virtual ~IcsBlockFilling() = default;
    // The occurrences of the series between from and to into the block,
    // within the budget; what is cut is told.
    virtual Filled fill(Block &block, qint64 from, qint64 to, const IcsSeriesInOrder &series,
                        const Allowance &budget) = 0;
    // The same for days of a block, within their share (0..1) of its budget
    // and of each file's: none, with nothing told and nothing taken, when
    // that share cut anything (what the whole block would cut there is not
    // known then).
    virtual std::optional<Filled> fillOnTrial(Block &block, qint64 from, qint64 to, const IcsSeriesInOrder &series,
                                              const Allowance &budget, double share) = 0;
};

class IcsBlockFiller : public IcsBlockFilling
{
public:
    using Cut = IcsOccurrenceBlocks::Cut;

    // threads: how many the workers run (side by side only with two or more).
    IcsBlockFiller(IcsOccurrenceSource &source, const std::function<IcsWorkers &()> &workers, int threads);

    Filled fill(Block &block, qint64 from, qint64 to, const IcsSeriesInOrder &series,
                const Allowance &budget) override;
    std::optional<Filled> fillOnTrial(Block &block, qint64 from, qint64 to, const IcsSeriesInOrder &series,
                                      const Allowance &budget, double share) override;

private:
    Filled fillInTurn(Block &block, qint64 from, qint64 to, const IcsSeriesInOrder &series, const Allowance &budget);
    // None when too few series are worth the threads; cut, with nothing
    // taken and the series' rule cursors as they were, when the block's
    // budget ran out (the result would differ from fillInTurn()'s).
    std::optional<Filled> fillSideBySide(Block &block, qint64 from, qint64 to, const IcsSeriesInOrder &series,
                                         const Allowance &budget);
    // A block over its budget (icsoccurrenceshares.cpp): each calendar,
    // and each file of a calendar, gets its share, and those that ask less
    // leave the rest to the others.
    Filled fillShared(Block &block, qint64 from, qint64 to, const IcsSeriesInOrder &series, const Allowance &budget);
    // What a file may spend, in its share on trial.
    Allowance allowanceOf(qsizetype seriesCount) const;
    void warnCut(const IcsStoredSeries &series, Cut cut);

    IcsOccurrenceSource &m_source;
    const std::function<IcsWorkers &()> m_workers;
    const int m_threads;
    // Days filled on trial, within their share of the budgets of the block:
    // what those cut is not told, only noted.
    bool m_onTrial = false;
    bool m_cutOnTrial = false;
    double m_trialShare = 1;
};
