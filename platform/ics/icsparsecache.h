#pragma once

#include "platform/ics/icsfilestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// What parsing made of each calendar file, kept across starts so that a start
// reads only the files that changed: one row per file (folder and name) with the file's
// stamp when it was read, the encoded result (IcsSeriesCodec) and its outline
// (IcsFileOutline). A start reads the outlines only, through an index that
// holds them, and the series of a file when a query or an edit needs them. The files
// are the truth: a row counts only while its stamp is the file's, a row
// whose bytes do not decode is as good as none, and a database that is
// damaged, of another layout or of another parser is made anew.
//
// SQLite in WAL mode: a commit rewrites only the rows of the files it touched,
// a crash loses at most the last writes (rebuilt from the files), and the
// application and the day-query tool can read and write it at once. Not
// thread-safe: its owner serialises the calls.
class IcsParseCache
{
public:
    struct Row
    {
        IcsFileStamp stamp;
        QByteArray bytes;   // the file's series (IcsSeriesCodec); not read by rowsIn()
        QByteArray outline; // what indexing it takes (IcsFileOutline)
        qint64 id = 0;      // the row's own, for reading its bytes later
    };
    struct NamedRow
    {
        QString name; // of the file, inside its folder
        Row row;
    };

    // Opens, or makes, the cache at path. Without a usable database the
    // cache holds nothing and keeps nothing.
    explicit IcsParseCache(const QString &path);
    ~IcsParseCache();
    IcsParseCache(const IcsParseCache &) = delete;
    IcsParseCache &operator=(const IcsParseCache &) = delete;

    // The cache of this user's application and tools.
    static QString defaultPath();

    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // The rows of the files directly inside folder, in the order of the
    // bytes of their names, without their bytes, read through a connection
    // of its own: any thread, side by side. Sets damaged when the database
    // turns out to be damaged (rebuild() it).
    static std::vector<NamedRow> rowsIn(const QString &cachePath, const QString &folder, bool *damaged);

    // Reads the bytes of rows through a connection of its own: on any
    // thread, one reader per thread.
    class BytesReader
    {
    public:
        explicit BytesReader(const QString &cachePath);
        ~BytesReader();
        BytesReader(const BytesReader &) = delete;
        BytesReader &operator=(const BytesReader &) = delete;

        // The stamp and bytes of the row with this id while it is the row of
        // a file of that name (another process may have replaced it); none
        // when it is not, or cannot be read.
        // Quickest asked in the order of the ids.
        std::optional<Row> row(qint64 id, QStringView name);

    private:
        sqlite3 *m_db = nullptr;
        sqlite3_stmt *m_select = nullptr;
        bool m_inTransaction = false;
        bool m_onRow = false; // the statement stands on the row of m_rowid
        qint64 m_rowid = 0;
    };
    // Writes the rows and removes the paths, all or nothing.
    void update(const QList<std::pair<QString, Row>> &rows, const QStringList &removed);

    // Closes, removes the database and makes an empty one.
    void rebuild(const char *why);

private:
    // SQLITE_OK, or why the database could not be used.
    int open();
    void close();
    int exec(const char *sql);
    // One transaction; SQLITE_OK or why it failed.
    int write(const QList<std::pair<QString, Row>> &rows, const QStringList &removed);

    QString m_path;
    sqlite3 *m_db = nullptr;
};
