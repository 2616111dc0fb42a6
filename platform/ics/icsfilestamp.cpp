#include "platform/ics/icsfilestamp.h"

#include <QFile>

#include <sys/stat.h>

IcsFileStamp IcsFileStamp::of(const QString &path)
{
    struct stat info;
    IcsFileStamp stamp;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.size = info.st_size;
    stamp.inode = info.st_ino;
    return stamp;
}
