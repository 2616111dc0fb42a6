#pragma once

#include "platform/ics/icsfilestamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The new text of a calendar file, written and synced beside it under a
// temporary name, not yet under the file's own.
struct IcsTemporary
{
    QString path;   // the temporary
    QString target; // the file it is for
    quint64 inode = 0;
    bool replaces = false; // the file exists; else it is new
};

// The names of files in a folder as the system lists them (their bytes), in
// the order of those bytes, in one block of memory: a folder of tens of
// thousands of files is listed without a text for each.
class IcsFileNames
{
public:
    qsizetype size() const { return qsizetype(m_at.size()); }
    // The name's bytes, followed by a zero byte.
    QByteArrayView at(qsizetype i) const
    {
        return QByteArrayView(m_bytes.constData() + m_at[size_t(i)].first, m_at[size_t(i)].second);
    }
    // The name as a text, decoded as the system's file names are.
    QString text(qsizetype i) const;
    // Where the name is; -1 when it is not there.
    qsizetype find(QByteArrayView name) const;
    // Whether a name given as a text is there.
    bool contains(const QString &name) const;

    void append(const char *name);
    // In the order of their bytes (once, after the last append()).
    void sort();

private:
    QByteArray m_bytes;
    std::vector<std::pair<quint32, quint32>> m_at; // offset, length
};

// Writes and listings in the calendar folders (reads go through
// AtomicFile::read, which neither follows links nor blocks). Other programs share these folders, so a
// write never leaves a torn file: it goes to a temporary beside the target,
// is synced, then takes the target's name; and a file another program made
// keeps its mode.
class IcsFileIo
{
public:
    // Writes all of content to the descriptor; false (errno set) when it could not.
    static bool writeAll(int fd, const QByteArray &content);
    // Replaces an existing file, keeping its mode (and, where allowed, owner).
    static bool replace(const QString &path, const QByteArray &content, QString *error);
    // The first half of a write: the content beside path
    // under a temporary name, synced, with the mode (and, where allowed, the
    // owner) of the file it replaces, or user-only for a new one.
    static bool writeBeside(const QString &path, const QByteArray &content, bool replacing, IcsTemporary *temporary,
                            QString *error);
    enum class Placed { Done, Stale, Failed };
    // The second half: the temporary takes its file's name, over the file
    // only while the file is still the one expected (Stale otherwise,
    // another program wrote it meanwhile), and a new one never over a file
    // that appeared there (Stale too). The temporary stays when not Done.
    // The two names are exchanged in one step and the file taken out is
    // checked after it: where another program's write came in between, the
    // exchange is undone. Where the file system cannot exchange names, the
    // stamp is checked just before a plain rename.
    // checked, when given, is called between the check of the stamp and the
    // exchange (for tests).
    static Placed place(const IcsTemporary &temporary, const IcsFileStamp &expected, QString *error,
                        const std::function<void()> &checked = {});
    // Removes the file at path only while it is the one expected: it first
    // goes under the name aside (a temporary name beside it) in one step,
    // and comes back when another program's write took the name meanwhile
    // (Stale). A missing file counts as removed.
    static Placed removeIfUnchanged(const QString &path, const QString &aside, const IcsFileStamp &expected,
                                    QString *error);
    // A new temporary name beside path.
    static QString temporaryBeside(const QString &path);
    // Removes a temporary that was not placed.
    static void discard(const IcsTemporary &temporary);
    // Whether a name is one of a temporary of these writes.
    static bool isTemporaryName(const QString &name);
    // Whether a name is one of a calendar file: visible, *.ics in any case.
    static bool isCalendarName(const QString &name);
    // Removes a file; a missing one counts as removed.
    static bool remove(const QString &path, QString *error);
    // Makes the names created, renamed or removed in a folder durable.
    static bool syncFolder(const QString &path);
    // Removes temporaries of writes that a killed process left in a folder,
    // when not touched for minAge.
    static void removeStaleTemporaries(const QString &folder, std::chrono::seconds minAge);
    // The names of the plain files (no links) in a folder that wanted
    // accepts, in the folder's order; the system is asked about a file only
    // when its listing does not say what it is.
    static QStringList plainFiles(const QString &folder, const std::function<bool(const QString &name)> &wanted);
    // The calendar files of a folder (visible plain files named *.ics in any
    // case), sorted by name; with a minimum age, also removes the
    // temporaries of interrupted writes there (removeStaleTemporaries()).
    // Whether file name a comes before b in calendarFiles' order: that of
    // their code points (their UTF-8 bytes), which UTF-16 order is not
    // beyond U+FFFF.
    static bool inNameOrder(QStringView a, QStringView b);
    // With recordsSeen, counts the records of commits found there: never
    // this installation's (it keeps its own elsewhere), so they are left
    // alone.
    static QStringList calendarFiles(const QString &folder,
                                     std::optional<std::chrono::seconds> staleTemporaries = std::nullopt,
                                     int *recordsSeen = nullptr);
    // The same names as their bytes, in the order of those bytes.
    static IcsFileNames calendarFileNames(const QString &folder,
                                          std::optional<std::chrono::seconds> staleTemporaries = std::nullopt,
                                          int *recordsSeen = nullptr);
    // Those of these names that are calendar files of the folder now, as
    // calendarFileNames() lists them.
    static IcsFileNames calendarFileNamesAmong(const QString &folder, const QStringList &names);
};
