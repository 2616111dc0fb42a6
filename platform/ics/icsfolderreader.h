#pragma once

#include "platform/ics/icscalendarfolders.h"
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
    std::optional<IcsFileStamp> known; // when it was read before for this calendar
    IcsFileStamp stamp;
    bool changed = false; // read again: what follows is what it holds now
    QString error;        // why it is skipped
    QString warning;
    // What it holds now, as the index keeps it (made on the reading
    // thread): its series as parsed now, or, when its row in the cache of
    // parsed files is of this very version, their outlines and that row.
    std::shared_ptr<IcsSeriesIndex::File> file;
    // What the cache holds for it (null: nothing), and what to keep there
    // after reading it (empty: nothing new).
    IcsParseCache::Row *cached = nullptr; // its outline is let go once read
    QByteArray encoded;
    QByteArray encodedOutline;
    bool parsed = false; // read and parsed, not taken from the cache
    // Taken from the cache as the last run left it, without looking at the
    // file (readCached()).
    bool unchecked = false;
};

// The calendar files of a folder: every path, and those to stamp (all
// but the ones with staged changes).
struct IcsFolderListing
{
    std::unique_ptr<IcsOpenFolder> folder;
    QStringList paths;
    std::vector<IcsFileRead> reads;
    // The cache's rows of the folder in the order of the names (the
    // reads point there), and the paths of those no file has any more.
    std::vector<IcsParseCache::NamedRow> rows;
    QStringList uncached;
    bool fromCache = false; // the rows stand for the files (listFromCache())
    int recordsSeen = 0;    // records of commits lying there, left alone
};

// What the store knows of its files, as the reader asks it.
class IcsKnownFiles
{
public:
    virtual ~IcsKnownFiles() = default;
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

    // With a cache path, takes the folder's rows from the cache.
    IcsFolderListing list(const IcsCalendarFolder &folder, const QString &cachePath, std::atomic_bool *cacheDamaged,
                          bool firstScan) const;
    // The files the cache holds for the folder, as the last run left them,
    // without listing the folder or stamping a file; the folder listed as
    // list() does when the cache holds nothing of it.
    IcsFolderListing listFromCache(const IcsCalendarFolder &folder, const QString &cachePath,
                                   std::atomic_bool *cacheDamaged) const;
    // A file of listFromCache(): its outline in the cache, or, when that
    // does not read, the file itself (readChanged()).
    void readCached(IcsFileRead &read, bool encode) const;
    // Stamps the file and, when it changed, takes the outline the cache
    // holds for this stamp or reads and parses it (encoding that for the
    // cache when asked).
    void readChanged(IcsFileRead &read, bool encode = false) const;
    static QList<std::shared_ptr<IcsStoredSeries>> prepareSeries(const QString &path,
                                                                 const QString &calendarIdentifier,
                                                                 QList<IcsSeriesData> parsed);
    // The file as the index keeps it, with these series loaded.
    static std::shared_ptr<IcsSeriesIndex::File> indexedFile(const IcsFileRead &read,
                                                            const QList<std::shared_ptr<IcsStoredSeries>> &series);

private:
    // Its series from the outline of its row in the cache; false when the
    // outline does not read.
    static bool readOutline(IcsFileRead &read);


    const IcsFolderStoreOptions &m_options;
    const IcsKnownFiles &m_known;
};
