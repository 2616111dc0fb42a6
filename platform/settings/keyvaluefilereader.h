#pragma once

#include "platform/settings/keyvaluefilecodec.h"
#include "platform/settings/keyvaluefilestate.h"

class AppendJournal;

// Reads a KeyValueFile's disk and answers what it found; the file keeps its
// state and takes the answers in. What cannot be read, or holds a value
// over the bounds of values from outside, is set aside under a new name
// (never deleted) and reported in the answer. Runs under the file's mutex.
class KeyValueFileReader
{
public:
    KeyValueFileReader(const QString &path, const KeyValueFileOptions &options);

    // Reads the file. holdingLock: the caller holds the file's lock already
    // (inside a write).
    KeyValueFileLoad load(bool holdingLock) const;
    // Brings the journal at journalPath (the file's, by its id) up to date;
    // values: the file's, for the bound of a list with its appends.
    KeyValueJournalLook refreshJournal(AppendJournal &journal, const QString &journalPath,
                                       const QHash<QString, QVariant> &values, bool holdingLock) const;

private:
    enum class Reading { Read, Oversized, Unreadable };

    Reading read(KeyValueFileCodec::Contents *contents, KeyValueFileSignature *signature, QString *problem) const;
    // The report of the file set aside; what could be read (keep) is written back.
    QString setAside(const QString &reason, const KeyValueFileCodec::Contents *keep) const;

    const QString m_path;
    const KeyValueFileOptions m_options;
};
