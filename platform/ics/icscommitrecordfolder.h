#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// The folder where this installation keeps its records of commits
// (IcsCommitRecord), held open while it is worked in. It is opened without
// following a link in its place, and every record in it is reached through
// that open folder: a link there (to a folder a sync tool shares, say) is
// refused, with one line in the log for the process, and nothing is read
// from or written to where it points. Made user-only on the folder opened.
class IcsCommitRecordFolder
{
public:
    enum class State { Open, Missing, Refused, Failed };

    // Opens the folder at path; with make, makes it (and its parents) first
    // where it is missing.
    IcsCommitRecordFolder(const QString &path, bool make);
    ~IcsCommitRecordFolder();
    IcsCommitRecordFolder(const IcsCommitRecordFolder &) = delete;
    IcsCommitRecordFolder &operator=(const IcsCommitRecordFolder &) = delete;

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Open; }
    QString path() const { return m_path; }

    // The names of the plain files in the folder that wanted accepts.
    QStringList names(bool (*wanted)(const QString &name)) const;
    // Opens a file of the folder for reading, without following a link and
    // without blocking; -1 when it cannot.
    int openFile(const QString &name) const;
    // The inode of the file of that name now (not followed); 0 when none.
    quint64 inodeOf(const QString &name) const;
    // Modification time of the file of that name, in seconds since the epoch; -1 when none.
    qint64 modifiedOf(const QString &name) const;
    // Writes the text whole (synced, when durable) under a temporary name,
    // locks it (flock, exclusive) and gives it its name; the locked
    // descriptor, or -1 (with the reason) when it could not.
    int writeLocked(const QString &name, const QByteArray &text, bool durable, QString *error) const;
    void remove(const QString &name) const;
    // Makes the names made and removed in the folder durable.
    bool sync() const;
    // Removes the temporaries of records that a killed process left, when
    // not touched for minAge.
    void removeStaleTemporaries(std::chrono::seconds minAge) const;

private:
    QString m_path;
    int m_fd = -1;
    State m_state = State::Failed;
};
