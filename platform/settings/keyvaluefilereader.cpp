#include "platform/settings/keyvaluefilereader.h"

#include "core/foundation/atomicfile.h"
#include "core/settings/keyvaluestore.h"
#include "platform/settings/appendjournal.h"
#include "platform/settings/filelock.h"

#include <QDebug>

KeyValueFileReader::KeyValueFileReader(const QString &path, const KeyValueFileOptions &options)
    : m_path(path), m_options(options)
{
}

KeyValueFileReader::Reading KeyValueFileReader::read(KeyValueFileCodec::Contents *contents,
                                                     KeyValueFileSignature *signature, QString *problem) const
{
    *signature = KeyValueFileSignature::of(m_path);
    QByteArray content;
    if (!AtomicFile::read(m_path, &content, m_options.maxFileSize, problem))
        return Reading::Unreadable;
    if (!KeyValueFileCodec::decode(content, m_options.shapes, contents)) {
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

KeyValueFileLoad KeyValueFileReader::load(bool holdingLock) const
{
    KeyValueFileLoad load;
    // A vanished file keeps what is in memory; the next write puts it back.
    if (!KeyValueFileSignature::of(m_path).exists)
        return load;

    QString problem;
    Reading reading = read(&load.contents, &load.signature, &problem);
    if (reading != Reading::Read) {
        // Under the lock no writer is half way; look once more before setting it
        // aside. A write already holds the lock (a second lock of this process
        // would only wait for it).
        FileLock lock(KeyValueFilePaths::lockPath(m_path));
        const bool locked =
            holdingLock || lock.lock(KeyValueFilePaths::lockWaitMs(m_options)) == FileLock::Result::Locked;
        reading = read(&load.contents, &load.signature, &problem);
        // Not set aside without the lock: the next write looks again first.
        load.mustSetAside = reading != Reading::Read && !locked;
        if (reading != Reading::Read && locked) {
            load.fault = setAside(problem, reading == Reading::Oversized ? &load.contents : nullptr);
            load.signature = KeyValueFileSignature::of(m_path);
        }
    }
    load.found = reading == Reading::Unreadable ? KeyValueFileLoad::Found::Unreadable
                                                : KeyValueFileLoad::Found::Contents;
    return load;
}

QString KeyValueFileReader::setAside(const QString &reason, const KeyValueFileCodec::Contents *keep) const
{
    const QString aside = AtomicFile::setAside(m_path);
    QString fault;
    if (aside.isEmpty()) {
        fault = QStringLiteral("%1 could not be read (%2)").arg(m_path, reason);
    } else {
        fault = QStringLiteral("%1 could not be read (%2); it was set aside as %3").arg(m_path, reason, aside);
        // What could be read stays in the file for every process.
        QString error;
        if (keep && !AtomicFile::write(m_path, KeyValueFileCodec::encode(keep->values, keep->journalId), &error))
            qWarning().noquote() << "cannot write" << m_path << "back:" << error;
    }
    qWarning().noquote() << fault;
    return fault;
}

KeyValueJournalLook KeyValueFileReader::refreshJournal(AppendJournal &journal, const QString &journalPath,
                                                       const QHash<QString, QVariant> &values, bool holdingLock) const
{
    KeyValueJournalLook look;
    if (journal.path() != journalPath) {
        const QStringList before = journal.keys();
        look.changed = QSet<QString>(before.cbegin(), before.cend());
        journal.setPath(journalPath);
    }
    AppendJournal::State state = journal.refresh(&look.changed);
    for (const QString &key : journal.keys()) {
        if (KeyValueStore::toArray(values.value(key)).value_or(QVariantList()).size() + journal.count(key)
            > kMaxOutsideEntries)
            state = AppendJournal::State::TooLarge;
    }
    if (state != AppendJournal::State::Ok) {
        // A journal no append of ours can make: set it aside whole rather than
        // let the next take drop it.
        FileLock lock(KeyValueFilePaths::lockPath(m_path));
        if (holdingLock || lock.lock(KeyValueFilePaths::lockWaitMs(m_options)) == FileLock::Result::Locked) {
            const QString aside = AtomicFile::setAside(journalPath);
            look.fault = QStringLiteral("%1 is %2; it was set aside as %3")
                             .arg(journalPath,
                                  state == AppendJournal::State::TooLarge ? QStringLiteral("too large")
                                                                          : QStringLiteral("not a plain file"),
                                  aside);
            qWarning().noquote() << look.fault;
            journal.refresh(&look.changed);
        }
    }
    return look;
}
