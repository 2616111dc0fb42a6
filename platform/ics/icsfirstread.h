#pragma once

#include "core/store/eventstore.h"
#include "platform/ics/icscalendarfolders.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <optional>

// The first read of the calendars a store has nothing of yet (the cache of
// parsed files holds no row of them): which calendars, how far it got (the
// files read of the files found), and a note beside the cache of the
// calendars whose first read is under way, which a quit leaves behind, so
// that the next start goes on from what the cache holds of them. Any thread.
class IcsFirstRead
{
public:
    // The files read so far of those found, as the store tells them.
    using Progress = EventStore::FirstRead;

    // notePath: where the note is kept (empty: nowhere).
    explicit IcsFirstRead(QString notePath);

    // The folders of calendars whose first read an earlier run left unfinished.
    QStringList unfinished() const;
    // The first read of these calendars begins: noted.
    void begin(const QList<IcsCalendarFolder> &folders);
    bool isUnderWay() const { return m_underWay.load(); }
    // Whether the folder is one of the first read under way.
    bool reads(const QString &folderPath) const;
    QList<IcsCalendarFolder> folders() const;
    // Another look passed over those folders meanwhile (a refresh, a scan):
    // the first read asks for one more look when it ends.
    void noteLookPassedOver() { m_lookPassedOver = true; }
    bool lookPassedOver() const { return m_lookPassedOver.load(); }

    void found(qint64 files) { m_found += files; }
    void read(qint64 files) { m_read += files; }
    // None when no first read is under way.
    std::optional<Progress> progress() const;

    // Every file of those calendars was read and taken in.
    void finish();
    // The cache holds the rows of every one: the note goes.
    void forgetNote() { writeNote({}); }

private:
    void writeNote(const QStringList &folders) const;

    const QString m_notePath;
    mutable std::mutex m_mutex;
    QList<IcsCalendarFolder> m_folders;
    std::atomic_bool m_underWay{false};
    std::atomic_bool m_lookPassedOver{false};
    std::atomic<qint64> m_found{0};
    std::atomic<qint64> m_read{0};
};
