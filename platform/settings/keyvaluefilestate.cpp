#include "platform/settings/keyvaluefilestate.h"

#include "core/foundation/mainthread.h"

#include <QFile>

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

int KeyValueFileState::lockWaitMs() const
{
    return options.mainThreadWaits || !MainThread::isCurrent() ? options.lockWaitMs : 0;
}

QString KeyValueFileState::lockPath() const
{
    return path + QStringLiteral(".lock");
}

QString KeyValueFileState::journalPath(const QString &id) const
{
    return id.isEmpty() ? QString() : path + QStringLiteral(".journal-") + id;
}
