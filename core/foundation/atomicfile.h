#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes that leave either the old or the new content on disk,
// never a torn file: a temporary file beside the target, flushed to disk, then
// renamed over it. Files are user-only (0600).
class AtomicFile
{
public:
    // On failure returns false and, when error is given, a text for the user.
    static bool write(const QString &path, const QByteArray &content, QString *error = nullptr);

    // Reads the whole file; false when it is missing or unreadable.
    static bool read(const QString &path, QByteArray *content, qint64 maxSize = -1,
                     QString *error = nullptr);
};
