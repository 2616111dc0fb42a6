#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <functional>
#include <optional>

// Writes and listings in the calendar folders (reads go through
// AtomicFile::read, which neither follows links nor blocks). Other programs share these folders, so a
// write never leaves a torn file: it goes to a temporary beside the target,
// is synced, then takes the target's name; and a file another program made
// keeps its mode.
class IcsFileIo
{
public:
    // Replaces an existing file, keeping its mode (and, where allowed, owner).
    static bool replace(const QString &path, const QByteArray &content, QString *error);
    // Writes a new user-only file; fails rather than replace one that exists.
    static bool create(const QString &path, const QByteArray &content, QString *error);
    // Removes a file; a missing one counts as removed.
    static bool remove(const QString &path, QString *error);
    // Makes the names created, renamed or removed in a folder durable.
    static bool syncFolder(const QString &path);
    // Removes temporaries of writes that a killed process left in a folder,
    // when not touched for minAge.
    static void removeStaleTemporaries(const QString &folder, std::chrono::seconds minAge);
    // The names of the plain files (no links) in a folder that wanted
    // accepts, in the folder's order; the system is asked about a file only
    // when its listing does not say what it is.
    static QStringList plainFiles(const QString &folder, const std::function<bool(const QString &name)> &wanted);
    // The calendar files of a folder (visible plain files named *.ics in any
    // case), sorted by name; with a minimum age, also removes the
    // temporaries of interrupted writes there (removeStaleTemporaries()).
    // Whether file name a comes before b in calendarFiles' order: that of
    // their code points (their UTF-8 bytes), which UTF-16 order is not
    // beyond U+FFFF.
    static bool inNameOrder(QStringView a, QStringView b);
    static QStringList calendarFiles(const QString &folder,
                                     std::optional<std::chrono::seconds> staleTemporaries = std::nullopt);
};
