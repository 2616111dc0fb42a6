#pragma once

#include "platform/ics/icsfolderreader.h"

#include <functional>
#include <vector>

class IcsWorkers;

// Takes the files a question needs from their rows in the cache of parsed
// files, on the worker threads side by side, each row decoded where the
// database holds its bytes, and prepares each series loaded on its thread.
// A row that no longer reads (replaced or damaged meanwhile) gives way to
// the file itself, read as it is now. Touches nothing of the store.
class IcsSeriesLoader
{
public:
    // What each series loaded needs before a query, done on its thread.
    using Prepare = std::function<void(IcsStoredSeries &series)>;

    // Without a cache path, every file is read.
    IcsSeriesLoader(const IcsFolderReader &reader, IcsWorkers &workers, const QString &cachePath);

    // Each read names a file and its row (read.cached), whose stamp it
    // takes (the file's own, when read.stampFirst); what the file holds
    // comes into read.file, and the days of its
    // instances into read.days when asked (renewDays). One read from the
    // file instead (read.parsed) has the file's own stamp, and its new row
    // in read.encoded.
    void load(std::vector<IcsFileRead> &reads, const Prepare &prepare) const;

private:
    const IcsFolderReader &m_reader;
    IcsWorkers &m_workers;
    QString m_cachePath;
};
