#include "platform/settings/appendjournal.h"

#include "core/foundation/atomicfile.h"
#include "platform/settings/jsonvalues.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kKeyField = QStringLiteral("k");
const QString kValueField = QStringLiteral("v");
constexpr int kMaxKeyLength = 1024;

QString systemError(const QString &path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

AppendJournal::AppendJournal(qint64 maxFileSize) : m_maxFileSize(maxFileSize) {}

void AppendJournal::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    forget(nullptr);
}

void AppendJournal::forget(QSet<QString> *changed)
{
    if (changed) {
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            changed->insert(it.key());
    }
    m_entries.clear();
    m_identity = {};
    m_offset = 0;
}

AppendJournal::State AppendJournal::refresh(QSet<QString> *changed)
{
    if (m_path.isEmpty())
        return State::Ok;
    struct stat info {};
    if (::lstat(QFile::encodeName(m_path).constData(), &info) != 0) {
        forget(changed);
        return State::Ok;
    }
    if (Identity{quint64(info.st_dev), quint64(info.st_ino)} == m_identity && info.st_size == m_offset)
        return State::Ok;
    const int fd = AtomicFile::openRegularFile(m_path);
    if (fd < 0)
        return State::Unreadable;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return State::Unreadable;
    }
    const Identity identity{quint64(info.st_dev), quint64(info.st_ino)};
    if (!(identity == m_identity) || info.st_size < m_offset) {
        forget(changed);
        m_identity = identity;
    }
    if (info.st_size > m_maxFileSize) {
        ::close(fd);
        return State::TooLarge;
    }
    QByteArray tail(info.st_size - m_offset, Qt::Uninitialized);
    qint64 got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, size_t(tail.size() - got), m_offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    tail.truncate(got);
    // Only whole lines: the rest is being written, or was torn.
    const qsizetype whole = tail.lastIndexOf('\n') + 1;
    parse(tail.left(whole), changed);
    m_offset += whole;
    return State::Ok;
}

void AppendJournal::parse(const QByteArray &lines, QSet<QString> *changed)
{
    int skipped = 0;
    qsizetype from = 0;
    while (from < lines.size()) {
        const qsizetype end = lines.indexOf('\n', from);
        const QJsonDocument line = QJsonDocument::fromJson(lines.mid(from, end - from));
        from = end + 1;
        const QJsonObject object = line.object();
        const QString key = object.value(kKeyField).toString();
        const QVariant value = JsonValues::decode(object.value(kValueField));
        if (key.isEmpty() || key.size() > kMaxKeyLength || !value.isValid()) {
            ++skipped;
            continue;
        }
        m_entries[key].append(value);
        if (changed)
            changed->insert(key);
    }
    if (skipped > 0)
        qWarning().noquote() << m_path << ":" << skipped << "unreadable entries left out";
}

bool AppendJournal::append(const QString &key, const QVariant &value, QString *error)
{
    const QByteArray line =
        QJsonDocument(QJsonObject{{kKeyField, key}, {kValueField, JsonValues::encode(value)}}).toJson(QJsonDocument::Compact)
        + '\n';
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        *error = systemError(m_path);
        return false;
    }
    struct stat info {};
    const auto fail = [&](const QString &text) {
        *error = text;
        ::close(fd);
        return false;
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return fail(QStringLiteral("%1 is not a plain file").arg(m_path));
    const Identity identity{quint64(info.st_dev), quint64(info.st_ino)};
    if (m_offset == 0 && m_entries.isEmpty())
        m_identity = identity;
    if (!(identity == m_identity) || info.st_size < m_offset)
        return fail(QStringLiteral("%1 changed without the lock").arg(m_path));
    if (info.st_size > m_offset && ::ftruncate(fd, m_offset) != 0)
        return fail(systemError(m_path));

    qint64 written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + written, size_t(line.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    if (written != line.size() || ::fdatasync(fd) != 0) {
        const QString text = systemError(m_path);
        // Not acknowledged: nothing of it may stay.
        if (::ftruncate(fd, m_offset) != 0)
            qWarning().noquote() << "cannot cut back" << m_path;
        return fail(text);
    }
    ::close(fd);
    m_offset += line.size();
    m_entries[key].append(value);
    return true;
}
