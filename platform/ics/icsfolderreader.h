#pragma once

#include "platform/ics/icscalendarfolders.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icsfileoutline.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/ics/icsparsecache.h"
#include "platform/ics/icsseriesindex.h"
#include "platform/ics/icsstoredseries.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// A calendar folder held open while its files are stamped, so that each
// stamp looks up a name in it rather than the whole path.
class IcsOpenFolder
{
public:
    explicit IcsOpenFolder(const QString &path);
    ~IcsOpenFolder();
    IcsOpenFolder(const IcsOpenFolder &) = delete;
    IcsOpenFolder &operator=(const IcsOpenFolder &) = delete;

    int fd() const { return m_fd; } // -1: not open

private:
    int m_fd;
};

// A calendar file as listed, and what the reader found there.
struct IcsFileRead
{
    QString path;
    int folder = -1; // the listed folder, while its listing holds it open
    QString calendarIdentifier;
    // The stamp the store takes it to have: read before for this calendar,
    // or its row in the cache stands for it (unchanged, it stays as it is).
    std::optional<IcsFileStamp> known;
    IcsFileStamp stamp;
    bool changed = false; // read again: what follows is what it holds now
    QString error;        // why it is skipped
    QString warning;
    // What it holds now, as the index keeps it (made on the reading
    // thread), with its series: from its row in the cache of parsed files
    // when that is of this very version, or as parsed now.
    std::shared_ptr<IcsSeriesIndex::File> file;
    // Its row in the cache (none: nothing), and what to keep there after
    // reading it (empty: nothing new).
    std::optional<IcsParseCache::Row> cached;
    QByteArray encoded;
    IcsFileOutline outline;
    QByteArray days; // IcsInstanceDays
    bool renewDays = false; // taken from its row: its days worked out anew
    bool parsed = false; // read and parsed, not taken from the cache
    // Taken from the cache as the last run left it, without looking at the
    // file (readCached()).
    bool unchecked = false;
    // Its row was written by another process since the store compared the
    // folder with the rows: the file is stamped before its row is taken.
    bool stampFirst = false;
};

// The calendar files of a folder, and what tells whether to read each.
struct IcsFolderListing
{
    std::unique_ptr<IcsOpenFolder> folder;
    QString path;
    QString calendarIdentifier;
    IcsFileNames names;
    // A listed file (not one with staged changes) by what the store takes
    // it to have: read before, or its row stands for it (stamped, and read
    // only when it is not so); a row that does not (taken from there when
    // the file is as it says); nothing (read).
    struct Listed
    {
        enum class Known : quint8 { Nothing, Stamp, Row };
        qsizetype name;
        Known known = Known::Nothing;
        IcsFileStamp stamp; // what the store takes it to have, or its row's
        qint64 row = 0;     // the row's id (Row)
    };
    std::vector<Listed> listed;
    std::vector<IcsFileRead> reads; // taken as they are (listFromCache())
    // Of which state of the cache its rows are, and the paths of rows no
    // file has any more.
    IcsParseCache::Snapshot snapshot;
    bool rowsRead = false; // the rows could be read
    QStringList uncached;
    bool fromCache = false; // the rows stand for the files (listFromCache())
    int recordsSeen = 0;    // records of commits lying there, left alone
};

// What the store knows of its files, as the reader asks it.
class IcsKnownFiles
{
public:
    virtual ~IcsKnownFiles() = default;
    // Whether it knows of any file at all (at a first scan it does not, and
    // is not asked about each).
    virtual bool knowsFiles() const = 0;
    // A file with changes not yet written is not read from disk.
    virtual bool isStaged(const QString &path) const = 0;
    // The stamp of the file on disk when the store read it for this
    // calendar; none when it did not.
    virtual std::optional<IcsFileStamp> stampRead(const QString &path, const QString &calendarIdentifier) const = 0;
};

// Lists the calendar folders and reads and parses the files that changed
// (or takes them from the cache of parsed files). Touches nothing of the
// store but what it asks of known, so it runs on worker threads, side by
// side, while the store is only read.
class IcsFolderReader
{
public:
    IcsFolderReader(const IcsFolderStoreOptions &options, const IcsKnownFiles &known);

    // With a cache path, takes the folder's rows from the cache. A row
    // written up to trusted (in the cache's count of writes), and not one
    // of a file skipped or cut, stands for its file as the store last saw
    // it: a file the store does not hold that is as its row says is not
    // read, and is left to the cache (none is, without trust: -1). When the
    // rows of such a folder cannot be read, neither are those files.
    IcsFolderListing list(const IcsCalendarFolder &folder, const QString &cachePath, std::atomic_bool *cacheDamaged,
                          bool firstScan, qint64 trusted = -1) const;
    // The same of only these names of files of the folder, those that are
    // calendar files now (a look at the files a watch named); the rows of
    // the others are those no file has any more.
    IcsFolderListing listNamed(const IcsCalendarFolder &folder, const QStringList &names, const QString &cachePath,
                               std::atomic_bool *cacheDamaged, qint64 trusted = -1) const;
    // The files the cache holds for the folder as the last run left them,
    // without listing the folder or stamping a file: only those of its rows
    // that are taken in at every start; the others are left to the cache.
    // The folder listed as list() does when the cache holds nothing of it.
    IcsFolderListing listFromCache(const IcsCalendarFolder &folder, const QString &cachePath,
                                   std::atomic_bool *cacheDamaged) const;
    // The files of listed[first, last) to read, appended in order: those the
    // store takes to be as they were only when their stamp says otherwise.
    // Any thread, side by side over parts of one listing.
    void toRead(const IcsFolderListing &listing, qsizetype first, qsizetype last, std::vector<IcsFileRead> *reads) const;
    // A file of listFromCache(), or one the store takes in from the cache:
    // its row there (read.cached) as the last run left it, or, when that
    // does not read, the file itself (readChanged()).
    void readCached(IcsFileRead &read, bool encode) const;
    void readCached(IcsFileRead &read, IcsParseCache::BytesReader &rows, bool encode) const;
    // Stamps the file and, when it changed, takes its series from the row
    // the cache holds for this stamp or reads and parses it (encoding that
    // for the cache when asked).
    void readChanged(IcsFileRead &read, bool encode = false) const;
    // The file's series from its row (read.cached) while that is of the
    // stamp read.stamp; false when it is not, or does not decode.
    bool readRow(IcsFileRead &read, IcsParseCache::BytesReader &rows) const;
    static QList<std::shared_ptr<IcsStoredSeries>> prepareSeries(const QString &path,
                                                                 const QString &calendarIdentifier,
                                                                 QList<IcsSeriesData> parsed);
    // The file as the index keeps it, with these series loaded.
    static std::shared_ptr<IcsSeriesIndex::File> indexedFile(const IcsFileRead &read,
                                                            const QList<std::shared_ptr<IcsStoredSeries>> &series);

private:
    // list(), of every file of the folder or only of these names.
    IcsFolderListing list(const IcsCalendarFolder &folder, const QString &cachePath, std::atomic_bool *cacheDamaged,
                          bool firstScan, qint64 trusted, const QStringList *only) const;

    const IcsFolderStoreOptions &m_options;
    const IcsKnownFiles &m_known;
};
