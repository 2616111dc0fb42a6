#pragma once

#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsfolderreader.h"
#include "platform/ics/icsparsecache.h"
#include "platform/ics/icsstoredseries.h"

#include <memory>
#include <optional>
#include <vector>

class IcsWorkers;

// Loads the series of files that the store indexed from their outlines in
// the cache of parsed files: each file's row is read and decoded on the
// worker threads, side by side. A row that is gone, damaged, or no longer
// of the version of the file that was indexed gives way to the file itself;
// a file that changed since it was indexed is read as it is now, for the
// store to index again. Touches nothing of the store.
class IcsSeriesLoader
{
public:
    struct Request
    {
        QString path;
        QString calendarIdentifier;
        IcsFileStamp stamp; // the version indexed
        qint64 cacheRow = 0;
        QStringList keys; // of the series indexed from it
    };
    struct Loaded
    {
        QList<std::shared_ptr<IcsStoredSeries>> series;
        // Read from the file: what the cache should hold for it now.
        std::optional<IcsParseCache::Row> row;
        // The file is no longer the version indexed (or is gone): what it
        // holds now, and nothing loaded.
        std::optional<IcsFileRead> changed;
    };

    // Without a cache path, every file is read.
    IcsSeriesLoader(const IcsFolderReader &reader, IcsWorkers &workers, const QString &cachePath);

    // One result for each request, in their order.
    std::vector<Loaded> load(const std::vector<Request> &requests) const;

private:
    Loaded fromCache(const Request &request, IcsParseCache::BytesReader &rows) const;
    Loaded fromFile(const Request &request) const;

    const IcsFolderReader &m_reader;
    IcsWorkers &m_workers;
    QString m_cachePath;
};
