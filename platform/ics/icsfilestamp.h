#pragma once

#include <QString>
#include <QtGlobal>

// What the store compares to tell that a calendar file changed: its size,
// modification and change times (nanoseconds) and inode, as lstat() gives
// them. A file rewritten in place, replaced by another or touched by
// another program gets another stamp.
struct IcsFileStamp
{
    qint64 modified = -1;
    qint64 changed = -1;
    qint64 size = -1;
    quint64 inode = 0;
    bool operator==(const IcsFileStamp &other) const = default;

    bool exists() const { return size >= 0; }
    // The same file with the same content as far as a stamp can tell: its
    // change time is left out, which a rename or a new link moves.
    bool sameVersion(const IcsFileStamp &other) const
    {
        return exists() && inode == other.inode && size == other.size && modified == other.modified;
    }
    // The stamp of the file at path; one that does not exist when there is none.
    static IcsFileStamp of(const QString &path);
    // The same of the file of that name in the open folder.
    static IcsFileStamp at(int folder, QStringView name);
    static IcsFileStamp at(int folder, const char *name);
};
