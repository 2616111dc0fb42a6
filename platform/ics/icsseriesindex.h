#pragma once

#include "platform/ics/icscalendarfolders.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsstoredseries.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <array>
#include <memory>
#include <vector>

class IcsWorkers;

// The calendar store's index: every calendar file it has taken in, by path,
// with the series it holds; the file that holds each event key, and the
// other files that hold it too; and the files in the order of work, by
// calendar and then by name. Of the files that hold one event key, the first
// by name holds it, whatever the order they were taken in: a file taken in
// later that comes first takes the key over. A file stays where it is in
// memory until it is removed, so that the order of work can point at files.
// Paths and keys are kept in shares by their hash, so that a start takes in
// all its files on several threads at once.
class IcsSeriesIndex
{
public:
    using Slots = QVarLengthArray<IcsSeriesSlot, 1>; // a file mostly holds one
    static Slots slotsOf(const QList<std::shared_ptr<IcsStoredSeries>> &series);
    // A series its file let go of, as another file before it by name holds
    // its key now: kept in mind as a repeat of that file.
    struct TakenOver
    {
        QString path; // of the file that let go
        IcsSeriesSlot slot;
    };

    struct File
    {
        QString path;
        QString calendarIdentifier;
        IcsFileStamp stamp; // on disk when read or written by the store
        quint64 revision = 0;
        // Its row in the cache of parsed files when its series were taken
        // from there (0: parsed, or no cache).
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
    // Takes in files not known yet, with their series, side by side on the
    // workers, as if added one after the other. The repeats taken out of
    // their files, by the file's place in files, in order; and the series
    // that files known before let go of, as a file taken in now comes
    // before them by name.
    struct Repeat
    {
        size_t file;
        IcsSeriesSlot slot;
    };
    struct Adopted
    {
        std::vector<Repeat> repeats;
        std::vector<TakenOver> takenOver;
    };
    Adopted adoptAll(std::vector<std::shared_ptr<File>> files, IcsWorkers &workers);
    void removeFile(const QString &path);
    QStringList paths() const;
    qsizetype fileCount() const;
    void reserve(qsizetype files);

    // The file that holds the event of key, and its slot there; null when
    // no file does.
    File *holder(const QString &key);
    const File *holder(const QString &key) const;
    IcsSeriesSlot *slot(const QString &key);
    bool holds(const QString &key) const { return m_holders[shareOf(key)].contains(key); }
    // Takes the series into the file; false (kept in mind as a repeat)
    // when a file before it by name holds its key already. A file after it
    // that held the key lets go of it (taken over, when given).
    bool add(File &file, IcsSeriesSlot slot, TakenOver *takenOver = nullptr);
    // Lets go of every series of the file, and of its repeats: the keys it
    // held, and the series loaded among them.
    QStringList release(File &file, QList<std::shared_ptr<IcsStoredSeries>> *loaded);
    // The other files that hold the key, by path.
    QStringList repeaters(const QString &key) const;
    // Whether the file at path comes before the one at other in the order
    // that decides which of them holds an event: by name (both lie in the
    // event's calendar).
    static bool comesBefore(const QString &path, const QString &other);
    QList<std::shared_ptr<IcsStoredSeries>> loadedSeries() const;

    // Every file in the order of work (valid until a file is added or
    // removed); the order of the listing may be handed over when it is known.
    const std::vector<File *> &inOrder(const QList<IcsCalendarFolder> &folders) const;
    void setOrder(std::vector<File *> files);

private:
    static constexpr size_t kShares = 16;
    static size_t shareOf(const QString &text) { return qHash(text, 0) % kShares; }
    void forgetRepeats(File &file);
    void keepRepeat(File &file, const QString &key);
    // The holder lets go of key (kept in mind as a repeat); its slot.
    IcsSeriesSlot letGo(File &holder, const QString &key);

    // By path; one owner each (shared only as QHash copies values).
    std::array<QHash<QString, std::shared_ptr<File>>, kShares> m_files;
    std::array<QHash<QString, File *>, kShares> m_holders; // event key: the file that holds it
    QHash<QString, QSet<QString>> m_repeats;  // event key: other files that hold it too
    QHash<QString, QStringList> m_repeated;   // the keys of a file that other files hold first, by path
    mutable std::vector<File *> m_ordered;
    mutable bool m_orderValid = false;
};
