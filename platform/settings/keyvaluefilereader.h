#pragma once

#include "platform/settings/keyvaluefilecodec.h"
#include "platform/settings/keyvaluefilestate.h"

// Brings what a KeyValueFile holds in memory up to date with the disk: the
// file (read again when another process changed it) and its journal of
// appends. What cannot be read, or holds a value over the bounds of values
// from outside, is set aside under a new name (never deleted) and reported
// once as the state's fault. Runs under the file's mutex.
class KeyValueFileReader
{
public:
    explicit KeyValueFileReader(KeyValueFileState &state);

    void refresh(bool reload = false) const;
    // The value with what was appended to it.
    QVariant merged(const QString &key) const;

private:
    enum class Reading { Read, Oversized, Unreadable };

    void load() const;
    Reading read(KeyValueFileCodec::Contents *contents, KeyValueFileSignature *signature, QString *problem) const;
    void setAside(const QString &reason, const KeyValueFileCodec::Contents *keep) const;
    void refreshJournal() const;

    KeyValueFileState &m_state;
};
