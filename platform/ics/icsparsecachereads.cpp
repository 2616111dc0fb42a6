#include "platform/ics/icsparsecachesql.h"

#include <algorithm>

using namespace IcsCacheSql;

namespace {

// Each row of the folder (only those to take in at every start, when
// onlyAlways), in the order of their names, read in the transaction the
// caller holds; SQLITE_DONE, or why it stopped.
int eachRowOf(sqlite3 *db, const QString &folder, bool onlyAlways, const IcsParseCache::EachRow &each)
{
    // The few rows to take in at every start through their own index: the
    // planner would otherwise walk the folder's stamps.
    const QByteArray sql = QByteArray("SELECT name, ") + kRowColumns + " FROM files"
        + (onlyAlways ? " INDEXED BY alwaysTaken WHERE folder = ? AND always" : " WHERE folder = ?")
        + " ORDER BY name";
    Statement select(db, sql.constData());
    if (!select)
        return sqlite3_errcode(db);
    select.bindText(1, folder);
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        each(QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(select.get(), 0)),
                            sqlite3_column_bytes(select.get(), 0)),
             rowAt(select.get(), 1));
    }
    return code;
}

// The rows of only these names of files of the folder, in the order of
// their bytes, as eachRowOf() hands them on.
int eachNamedRowOf(sqlite3 *db, const QString &folder, const QStringList &names, const IcsParseCache::EachRow &each)
{
    std::vector<QByteArray> sorted;
    sorted.reserve(size_t(names.size()));
    for (const QString &name : names)
        sorted.push_back(name.toUtf8());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const QByteArray sql = QByteArray("SELECT ") + kRowColumns + " FROM files WHERE folder = ? AND name = ?";
    Statement select(db, sql.constData());
    if (!select)
        return sqlite3_errcode(db);
    select.bindText(1, folder);
    for (const QByteArray &name : sorted) {
        sqlite3_bind_text(select.get(), 2, name.constData(), int(name.size()), SQLITE_STATIC);
        const int code = sqlite3_step(select.get());
        if (code == SQLITE_ROW)
            each(QByteArrayView(name), rowAt(select.get(), 0));
        sqlite3_reset(select.get());
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            return code;
    }
    return SQLITE_DONE;
}

} // namespace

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
        code = eachRowOf(db, folder, onlyAlways, [&](QByteArrayView name, const Row &row) {
            found.rows.push_back({textOf(name), row});
        });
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
                              const EachRow &each, const QStringList *only)
{
    sqlite3 *db = openForReading(cachePath);
    if (!db)
        return false;
    int code = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = readSnapshot(db, snapshot);
    if (code == SQLITE_OK)
        code = only ? eachNamedRowOf(db, folder, *only, each) : eachRowOf(db, folder, false, each);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (isDamage(code) && damaged)
        *damaged = true;
    return code == SQLITE_DONE;
}

IcsParseCache::FoundRows IcsParseCache::reaching(const QStringList &folders, qint64 firstDay, qint64 lastDay,
                                                 const DaysTest &keep) const
{
    // The files whose span meets the days and whose days of instances do
    // not rule them out, told by the spans alone; and, whatever their days,
    // those of them that share a UID with another file of their folder,
    // and those other files: together they decide which file holds an
    // event.
    return find(folders, [&](sqlite3 *db, QHash<qint64, bool> *wanted) {
        Statement spans(db, "SELECT id, days FROM spans WHERE folder = ?3 AND last >= ?1 AND first <= ?2");
        // From the few shared UIDs (CROSS JOIN keeps that order), never
        // from each span.
        Statement pairs(db, "SELECT mine.file, other.file FROM shared "
                            "CROSS JOIN uids AS mine ON mine.hash = shared.hash "
                            "CROSS JOIN uids AS other ON other.hash = shared.hash AND other.file != mine.file "
                            "CROSS JOIN spans ON spans.id = mine.file "
                            "WHERE spans.folder = ?3 AND spans.last >= ?1 AND spans.first <= ?2");
        if (!spans || !pairs)
            return sqlite3_errcode(db);
        int code = SQLITE_DONE;
        for (qsizetype folder = 0; folder < folders.size() && code == SQLITE_DONE; ++folder) {
            for (const Statement *question : {&spans, &pairs}) {
                sqlite3_bind_int64(question->get(), 1, firstDay);
                sqlite3_bind_int64(question->get(), 2, lastDay);
                sqlite3_bind_int64(question->get(), 3, folderKey(folders[folder]));
            }
            while ((code = sqlite3_step(spans.get())) == SQLITE_ROW) {
                // The days read in place.
                DaysSay days = DaysSay::Unknown;
                if (sqlite3_column_type(spans.get(), 1) == SQLITE_BLOB)
                    days = keep(QByteArrayView(static_cast<const char *>(sqlite3_column_blob(spans.get(), 1)),
                                               sqlite3_column_bytes(spans.get(), 1)));
                if (days != DaysSay::No)
                    wanted->insert(sqlite3_column_int64(spans.get(), 0), days == DaysSay::Unknown);
            }
            sqlite3_reset(spans.get());
            if (code != SQLITE_DONE)
                break;
            while ((code = sqlite3_step(pairs.get())) == SQLITE_ROW) {
                for (int column : {0, 1}) {
                    const qint64 id = sqlite3_column_int64(pairs.get(), column);
                    if (!wanted->contains(id))
                        wanted->insert(id, false);
                }
            }
            sqlite3_reset(pairs.get());
        }
        return code;
    });
}

IcsParseCache::FoundRows IcsParseCache::holding(const QStringList &folders, int folder, const QStringList &uids) const
{
    if (folder < 0 || folder >= folders.size())
        return {};
    FoundRows found = find(folders, [&](sqlite3 *db, QHash<qint64, bool> *wanted) {
        Statement files(db, "SELECT file FROM uids WHERE hash = ?");
        if (!files)
            return sqlite3_errcode(db);
        int code = SQLITE_DONE;
        for (auto uid = uids.cbegin(); code == SQLITE_DONE && uid != uids.cend(); ++uid) {
            sqlite3_bind_int64(files.get(), 1, uidHash(folders[folder], *uid));
            while ((code = sqlite3_step(files.get())) == SQLITE_ROW)
                wanted->insert(sqlite3_column_int64(files.get(), 0), false);
            sqlite3_reset(files.get());
        }
        return code;
    });
    found.rows.erase(std::remove_if(found.rows.begin(), found.rows.end(),
                                    [folder](const Found &row) { return row.folder != folder; }),
                     found.rows.end());
    return found;
}

bool IcsParseCache::SharedUids::contains(QStringView folder, QStringView uid) const
{
    return m_hashes.contains(uidHash(folder, uid));
}

std::optional<IcsParseCache::SharedUids> IcsParseCache::sharedUids() const
{
    sqlite3 *db = m_db ? openForReading(m_path) : nullptr;
    if (!db)
        return std::nullopt;
    SharedUids shared;
    int code;
    {
        Statement select(db, "SELECT hash FROM shared");
        code = select ? SQLITE_ROW : sqlite3_errcode(db);
        while (select && (code = sqlite3_step(select.get())) == SQLITE_ROW)
            shared.m_hashes.insert(sqlite3_column_int64(select.get(), 0));
    }
    sqlite3_close_v2(db);
    if (code != SQLITE_DONE)
        return std::nullopt;
    return shared;
}

IcsParseCache::FoundRows IcsParseCache::find(const QStringList &folders, const Gather &gather) const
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
    QSet<QString> unremoved;
    {
        std::lock_guard lock(m_unremoved->mutex);
        unremoved = m_unremoved->paths;
    }
    int code = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = readSnapshot(db, &found.snapshot);
    QHash<qint64, bool> wanted; // each file once: whether its days told nothing of those asked
    if (code == SQLITE_OK)
        code = gather(db, &wanted);
    if (code == SQLITE_DONE) {
        // The rows in the order of their ids, where the database keeps them
        // side by side; only then, so that a file ruled out is never read.
        std::vector<qint64> ids;
        ids.reserve(size_t(wanted.size()));
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            ids.push_back(it.key());
        std::sort(ids.begin(), ids.end());
        const QByteArray sql = QByteArray("SELECT folder, name, ") + kRowColumns + " FROM files WHERE rowid = ?";
        Statement row(db, sql.constData());
        if (!row)
            code = sqlite3_errcode(db);
        for (auto id = ids.cbegin(); row && code == SQLITE_DONE && id != ids.cend(); ++id) {
            sqlite3_bind_int64(row.get(), 1, *id);
            if ((code = sqlite3_step(row.get())) == SQLITE_ROW) {
                const QByteArrayView folder(static_cast<const char *>(sqlite3_column_blob(row.get(), 0)),
                                            sqlite3_column_bytes(row.get(), 0));
                const auto at = std::find(utf8.cbegin(), utf8.cend(), folder);
                const int place = int(at - utf8.cbegin());
                QString name = columnText(row.get(), 1);
                // A row whose removal is not written yet is of a file that went.
                if (at != utf8.cend()
                    && (unremoved.isEmpty() || !unremoved.contains(folders[place] + QLatin1Char('/') + name)))
                    found.rows.push_back({place, std::move(name), rowAt(row.get(), 2), wanted.value(*id)});
                code = SQLITE_DONE;
            }
            // SQLITE_DONE as well when the row went with its file.
            sqlite3_reset(row.get());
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
