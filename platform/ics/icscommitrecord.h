#pragma once

#include "platform/ics/icsfileio.h"
#include "platform/ics/icsfilestamp.h"

#include <QList>
#include <QString>

// A commit that changes several files of one calendar folder together (a
// series cut in two: the old file ends it, a new one holds the rest) writes
// down what it is about to do before it does it, once every new text lies
// synced beside its file. A kill in the middle then never leaves half of
// it for good: the next store opened on the folder finishes it, or, when
// another program changed one of its files meanwhile, takes back the new
// files it made. The record is a hidden file beside the calendar files
// (which stay plain iCalendar), locked by the process at work on it, so that
// only a dead one's is taken over; it goes when the commit is done.
class IcsCommitRecord
{
public:
    struct Entry
    {
        enum Kind { Create, Replace, Remove };
        Kind kind = Create;
        IcsTemporary temporary; // Create and Replace: the new text
        QString target;
        IcsFileStamp base; // Replace and Remove: the file as the commit read it
    };

    IcsCommitRecord() = default;
    ~IcsCommitRecord();
    IcsCommitRecord(const IcsCommitRecord &) = delete;
    IcsCommitRecord &operator=(const IcsCommitRecord &) = delete;

    // Writes the record of these entries, all files of folder, and holds it
    // until finish(); false when it could not be written durably.
    bool begin(const QString &folder, const QList<Entry> &entries, QString *error);
    // The commit is done or taken back, and durable: the record goes.
    void finish();

    // Finishes or takes back what a killed process recorded in folder.
    static void recover(const QString &folder);

private:
    QString m_path;
    int m_fd = -1;
};
