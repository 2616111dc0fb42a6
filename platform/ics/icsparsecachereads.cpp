#include "platform/ics/icsparsecachesql.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <cstring>

using namespace IcsCacheSql;

IcsParseCache::FolderRows IcsParseCache::rowsIn(const QString &cachePath, const QString &folder, bool onlyAlways,
                                                bool *damaged)
{
    FolderRows found;
    sqlite3 *db = openForReading(cachePath);
    if (!db)
        return found;
    // The rows and the number of the last write from one snapshot.
    int code = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = readSnapshot(db, &found.snapshot);
    if (code == SQLITE_OK) {
        const QByteArray sql = QByteArray("SELECT name, ") + kRowColumns + " FROM files WHERE folder = ?"
            + (onlyAlways ? " AND always" : "") + " ORDER BY name";
        Statement select(db, sql.constData());
        if (!select) {
            code = sqlite3_errcode(db);
        } else {
            select.bindText(1, folder);
            while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
                NamedRow &named = found.rows.emplace_back();
                named.name = columnText(select.get(), 0);
                named.row = rowAt(select.get(), 1);
            }
        }
    }
    found.any = !found.rows.empty();
    if (code == SQLITE_DONE && onlyAlways && !found.any) {
        Statement any(db, "SELECT EXISTS (SELECT 1 FROM files WHERE folder = ?)");
        if (any) {
            any.bindText(1, folder);
            if ((code = sqlite3_step(any.get())) == SQLITE_ROW) {
                found.any = sqlite3_column_int(any.get(), 0) != 0;
                code = SQLITE_DONE;
            }
        } else {
            code = sqlite3_errcode(db);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    // A damaged database tells nothing; a busy one, nothing now.
    if (code != SQLITE_DONE) {
        if (isDamage(code) && damaged)
            *damaged = true;
        return {};
    }
    found.read = true;
    return found;
}

bool IcsParseCache::eachRowIn(const QString &cachePath, const QString &folder, Snapshot *snapshot, bool *damaged,
                              const EachRow &each)
{
    sqlite3 *db = openForReading(cachePath);
    if (!db)
        return false;
    int code = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = readSnapshot(db, snapshot);
    if (code == SQLITE_OK) {
        const QByteArray sql = QByteArray("SELECT name, ") + kRowColumns + " FROM files WHERE folder = ? ORDER BY name";
        Statement select(db, sql.constData());
        if (!select) {
            code = sqlite3_errcode(db);
        } else {
            select.bindText(1, folder);
            while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
                each(QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(select.get(), 0)),
                                    sqlite3_column_bytes(select.get(), 0)),
                     rowAt(select.get(), 1));
            }
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (isDamage(code) && damaged)
        *damaged = true;
    return code == SQLITE_DONE;
}

IcsParseCache::FoundRows IcsParseCache::reaching(const QStringList &folders, qint64 firstDay, qint64 lastDay,
                                                 const DaysTest &keep) const
{
    // The files whose span meets the days, with the days of their
    // instances; and, whatever their days, those of them that share a UID
    // with another file of their folder, and those other files: together
    // they decide which file holds an event.
    const QByteArray sql = QByteArray("WITH pairs AS MATERIALIZED (SELECT spans.id AS own, other.file AS other "
                                      "FROM spans JOIN uids AS mine ON mine.file = spans.id "
                                      "JOIN uids AS other ON other.hash = mine.hash "
                                      "WHERE spans.last >= ?1 AND spans.first <= ?2 AND spans.folderLow <= ?3 "
                                      "AND spans.folderHigh >= ?3 AND other.file != spans.id) "
                                      "SELECT folder, name, ")
        + rowColumnsOf("files") + ", days, 0 FROM spans JOIN files ON files.rowid = spans.id "
        + "WHERE spans.last >= ?1 AND spans.first <= ?2 AND spans.folderLow <= ?3 AND spans.folderHigh >= ?3 "
        + "UNION ALL SELECT folder, name, " + kRowColumns
        + ", NULL, 1 FROM files WHERE rowid IN (SELECT own FROM pairs UNION SELECT other FROM pairs)";
    // Asked once for each folder, in one snapshot.
    return find(
        sql, folders,
        [&](sqlite3_stmt *question, qsizetype folder) {
            sqlite3_bind_int64(question, 1, std::clamp<qint64>(firstDay, INT_MIN, INT_MAX));
            sqlite3_bind_int64(question, 2, std::clamp<qint64>(lastDay, INT_MIN, INT_MAX));
            sqlite3_bind_int64(question, 3, folderKey(folders[folder]));
        },
        keep, folders.size());
}

IcsParseCache::FoundRows IcsParseCache::holding(const QStringList &folders, int folder, QStringView uid) const
{
    if (folder < 0 || folder >= folders.size())
        return {};
    const QByteArray sql = QByteArray("SELECT folder, name, ") + kRowColumns
        + ", NULL, 1 FROM files WHERE rowid IN (SELECT file FROM uids WHERE hash = ?)";
    FoundRows found = find(
        sql, folders,
        [&](sqlite3_stmt *question, qsizetype) { sqlite3_bind_int64(question, 1, uidHash(folders[folder], uid)); },
        nullptr, 1);
    found.rows.erase(std::remove_if(found.rows.begin(), found.rows.end(),
                                    [folder](const Found &row) { return row.folder != folder; }),
                     found.rows.end());
    return found;
}

IcsParseCache::FoundRows IcsParseCache::find(const QByteArray &sql, const QStringList &folders,
                                             const std::function<void(sqlite3_stmt *, qsizetype)> &bind,
                                             const DaysTest &keep, qsizetype times) const
{
    FoundRows found;
    // A connection of its own: the database at the path now, even when
    // another process made it anew since this one was opened.
    sqlite3 *db = m_db ? openForReading(m_path) : nullptr;
    if (!db)
        return found;
    std::vector<QByteArray> utf8;
    utf8.reserve(size_t(folders.size()));
    for (const QString &folder : folders)
        utf8.push_back(folder.toUtf8());
    QSet<qint64> ids;
    int code = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = readSnapshot(db, &found.snapshot);
    if (code == SQLITE_OK) {
        Statement question(db, sql.constData());
        if (!question) {
            code = sqlite3_errcode(db);
        } else {
            constexpr int kDays = 9;
            code = SQLITE_DONE;
            // Each turn on while the one before went through.
            for (qsizetype turn = 0; turn < times && code == SQLITE_DONE; ++turn) {
                sqlite3_reset(question.get());
                bind(question.get(), turn);
                while ((code = sqlite3_step(question.get())) == SQLITE_ROW) {
                    // The days, where a question has them, read in place.
                    DaysSay days = DaysSay::Yes;
                    if (keep && sqlite3_column_type(question.get(), kDays) == SQLITE_BLOB)
                        days = keep(
                            QByteArrayView(static_cast<const char *>(sqlite3_column_blob(question.get(), kDays)),
                                           sqlite3_column_bytes(question.get(), kDays)));
                    else if (keep && sqlite3_column_int(question.get(), kDays + 1) == 0)
                        days = DaysSay::Unknown;
                    if (days == DaysSay::No)
                        continue;
                    const char *folder = reinterpret_cast<const char *>(sqlite3_column_text(question.get(), 0));
                    const qsizetype size = sqlite3_column_bytes(question.get(), 0);
                    const auto at = std::find_if(utf8.cbegin(), utf8.cend(), [&](const QByteArray &asked) {
                        return asked.size() == size && std::memcmp(asked.constData(), folder, size_t(size)) == 0;
                    });
                    if (at == utf8.cend())
                        continue;
                    const Row row = rowAt(question.get(), 2);
                    if (ids.contains(row.id))
                        continue;
                    ids.insert(row.id);
                    found.rows.push_back(
                        {int(at - utf8.cbegin()), columnText(question.get(), 1), row, days == DaysSay::Unknown});
                }
            }
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    found.read = code == SQLITE_DONE;
    if (!found.read)
        found.rows.clear();
    return found;
}

IcsParseCache::BytesReader::BytesReader(const QString &cachePath) : m_db(openForReading(cachePath))
{
    if (!m_db)
        return;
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

std::optional<IcsParseCache::BytesReader::View> IcsParseCache::BytesReader::row(qint64 id, QStringView name)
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
    if (!m_onRow || m_rowid != id || !QAnyStringView::equal(columnView(m_select, 1), name))
        return std::nullopt;
    View view;
    view.stamp.size = sqlite3_column_int64(m_select, 2);
    view.stamp.modified = sqlite3_column_int64(m_select, 3);
    view.stamp.changed = sqlite3_column_int64(m_select, 4);
    view.stamp.inode = quint64(sqlite3_column_int64(m_select, 5));
    view.bytes = QByteArrayView(static_cast<const char *>(sqlite3_column_blob(m_select, 6)),
                                sqlite3_column_bytes(m_select, 6));
    return view;
}
