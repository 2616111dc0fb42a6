#pragma once

// The cache of parsed calendar files as another process sees it, for the
// calendar store's tests.

#include "tests/support/testenvironment.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace icstest {

// Runs statements on the cache's database at path, as another process would.
inline void runOnCache(const QString &path, const char *statements)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // A store writing meanwhile is waited for.
    sqlite3_busy_timeout(db, testenv::kHangGuardMs);
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Holds the cache's database for writing, as another process may for
// longer than a store waits: every write of the store fails meanwhile.
class CacheHeld
{
public:
    explicit CacheHeld(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK)
            m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~CacheHeld()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    CacheHeld(const CacheHeld &) = delete;
    CacheHeld &operator=(const CacheHeld &) = delete;

    bool held() const { return m_held; }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

} // namespace icstest
