#include "platform/settings/keyvaluefilestate.h"

#include "core/foundation/mainthread.h"
#include "core/settings/keyvaluestore.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

KeyValueFileSignature KeyValueFileSignature::of(const QString &path)
{
    struct stat info {};
    KeyValueFileSignature signature;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return signature;
    signature.exists = true;
    signature.device = info.st_dev;
    signature.inode = info.st_ino;
    signature.size = info.st_size;
    signature.mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    signature.ctimeNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return signature;
}

KeyValueFileState::KeyValueFileState(const QString &path, KeyValueFileOptions options)
    : path(path), options(std::move(options)), journal(this->options.maxFileSize)
{
}

void KeyValueFileState::take(const KeyValueFileLoad &load)
{
    const bool initial = !loaded;
    loaded = true;
    signature = load.signature;
    mustSetAside = load.mustSetAside;
    if (!load.fault.isEmpty())
        fault = load.fault;
    if (load.found != KeyValueFileLoad::Found::Contents)
        return;

    QHash<QString, QVariant> fresh = load.contents.values;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (it.value().isValid())
            fresh.insert(it.key(), it.value());
        else
            fresh.remove(it.key());
    }
    if (!initial) {
        QSet<QString> keys(values.keyBegin(), values.keyEnd());
        keys.unite(QSet<QString>(fresh.keyBegin(), fresh.keyEnd()));
        for (const QString &key : keys) {
            if (values.value(key) != fresh.value(key) && !foreignChanges.contains(key))
                foreignChanges.append(key);
        }
    }
    values = fresh;
    journalId = load.contents.journalId;
}

void KeyValueFileState::take(const KeyValueJournalLook &look)
{
    if (!look.fault.isEmpty())
        fault = look.fault;
    if (journalRead) {
        for (const QString &key : look.changed) {
            if (!foreignChanges.contains(key))
                foreignChanges.append(key);
        }
    }
    journalRead = true;
}

QVariant KeyValueFileState::merged(const QString &key) const
{
    const QVariantList appended = journal.entries(key);
    if (appended.isEmpty())
        return values.value(key);
    QVariantList list = KeyValueStore::toArray(values.value(key)).value_or(QVariantList());
    list += appended;
    return conformToShapes(options.shapes, key, list);
}

namespace KeyValueFilePaths {

QString lockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

QString journalPath(const QString &path, const QString &id)
{
    return id.isEmpty() ? QString() : path + QStringLiteral(".journal-") + id;
}

int lockWaitMs(const KeyValueFileOptions &options)
{
    return options.mainThreadWaits || !MainThread::isCurrent() ? options.lockWaitMs : 0;
}

} // namespace KeyValueFilePaths
