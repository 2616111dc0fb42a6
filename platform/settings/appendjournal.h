#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

// Entries appended to lists of a key-value file, one line each in a file
// beside it that only grows, so that an append costs the same however long
// the list already is. The key-value file names the journal that belongs to
// it and folds the entries into itself when a list is written as a whole.
//
// Appends must hold the key-value file's lock; reads need no lock (a line
// is whole once its newline is there). Not thread-safe by itself.
class AppendJournal
{
public:
    enum class State {
        Ok,
        TooLarge,   // over the size bound
        Unreadable, // something else than a plain file at the path
    };

    explicit AppendJournal(qint64 maxFileSize);

    // Starts over on another file (or none, when empty).
    void setPath(const QString &path);
    QString path() const { return m_path; }

    // Reads what was appended since the last look, by anyone. Keys whose
    // entries changed are added to changed.
    State refresh(QSet<QString> *changed = nullptr);

    QVariantList entries(const QString &key) const { return m_entries.value(key); }
    int count(const QString &key) const { return int(m_entries.value(key).size()); }
    QStringList keys() const { return m_entries.keys(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Appends one entry, flushed to disk; refresh() must have run under the
    // same lock just before. A torn last line (a writer killed half way) is
    // cut off first: it was never acknowledged.
    bool append(const QString &key, const QVariant &value, QString *error);

private:
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Identity &other) const = default;
    };

    void forget(QSet<QString> *changed);
    void parse(const QByteArray &lines, QSet<QString> *changed);

    qint64 m_maxFileSize;
    QString m_path;
    Identity m_identity;
    // End of the last whole line read or written.
    qint64 m_offset = 0;
    QHash<QString, QVariantList> m_entries;
};
