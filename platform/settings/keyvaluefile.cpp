#include "platform/settings/keyvaluefile.h"

#include "core/foundation/atomicfile.h"
#include "platform/settings/filelock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>

namespace {

bool ensureFolder(const QString &filePath, QString *error)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

} // namespace

KeyValueFile::KeyValueFile(const QString &path) : KeyValueFile(path, Options()) {}

KeyValueFile::KeyValueFile(const QString &path, Options options)
    : m_state(path, std::move(options)), m_held(kRetryMs, [this] { retryFromTimer(); })
{
}

KeyValueFile::~KeyValueFile()
{
    m_held.detach();
    // Only what is still pending; reading the file again here could set aside
    // a damaged file whose report nobody would see.
    std::lock_guard guard(m_mutex);
    if (m_state.pending.isEmpty())
        return;
    const int waitMs = m_exitWaitDone ? 0 : m_state.options.lockWaitMs;
    if (transactLocked({}, [] { return true; }, waitMs) != Outcome::Written)
        qWarning().noquote() << "not saved:" << QStringList(m_state.pending.keys()).join(QLatin1String(", ")) << "of"
                             << m_state.path << ":" << m_state.lastError;
}

bool KeyValueFile::writeLocked()
{
    if (!AtomicFile::write(m_state.path, KeyValueFileCodec::encode(m_state.values, m_state.journalId),
                           &m_state.lastError))
        return false;
    m_state.signature = m_state.currentSignature();
    m_state.pending.clear();
    return true;
}

QString KeyValueFile::newJournalIdLocked() const
{
    for (;;) {
        const QString id = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        if (id != m_state.journalId && !QFileInfo::exists(m_state.journalPath(id)))
            return id;
    }
}

KeyValueFile::Outcome KeyValueFile::beginWriteLocked(FileLock &lock, int waitMs)
{
    if (!ensureFolder(m_state.path, &m_state.lastError))
        return Outcome::Failed;
    const FileLock::Result locked = lock.lock(waitMs);
    if (locked != FileLock::Result::Locked) {
        m_state.lastError = lock.errorString();
        return locked == FileLock::Result::Busy ? Outcome::Busy : Outcome::Failed;
    }
    m_state.holdingFileLock = true;
    if (!m_temporariesSwept) {
        // No write of ours is going on: whatever temporary is left was
        // abandoned by a killed writer.
        AtomicFile::removeStaleTemporaries(m_state.path, std::chrono::seconds(0));
        m_temporariesSwept = true;
    }
    refreshLocked(m_state.mustSetAside);
    if (m_state.mustSetAside) {
        m_state.lastError = QStringLiteral("%1 could not be read or set aside").arg(m_state.path);
        return Outcome::Failed;
    }
    return Outcome::Written;
}

KeyValueFile::Outcome KeyValueFile::transactLocked(const QStringList &keys, const std::function<bool()> &change,
                                                   int waitMs)
{
    FileLock lock(m_state.lockPath());
    const auto release = qScopeGuard([this] { m_state.holdingFileLock = false; });
    const Outcome begun = beginWriteLocked(lock, waitMs);
    if (begun != Outcome::Written)
        return begun;

    // A list written as a whole takes in what was appended to it: the file
    // then names a new, empty journal, in the same atomic write.
    bool fold = std::any_of(keys.cbegin(), keys.cend(),
                            [this](const QString &key) { return m_state.journal.count(key) > 0; });
    for (auto it = m_state.pending.cbegin(); it != m_state.pending.cend() && !fold; ++it)
        fold = m_state.journal.count(it.key()) > 0;
    const QHash<QString, QVariant> before = m_state.values;
    const QString journalBefore = m_state.journalId;
    if (fold) {
        for (const QString &appendedKey : m_state.journal.keys()) {
            const QVariant merged = m_state.merged(appendedKey);
            if (merged.isValid())
                m_state.values.insert(appendedKey, merged);
            else
                m_state.values.remove(appendedKey);
        }
        m_state.journalId = newJournalIdLocked();
    }
    if (!change() || !writeLocked()) {
        m_state.values = before;
        m_state.journalId = journalBefore;
        return Outcome::Failed;
    }
    if (fold) {
        QFile::remove(m_state.journalPath(journalBefore));
        m_state.journal.setPath(m_state.journalPath(m_state.journalId));
    }
    m_held.written(m_state.path);
    return Outcome::Written;
}

void KeyValueFile::refreshLocked(bool reload) const
{
    if (reload || !m_state.loaded || m_state.currentSignature() != m_state.signature)
        m_state.take(m_reader.load(m_state.holdingFileLock));
    m_state.take(m_reader.refreshJournal(m_state.journal, m_state.journalPath(m_state.journalId), m_state.values,
                                         m_state.holdingFileLock));
}

void KeyValueFile::keepPendingLocked(const QString &key, const QVariant &value)
{
    refreshLocked();
    m_state.pending.insert(key, value);
    if (value.isValid())
        m_state.values.insert(key, value);
    else
        m_state.values.remove(key);
}

KeyValueStore::WriteResult KeyValueFile::keepWhenBusyLocked(Outcome outcome, const QString &key,
                                                            const QVariant &value)
{
    if (outcome != Outcome::Busy)
        return outcome == Outcome::Written ? WriteResult::Saved : WriteResult::Failed;
    // Another live process holds the file for longer than the wait: the
    // change stays in memory (and visible), not saved yet, and is tried
    // again until it is on disk.
    if (!m_held.isHeld())
        qWarning().noquote() << m_state.lastError << ": changes are not saved yet, starting with" << key
                             << "; tried again until it is free";
    keepPendingLocked(key, value);
    m_held.hold();
    return WriteResult::Pending;
}

void KeyValueFile::retryHeldLocked() const
{
    if (!m_held.isHeld() || m_deferred)
        return;
    // Reads come here too: trying costs one lock attempt, and a held file
    // is then read as before.
    auto *self = const_cast<KeyValueFile *>(this);
    self->transactLocked({}, [] { return true; }, 0);
}

void KeyValueFile::retryFromTimer()
{
    std::lock_guard guard(m_mutex);
    m_held.retried();
    retryHeldLocked();
    if (m_held.isHeld())
        m_held.scheduleRetry();
}

QVariant KeyValueFile::value(const QString &key) const
{
    std::lock_guard guard(m_mutex);
    retryHeldLocked();
    refreshLocked();
    return m_state.merged(key);
}

QStringList KeyValueFile::keys() const
{
    std::lock_guard guard(m_mutex);
    retryHeldLocked();
    refreshLocked();
    QStringList keys = m_state.values.keys();
    for (const QString &key : m_state.journal.keys()) {
        if (!m_state.values.contains(key))
            keys.append(key);
    }
    return keys;
}

bool KeyValueFile::holdsOnDiskLocked(const QString &key, const QVariant &value) const
{
    // Only a whole file that waits for nothing holds what it shows.
    if (m_held.isHeld() || m_state.mustSetAside || m_state.journal.count(key) > 0
        || !m_state.currentSignature().exists)
        return false;
    if (!value.isValid())
        return !m_state.values.contains(key);
    const auto stored = m_state.values.constFind(key);
    return stored != m_state.values.cend() && stored->metaType() == value.metaType() && *stored == value;
}

KeyValueStore::WriteResult KeyValueFile::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid())
        return remove(key);
    std::lock_guard guard(m_mutex);
    if (!isStorable(value) || !KeyValueFileCodec::acceptsKey(key)) {
        m_state.lastError = QStringLiteral("a value of type %1 cannot be stored under %2")
                          .arg(QString::fromLatin1(value.typeName()), key.left(64));
        return WriteResult::Failed;
    }
    return writeKeyLocked(key, value);
}

KeyValueStore::WriteResult KeyValueFile::remove(const QString &key)
{
    std::lock_guard guard(m_mutex);
    return writeKeyLocked(key, QVariant());
}

KeyValueStore::WriteResult KeyValueFile::writeKeyLocked(const QString &key, const QVariant &value)
{
    if (m_deferred) {
        keepPendingLocked(key, value);
        return WriteResult::Pending;
    }
    retryHeldLocked();
    refreshLocked();
    if (holdsOnDiskLocked(key, value))
        return WriteResult::Saved;
    const Outcome outcome = transactLocked(
        {key},
        [&] {
            if (value.isValid())
                m_state.values.insert(key, value);
            else
                m_state.values.remove(key);
            return true;
        },
        writeWaitLocked());
    return keepWhenBusyLocked(outcome, key, value);
}

bool KeyValueFile::modify(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    std::lock_guard guard(m_mutex);
    return Outcome::Written == transactLocked({key}, [&] {
        const QVariant next = change(m_state.values.value(key));
        if (!next.isValid()) {
            m_state.values.remove(key);
            return true;
        }
        if (!isStorable(next)) {
            m_state.lastError =
                QStringLiteral("a value of type %1 cannot be stored").arg(QString::fromLatin1(next.typeName()));
            return false;
        }
        m_state.values.insert(key, next);
        return true;
    }, writeWaitLocked());
}

bool KeyValueFile::modifyValues(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change)
{
    std::lock_guard guard(m_mutex);
    return Outcome::Written
           == transactLocked(
               keys, [&] { return changeValues(&m_state.values, keys, change, &m_state.lastError); }, writeWaitLocked());
}

KeyValueStore::AppendResult KeyValueFile::appendToList(const QString &key, const QVariant &entry, int maxEntries)
{
    std::lock_guard guard(m_mutex);
    if (!isStorable(entry) || !KeyValueFileCodec::acceptsKey(key)) {
        m_state.lastError = QStringLiteral("a value of type %1 cannot be appended to %2")
                          .arg(QString::fromLatin1(entry.typeName()), key.left(64));
        return AppendResult::Failed;
    }
    FileLock lock(m_state.lockPath());
    const auto release = qScopeGuard([this] { m_state.holdingFileLock = false; });
    if (beginWriteLocked(lock, writeWaitLocked()) != Outcome::Written)
        return AppendResult::Failed;
    if (m_held.isHeld()) {
        if (!writeLocked())
            return AppendResult::Failed;
        m_held.written(m_state.path);
    }
    if (toArray(m_state.values.value(key)).value_or(QVariantList()).size() + m_state.journal.count(key) >= maxEntries)
        return AppendResult::Full;
    if (m_state.journalId.isEmpty()) {
        // Once per file (and after each fold, in the same write): the file
        // names its journal before anything is appended to it.
        m_state.journalId = newJournalIdLocked();
        if (!writeLocked()) {
            m_state.journalId.clear();
            return AppendResult::Failed;
        }
        m_state.journal.setPath(m_state.journalPath(m_state.journalId));
    }
    return m_state.journal.append(key, entry, &m_state.lastError) ? AppendResult::Appended : AppendResult::Failed;
}

bool KeyValueFile::synchronize()
{
    std::lock_guard guard(m_mutex);
    if (m_state.pending.isEmpty()) {
        refreshLocked();
        return true;
    }
    return transactLocked({}, [] { return true; }, writeWaitLocked()) == Outcome::Written;
}

bool KeyValueFile::writePendingBeforeExit(int waitMs)
{
    std::lock_guard guard(m_mutex);
    m_exitWaitDone = true;
    if (m_state.pending.isEmpty())
        return true;
    if (transactLocked({}, [] { return true; }, std::max(waitMs, 0)) == Outcome::Written)
        return true;
    qWarning().noquote() << "not saved:" << QStringList(m_state.pending.keys()).join(QLatin1String(", ")) << "of"
                         << m_state.path
                         << ":" << m_state.lastError;
    return false;
}

void KeyValueFile::setWritesDeferred(bool deferred)
{
    std::lock_guard guard(m_mutex);
    m_deferred = deferred;
}

QString KeyValueFile::lastError() const
{
    std::lock_guard guard(m_mutex);
    return m_state.lastError;
}

QString KeyValueFile::takeFault()
{
    std::lock_guard guard(m_mutex);
    refreshLocked();
    return std::exchange(m_state.fault, QString());
}

QStringList KeyValueFile::takeForeignChanges()
{
    std::lock_guard guard(m_mutex);
    refreshLocked();
    return std::exchange(m_state.foreignChanges, QStringList());
}
