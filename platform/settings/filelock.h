#pragma once

#include <QString>

// An exclusive lock between processes (and between threads), held through
// flock() on a lock file. The system drops the lock when its holder's process
// ends in any way, so a killed writer never leaves behind a lock that others
// must wait out; the lock file itself stays and means nothing by itself.
class FileLock
{
public:
    enum class Result {
        Locked,
        Busy,   // another holder kept it for the whole wait
        Failed, // the lock file cannot be opened (errorString() says why)
    };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to waitMs for the lock. A link, folder or pipe at the lock's
    // path is set aside (with a warning) and a lock file made in its place.
    Result lock(int waitMs);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

private:
    int openLockFile();
    bool setAsideWhatIsNotAFile();

    QString m_path;
    int m_fd = -1;
    QString m_error;
};
