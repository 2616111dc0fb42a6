#pragma once

#include "platform/ics/icscommitrecordfolder.h"
#include "platform/ics/icsfilestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A commit that changes several calendar files together (a series cut in
// two, an event moved to another calendar) writes down what it is about to
// do before it does it, once every new text lies synced beside its file. A
// kill in the middle then never leaves half of it for good: the next store
// opened finishes it or takes it back (IcsCommitRecovery).
//
// Records are kept in the application's own state folder, never beside the
// calendar files: those folders are shared with sync tools, which carry
// hidden files from other devices, and a record is acted on only by the
// installation that wrote it. Homes are shared too (a network home, a sync
// of the state folder), while each machine may keep its own copy of the
// calendars at one path: a record says which machine wrote it, and on which
// file system each calendar file lay. A record names the calendar files by
// path and the new text of each by its hash (and the file the commit made
// by its inode), so that recovery can tell a file this commit wrote from
// any other. It is locked by the process at work on it, so that only a dead
// one's is taken over; it goes when the commit is done. Its name begins
// with the time it was written, so that the newest come first.
class IcsCommitRecord
{
public:
    struct Entry
    {
        enum Kind { Create, Replace, Remove };
        Kind kind = Create;
        QString target;    // the calendar file
        QString temporary; // Create and Replace: the new text beside it;
                           // Remove: the name the file goes under before it goes
        quint64 temporaryInode = 0; // Create and Replace
        qint64 newSize = 0;         // Create and Replace: the new text's
        QByteArray newHash;         // Create and Replace: the new text's (hex SHA-256)
        IcsFileStamp base;          // Replace and Remove: the file as the commit read it
        quint64 device = 0;         // of the file system of the calendar file's folder
    };
    // A record as read: which machine wrote it, and what it is about.
    struct Read
    {
        QByteArray machine;
        QList<Entry> entries;
    };

    IcsCommitRecord() = default;
    ~IcsCommitRecord();
    IcsCommitRecord(const IcsCommitRecord &) = delete;
    IcsCommitRecord &operator=(const IcsCommitRecord &) = delete;

    // The folder where this installation keeps its records.
    static QString defaultFolder();
    // The hash a record names a new text by.
    static QByteArray hashOf(const QByteArray &text);
    // Whether a file name is one of a record's.
    static bool isRecordName(const QString &name);
    // This machine, as its records name it (its machine id, else its name).
    static QByteArray thisMachine();
    // The device of the file system that holds the folder of path; 0 when
    // it cannot be told.
    static quint64 deviceOf(const QString &path);
    // The text of a record of these entries, written by this machine (each
    // entry's device as given).
    static QByteArray textOf(const QList<Entry> &entries);

    // Why begin() failed: the folder of records is not one (a link in its
    // place), or the record could not be written there.
    enum class Failure { None, FolderRefused, NotWritten };
    // Writes the record of these entries (their devices told now) into
    // folder and holds it until finish(); false when it could not be
    // written (durably, when asked: a record that is to outlast a power
    // failure, not only a kill).
    bool begin(const QString &folder, QList<Entry> entries, bool durable, QString *error,
               Failure *failure = nullptr);
    // The commit is done or taken back, and durable: the record goes.
    void finish();

    // What a record's text holds; none when it is not one whole record
    // of this form with well-formed entries (absolute, clean paths without
    // control characters, a calendar file's name for each target, a
    // temporary's name beside it for each temporary).
    static std::optional<Read> parse(const QByteArray &text);

private:
    std::unique_ptr<IcsCommitRecordFolder> m_folder;
    QString m_name;
    int m_fd = -1;
};
