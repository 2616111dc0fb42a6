#pragma once

#include <QString>
#include <QStringList>

// Where the application keeps its files. $PLOVIK_HOME, when set, holds
// everything (tests and portable runs); otherwise the XDG folders are used.
// Folders are created user-only on first request.
class DataPaths
{
public:
    static QString configDir();    // settings
    static QString dataDir();      // user data: calendars, tick files, stores
    static QString stateDir();     // scheduler files, crash reports
    static QString cacheDir();     // what can be made again from the data (parsed calendars)
    static QString runtimeDir();   // sockets
    static QString documentsDir(); // the tick and star files

    // $PLOVIK_HOME: the one folder of a run that keeps everything there;
    // empty when the XDG folders are used.
    static QString ownHome();

    // A sub-folder of dataDir(), created user-only.
    static QString dataSubDir(const QString &name);

    // own, then the folders of a colon-separated list that are absolute and
    // exist, each once; the others are left out with a warning that calls
    // them "not a <kind> folder".
    static QStringList ownAndListedFolders(const QString &own, const QString &colonSeparated, const QString &kind);

    // Creates path (and parents) with mode 0700; false when it cannot.
    static bool ensureUserOnlyDir(const QString &path);
};
