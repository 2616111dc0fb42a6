#pragma once

#include "platform/ics/icsfolderreader.h"
#include "platform/ics/icsparsecache.h"
#include "platform/ics/icsseriesindex.h"

#include <functional>
#include <vector>

class IcsWorkers;

// Loads the series of indexed files that are not loaded yet into the files'
// slots, on the worker threads side by side, each file on one: from the
// file's row in the cache of parsed files while that is of the version
// indexed, or else from the file itself while it is that version. A file
// that changed since it was indexed is read as it is now, for the store to
// index again. Touches nothing of the store but those slots.
class IcsSeriesLoader
{
public:
    using File = IcsSeriesIndex::File;
    struct Loaded
    {
        // Read from the files: what the cache should hold for them now.
        QList<std::pair<QString, IcsParseCache::Row>> rows;
        // Files no longer the version indexed (or gone): what they hold now.
        std::vector<IcsFileRead> changed;
    };
    // What each series loaded needs before a query, done on its thread.
    using Prepare = std::function<void(IcsStoredSeries &series)>;

    // Without a cache path, every file is read.
    IcsSeriesLoader(const IcsFolderReader &reader, IcsWorkers &workers, const QString &cachePath);

    Loaded load(const std::vector<File *> &files, const Prepare &prepare) const;

private:
    bool fromCache(File &file, IcsParseCache::BytesReader &rows, const Prepare &prepare) const;
    // Puts the series into the file's empty slots; false (nothing put) when
    // one of those has no series of its key.
    static bool attach(File &file, const QList<std::shared_ptr<IcsStoredSeries>> &series, const Prepare &prepare);

    const IcsFolderReader &m_reader;
    IcsWorkers &m_workers;
    QString m_cachePath;
};
