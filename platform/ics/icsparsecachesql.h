#pragma once

// What the cache of parsed files (IcsParseCache) shares between its writes
// (icsparsecache.cpp) and its reads (icsparsecachereads.cpp).

#include "platform/ics/icsparsecache.h"

#include <QFile>

#include <sqlite3.h>

namespace IcsCacheSql {

// Another process writing the cache is waited for this long, no longer: the
// cache only saves time.
constexpr int kBusyMs = 250;

// A prepared statement, finalised when it goes.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    explicit operator bool() const { return m_statement != nullptr; }
    sqlite3_stmt *get() const { return m_statement; }
    void bindText(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // Steps through the rows a statement gives; SQLITE_DONE, or why it stopped.
    int finish()
    {
        int code;
        while ((code = sqlite3_step(m_statement)) == SQLITE_ROW) {
        }
        sqlite3_reset(m_statement);
        return code;
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

inline QString textOf(QByteArrayView utf8)
{
    // File names are mostly ASCII, which needs no decoding.
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(utf8);
    }
    return QString::fromLatin1(utf8);
}

inline QString columnText(sqlite3_stmt *statement, int column)
{
    return textOf(QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column)));
}

inline QUtf8StringView columnView(sqlite3_stmt *statement, int column)
{
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QUtf8StringView(text, sqlite3_column_bytes(statement, column));
}

// A row's stamp and its own columns, from columns at..at+6: size,
// modified, changed, inode, written, always, rowid.
inline IcsParseCache::Row rowAt(sqlite3_stmt *statement, int at)
{
    IcsParseCache::Row row;
    row.stamp.size = sqlite3_column_int64(statement, at);
    row.stamp.modified = sqlite3_column_int64(statement, at + 1);
    row.stamp.changed = sqlite3_column_int64(statement, at + 2);
    row.stamp.inode = quint64(sqlite3_column_int64(statement, at + 3));
    row.written = sqlite3_column_int64(statement, at + 4);
    row.always = sqlite3_column_int(statement, at + 5) != 0;
    row.id = sqlite3_column_int64(statement, at + 6);
    return row;
}

constexpr const char *kRowColumns = "size, modified, changed, inode, written, always, rowid";
// The same of a table named so.
inline QByteArray rowColumnsOf(const char *table)
{
    QByteArray columns;
    for (const QByteArray &column : QByteArray(kRowColumns).split(',')) {
        if (!columns.isEmpty())
            columns += ", ";
        columns += QByteArray(table) + '.' + column.trimmed();
    }
    return columns;
}

// A UID as the index of UIDs keeps it: hashed with its folder, since only
// the files of one folder can repeat one another's events.
inline qint64 uidHash(QStringView folder, QStringView uid)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    auto mix = [&hash](QStringView text) {
        for (const QChar c : text) {
            hash = (hash ^ c.unicode()) * 0x100000001b3ULL;
        }
    };
    mix(folder);
    hash = (hash ^ 0x2f) * 0x100000001b3ULL;
    mix(uid);
    return qint64(hash);
}

// A folder as the index of spans keeps it: a question about some folders
// reads only their spans, not those of every folder the cache holds. Two
// folders may share one; the rows say which.
inline qint64 folderKey(QStringView folder)
{
    quint32 hash = 2166136261u;
    for (const QChar c : folder)
        hash = (hash ^ c.unicode()) * 16777619u;
    return qint64(hash & 0x3fffffff);
}

inline bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

inline sqlite3 *openForReading(const QString &cachePath)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(cachePath);
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr)
        != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyMs);
    // Pages are read, not mapped: a question touches thousands of pages
    // once, and a fault for each costs more than a read. Read once, they
    // need only a small cache, which recycles its buffers instead of
    // allocating one for each page while threads read side by side.
    sqlite3_exec(db, "PRAGMA cache_size=-128", nullptr, nullptr, nullptr);
    return db;
}

// The generation and the last write, read in the transaction the caller holds.
inline int readSnapshot(sqlite3 *db, IcsParseCache::Snapshot *snapshot)
{
    Statement select(db, "SELECT (SELECT value FROM meta WHERE key = 'generation'), "
                         "(SELECT value FROM meta WHERE key = 'writes')");
    if (!select)
        return sqlite3_errcode(db);
    const int code = sqlite3_step(select.get());
    if (code != SQLITE_ROW)
        return code;
    snapshot->generation = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(select.get(), 0)),
                                      sqlite3_column_bytes(select.get(), 0));
    snapshot->writes = sqlite3_column_int64(select.get(), 1);
    return SQLITE_OK;
}

} // namespace IcsCacheSql
