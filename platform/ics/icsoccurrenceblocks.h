#pragma once

#include "platform/ics/icsseriesindex.h"
#include "platform/ics/icsstoredseries.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class IcsBlockFilling;
class IcsWorkers;

namespace IcsStore {
constexpr qint64 kDay = 86400;
// Occurrences are indexed in blocks of UTC time, built when first asked for.
constexpr qint64 kBlockSeconds = 28 * kDay;
// Budgets of one block (work in units of IcsWorkBudget). The files are other
// programs', so each series, each file and all of them together may spend
// only so much; the bounds grow with what the series can make, so that a big
// honest calendar is never cut where a hostile one is:
// - a series makes at most one instance a minute, and walks its rules for a
//   base amount of work plus some for each instance it can make;
// - a file spends a base plus a share for each series it holds, so that an
//   export of thousands of events in one file is read in full;
// - all files together: far beyond what 200,000 honest events need, and
//   still a bound whatever the number of files.
constexpr qint64 kSeriesWorkBase = 20000;
constexpr qint64 kSeriesWorkPerInstance = 50;
constexpr qint64 kFileWorkBase = 200000;
constexpr qint64 kFileWorkPerSeries = 500;
constexpr qint64 kFileOccurrencesBase = 25000;
constexpr qint64 kFileOccurrencesPerSeries = 8;
constexpr qint64 kWorkPerBlock = 10000000;
constexpr qint64 kOccurrencesPerBlock = 1000000;
// One query: the work of the blocks it builds, and the occurrences it hands
// out (a base, or so many a day asked for, within a ceiling).
constexpr qint64 kWorkPerQuery = 4 * kWorkPerBlock;
constexpr qint64 kOccurrencesPerQuery = 100000;
constexpr qint64 kOccurrencesPerQueryDay = 25000;
constexpr qint64 kOccurrencesPerQueryMax = 1000000;
// Occurrences kept in built blocks.
constexpr qint64 kCachedOccurrences = 2 * kOccurrencesPerBlock;
// Fewer series than this are not worth a thread of their own.
constexpr qsizetype kSeriesPerThread = 64;
// Filling a block over at least this many series frees enough to hand back.
constexpr qsizetype kSeriesToReleaseMemory = 4096;
} // namespace IcsStore

// One instance of a series, as a block holds it.
struct IcsOccurrence
{
    qint64 start;
    qint64 end;
    const IcsStoredSeries *series;
    int overrideIndex; // -1: the series' own instance
    qint64 occurrence;
};

// The series of files in their order that reach some weeks, loaded, in runs
// of one file each.
struct IcsSeriesInOrder
{
    struct FileRun
    {
        qsizetype first;
        qsizetype last;
        qsizetype held; // series the file holds in all, for its budget
    };
    QList<const IcsStoredSeries *> series;
    std::vector<FileRun> files;
    // False when files the weeks need could not be taken in: what is built
    // of them is not kept.
    bool complete = true;
};

// What the occurrence blocks read of the store: its series, the names of
// its calendars, and where cuts are told.
class IcsOccurrenceSource
{
public:
    using Files = std::vector<IcsSeriesIndex::File *>;
    virtual ~IcsOccurrenceSource() = default;
    // The series of every file, or of only these (loaded whole), whose
    // instances can reach the instants from to to, loaded, in the order of
    // work with each file's rare ones first.
    virtual IcsSeriesInOrder seriesInOrder(qint64 from, qint64 to, const Files *only) = 0;
    // "Title", "Title" of these calendars, for the log.
    virtual QString calendarNames(const QStringList &identifiers) const = 0;
    // One warning per file as it stands.
    virtual void warnOnce(const QString &path, const QString &text) const = 0;
    // Tells the application, once for each calendar, that something of it
    // was cut (none named: of every calendar).
    virtual void noteCut(const QString &calendarIdentifier) const = 0;
};

// The store's occurrences in blocks of four weeks, built when first asked
// for within the budgets above, the least recently used going first; the
// expansion of series into them (icsoccurrenceexpansion.cpp); and the shares
// of a query over its cap (icsoccurrenceshares.cpp), each calendar and file
// cut to its share, never the others. A question builds only the days it
// asks that are not built yet, filled on trial (IcsBlockFilling): when the
// budgets of their block cut anything there, the whole block is built.
//
// Locks: the store's lock is taken first, this one after it. This one
// guards only the map of built blocks and their uses, and nothing is called
// outside while it is held, so it is never taken twice on one thread: a
// plain mutex. What the blocks hold and the series' rule cursors change
// only under the store's lock (filling a block reads the store, which may
// take a changed file in and update the blocks).
class IcsOccurrenceBlocks
{
public:
    using Occurrence = IcsOccurrence;
    using Files = IcsOccurrenceSource::Files;
    struct Block
    {
        std::vector<Occurrence> items; // by start
        qint64 maxLength = 0;
        quint64 lastUse = 0;
        // The instants it holds the occurrences of: its weeks, or the days
        // asked for so far (one run of them).
        qint64 from = 0;
        qint64 to = 0;
    };
    // What one expansion may still spend.
    struct Allowance
    {
        qint64 work;
        qint64 occurrences;
        bool spent() const { return work <= 0 || occurrences <= 0; }
    };
    // Why a series gave fewer occurrences than it has.
    enum class Cut { None, TooFrequent, SeriesWork, FileOccurrences, FileWork, Rules, Block };
    // How a block's fill ended.
    struct Filled
    {
        qint64 work = 0;
        bool cut = false; // by the budget of the block
        QStringList cutCalendars; // those cut to their share of it
    };

    // threads: how many the workers run (side by side only with two or more).
    IcsOccurrenceBlocks(IcsOccurrenceSource &source, const std::function<IcsWorkers &()> &workers, int threads);
    ~IcsOccurrenceBlocks();

    bool isEmpty() const;
    void clear();

    // The occurrences of the series wanted (all when null) that reach
    // fromDate to toDate, in the order of their starts, within the query's
    // budgets (work: 0, the store's own); what is cut is told once.
    void walk(const QDateTime &fromDate, const QDateTime &toDate, qint64 work,
              const std::function<bool(const IcsStoredSeries &)> &wanted,
              const std::function<void(const Occurrence &)> &visit);
    // Takes these series out of the blocks built and those of the files
    // changed in (their series derived already), any number of them in one
    // pass over each block.
    void update(const QSet<const IcsStoredSeries *> &gone, const Files &changedFiles);

    // What a file of so many series may spend on one block.
    static Allowance fileAllowance(qsizetype seriesCount);
    // The instances of the series that reach from to to, within what the
    // file and all files may still spend; cut: why it gave fewer.
    static Cut expand(const IcsStoredSeries &series, qint64 from, qint64 to, std::vector<Occurrence> *out,
                      Allowance *file, Allowance *all);
    // Runs each in the order of their starts, merged as a stable sort of all
    // of them one after the other would order them.
    static std::vector<Occurrence> mergeInOrder(const std::vector<std::vector<Occurrence>> &runs);

private:
    // The occurrences of one pass of a walk, with the blocks that hold them.
    struct Gathered
    {
        std::vector<std::shared_ptr<const Block>> held;
        std::vector<const Occurrence *> found;
        bool outOfWork = false; // the query's work ran out before its last block
    };
    Gathered gather(qint64 from, qint64 to, Allowance query,
                    const std::function<bool(const IcsStoredSeries &)> &wanted);
    // A block that holds the instants from to to, built within the given
    // budget (the query's remainder) when there is none; null when the
    // query has nothing left to build it with.
    std::shared_ptr<const Block> block(qint64 index, qint64 from, qint64 to, Allowance *query);
    // A run of days of one block: the instants from to to.
    struct Days
    {
        qint64 from;
        qint64 to;
    };
    static bool sameDays(const Days &a, const Days &b) { return a.from == b.from && a.to == b.to; }
    // The run taken to a day's length within [first, last]: away from the
    // days built when forward, else before them.
    static Days atLeastADay(Days days, qint64 first, qint64 last, bool forward);
    // A block built, and what that took.
    struct Built
    {
        std::shared_ptr<Block> block;
        Filled filled;
        bool complete = true; // no file it needed was missing
        qsizetype series = 0; // the most series one fill went over
    };
    Built buildWhole(qint64 blockFrom, qint64 blockTo, const Allowance &budget);
    // The days missing beside those built before (none: the days alone),
    // each on trial within its share of the budgets; none when the trial
    // cut anything, or the days built before went meanwhile: the whole
    // block is built then.
    std::optional<Built> buildDays(qint64 index, const std::shared_ptr<const Block> &before,
                                   const std::vector<Days> &missing, const Allowance &budget);
    // The occurrences a query over its cap hands out, shared in the same
    // way, in their order; the calendars cut.
    std::vector<const Occurrence *> shareOutOccurrences(const std::vector<const Occurrence *> &found, qint64 most,
                                                        QStringList *cutCalendars) const;
    void keep(qint64 index, const std::shared_ptr<Block> &built);

    IcsOccurrenceSource &m_source;
    const std::unique_ptr<IcsBlockFilling> m_filling;
    bool m_warnedQueryCut = false;
    // Updates so far, under the store's lock: a walk that saw one gathers
    // its occurrences again.
    quint64 m_updates = 0;

    // Taken after the store's lock, never before it (see above).
    mutable std::mutex m_mutex;
    QHash<qint64, std::shared_ptr<Block>> m_blocks;
    quint64 m_uses = 0;
};
