#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Whole-file writes that leave either the old or the new content on disk,
// never a torn file: a temporary file beside the target, flushed to disk, then
// renamed over it. Files are user-only (0600).
class AtomicFile
{
public:
    // A temporary not touched for this long belongs to a write that ended
    // without its rename (a killed process).
    static constexpr std::chrono::seconds kStaleTemporaryAge{600};

    // On failure returns false and, when error is given, a text for the user.
    [[nodiscard]] static bool write(const QString &path, const QByteArray &content, QString *error = nullptr);

    // Reads the whole file; false when it is missing, unreadable or not a
    // regular file. A symbolic link at the path is refused, and a pipe or
    // device put there is never waited for.
    static bool read(const QString &path, QByteArray *content, qint64 maxSize = -1,
                     QString *error = nullptr);

    // The read side of read(): a descriptor of the regular file at path,
    // opened read-only without following a link or blocking; -1 on failure.
    static int openRegularFile(const QString &path, QString *error = nullptr);

    // What stands at path, the path itself (a link is not followed).
    enum class Found {
        Nothing,
        PlainFile,
        // A link (also one leading nowhere), a folder, a pipe, a socket or a
        // device: a write would fail on it or go through it elsewhere.
        SomethingElse,
    };
    static Found whatIsAt(const QString &path);

    // Moves a damaged file out of the way under a new name beside it
    // ("<name>.unreadable-<time>"), so that nothing overwrites it. The new
    // path, or empty when it could not be moved.
    static QString setAside(const QString &path);

    // Removes the temporaries that interrupted writes of path left beside it
    // (only that file's own temporary names), when not touched for minAge.
    // Returns how many were removed.
    static int removeStaleTemporaries(const QString &path, std::chrono::seconds minAge = kStaleTemporaryAge);
};
