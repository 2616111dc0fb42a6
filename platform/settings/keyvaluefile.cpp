#include "platform/settings/keyvaluefile.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/clock.h"
#include "platform/settings/filelock.h"
#include "platform/settings/jsonvalues.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

#include <sys/stat.h>

namespace {

constexpr int kMaxKeyLength = 1024;
// Names the journal of appends in the file; no key of the application
// starts with "$".
const QString kJournalKey = QStringLiteral("$journal");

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

bool isJournalId(const QString &id)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{16}$"));
    return shape.match(id).hasMatch();
}

// A value from outside stays within the bounds of such values: texts (and
// keys) no longer than kMaxOutsideTextLength, lists and maps of at most
// kMaxOutsideEntries entries. Deeper than values can be read, nothing counts.
bool withinOutsideBounds(const QJsonValue &json, int depth = 0)
{
    if (depth > JsonValues::kMaxDepth)
        return true;
    if (json.isString())
        return json.toString().size() <= kMaxOutsideTextLength;
    if (json.isArray()) {
        const QJsonArray array = json.toArray();
        if (array.size() > kMaxOutsideEntries)
            return false;
        return std::all_of(array.begin(), array.end(),
                           [depth](const QJsonValue &entry) { return withinOutsideBounds(entry, depth + 1); });
    }
    if (json.isObject()) {
        const QJsonObject object = json.toObject();
        if (object.size() > kMaxOutsideEntries)
            return false;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it.key().size() > kMaxOutsideTextLength || !withinOutsideBounds(it.value(), depth + 1))
                return false;
        }
    }
    return true;
}

} // namespace

KeyValueFile::KeyValueFile(const QString &path) : KeyValueFile(path, Options()) {}

KeyValueFile::KeyValueFile(const QString &path, Options options)
    : m_path(path), m_options(std::move(options)), m_journal(m_options.maxFileSize)
{
    m_retryLink->file = this;
}

KeyValueFile::~KeyValueFile()
{
    {
        std::lock_guard link(m_retryLink->mutex);
        m_retryLink->file = nullptr;
    }
    // Only what is still pending; reading the file again here could set aside
    // a damaged file whose report nobody would see.
    std::lock_guard guard(m_mutex);
    if (m_pending.isEmpty())
        return;
    const int waitMs = m_exitWaitDone ? 0 : m_options.lockWaitMs;
    if (transactLocked({}, [] { return true; }, waitMs) != Outcome::Written)
        qWarning().noquote() << "not saved:" << QStringList(m_pending.keys()).join(QLatin1String(", ")) << "of"
                             << m_path << ":" << m_lastError;
}

QByteArray KeyValueFile::encode(const QHash<QString, QVariant> &values, const QString &journalId)
{
    if (journalId.isEmpty())
        return JsonValues::objectText(values);
    QHash<QString, QVariant> withJournal = values;
    withJournal.insert(kJournalKey, journalId);
    return JsonValues::objectText(withJournal);
}

bool KeyValueFile::decode(const QByteArray &content, const QHash<QString, ValueShape> &shapes, Contents *contents)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *contents = Contents();
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key() == kJournalKey) {
            if (isJournalId(it.value().toString()))
                contents->journalId = it.value().toString();
            continue;
        }
        if (it.key().size() > kMaxKeyLength)
            continue;
        // A file shared with other programs holds values from outside: one
        // over the bounds makes every later access slow, so it is not used.
        if (!shapes.isEmpty() && !withinOutsideBounds(it.value())) {
            contents->oversized.append(it.key());
            continue;
        }
        const QVariant decoded = conformToShapes(shapes, it.key(), JsonValues::decode(it.value()));
        if (decoded.isValid())
            contents->values.insert(it.key(), decoded);
    }
    return true;
}

KeyValueFile::Signature KeyValueFile::currentSignature() const
{
    struct stat info {};
    Signature signature;
    // The path itself: a link (even one leading nowhere) is something there
    // that cannot be read, and is set aside like any other.
    if (::lstat(QFile::encodeName(m_path).constData(), &info) != 0)
        return signature;
    signature.exists = true;
    signature.device = info.st_dev;
    signature.inode = info.st_ino;
    signature.size = info.st_size;
    signature.mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    signature.ctimeNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return signature;
}

QString KeyValueFile::lockPath() const
{
    return m_path + QStringLiteral(".lock");
}

QString KeyValueFile::journalPath(const QString &id) const
{
    return id.isEmpty() ? QString() : m_path + QStringLiteral(".journal-") + id;
}

void KeyValueFile::refreshLocked(bool reload) const
{
    if (reload || !m_loaded || currentSignature() != m_signature)
        loadLocked();
    refreshJournalLocked();
}

KeyValueFile::Reading KeyValueFile::readLocked(Contents *contents, Signature *signature, QString *problem) const
{
    *signature = currentSignature();
    QByteArray content;
    if (!AtomicFile::read(m_path, &content, m_options.maxFileSize, problem))
        return Reading::Unreadable;
    if (!decode(content, m_options.shapes, contents)) {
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

void KeyValueFile::loadLocked() const
{
    const bool initial = !m_loaded;
    m_loaded = true;
    if (!currentSignature().exists) {
        // A vanished file keeps what is in memory; the next write puts it back.
        m_signature = Signature();
        return;
    }

    Contents fresh;
    Signature signature;
    QString problem;
    Reading reading = readLocked(&fresh, &signature, &problem);
    if (reading != Reading::Read) {
        // Under the lock no writer is half way; look once more before setting it
        // aside. A write already holds the lock (a second lock of this process
        // would only wait for it).
        FileLock lock(lockPath());
        const bool locked = m_holdingFileLock || lock.lock(m_options.lockWaitMs) == FileLock::Result::Locked;
        reading = readLocked(&fresh, &signature, &problem);
        // Not set aside without the lock: the next write looks again first.
        m_mustSetAside = reading != Reading::Read && !locked;
        if (reading != Reading::Read && locked) {
            setAsideLocked(problem, reading == Reading::Oversized ? &fresh : nullptr);
            signature = currentSignature();
        }
        if (reading == Reading::Unreadable) {
            m_signature = signature;
            return;
        }
    }

    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.value().isValid())
            fresh.values.insert(it.key(), it.value());
        else
            fresh.values.remove(it.key());
    }
    if (!initial) {
        QSet<QString> keys(m_values.keyBegin(), m_values.keyEnd());
        keys.unite(QSet<QString>(fresh.values.keyBegin(), fresh.values.keyEnd()));
        for (const QString &key : keys) {
            if (m_values.value(key) != fresh.values.value(key) && !m_foreignChanges.contains(key))
                m_foreignChanges.append(key);
        }
    }
    m_values = fresh.values;
    m_journalId = fresh.journalId;
    m_signature = signature;
}

void KeyValueFile::setAsideLocked(const QString &reason, const Contents *keep) const
{
    const QString aside = AtomicFile::setAside(m_path);
    if (aside.isEmpty()) {
        m_fault = QStringLiteral("%1 could not be read (%2)").arg(m_path, reason);
    } else {
        m_fault = QStringLiteral("%1 could not be read (%2); it was set aside as %3").arg(m_path, reason, aside);
        // What could be read stays in the file for every process.
        QString error;
        if (keep && !AtomicFile::write(m_path, encode(keep->values, keep->journalId), &error))
            qWarning().noquote() << "cannot write" << m_path << "back:" << error;
    }
    qWarning().noquote() << m_fault;
}

void KeyValueFile::refreshJournalLocked() const
{
    QSet<QString> changed;
    const QString path = journalPath(m_journalId);
    if (m_journal.path() != path) {
        const QStringList before = m_journal.keys();
        changed = QSet<QString>(before.cbegin(), before.cend());
        m_journal.setPath(path);
    }
    AppendJournal::State state = m_journal.refresh(&changed);
    for (const QString &key : m_journal.keys()) {
        if (toArray(m_values.value(key)).value_or(QVariantList()).size() + m_journal.count(key) > kMaxOutsideEntries)
            state = AppendJournal::State::TooLarge;
    }
    if (state != AppendJournal::State::Ok) {
        // A journal no append of ours can make: set it aside whole rather than
        // let the next take drop it.
        FileLock lock(lockPath());
        if (m_holdingFileLock || lock.lock(m_options.lockWaitMs) == FileLock::Result::Locked) {
            const QString aside = AtomicFile::setAside(path);
            m_fault = QStringLiteral("%1 is %2; it was set aside as %3")
                          .arg(path, state == AppendJournal::State::TooLarge ? QStringLiteral("too large")
                                                                              : QStringLiteral("not a plain file"),
                               aside);
            qWarning().noquote() << m_fault;
            m_journal.refresh(&changed);
        }
    }
    if (m_journalRead) {
        for (const QString &key : changed) {
            if (!m_foreignChanges.contains(key))
                m_foreignChanges.append(key);
        }
    }
    m_journalRead = true;
}

QVariant KeyValueFile::mergedLocked(const QString &key) const
{
    const QVariantList appended = m_journal.entries(key);
    if (appended.isEmpty())
        return m_values.value(key);
    QVariantList list = toArray(m_values.value(key)).value_or(QVariantList());
    list += appended;
    return conformToShapes(m_options.shapes, key, list);
}

bool KeyValueFile::writeLocked()
{
    if (!AtomicFile::write(m_path, encode(m_values, m_journalId), &m_lastError))
        return false;
    m_signature = currentSignature();
    m_pending.clear();
    return true;
}

QString KeyValueFile::newJournalIdLocked() const
{
    for (;;) {
        const QString id = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        if (id != m_journalId && !QFileInfo::exists(journalPath(id)))
            return id;
    }
}

KeyValueFile::Outcome KeyValueFile::beginWriteLocked(FileLock &lock, int waitMs)
{
    if (!ensureFolder(m_path, &m_lastError))
        return Outcome::Failed;
    const FileLock::Result locked = lock.lock(waitMs);
    if (locked != FileLock::Result::Locked) {
        m_lastError = lock.errorString();
        return locked == FileLock::Result::Busy ? Outcome::Busy : Outcome::Failed;
    }
    m_holdingFileLock = true;
    if (!m_temporariesSwept) {
        // No write of ours is going on: whatever temporary is left was
        // abandoned by a killed writer.
        AtomicFile::removeStaleTemporaries(m_path, std::chrono::seconds(0));
        m_temporariesSwept = true;
    }
    refreshLocked(m_mustSetAside);
    if (m_mustSetAside) {
        m_lastError = QStringLiteral("%1 could not be read or set aside").arg(m_path);
        return Outcome::Failed;
    }
    return Outcome::Written;
}

KeyValueFile::Outcome KeyValueFile::transactLocked(const QStringList &keys, const std::function<bool()> &change,
                                                   int waitMs)
{
    FileLock lock(lockPath());
    const auto release = qScopeGuard([this] { m_holdingFileLock = false; });
    const Outcome begun = beginWriteLocked(lock, waitMs);
    if (begun != Outcome::Written)
        return begun;

    // A list written as a whole takes in what was appended to it: the file
    // then names a new, empty journal, in the same atomic write.
    bool fold = std::any_of(keys.cbegin(), keys.cend(), [this](const QString &key) { return m_journal.count(key) > 0; });
    for (auto it = m_pending.cbegin(); it != m_pending.cend() && !fold; ++it)
        fold = m_journal.count(it.key()) > 0;
    const QHash<QString, QVariant> before = m_values;
    const QString journalBefore = m_journalId;
    if (fold) {
        for (const QString &appendedKey : m_journal.keys()) {
            const QVariant merged = mergedLocked(appendedKey);
            if (merged.isValid())
                m_values.insert(appendedKey, merged);
            else
                m_values.remove(appendedKey);
        }
        m_journalId = newJournalIdLocked();
    }
    if (!change() || !writeLocked()) {
        m_values = before;
        m_journalId = journalBefore;
        return Outcome::Failed;
    }
    if (fold) {
        QFile::remove(journalPath(journalBefore));
        m_journal.setPath(journalPath(m_journalId));
    }
    heldChangesWrittenLocked();
    return Outcome::Written;
}

void KeyValueFile::heldChangesWrittenLocked()
{
    if (!m_heldElsewhere)
        return;
    // Whatever was kept for the held file went out with the last write.
    m_heldElsewhere = false;
    qInfo().noquote() << m_path << "is free again: the changes kept for it are saved";
}

void KeyValueFile::keepPendingLocked(const QString &key, const QVariant &value)
{
    refreshLocked();
    m_pending.insert(key, value);
    if (value.isValid())
        m_values.insert(key, value);
    else
        m_values.remove(key);
}

KeyValueStore::WriteResult KeyValueFile::keepWhenBusyLocked(Outcome outcome, const QString &key,
                                                            const QVariant &value)
{
    if (outcome != Outcome::Busy)
        return outcome == Outcome::Written ? WriteResult::Saved : WriteResult::Failed;
    // Another live process holds the file for longer than the wait: the
    // change stays in memory (and visible), not saved yet, and is tried
    // again until it is on disk.
    if (!m_heldElsewhere)
        qWarning().noquote() << m_lastError << ": changes are not saved yet, starting with" << key
                             << "; tried again until it is free";
    keepPendingLocked(key, value);
    m_heldElsewhere = true;
    scheduleRetryLocked();
    return WriteResult::Pending;
}

void KeyValueFile::retryHeldLocked() const
{
    if (!m_heldElsewhere || m_deferred)
        return;
    // Reads come here too: trying costs one lock attempt, and a held file
    // is then read as before.
    auto *self = const_cast<KeyValueFile *>(this);
    self->transactLocked({}, [] { return true; }, 0);
}

void KeyValueFile::scheduleRetryLocked()
{
    if (m_retryScheduled)
        return;
    m_retryScheduled = true;
    Clock::runAfter(kRetryMs, [link = m_retryLink] {
        std::lock_guard guard(link->mutex);
        if (link->file)
            link->file->retryFromTimer();
    });
}

void KeyValueFile::retryFromTimer()
{
    std::lock_guard guard(m_mutex);
    m_retryScheduled = false;
    retryHeldLocked();
    if (m_heldElsewhere)
        scheduleRetryLocked();
}

QVariant KeyValueFile::value(const QString &key) const
{
    std::lock_guard guard(m_mutex);
    retryHeldLocked();
    refreshLocked();
    return mergedLocked(key);
}

QStringList KeyValueFile::keys() const
{
    std::lock_guard guard(m_mutex);
    retryHeldLocked();
    refreshLocked();
    QStringList keys = m_values.keys();
    for (const QString &key : m_journal.keys()) {
        if (!m_values.contains(key))
            keys.append(key);
    }
    return keys;
}

KeyValueStore::WriteResult KeyValueFile::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid())
        return remove(key);
    std::lock_guard guard(m_mutex);
    if (!isStorable(value) || key.size() > kMaxKeyLength || key == kJournalKey) {
        m_lastError = QStringLiteral("a value of type %1 cannot be stored under %2")
                          .arg(QString::fromLatin1(value.typeName()), key.left(64));
        return WriteResult::Failed;
    }
    if (m_deferred) {
        keepPendingLocked(key, value);
        return WriteResult::Pending;
    }
    const Outcome outcome = transactLocked(
        {key},
        [&] {
            m_values.insert(key, value);
            return true;
        },
        writeWaitLocked());
    return keepWhenBusyLocked(outcome, key, value);
}

KeyValueStore::WriteResult KeyValueFile::remove(const QString &key)
{
    std::lock_guard guard(m_mutex);
    if (m_deferred) {
        keepPendingLocked(key, QVariant());
        return WriteResult::Pending;
    }
    retryHeldLocked();
    refreshLocked();
    if (!m_values.contains(key) && m_journal.count(key) == 0 && currentSignature().exists && !m_heldElsewhere)
        return WriteResult::Saved;
    const Outcome outcome = transactLocked(
        {key},
        [&] {
            m_values.remove(key);
            return true;
        },
        writeWaitLocked());
    return keepWhenBusyLocked(outcome, key, QVariant());
}

bool KeyValueFile::modify(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    std::lock_guard guard(m_mutex);
    return Outcome::Written == transactLocked({key}, [&] {
        const QVariant next = change(m_values.value(key));
        if (!next.isValid()) {
            m_values.remove(key);
            return true;
        }
        if (!isStorable(next)) {
            m_lastError = QStringLiteral("a value of type %1 cannot be stored").arg(QString::fromLatin1(next.typeName()));
            return false;
        }
        m_values.insert(key, next);
        return true;
    }, writeWaitLocked());
}

bool KeyValueFile::modifyValues(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change)
{
    std::lock_guard guard(m_mutex);
    return Outcome::Written
           == transactLocked(keys, [&] { return changeValues(&m_values, keys, change, &m_lastError); }, writeWaitLocked());
}

KeyValueStore::AppendResult KeyValueFile::appendToList(const QString &key, const QVariant &entry, int maxEntries)
{
    std::lock_guard guard(m_mutex);
    if (!isStorable(entry) || key.size() > kMaxKeyLength || key == kJournalKey) {
        m_lastError = QStringLiteral("a value of type %1 cannot be appended to %2")
                          .arg(QString::fromLatin1(entry.typeName()), key.left(64));
        return AppendResult::Failed;
    }
    FileLock lock(lockPath());
    const auto release = qScopeGuard([this] { m_holdingFileLock = false; });
    if (beginWriteLocked(lock, writeWaitLocked()) != Outcome::Written)
        return AppendResult::Failed;
    if (m_heldElsewhere) {
        if (!writeLocked())
            return AppendResult::Failed;
        heldChangesWrittenLocked();
    }
    if (toArray(m_values.value(key)).value_or(QVariantList()).size() + m_journal.count(key) >= maxEntries)
        return AppendResult::Full;
    if (m_journalId.isEmpty()) {
        // Once per file (and after each fold, in the same write): the file
        // names its journal before anything is appended to it.
        m_journalId = newJournalIdLocked();
        if (!writeLocked()) {
            m_journalId.clear();
            return AppendResult::Failed;
        }
        m_journal.setPath(journalPath(m_journalId));
    }
    return m_journal.append(key, entry, &m_lastError) ? AppendResult::Appended : AppendResult::Failed;
}

bool KeyValueFile::synchronize()
{
    std::lock_guard guard(m_mutex);
    if (m_pending.isEmpty()) {
        refreshLocked();
        return true;
    }
    return transactLocked({}, [] { return true; }, writeWaitLocked()) == Outcome::Written;
}

bool KeyValueFile::writePendingBeforeExit(int waitMs)
{
    std::lock_guard guard(m_mutex);
    m_exitWaitDone = true;
    if (m_pending.isEmpty())
        return true;
    if (transactLocked({}, [] { return true; }, std::max(waitMs, 0)) == Outcome::Written)
        return true;
    qWarning().noquote() << "not saved:" << QStringList(m_pending.keys()).join(QLatin1String(", ")) << "of" << m_path
                         << ":" << m_lastError;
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
    return m_lastError;
}

QString KeyValueFile::takeFault()
{
    std::lock_guard guard(m_mutex);
    refreshLocked();
    return std::exchange(m_fault, QString());
}

QStringList KeyValueFile::takeForeignChanges()
{
    std::lock_guard guard(m_mutex);
    refreshLocked();
    return std::exchange(m_foreignChanges, QStringList());
}
