#pragma once

// The cache of parsed calendar files as another process sees it, for the
// calendar store's tests.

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
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace icstest
