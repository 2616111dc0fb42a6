#pragma once

#include <QString>

// The crash-report client: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) it writes a short report of its own (the time, the signal
// and a backtrace) into a new file of a folder, then lets the signal end the
// process as it would have. Nothing is sent anywhere. The handler does only
// async-signal-safe work: the folder's name is prepared when the reporter
// starts, numbers are written digit by digit, and the backtrace code is
// loaded before any crash. One per process; start it once, early.
class CrashReporter
{
public:
    // Reports go to folder (made user-only when missing); false when it
    // cannot be made. A second start changes nothing and answers true.
    static bool start(const QString &folder);
    static bool isStarted();

    // The report files of folder, oldest first.
    static QStringList reports(const QString &folder);

    static constexpr const char *kFilePrefix = "crash-";
};
