#include "core/foundation/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool AtomicFile::write(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content) != content.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit() flushes to disk before the rename.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool AtomicFile::read(const QString &path, QByteArray *content, qint64 maxSize, QString *error)
{
    // Only a plain file: a pipe left at the path would block the open, a device
    // would never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        if (error)
            *error = QStringLiteral("%1 is not a plain file").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const auto tooLarge = [&] {
        if (error)
            *error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxSize);
        return false;
    };
    if (maxSize < 0) {
        *content = file.readAll();
        return true;
    }
    if (file.size() > maxSize)
        return tooLarge();
    // Bounded even when the file grows while it is read.
    QByteArray read;
    read.reserve(file.size());
    for (;;) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        read += chunk;
        if (read.size() > maxSize)
            return tooLarge();
    }
    *content = std::move(read);
    return true;
}
