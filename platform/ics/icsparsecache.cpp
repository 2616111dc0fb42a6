#include "platform/ics/icsparsecache.h"
#include "platform/ics/icsparsecachesql.h"

#include "core/foundation/datapaths.h"
#include "platform/ics/icsparserid.h"
#include "platform/ics/icsseriesspan.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace IcsCacheSql;

// The layout of the tables; the parser is told apart by its own id.
constexpr int kSchema = 6;

// Connections of several threads read side by side; SQLite's count of the
// memory it holds would make them wait on one lock for every allocation.
// Set before SQLite's first use in the process (later it is refused, and
// the count stays).
void prepareSqlite()
{
    static const bool prepared = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(prepared);
}

// SQLite makes a database readable by all but the umask, and its -wal and
// -shm files with the database's mode: the database is made user-only
// before SQLite opens it, and the files of earlier runs become so too.
void makeUserOnly(const QString &path)
{
    const auto restrict = [](int fd) {
        struct stat info;
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
            ::fchmod(fd, info.st_mode & 0700);
        if (fd >= 0)
            ::close(fd);
    };
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    restrict(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | flags, 0600));
    for (const char *suffix : {"-wal", "-shm"})
        restrict(::open(QFile::encodeName(path + QLatin1String(suffix)).constData(), O_RDONLY | flags));
}

// The tables and indexes. The spans are the days a file's series can
// reach, in the order of their last day within each folder (most series a
// day meets are open-ended, so a question reads one run of them), with the
// days of its instances beside them, so that a question tells which files
// it needs without reading their rows; the stamps' index holds all that a
// listing reads, so that it does not read the series of every file in
// passing; the UIDs hashed with the folder, and those that more than one
// file held when written.
constexpr const char *kLayout =
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value);"
    "CREATE TABLE IF NOT EXISTS files (folder TEXT, name TEXT, size INTEGER, "
    "modified INTEGER, changed INTEGER, inode INTEGER, written INTEGER, "
    "always INTEGER, data BLOB, PRIMARY KEY (folder, name));"
    "CREATE INDEX IF NOT EXISTS stamps ON files (folder, name, size, modified, "
    "changed, inode, written, always);"
    "CREATE INDEX IF NOT EXISTS alwaysTaken ON files (folder, name) WHERE always;"
    "CREATE TABLE IF NOT EXISTS spans (folder INTEGER, last INTEGER, first INTEGER, id INTEGER, "
    "days BLOB, PRIMARY KEY (folder, last, id)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS spansOfFile ON spans (id);"
    "CREATE TABLE IF NOT EXISTS uids (hash INTEGER, file INTEGER, "
    "PRIMARY KEY (hash, file)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS uidsOfFile ON uids (file);"
    "CREATE TABLE IF NOT EXISTS shared (hash INTEGER PRIMARY KEY);";

// Every table and index of the database as SQLite keeps their statements;
// SQLITE_DONE, or why it could not be read.
int layoutOf(sqlite3 *db, QByteArray *layout)
{
    Statement select(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema "
                         "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name");
    if (!select)
        return sqlite3_errcode(db);
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        for (int column = 0; column < 4; ++column) {
            *layout += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(select.get(), column)),
                                  sqlite3_column_bytes(select.get(), column));
            *layout += '\n';
        }
    }
    return code;
}

// The layout the statements above make, as this SQLite keeps it.
const QByteArray &expectedLayout()
{
    static const QByteArray layout = [] {
        QByteArray made;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
            && sqlite3_exec(db, kLayout, nullptr, nullptr, nullptr) == SQLITE_OK && layoutOf(db, &made) != SQLITE_DONE)
            made.clear();
        sqlite3_close_v2(db);
        return made;
    }();
    return layout;
}

QByteArray newGeneration()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

} // namespace

IcsParseCache::IcsParseCache(const QString &path, const IcsParseCache *sameCache)
    : m_path(path), m_unremoved(sameCache ? sameCache->m_unremoved : std::make_shared<Unremoved>())
{
    prepareSqlite();
    const int code = open();
    // A damaged database, or one of another layout, is made anew; one that
    // another process holds is left alone (this run goes without).
    if (code != SQLITE_OK && (isDamage(code) || (code & 0xff) == SQLITE_CANTOPEN))
        rebuild("cannot be read");
    else if (code != SQLITE_OK)
        qWarning("The cache of calendar files %s is not usable now (%s)", qPrintable(m_path), sqlite3_errstr(code));
}

IcsParseCache::~IcsParseCache()
{
    close();
}

QString IcsParseCache::defaultPath()
{
    return DataPaths::cacheDir() + QStringLiteral("/calendars.sqlite");
}

int IcsParseCache::open()
{
    if (m_path.isEmpty())
        return SQLITE_CANTOPEN;
    makeUserOnly(m_path);
    const QByteArray path = QFile::encodeName(m_path);
    int code = sqlite3_open_v2(path.constData(), &m_db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto failed = [&](int failure) {
        close();
        return failure;
    };
    if (code != SQLITE_OK)
        return failed(code);
    struct stat info;
    m_inode = ::stat(path.constData(), &info) == 0 ? info.st_ino : 0;
    sqlite3_busy_timeout(m_db, kBusyMs);
    if ((code = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK || (code = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return failed(code);
    int schema = 0;
    {
        Statement version(m_db, "PRAGMA user_version");
        if (!version)
            return failed(sqlite3_errcode(m_db));
        if ((code = sqlite3_step(version.get())) != SQLITE_ROW)
            return failed(code);
        schema = sqlite3_column_int(version.get(), 0);
        if (schema != 0 && schema != kSchema)
            return failed(SQLITE_FORMAT);
    }
    if (schema == 0) {
        const QByteArray setUp = QByteArray("BEGIN IMMEDIATE;") + kLayout
            + "INSERT OR REPLACE INTO meta (key, value) VALUES ('generation', '" + newGeneration()
            + "'), ('writes', 0);"
              "PRAGMA user_version="
            + QByteArray::number(kSchema) + ";COMMIT";
        if ((code = exec(setUp.constData())) != SQLITE_OK) {
            exec("ROLLBACK");
            return failed(isDamage(code) ? code : SQLITE_FORMAT);
        }
    }
    // Known by its tables and indexes as they are, not by the number alone:
    // a database whose number stayed while its layout changed is of no use.
    QByteArray layout;
    if ((code = layoutOf(m_db, &layout)) != SQLITE_DONE)
        return failed(code);
    if (layout != expectedLayout())
        return failed(SQLITE_FORMAT);
    // Rows of another parser are of no use.
    QString parser;
    {
        Statement find(m_db, "SELECT value FROM meta WHERE key = 'parser'");
        if (!find)
            return failed(sqlite3_errcode(m_db));
        if ((code = sqlite3_step(find.get())) == SQLITE_ROW)
            parser = columnText(find.get(), 0);
        else if (code != SQLITE_DONE)
            return failed(code);
    }
    if (parser != QLatin1String(PLOVIK_ICS_PARSER_ID)) {
        Statement mark(m_db, "INSERT OR REPLACE INTO meta (key, value) VALUES ('parser', ?), ('generation', ?)");
        if (!mark)
            return failed(sqlite3_errcode(m_db));
        if ((code = exec("BEGIN IMMEDIATE")) != SQLITE_OK)
            return failed(code);
        mark.bindText(1, QStringLiteral(PLOVIK_ICS_PARSER_ID));
        const QByteArray generation = newGeneration();
        sqlite3_bind_text(mark.get(), 2, generation.constData(), int(generation.size()), SQLITE_TRANSIENT);
        if ((code = exec("DELETE FROM files; DELETE FROM spans; DELETE FROM uids; DELETE FROM shared")) != SQLITE_OK
            || (code = sqlite3_step(mark.get())) != SQLITE_DONE || (code = exec("COMMIT")) != SQLITE_OK) {
            exec("ROLLBACK");
            return failed(code);
        }
    }
    return SQLITE_OK;
}

void IcsParseCache::interrupt()
{
    if (m_db)
        sqlite3_interrupt(m_db);
}

void IcsParseCache::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void IcsParseCache::rebuild(const char *why)
{
    close();
    {
        std::lock_guard lock(m_unremoved->mutex);
        m_unremoved->paths.clear();
    }
    if (m_path.isEmpty())
        return;
    if (QFileInfo::exists(m_path))
        qWarning("The cache of calendar files %s %s; it is made anew", qPrintable(m_path), why);
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(m_path + suffix);
    if (open() != SQLITE_OK)
        qWarning("Cannot make the cache of calendar files %s; every start reads every file", qPrintable(m_path));
}

int IcsParseCache::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

void IcsParseCache::update(const NewRows &rows, const QStringList &removed)
{
    if (!m_db || (rows.isEmpty() && removed.isEmpty()))
        return;
    // A row written anew is of a file that is there again; the removals
    // not written yet go with this write (none is tried alone: another
    // process holding the database would be waited for at every look).
    QStringList toRemove = removed;
    {
        std::lock_guard lock(m_unremoved->mutex);
        QSet<QString> &unremoved = m_unremoved->paths;
        for (const auto &[path, row] : rows)
            unremoved.remove(path);
        if (!unremoved.isEmpty()) {
            const QSet<QString> asked(removed.cbegin(), removed.cend());
            for (const QString &path : std::as_const(unremoved)) {
                if (!asked.contains(path))
                    toRemove.append(path);
            }
        }
    }
    // Another process made the database anew: the rows go to the new one.
    struct stat info;
    int code = SQLITE_OK;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0 || info.st_ino != m_inode) {
        close();
        code = open();
    }
    if (code == SQLITE_OK)
        code = write(rows, toRemove);
    if (isDamage(code)) {
        // What was read is written to the new database.
        rebuild("is damaged");
        if (m_db)
            write(rows, {});
        return;
    }
    std::lock_guard lock(m_unremoved->mutex);
    if (code == SQLITE_OK) {
        // Those the other connection could not remove meanwhile stay.
        for (const QString &path : std::as_const(toRemove))
            m_unremoved->paths.remove(path);
        return;
    }
    for (const QString &path : std::as_const(toRemove))
        m_unremoved->paths.insert(path);
    // A write cut short as the store closes (interrupt()) failed nothing.
    if ((code & 0xff) != SQLITE_INTERRUPT && !std::exchange(m_unremoved->failureTold, true)) {
        qWarning("Cannot write the cache of calendar files %s (%s); the rows of files that went are not used",
                 qPrintable(m_path), sqlite3_errstr(code));
    }
}

void IcsParseCache::updateDays(const std::vector<NewDays> &days)
{
    if (!m_db || days.empty())
        return;
    Statement update(m_db, "UPDATE spans SET days = ?1 WHERE id = ?2 "
                           "AND (SELECT written FROM files WHERE rowid = ?2) = ?3");
    if (!update || exec("BEGIN IMMEDIATE") != SQLITE_OK)
        return;
    int code = SQLITE_DONE;
    for (auto it = days.cbegin(); code == SQLITE_DONE && it != days.cend(); ++it) {
        if (it->days.isEmpty())
            sqlite3_bind_null(update.get(), 1);
        else
            sqlite3_bind_blob(update.get(), 1, it->days.constData(), int(it->days.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update.get(), 2, it->id);
        sqlite3_bind_int64(update.get(), 3, it->written);
        code = update.finish();
    }
    exec(code == SQLITE_DONE ? "COMMIT" : "ROLLBACK");
}

int IcsParseCache::write(const NewRows &rows, const QStringList &removed)
{
    // A row keeps its id when it is written again: the id of an earlier
    // version of the file finds the new version's row, whose stamp tells.
    Statement count(m_db, "UPDATE meta SET value = value + 1 WHERE key = 'writes' RETURNING value");
    Statement insert(m_db, "INSERT INTO files (folder, name, size, modified, changed, inode, written, always, data) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (folder, name) DO UPDATE SET "
                           "size = excluded.size, modified = excluded.modified, changed = excluded.changed, "
                           "inode = excluded.inode, written = excluded.written, always = excluded.always, "
                           "data = excluded.data RETURNING rowid");
    Statement remove(m_db, "DELETE FROM files WHERE folder = ? AND name = ? RETURNING rowid");
    Statement dropSpan(m_db, "DELETE FROM spans WHERE id = ?");
    Statement addSpan(m_db, "INSERT INTO spans (id, first, last, folder, days) VALUES (?, ?, ?, ?, ?)");
    Statement dropUids(m_db, "DELETE FROM uids WHERE file = ?");
    Statement addUid(m_db, "INSERT OR IGNORE INTO uids (hash, file) VALUES (?, ?)");
    // A UID another file holds too is noted for good: one no longer shared
    // only costs a question a look at its files.
    Statement noteShared(m_db, "INSERT OR IGNORE INTO shared (hash) SELECT ?1 "
                               "WHERE EXISTS (SELECT 1 FROM uids WHERE hash = ?1 AND file != ?2)");
    if (!count || !insert || !remove || !dropSpan || !addSpan || !dropUids || !addUid || !noteShared)
        return sqlite3_errcode(m_db);
    int code = exec("BEGIN IMMEDIATE");
    if (code != SQLITE_OK)
        return code;
    qint64 written = 0;
    if ((code = sqlite3_step(count.get())) == SQLITE_ROW) {
        written = sqlite3_column_int64(count.get(), 0);
        code = count.finish();
    }
    // What the indexes held of the file of that row go.
    auto forget = [&](qint64 id) {
        sqlite3_bind_int64(dropSpan.get(), 1, id);
        sqlite3_bind_int64(dropUids.get(), 1, id);
        const int dropped = dropSpan.finish();
        return dropped == SQLITE_DONE ? dropUids.finish() : dropped;
    };
    for (auto it = rows.cbegin(); code == SQLITE_DONE && it != rows.cend(); ++it) {
        const auto &[path, row] = *it;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString folder = path.left(slash);
        const IcsFileOutline &outline = row.outline;
        insert.bindText(1, folder);
        insert.bindText(2, path.mid(slash + 1));
        sqlite3_bind_int64(insert.get(), 3, row.stamp.size);
        sqlite3_bind_int64(insert.get(), 4, row.stamp.modified);
        sqlite3_bind_int64(insert.get(), 5, row.stamp.changed);
        sqlite3_bind_int64(insert.get(), 6, qint64(row.stamp.inode));
        sqlite3_bind_int64(insert.get(), 7, written);
        sqlite3_bind_int(insert.get(), 8, !outline.error.isEmpty() || !outline.warning.isEmpty());
        sqlite3_bind_blob(insert.get(), 9, row.bytes.constData(), int(row.bytes.size()), SQLITE_STATIC);
        if ((code = sqlite3_step(insert.get())) != SQLITE_ROW)
            break;
        const qint64 id = sqlite3_column_int64(insert.get(), 0);
        if ((code = insert.finish()) != SQLITE_DONE || (code = forget(id)) != SQLITE_DONE)
            break;
        if (outline.series.isEmpty())
            continue;
        qint64 first = LLONG_MAX;
        qint64 last = LLONG_MIN;
        for (const IcsSeriesOutline &series : outline.series) {
            first = std::min(first, IcsSeriesSpan::dayOf(series.span.firstWall));
            last = std::max(last, IcsSeriesSpan::dayOf(series.span.lastWall));
            const qint64 hash = uidHash(folder, series.uid);
            sqlite3_bind_int64(addUid.get(), 1, hash);
            sqlite3_bind_int64(addUid.get(), 2, id);
            sqlite3_bind_int64(noteShared.get(), 1, hash);
            sqlite3_bind_int64(noteShared.get(), 2, id);
            if ((code = addUid.finish()) != SQLITE_DONE || (code = noteShared.finish()) != SQLITE_DONE)
                break;
        }
        if (code != SQLITE_DONE)
            break;
        sqlite3_bind_int64(addSpan.get(), 1, id);
        sqlite3_bind_int64(addSpan.get(), 2, first);
        sqlite3_bind_int64(addSpan.get(), 3, last);
        sqlite3_bind_int64(addSpan.get(), 4, folderKey(folder));
        if (row.days.isEmpty())
            sqlite3_bind_null(addSpan.get(), 5);
        else
            sqlite3_bind_blob(addSpan.get(), 5, row.days.constData(), int(row.days.size()), SQLITE_STATIC);
        code = addSpan.finish();
    }
    for (qsizetype i = 0; code == SQLITE_DONE && i < removed.size(); ++i) {
        const qsizetype slash = removed[i].lastIndexOf(QLatin1Char('/'));
        remove.bindText(1, removed[i].left(slash));
        remove.bindText(2, removed[i].mid(slash + 1));
        code = sqlite3_step(remove.get());
        if (code == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(remove.get(), 0);
            if ((code = remove.finish()) == SQLITE_DONE)
                code = forget(id);
        } else {
            sqlite3_reset(remove.get());
        }
    }
    if (code == SQLITE_DONE && (code = exec("COMMIT")) == SQLITE_OK) {
        // Into the database at once: the next start need not read the log
        // through (nor this process stay until it is folded in).
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        return SQLITE_OK;
    }
    exec("ROLLBACK");
    return code;
}

