#pragma once

#include "platform/ics/icscalendarfolders.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsstoredseries.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <memory>
#include <vector>

// The calendar store's index: every calendar file it knows, by path, with
// the series it holds (loaded or outlined only); the file that holds each
// event key, and the other files that hold it too; and the files in the
// order of work, by calendar and then by name. A file stays where it is in
// memory until it is removed, so that the order of work can point at files.
class IcsSeriesIndex
{
public:
    using Slots = QVarLengthArray<IcsSeriesSlot, 1>; // a file mostly holds one
    static Slots slotsOf(const QList<std::shared_ptr<IcsStoredSeries>> &series);

    struct File
    {
        QString path;
        QString calendarIdentifier;
        IcsFileStamp stamp; // on disk when read or written by the store
        quint64 revision = 0;
        // Its row in the cache of parsed files when its series were indexed
        // from their outlines there (0: parsed, or no cache).
        qint64 cacheRow = 0;
        Slots series; // in the order of the file
        bool onDisk = false;

        IcsSeriesSlot *slot(const QString &key);
    };

    File *file(const QString &path);
    const File *file(const QString &path) const;
    // The file at path; a new one (with an empty path) when it was not known.
    File &fileAt(const QString &path);
    // Takes in a file not known yet, made elsewhere, without its series.
    File &adopt(std::shared_ptr<File> file);
    void removeFile(const QString &path);
    QStringList paths() const;
    qsizetype fileCount() const { return m_files.size(); }
    void reserve(qsizetype files);

    // The file that holds the event of key, and its slot there; null when
    // no file does.
    File *holder(const QString &key);
    const File *holder(const QString &key) const;
    IcsSeriesSlot *slot(const QString &key);
    bool holds(const QString &key) const { return m_holders.contains(key); }
    // Takes the series into the file; false (kept in mind as a repeat)
    // when another file holds its key already.
    bool add(File &file, IcsSeriesSlot slot);
    // Lets go of every series of the file, and of its repeats: the keys it
    // held, and the series loaded among them.
    QStringList release(File &file, QList<std::shared_ptr<IcsStoredSeries>> *loaded);
    // The other files that hold the key, by path.
    QStringList repeaters(const QString &key) const;
    QList<std::shared_ptr<IcsStoredSeries>> loadedSeries() const;

    // Every file in the order of work (valid until a file is added or
    // removed); the order of the listing may be handed over when it is known.
    const std::vector<File *> &inOrder(const QList<IcsCalendarFolder> &folders) const;
    void setOrder(std::vector<File *> files);

private:
    void forgetRepeats(File &file);

    QHash<QString, std::shared_ptr<File>> m_files; // one owner: shared only as QHash copies values
    QHash<QString, File *> m_holders;         // event key: the file that holds it
    QHash<QString, QSet<QString>> m_repeats;  // event key: other files that hold it too
    QHash<QString, QStringList> m_repeated;   // the keys of a file that other files hold first, by path
    mutable std::vector<File *> m_ordered;
    mutable bool m_orderValid = false;
};
