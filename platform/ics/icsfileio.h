#pragma once

#include <QByteArray>
#include <QString>

// File access in the calendar folders. Other programs share these folders, so
// a read never follows a link and never blocks on a pipe, and a write never
// leaves a torn file: it goes to a temporary beside the target, is synced,
// then takes the target's name.
class IcsFileIo
{
public:
    // The whole of a regular file; false with a reason for a link, a pipe, a
    // device, a missing file or one larger than maxSize.
    static bool readRegular(const QString &path, qint64 maxSize, QByteArray *content, QString *error);
    // Replaces an existing file, keeping its mode (and, where allowed, owner).
    static bool replace(const QString &path, const QByteArray &content, QString *error);
    // Writes a new user-only file; fails rather than replace one that exists.
    static bool create(const QString &path, const QByteArray &content, QString *error);
    // Removes a file; a missing one counts as removed.
    static bool remove(const QString &path, QString *error);
    // Makes the names created, renamed or removed in a folder durable.
    static bool syncFolder(const QString &path);
};
