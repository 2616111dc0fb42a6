#include "platform/ics/icsfilestamp.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

IcsFileStamp stampOf(int result, const struct stat &info)
{
    IcsFileStamp stamp;
    if (result != 0)
        return stamp;
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.size = info.st_size;
    stamp.inode = info.st_ino;
    return stamp;
}

} // namespace

IcsFileStamp IcsFileStamp::of(const QString &path)
{
    struct stat info;
    return stampOf(::lstat(QFile::encodeName(path).constData(), &info), info);
}

IcsFileStamp IcsFileStamp::at(int folder, QStringView name)
{
    struct stat info;
    return stampOf(::fstatat(folder, QFile::encodeName(name.toString()).constData(), &info, AT_SYMLINK_NOFOLLOW), info);
}

IcsFileStamp IcsFileStamp::at(int folder, const char *name)
{
    struct stat info;
    return stampOf(::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW), info);
}
