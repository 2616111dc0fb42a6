#include "platform/settings/keyvaluefile.h"

#include "core/foundation/atomicfile.h"
#include "platform/settings/filelock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>

#include <cmath>

#include <sys/stat.h>

namespace {

constexpr int kMaxDepth = 8;
constexpr int kMaxKeyLength = 1024;
const QString kDateTag = QStringLiteral("$date");

QJsonValue encodeValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return QJsonObject{{kDateTag, value.toDateTime().toString(Qt::ISODateWithMs)}};
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &entry : value.toList())
            array.append(encodeValue(entry));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), encodeValue(it.value()));
        return object;
    }
    default:
        return value.toLongLong();
    }
}

// An invalid QVariant for anything that cannot be read back.
QVariant decodeValue(const QJsonValue &json, int depth)
{
    if (depth > kMaxDepth)
        return {};
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Double: {
        const double d = json.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QVariant::fromValue<qint64>(json.toInteger());
        return std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &entry : json.toArray()) {
            const QVariant decoded = decodeValue(entry, depth + 1);
            if (decoded.isValid())
                list.append(decoded);
        }
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (object.size() == 1 && object.contains(kDateTag)) {
            const QDateTime date = QDateTime::fromString(object.value(kDateTag).toString(), Qt::ISODateWithMs);
            return date.isValid() ? QVariant(date.toLocalTime()) : QVariant();
        }
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QVariant decoded = decodeValue(it.value(), depth + 1);
            if (decoded.isValid())
                map.insert(it.key(), decoded);
        }
        return map;
    }
    default:
        return {};
    }
}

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

KeyValueFile::KeyValueFile(const QString &path, Options options) : m_path(path), m_options(std::move(options)) {}

KeyValueFile::~KeyValueFile()
{
    // Only what is still pending; reading the file again here could set aside
    // a damaged file whose report nobody would see.
    std::lock_guard guard(m_mutex);
    if (!m_pending.isEmpty() && transactLocked([] { return true; }) != Outcome::Written)
        qWarning().noquote() << "cannot write" << m_path << ":" << m_lastError;
}

QByteArray KeyValueFile::encode(const QHash<QString, QVariant> &values)
{
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), encodeValue(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool KeyValueFile::decode(const QByteArray &content, const QHash<QString, ValueShape> &shapes,
                          QHash<QString, QVariant> *values)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    values->clear();
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().size() > kMaxKeyLength)
            continue;
        const QVariant decoded = conformToShapes(shapes, it.key(), decodeValue(it.value(), 1));
        if (decoded.isValid())
            values->insert(it.key(), decoded);
    }
    return true;
}

KeyValueFile::Signature KeyValueFile::currentSignature() const
{
    struct stat info {};
    Signature signature;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return signature;
    signature.exists = true;
    signature.device = info.st_dev;
    signature.inode = info.st_ino;
    signature.size = info.st_size;
    signature.mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    signature.ctimeNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return signature;
}

void KeyValueFile::refreshLocked() const
{
    if (m_loaded && currentSignature() == m_signature)
        return;
    loadLocked();
}

void KeyValueFile::loadLocked() const
{
    const bool initial = !m_loaded;
    m_loaded = true;
    Signature signature = currentSignature();
    QHash<QString, QVariant> fresh;
    if (!signature.exists) {
        // A vanished file keeps what is in memory; the next write puts it back.
        m_signature = signature;
        return;
    }

    QByteArray content;
    QString error;
    bool readable = AtomicFile::read(m_path, &content, m_options.maxFileSize, &error);
    if (readable && !decode(content, m_options.shapes, &fresh)) {
        readable = false;
        error = QStringLiteral("not a valid store file");
    }
    if (!readable) {
        // Under the lock no writer is half way; look once more before setting it
        // aside. A write already holds the lock (a second lock of this process
        // would only wait for it).
        FileLock lock(lockPath());
        const bool locked = m_holdingFileLock || lock.lock(m_options.lockWaitMs) == FileLock::Result::Locked;
        signature = currentSignature();
        readable = AtomicFile::read(m_path, &content, m_options.maxFileSize, &error)
                   && decode(content, m_options.shapes, &fresh);
        if (!readable) {
            if (locked)
                setAsideLocked(error.isEmpty() ? QStringLiteral("not a valid store file") : error);
            // Not set aside: the next write looks again before it replaces the file.
            m_unreadableOnDisk = !locked;
            m_signature = currentSignature();
            return;
        }
    }
    m_unreadableOnDisk = false;

    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.value().isValid())
            fresh.insert(it.key(), it.value());
        else
            fresh.remove(it.key());
    }
    if (!initial) {
        QSet<QString> keys(m_values.keyBegin(), m_values.keyEnd());
        keys.unite(QSet<QString>(fresh.keyBegin(), fresh.keyEnd()));
        for (const QString &key : keys) {
            if (m_values.value(key) != fresh.value(key) && !m_foreignChanges.contains(key))
                m_foreignChanges.append(key);
        }
    }
    m_values = fresh;
    m_signature = signature;
}

void KeyValueFile::setAsideLocked(const QString &reason) const
{
    const QString aside = AtomicFile::setAside(m_path);
    m_fault = !aside.isEmpty()
                  ? QStringLiteral("%1 could not be read (%2); it was set aside as %3").arg(m_path, reason, aside)
                  : QStringLiteral("%1 could not be read (%2)").arg(m_path, reason);
    qWarning().noquote() << m_fault;
}

QString KeyValueFile::lockPath() const
{
    return m_path + QStringLiteral(".lock");
}

bool KeyValueFile::writeLocked()
{
    if (!AtomicFile::write(m_path, encode(m_values), &m_lastError))
        return false;
    m_signature = currentSignature();
    return true;
}

KeyValueFile::Outcome KeyValueFile::transactLocked(const std::function<bool()> &change)
{
    if (!ensureFolder(m_path, &m_lastError))
        return Outcome::Failed;
    FileLock lock(lockPath());
    const FileLock::Result locked = lock.lock(m_options.lockWaitMs);
    if (locked != FileLock::Result::Locked) {
        m_lastError = lock.errorString();
        return locked == FileLock::Result::Busy ? Outcome::Busy : Outcome::Failed;
    }
    m_holdingFileLock = true;
    const auto release = qScopeGuard([this] { m_holdingFileLock = false; });
    if (!m_temporariesSwept) {
        // No write of ours is going on: whatever temporary is left was
        // abandoned by a killed writer.
        AtomicFile::removeStaleTemporaries(m_path, std::chrono::seconds(0));
        m_temporariesSwept = true;
    }
    if (m_unreadableOnDisk)
        loadLocked();
    else
        refreshLocked();
    if (m_unreadableOnDisk) {
        m_lastError = QStringLiteral("%1 could not be read or set aside").arg(m_path);
        return Outcome::Failed;
    }
    const QHash<QString, QVariant> before = m_values;
    if (!change() || !writeLocked()) {
        m_values = before;
        return Outcome::Failed;
    }
    m_pending.clear();
    return Outcome::Written;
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

bool KeyValueFile::keepWhenBusyLocked(Outcome outcome, const QString &key, const QVariant &value)
{
    if (outcome != Outcome::Busy)
        return outcome == Outcome::Written;
    // Another live process holds the file for longer than the wait: the
    // change stays in memory (and visible) and goes out with the next write.
    qWarning().noquote() << m_lastError << "; the change of" << key << "is written later";
    keepPendingLocked(key, value);
    return true;
}

QVariant KeyValueFile::value(const QString &key) const
{
    std::lock_guard guard(m_mutex);
    refreshLocked();
    return m_values.value(key);
}

QStringList KeyValueFile::keys() const
{
    std::lock_guard guard(m_mutex);
    refreshLocked();
    return m_values.keys();
}

bool KeyValueFile::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid())
        return remove(key);
    std::lock_guard guard(m_mutex);
    if (!isStorable(value) || key.size() > kMaxKeyLength) {
        m_lastError = QStringLiteral("a value of type %1 cannot be stored under %2")
                          .arg(QString::fromLatin1(value.typeName()), key.left(64));
        return false;
    }
    if (m_deferred) {
        keepPendingLocked(key, value);
        return true;
    }
    const Outcome outcome = transactLocked([&] {
        m_values.insert(key, value);
        return true;
    });
    return keepWhenBusyLocked(outcome, key, value);
}

bool KeyValueFile::remove(const QString &key)
{
    std::lock_guard guard(m_mutex);
    if (m_deferred) {
        keepPendingLocked(key, QVariant());
        return true;
    }
    refreshLocked();
    if (!m_values.contains(key) && currentSignature().exists)
        return true;
    const Outcome outcome = transactLocked([&] {
        m_values.remove(key);
        return true;
    });
    return keepWhenBusyLocked(outcome, key, QVariant());
}

bool KeyValueFile::modify(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    std::lock_guard guard(m_mutex);
    return Outcome::Written == transactLocked([&] {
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
    });
}

bool KeyValueFile::synchronize()
{
    std::lock_guard guard(m_mutex);
    if (m_pending.isEmpty()) {
        refreshLocked();
        return true;
    }
    return transactLocked([] { return true; }) == Outcome::Written;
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
