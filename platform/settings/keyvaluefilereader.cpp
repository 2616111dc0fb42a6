#include "platform/settings/keyvaluefilereader.h"

#include "core/foundation/atomicfile.h"
#include "core/settings/keyvaluestore.h"
#include "platform/settings/filelock.h"

#include <QDebug>
#include <QSet>

KeyValueFileReader::KeyValueFileReader(KeyValueFileState &state) : m_state(state) {}

void KeyValueFileReader::refresh(bool reload) const
{
    if (reload || !m_state.loaded || m_state.currentSignature() != m_state.signature)
        load();
    refreshJournal();
}

KeyValueFileReader::Reading KeyValueFileReader::read(KeyValueFileCodec::Contents *contents,
                                                     KeyValueFileSignature *signature, QString *problem) const
{
    *signature = m_state.currentSignature();
    QByteArray content;
    if (!AtomicFile::read(m_state.path, &content, m_state.options.maxFileSize, problem))
        return Reading::Unreadable;
    if (!KeyValueFileCodec::decode(content, m_state.options.shapes, contents)) {
        *problem = QStringLiteral("not a valid store file");
        return Reading::Unreadable;
    }
    if (!contents->oversized.isEmpty()) {
        *problem = QStringLiteral("%1 holds a text longer than %2 characters or more than %3 entries")
                       .arg(contents->oversized.join(QLatin1String(", ")))
                       .arg(kMaxOutsideTextLength)
                       .arg(kMaxOutsideEntries);
        return Reading::Oversized;
    }
    return Reading::Read;
}

void KeyValueFileReader::load() const
{
    const bool initial = !m_state.loaded;
    m_state.loaded = true;
    if (!m_state.currentSignature().exists) {
        // A vanished file keeps what is in memory; the next write puts it back.
        m_state.signature = KeyValueFileSignature();
        return;
    }

    KeyValueFileCodec::Contents fresh;
    KeyValueFileSignature signature;
    QString problem;
    Reading reading = read(&fresh, &signature, &problem);
    if (reading != Reading::Read) {
        // Under the lock no writer is half way; look once more before setting it
        // aside. A write already holds the lock (a second lock of this process
        // would only wait for it).
        FileLock lock(m_state.lockPath());
        const bool locked =
            m_state.holdingFileLock || lock.lock(m_state.lockWaitMs()) == FileLock::Result::Locked;
        reading = read(&fresh, &signature, &problem);
        // Not set aside without the lock: the next write looks again first.
        m_state.mustSetAside = reading != Reading::Read && !locked;
        if (reading != Reading::Read && locked) {
            setAside(problem, reading == Reading::Oversized ? &fresh : nullptr);
            signature = m_state.currentSignature();
        }
        if (reading == Reading::Unreadable) {
            m_state.signature = signature;
            return;
        }
    }

    for (auto it = m_state.pending.cbegin(); it != m_state.pending.cend(); ++it) {
        if (it.value().isValid())
            fresh.values.insert(it.key(), it.value());
        else
            fresh.values.remove(it.key());
    }
    if (!initial) {
        QSet<QString> keys(m_state.values.keyBegin(), m_state.values.keyEnd());
        keys.unite(QSet<QString>(fresh.values.keyBegin(), fresh.values.keyEnd()));
        for (const QString &key : keys) {
            if (m_state.values.value(key) != fresh.values.value(key) && !m_state.foreignChanges.contains(key))
                m_state.foreignChanges.append(key);
        }
    }
    m_state.values = fresh.values;
    m_state.journalId = fresh.journalId;
    m_state.signature = signature;
}

void KeyValueFileReader::setAside(const QString &reason, const KeyValueFileCodec::Contents *keep) const
{
    const QString aside = AtomicFile::setAside(m_state.path);
    if (aside.isEmpty()) {
        m_state.fault = QStringLiteral("%1 could not be read (%2)").arg(m_state.path, reason);
    } else {
        m_state.fault =
            QStringLiteral("%1 could not be read (%2); it was set aside as %3").arg(m_state.path, reason, aside);
        // What could be read stays in the file for every process.
        QString error;
        if (keep
            && !AtomicFile::write(m_state.path, KeyValueFileCodec::encode(keep->values, keep->journalId), &error))
            qWarning().noquote() << "cannot write" << m_state.path << "back:" << error;
    }
    qWarning().noquote() << m_state.fault;
}

void KeyValueFileReader::refreshJournal() const
{
    QSet<QString> changed;
    AppendJournal &journal = m_state.journal;
    const QString path = m_state.journalPath(m_state.journalId);
    if (journal.path() != path) {
        const QStringList before = journal.keys();
        changed = QSet<QString>(before.cbegin(), before.cend());
        journal.setPath(path);
    }
    AppendJournal::State state = journal.refresh(&changed);
    for (const QString &key : journal.keys()) {
        if (KeyValueStore::toArray(m_state.values.value(key)).value_or(QVariantList()).size() + journal.count(key)
            > kMaxOutsideEntries)
            state = AppendJournal::State::TooLarge;
    }
    if (state != AppendJournal::State::Ok) {
        // A journal no append of ours can make: set it aside whole rather than
        // let the next take drop it.
        FileLock lock(m_state.lockPath());
        if (m_state.holdingFileLock || lock.lock(m_state.lockWaitMs()) == FileLock::Result::Locked) {
            const QString aside = AtomicFile::setAside(path);
            m_state.fault = QStringLiteral("%1 is %2; it was set aside as %3")
                                .arg(path,
                                     state == AppendJournal::State::TooLarge ? QStringLiteral("too large")
                                                                             : QStringLiteral("not a plain file"),
                                     aside);
            qWarning().noquote() << m_state.fault;
            journal.refresh(&changed);
        }
    }
    if (m_state.journalRead) {
        for (const QString &key : changed) {
            if (!m_state.foreignChanges.contains(key))
                m_state.foreignChanges.append(key);
        }
    }
    m_state.journalRead = true;
}

QVariant KeyValueFileReader::merged(const QString &key) const
{
    const QVariantList appended = m_state.journal.entries(key);
    if (appended.isEmpty())
        return m_state.values.value(key);
    QVariantList list = KeyValueStore::toArray(m_state.values.value(key)).value_or(QVariantList());
    list += appended;
    return conformToShapes(m_state.options.shapes, key, list);
}
