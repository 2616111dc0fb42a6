#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A plain file where a folder belongs, so that nothing can be written in it,
// also by root. The folder and what it holds come back at release() or when
// this goes.
class BlockedFolder
{
public:
    explicit BlockedFolder(const QString &folder) : m_folder(folder), m_moved(folder + QStringLiteral(".moved"))
    {
        QDir(m_moved).removeRecursively();
        m_ok = QDir().rename(m_folder, m_moved);
        QFile plain(m_folder);
        m_ok = m_ok && plain.open(QIODevice::WriteOnly);
    }
    ~BlockedFolder() { release(); }
    BlockedFolder(const BlockedFolder &) = delete;
    BlockedFolder &operator=(const BlockedFolder &) = delete;

    bool isBlocked() const { return m_ok; }

    void release()
    {
        if (!m_ok)
            return;
        m_ok = false;
        QFile::remove(m_folder);
        QDir().rename(m_moved, m_folder);
    }

private:
    QString m_folder;
    QString m_moved;
    bool m_ok = false;
};
