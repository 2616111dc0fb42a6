#pragma once

#include "platform/ics/icsfilestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>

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
// installation that wrote it. A record names the calendar files by path and
// the new text of each by its hash, so that recovery can tell a file this
// commit wrote from any other. It is locked by the process at work on it,
// so that only a dead one's is taken over; it goes when the commit is done.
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

    // Writes the record of these entries into folder and holds it until
    // finish(); false when it could not be written durably.
    bool begin(const QString &folder, const QList<Entry> &entries, QString *error);
    // The commit is done or taken back, and durable: the record goes.
    void finish();

    // The entries of a record's text; none when it is not one whole record
    // of well-formed entries (absolute, clean paths without control
    // characters, a calendar file's name for each target, a temporary's
    // name beside it for each temporary).
    static std::optional<QList<Entry>> parse(const QByteArray &text);

private:
    QString m_path;
    int m_fd = -1;
};
