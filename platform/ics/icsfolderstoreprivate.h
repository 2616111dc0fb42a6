#pragma once

// The inside of IcsFolderStore, shared by its source files: the scanning
// (icsfolderstore.cpp), the taking of files into the index and the loading
// of their series (icsfolderstoreindexing.cpp), the occurrence queries
// (icsfolderstorequeries.cpp), their blocks (icsfolderstoreblocks.cpp) and
// the shares of those over budget (icsfolderstoreshares.cpp), and the saves
// (icsfolderstoresaves.cpp). Its parts: the calendars in the
// roots (IcsCalendarFolders), the listing and reading of their files
// (IcsFolderReader), the watch on them (IcsFolderWatcher) and the changes
// staged until a commit writes them (IcsStagedFiles).

#include "platform/ics/icsadapter.h"
#include "platform/ics/icscalendarfolders.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsfolderreader.h"
#include "platform/ics/icsfolderwatcher.h"
#include "platform/ics/icsoccurrencekeys.h"
#include "platform/ics/icsparsecache.h"
#include "platform/ics/icsseriesindex.h"
#include "platform/ics/icsstagedfiles.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsstoredseries.h"
#include "platform/ics/icsworkers.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

struct IcsFolderStore::Private : IcsKnownFiles, IcsCommittedFiles
{
    using Stamp = IcsFileStamp;
    using Folder = IcsCalendarFolder;
    using Series = IcsStoredSeries;
    using FileEntry = IcsSeriesIndex::File;
    using Files = std::vector<FileEntry *>;
    // The series of files in their order that reach some weeks, loaded,
    // in runs of one file each.
    struct FileRun
    {
        qsizetype first;
        qsizetype last;
        qsizetype held; // series the file holds in all, for its budget
    };
    struct SeriesInOrder
    {
        QList<const IcsStoredSeries *> series;
        std::vector<FileRun> files;
    };
    struct Occurrence
    {
        qint64 start;
        qint64 end;
        const Series *series;
        int overrideIndex; // -1: the series' own instance
        qint64 occurrence;
    };
    static bool startsBefore(const Occurrence &a, const Occurrence &b) { return a.start < b.start; }
    // Runs each in the order of their starts, merged as a stable sort of all
    // of them one after the other would order them.
    static std::vector<Occurrence> mergeInOrder(const std::vector<std::vector<Occurrence>> &runs);
    struct Block
    {
        std::vector<Occurrence> items; // by start
        qint64 maxLength = 0;
        mutable quint64 lastUse = 0;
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

    Private(IcsFolderStore *q, const QStringList &roots, const Options &options);

    // Scanning and reading (icsfolderstore.cpp).
    int readThreads() const;
    // The reading threads, started when first needed.
    IcsWorkers &workers() const;
    void scan(bool announceChanges);
    using FileRead = IcsFileRead;
    using FolderListing = IcsFolderListing;
    // IcsKnownFiles, asked by the reader on worker threads.
    bool isStaged(const QString &path) const override;
    std::optional<Stamp> stampRead(const QString &path, const QString &calendarIdentifier) const override;
    // The text of a file as the store has it: its staged text, or the file's
    // while the disk still holds the version that was read; none when the
    // file changed on disk since.
    std::optional<QByteArray> currentText(const QString &path) const;
    // Indexing (icsfolderstoreindexing.cpp).
    FileEntry &loadFile(FileRead &read);
    // Why a file read is skipped, or what of it is cut.
    void reportRead(const FileRead &read);
    // Takes in the files of a first scan at once, as loadFile() one by one.
    void takeInAll(std::vector<FileRead> &reads);
    void warnRepeat(const QString &path, const IcsSeriesSlot &slot) const;
    // Indexes the file's series, parsing its current text unless they are
    // given, loaded or outlined (a repeat of another file's event is kept
    // in mind instead).
    void indexText(FileEntry &entry);
    void indexText(FileEntry &entry, IcsSeriesIndex::Slots seriesSlots);
    // Loads the indexed series of these files that are not loaded yet, and
    // derives them. A file that changed on disk since it was indexed is
    // read and indexed again, as a scan would: true when that changed the
    // index.
    bool loadSeriesOf(const Files &files);
    // The series of that key, loaded; null when there is none.
    std::shared_ptr<Series> seriesFor(const QString &key);
    void dropFile(const QString &path);
    void handOver(const QStringList &releasedKeys, const QString &fromPath);
    void updateBlocks(const QList<std::shared_ptr<Series>> &removed, const QList<std::shared_ptr<Series>> &added);
    bool isInsideRoot(const QString &path, const QString &calendarIdentifier) const override;
    const Folder *folder(const QString &calendarIdentifier) const;
    int folderIndex(const QString &calendarIdentifier) const; // -1: none
    void invalidateBlocksLocked();

    // Queries (icsfolderstorequeries.cpp).
    // Start and end instants of one instance starting at instant.
    static std::pair<qint64, qint64> instanceTimes(bool allDay, const QTimeZone &zone, qint64 instant, qint64 length,
                                                   int nominalDays);
    void ensureZoneCurrent() const;
    void deriveLoaded() const; // the series loaded since the last derivation
    void deriveSeries(Series &series) const;
    CalendarEvent makeTemplate(const Series &series, int overrideIndex) const;
    // Occurrence blocks (icsfolderstoreblocks.cpp). A block is built
    // within the given budget (the query's remainder); null when the query
    // has nothing left to build it with.
    std::shared_ptr<const Block> block(qint64 index, Allowance *query);
    // What a file of so many series may spend on one block.
    static Allowance fileAllowance(qsizetype seriesCount);
    Filled fillBlock(Block &block, qint64 from, qint64 to, const SeriesInOrder &series,
                     const Allowance &budget) const;
    Filled fillBlockInTurn(Block &block, qint64 from, qint64 to, const SeriesInOrder &series,
                           const Allowance &budget) const;
    // None when too few series are worth the threads; cut, with nothing
    // taken and the series' rule cursors as they were, when the block's
    // budget ran out (the result would differ from fillBlockInTurn()'s).
    std::optional<Filled> fillBlockSideBySide(Block &block, qint64 from, qint64 to, const SeriesInOrder &series,
                                              const Allowance &budget) const;
    // A block over its budget (icsfolderstoreshares.cpp): each calendar,
    // and each file of a calendar, gets its share, and those that ask less
    // leave the rest to the others.
    Filled fillBlockShared(Block &block, qint64 from, qint64 to, const SeriesInOrder &series,
                           const Allowance &budget) const;
    // The occurrences a query over its cap hands out, shared in the same
    // way, in their order; the calendars cut.
    std::vector<const Occurrence *> shareOutOccurrences(const std::vector<const Occurrence *> &found, qint64 most,
                                                        QStringList *cutCalendars) const;
    void keepBlock(qint64 index, const std::shared_ptr<Block> &built) const;
    Cut expandSeries(const Series &series, qint64 from, qint64 to, std::vector<Occurrence> *out, Allowance *file,
                     Allowance *all) const;
    void warnCut(const Series &series, Cut cut) const;
    void warnOnce(const QString &path, const QString &text) const;
    // Tells the application, once for each calendar, that something of it
    // was cut (none named: of every calendar).
    void noteCut(const QString &calendarIdentifier = {}) const;
    // "Title", "Title" of these calendars, for the log.
    QString calendarNames(const QStringList &identifiers) const;
    // The series of every file, or of only these (loaded whole), whose
    // instances can reach the instants from to to, loaded, in the order of
    // work with each file's rare ones first.
    SeriesInOrder seriesInOrder(qint64 from, qint64 to, const Files *only = nullptr);
    CalendarEvent makeEvent(const Series &series, int overrideIndex, qint64 occurrence, qint64 start,
                            qint64 end) const;
    QDateTime localDateTime(qint64 secs) const;
    CalendarEvent occurrenceEvent(const Series &series, qint64 occurrence) const;
    QList<CalendarEvent> occurrencesLocked(const QDateTime &from, const QDateTime &to,
                                           const std::optional<QList<EventCalendar>> &calendars);
    // The same occurrences without their events (no template is made).
    QList<EventOccurrence> leanOccurrencesLocked(const QDateTime &from, const QDateTime &to,
                                                 const std::optional<QList<EventCalendar>> &calendars);
    // What a query hands out, in its order and within its budgets.
    void walkOccurrencesLocked(const QDateTime &from, const QDateTime &to,
                               const std::optional<QList<EventCalendar>> &calendars,
                               const std::function<void(const Occurrence &)> &visit);
    QString identifierOf(const Series &series, int overrideIndex) const;
    CalendarEvent eventWithIdentifierLocked(const QString &identifier);

    // Saving (icsfolderstoresaves.cpp).
    struct SaveTarget;
    bool fail(StoreError *error, StoreError::Code code, const QString &detail = {}) const;
    bool checkBinding(const CalendarEvent &event, StoreError *error) const;
    bool saveLocked(CalendarEvent &event, EventSpan span, StoreError *error);
    bool saveNew(CalendarEvent &event, const QString &targetId, StoreError *error);
    bool moveToCalendar(SaveTarget &target, const QString &targetId, StoreError *error);
    bool saveSingle(SaveTarget &target);
    bool movesOntoAnotherOccurrence(const SaveTarget &target) const;
    bool saveOccurrence(SaveTarget &target);
    bool saveWholeSeries(SaveTarget &target);
    bool splitSeries(SaveTarget &target);
    void finishSave(CalendarEvent &event, const SaveTarget &target);
    bool removeLocked(const CalendarEvent &event, EventSpan span, StoreError *error);
    void stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text);
    QString newFilePath(const QString &calendarIdentifier) const;
    // IcsCommittedFiles, told by the staged files as a commit goes.
    void fileWritten(const QString &path) override;
    void fileRemoved(const QString &path) override;
    void resetLocked();

    IcsFolderStore *q;
    QStringList roots;
    IcsCalendarFolders calendarFolders;
    // The last scan reached every root.
    std::atomic_bool readEverySource{true};
    QString defaultCalendar;
    Options options;
    IcsFolderReader reader{options, *this};

    mutable std::recursive_mutex mutex;
    QList<Folder> folders;
    IcsSeriesIndex index;
    QHash<QString, QList<quint64>> lineage; // revisions of a file our own writes replaced
    QStringList skipped;
    quint64 nextRevision = 1;
    mutable QByteArray zoneKey;
    mutable QHash<qint64, std::shared_ptr<Block>> blocks;
    mutable quint64 blockUses = 0;
    mutable QHash<QString, quint64> warned; // file: the revision it was warned about
    mutable bool warnedQueryCut = false;
    mutable QSet<QString> announcedCuts; // calendars; empty: of every calendar
    mutable QList<std::shared_ptr<Series>> underived;
    mutable QHash<qint64, QDateTime> localTimes;

    mutable std::unique_ptr<IcsWorkers> workerThreads;
    // The cache of parsed files (none without a path in the options).
    std::unique_ptr<IcsParseCache> cache;
    bool scanned = false; // the first scan is done
    QStringList uncachedPaths; // rows to remove at the end of a scan
    IcsFolderWatcher folderWatcher;
    IcsStagedFiles stagedFiles{options, *this, folderWatcher};
};
