#pragma once

#include "platform/ics/icsparsecache.h"

#include <QStringList>

#include <memory>
#include <mutex>

// The rows that a store's looks behind the calls and its first read keep in
// the cache of parsed files, written without the store's lock (no call
// waits for the disk) through a connection of their own, which shares with
// the store's the rows not removed yet. One write at a time, whichever
// thread it comes from: two writers of one process would wait on each other
// in the database, and a long write would make the other fail.
class IcsRowsBehind
{
public:
    // storeCache: the store's own connection, which outlives this one.
    explicit IcsRowsBehind(const IcsParseCache &storeCache);
    ~IcsRowsBehind();
    IcsRowsBehind(const IcsRowsBehind &) = delete;
    IcsRowsBehind &operator=(const IcsRowsBehind &) = delete;

    // Writes the rows and removes the paths, as IcsParseCache::update(). A
    // write that may be cut stops at cutShort(), writing nothing.
    void write(const IcsParseCache::NewRows &rows, const QStringList &removed, bool mayBeCut);
    // From another thread, as the store closes: a write under way that may
    // be cut stops at once, writing nothing (its files are for the next
    // start to read again), so that a quit does not wait for the disk. One
    // that begins just as this is asked may go on: ask again until the
    // writer is done.
    void cutShort();

private:
    const IcsParseCache &m_storeCache;
    std::mutex m_writing; // held by the write under way
    std::unique_ptr<IcsParseCache> m_connection; // made at the first write
    std::mutex m_cutMutex;
    IcsParseCache *m_cuttable = nullptr; // while a write that may be cut is under way
};
