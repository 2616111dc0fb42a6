#pragma once

#include "platform/ics/icsfileoutline.h"
#include "platform/ics/icsfilestamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What parsing made of each calendar file, kept across starts so that a start
// reads only the files that changed: one row per file (folder and name) with
// the file's stamp when it was read and the encoded result (IcsSeriesCodec).
// Two indexes tell which rows a question needs, so that a store takes in
// only those: the days each file's series can reach, and the
// UIDs they hold. A row of a file that is skipped or cut is marked, to be
// taken in at every start (its warning is told). The files are the truth: a
// row counts only while its stamp is the file's, a row whose bytes do not
// decode is as good as none, and a database that is damaged, of another
// layout or of another parser is made anew, under a generation of its own.
// Each write is numbered, so that a reader tells the rows written since it
// looked.
//
// SQLite in WAL mode: a commit rewrites only the rows of the files it touched,
// a crash loses at most the last writes (rebuilt from the files), and the
// application and the day-query tool can read and write it at once. Not
// thread-safe: its owner serialises the calls.
class IcsParseCache
{
public:
    // A row as read, without its bytes.
    struct Row
    {
        IcsFileStamp stamp;
        qint64 id = 0;      // the row's own, for reading its bytes later
        qint64 written = 0; // the number of the write that made it
        bool always = false; // the file is skipped or cut
    };
    // A row to write: the file's stamp, its series (IcsSeriesCodec), and
    // where they fall and their UIDs, for the indexes, and the days of their
    // instances (IcsInstanceDays; empty: not known).
    struct NewRow
    {
        IcsFileStamp stamp;
        QByteArray bytes;
        IcsFileOutline outline;
        QByteArray days;
    };
    using NewRows = QList<std::pair<QString, NewRow>>; // by path
    struct NamedRow
    {
        QString name; // of the file, inside its folder
        Row row;
    };
    // Which state of the cache was read: its generation, and the number of
    // its last write.
    struct Snapshot
    {
        QByteArray generation;
        qint64 writes = -1;
    };
    // A folder's rows as rowsIn() read them.
    struct FolderRows
    {
        std::vector<NamedRow> rows; // in the order of the bytes of their names
        Snapshot snapshot;
        bool read = false; // false: the cache could not be read (busy, damaged, none)
        bool any = false;  // the cache holds a row of the folder
    };
    // A row a question found, of the folder at that place in the list asked.
    struct Found
    {
        int folder;
        QString name;
        Row row;
        bool daysUnknown = false; // its days tell nothing of those asked
    };
    struct FoundRows
    {
        std::vector<Found> rows;
        Snapshot snapshot;
        bool read = false;
    };

    // Opens, or makes, the cache at path. Without a usable database the
    // cache holds nothing and keeps nothing. Another connection to the
    // database of sameCache shares with it the rows not removed yet: a row
    // that either could not remove is handed out by neither.
    explicit IcsParseCache(const QString &path, const IcsParseCache *sameCache = nullptr);
    ~IcsParseCache();
    IcsParseCache(const IcsParseCache &) = delete;
    IcsParseCache &operator=(const IcsParseCache &) = delete;

    // The cache of this user's application and tools.
    static QString defaultPath();

    bool isOpen() const { return m_db != nullptr; }
    // From another thread: a write under way stops at once, writing
    // nothing (its rows are for the next look to read again).
    void interrupt();
    QString path() const { return m_path; }
    // The rows of the files directly inside folder (only those marked to
    // be taken in at every start, when onlyAlways), without their bytes,
    // read through a connection of its own: any thread, side by side. Sets
    // damaged when the database turns out to be damaged (rebuild() it).
    static FolderRows rowsIn(const QString &cachePath, const QString &folder, bool onlyAlways, bool *damaged);
    // Every row of the folder (or only those of these names of its files)
    // handed on in turn, its name as its bytes (valid during the call),
    // without keeping one; false when they could not all be read (drop what
    // was handed on).
    using EachRow = std::function<void(QByteArrayView name, const Row &row)>;
    static bool eachRowIn(const QString &cachePath, const QString &folder, Snapshot *snapshot, bool *damaged,
                          const EachRow &each, const QStringList *only = nullptr);

    // The rows of files in these folders whose series can reach the
    // wall-clock days firstDay to lastDay (IcsSeriesSpan::daysReaching()) and
    // whose days of instances do not rule out those asked, with the rows of
    // the files of the same folder that share a UID with them; without their
    // bytes.
    enum class DaysSay { No, Yes, Unknown };
    using DaysTest = std::function<DaysSay(QByteArrayView days)>;
    FoundRows reaching(const QStringList &folders, qint64 firstDay, qint64 lastDay, const DaysTest &keep) const;
    // The rows of the files of folders[folder] that hold any of the UIDs.
    FoundRows holding(const QStringList &folders, int folder, const QStringList &uids) const;
    // The UIDs the cache noted as held by more than one file of a folder:
    // a row written notes each of its UIDs that another file's row holds.
    class SharedUids
    {
    public:
        bool isEmpty() const { return m_hashes.isEmpty(); }
        bool contains(QStringView folder, QStringView uid) const;

    private:
        friend class IcsParseCache;
        QSet<qint64> m_hashes;
    };
    // None when they cannot be read.
    std::optional<SharedUids> sharedUids() const;

    // Reads the bytes of rows through a connection of its own: on any
    // thread, one reader per thread.
    class BytesReader
    {
    public:
        explicit BytesReader(const QString &cachePath);
        ~BytesReader();
        BytesReader(const BytesReader &) = delete;
        BytesReader &operator=(const BytesReader &) = delete;

        // The stamp of the row with this id, and its bytes where the
        // database holds them (valid until the next call), while it is the
        // row of a file of that name (another process may have replaced
        // it); none when it is not, or cannot be read.
        // Quickest asked in the order of the ids.
        struct View
        {
            IcsFileStamp stamp;
            QByteArrayView bytes;
        };
        std::optional<View> row(qint64 id, QStringView name);

    private:
        sqlite3 *m_db = nullptr;
        sqlite3_stmt *m_select = nullptr;
        bool m_inTransaction = false;
        bool m_onRow = false; // the statement stands on the row of m_rowid
        qint64 m_rowid = 0;
    };
    // Writes the rows and removes the paths, all or nothing. Rows whose
    // removal could not be written (the database read-only, the disk full,
    // another process writing for longer than it is waited for) are never
    // handed out by reaching() or holding() until a later write removes them
    // or writes them anew: they are of files that went. The first write that
    // fails is told in the log. Any thread, beside the calls of a connection
    // that shares the rows not removed.
    void update(const NewRows &rows, const QStringList &removed);
    // Writes the days of instances of rows (by id) while they are of the
    // write that made them (written), worked out anew.
    struct NewDays
    {
        qint64 id;
        qint64 written;
        QByteArray days;
    };
    void updateDays(const std::vector<NewDays> &days);

    // Closes, removes the database and makes an empty one.
    void rebuild(const char *why);

private:
    // SQLITE_OK, or why the database could not be used.
    int open();
    void close();
    int exec(const char *sql);
    // One transaction; SQLITE_OK or why it failed.
    int write(const NewRows &rows, const QStringList &removed);
    // The rows of the files gather names (by id: whether their days told
    // nothing of those asked), in one snapshot of the database at the path,
    // each once. gather answers SQLITE_DONE, or why it stopped.
    using Gather = std::function<int(sqlite3 *db, QHash<qint64, bool> *wanted)>;
    FoundRows find(const QStringList &folders, const Gather &gather) const;

    // What the connections of one store to the cache share: the paths
    // whose rows are to go, not written yet, and whether a failed write was
    // told.
    struct Unremoved
    {
        std::mutex mutex;
        QSet<QString> paths;
        bool failureTold = false;
    };

    QString m_path;
    sqlite3 *m_db = nullptr;
    quint64 m_inode = 0; // of the database opened
    std::shared_ptr<Unremoved> m_unremoved;
};
