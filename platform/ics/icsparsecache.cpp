#include "platform/ics/icsparsecache.h"

#include "core/foundation/datapaths.h"
#include "platform/ics/icsparserid.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The layout of the tables; the parser is told apart by its own id.
constexpr int kSchema = 3;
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

private:
    sqlite3_stmt *m_statement = nullptr;
};

QString columnText(sqlite3_stmt *statement, int column)
{
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    // File names are mostly ASCII, which needs no decoding.
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return QString::fromUtf8(text, size);
    }
    return QString::fromLatin1(text, size);
}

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

bool isDamage(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

} // namespace

IcsParseCache::IcsParseCache(const QString &path) : m_path(path)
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
        // The outlines' index holds all that a start reads, so that it does
        // not read the series of every file in passing.
        const QByteArray setUp = "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT);"
                                 "CREATE TABLE IF NOT EXISTS files (folder TEXT, name TEXT, size INTEGER, "
                                 "modified INTEGER, changed INTEGER, inode INTEGER, data BLOB, outline BLOB, "
                                 "PRIMARY KEY (folder, name));"
                                 "CREATE INDEX IF NOT EXISTS outlines ON files (folder, name, size, modified, "
                                 "changed, inode, outline);"
                                 "PRAGMA user_version="
            + QByteArray::number(kSchema);
        if ((code = exec(setUp.constData())) != SQLITE_OK)
            return failed(code);
    }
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
        Statement mark(m_db, "INSERT OR REPLACE INTO meta (key, value) VALUES ('parser', ?)");
        if (!mark)
            return failed(sqlite3_errcode(m_db));
        if ((code = exec("BEGIN IMMEDIATE")) != SQLITE_OK)
            return failed(code);
        mark.bindText(1, QStringLiteral(PLOVIK_ICS_PARSER_ID));
        if ((code = exec("DELETE FROM files")) != SQLITE_OK || (code = sqlite3_step(mark.get())) != SQLITE_DONE
            || (code = exec("COMMIT")) != SQLITE_OK) {
            exec("ROLLBACK");
            return failed(code);
        }
    }
    return SQLITE_OK;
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

std::vector<IcsParseCache::NamedRow> IcsParseCache::rowsIn(const QString &cachePath, const QString &folder,
                                                           bool *damaged)
{
    std::vector<NamedRow> rows;
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(cachePath);
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr)
        != SQLITE_OK) {
        sqlite3_close_v2(db);
        return rows;
    }
    sqlite3_busy_timeout(db, kBusyMs);
    int code = SQLITE_DONE;
    {
        Statement select(db, "SELECT name, size, modified, changed, inode, outline, rowid FROM files "
                             "WHERE folder = ? ORDER BY name");
        if (!select) {
            code = sqlite3_errcode(db);
        } else {
            select.bindText(1, folder);
            while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
                NamedRow &named = rows.emplace_back();
                named.name = columnText(select.get(), 0);
                Row &row = named.row;
                row.stamp.size = sqlite3_column_int64(select.get(), 1);
                row.stamp.modified = sqlite3_column_int64(select.get(), 2);
                row.stamp.changed = sqlite3_column_int64(select.get(), 3);
                row.stamp.inode = quint64(sqlite3_column_int64(select.get(), 4));
                row.outline = QByteArray(static_cast<const char *>(sqlite3_column_blob(select.get(), 5)),
                                         sqlite3_column_bytes(select.get(), 5));
                row.id = sqlite3_column_int64(select.get(), 6);
            }
        }
    }
    sqlite3_close_v2(db);
    // A damaged database tells nothing; a busy one, nothing now.
    if (code != SQLITE_DONE) {
        if (isDamage(code) && damaged)
            *damaged = true;
        return {};
    }
    return rows;
}

void IcsParseCache::update(const QList<std::pair<QString, Row>> &rows, const QStringList &removed)
{
    if (!m_db || (rows.isEmpty() && removed.isEmpty()))
        return;
    if (isDamage(write(rows, removed))) {
        // What was read is written to the new database.
        rebuild("is damaged");
        if (m_db)
            write(rows, {});
    }
}

int IcsParseCache::write(const QList<std::pair<QString, Row>> &rows, const QStringList &removed)
{
    // A row keeps its id when it is written again: the id of an earlier
    // version of the file finds the new version's row, whose stamp tells.
    Statement insert(m_db, "INSERT INTO files (folder, name, size, modified, changed, inode, data, outline) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (folder, name) DO UPDATE SET "
                           "size = excluded.size, modified = excluded.modified, changed = excluded.changed, "
                           "inode = excluded.inode, data = excluded.data, outline = excluded.outline");
    Statement remove(m_db, "DELETE FROM files WHERE folder = ? AND name = ?");
    if (!insert || !remove)
        return sqlite3_errcode(m_db);
    int code = exec("BEGIN IMMEDIATE");
    if (code != SQLITE_OK)
        return code;
    code = SQLITE_DONE;
    for (const auto &[path, row] : rows) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        insert.bindText(1, path.left(slash));
        insert.bindText(2, path.mid(slash + 1));
        sqlite3_bind_int64(insert.get(), 3, row.stamp.size);
        sqlite3_bind_int64(insert.get(), 4, row.stamp.modified);
        sqlite3_bind_int64(insert.get(), 5, row.stamp.changed);
        sqlite3_bind_int64(insert.get(), 6, qint64(row.stamp.inode));
        sqlite3_bind_blob(insert.get(), 7, row.bytes.constData(), int(row.bytes.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insert.get(), 8, row.outline.constData(), int(row.outline.size()), SQLITE_STATIC);
        code = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (code != SQLITE_DONE)
            break;
    }
    for (qsizetype i = 0; code == SQLITE_DONE && i < removed.size(); ++i) {
        const qsizetype slash = removed[i].lastIndexOf(QLatin1Char('/'));
        remove.bindText(1, removed[i].left(slash));
        remove.bindText(2, removed[i].mid(slash + 1));
        code = sqlite3_step(remove.get());
        sqlite3_reset(remove.get());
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

IcsParseCache::BytesReader::BytesReader(const QString &cachePath)
{
    const QByteArray path = QFile::encodeName(cachePath);
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr)
        != SQLITE_OK)
        return;
    sqlite3_busy_timeout(m_db, kBusyMs);
    if (sqlite3_prepare_v2(m_db,
                           "SELECT rowid, name, size, modified, changed, inode, data FROM files WHERE rowid >= ? "
                           "ORDER BY rowid",
                           -1, &m_select, nullptr)
        != SQLITE_OK)
        m_select = nullptr;
    // All rows from one snapshot: one look at the log and its locks, not
    // one for each row.
    else if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
        m_inTransaction = true;
}

IcsParseCache::BytesReader::~BytesReader()
{
    sqlite3_finalize(m_select);
    if (m_inTransaction)
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

std::optional<IcsParseCache::Row> IcsParseCache::BytesReader::row(qint64 id, QStringView name)
{
    if (!m_select)
        return std::nullopt;
    // Rows asked in the order of their ids are reached by stepping on from
    // the one before while that is near; any other by a search of its own.
    constexpr qint64 kNear = 32;
    if (!m_onRow || m_rowid > id || id - m_rowid > kNear) {
        sqlite3_reset(m_select);
        sqlite3_bind_int64(m_select, 1, id);
        m_onRow = false;
        if (sqlite3_step(m_select) == SQLITE_ROW) {
            m_onRow = true;
            m_rowid = sqlite3_column_int64(m_select, 0);
        }
    }
    while (m_onRow && m_rowid < id) {
        m_onRow = sqlite3_step(m_select) == SQLITE_ROW;
        if (m_onRow)
            m_rowid = sqlite3_column_int64(m_select, 0);
    }
    if (!m_onRow || m_rowid != id || columnText(m_select, 1) != name)
        return std::nullopt;
    Row row;
    row.stamp.size = sqlite3_column_int64(m_select, 2);
    row.stamp.modified = sqlite3_column_int64(m_select, 3);
    row.stamp.changed = sqlite3_column_int64(m_select, 4);
    row.stamp.inode = quint64(sqlite3_column_int64(m_select, 5));
    row.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(m_select, 6)),
                           sqlite3_column_bytes(m_select, 6));
    row.id = id;
    return row;
}
