#pragma once

#include "shell/refresh/notificationrebuild.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SerialQueue;

// The application's rebuilds of the reminders. Behind the call (at the
// start, after a change): the store answers the question of the per-event
// reminders of the next 24 hours on the load queue, off the main thread as
// the day loads are; on the main thread, with the answer, every reminder is
// made anew (the midnight badge, the bands and the per-event ones), so that
// the reminders set before stand and fire while the answer is under way; an
// answer that a later rebuild overtook is dropped. On leaving, and for the asks of the
// reminder refresh: at once, and only when the reminders are not current,
// that is when something the last rebuild read changed since (the change
// notices told through noteChange(), the settings and the badge number, the
// day), when the limit of events left some without a reminder and the first
// event reminded of has begun, or when it is kFreshSeconds old (the next 24 hours have moved on by as much); an answer
// still to come counts as current, since the end waits for the queue. Main
// thread, but for the question on the queue.
class ReminderRebuilds
{
public:
    using Kind = NotificationRebuild::Kind;
    static constexpr qint64 kFreshSeconds = 3600;

    // owner: what the questions on the queue hold while they post.
    ReminderRebuilds(SerialQueue &queue, std::function<std::weak_ptr<void>()> owner);

    void rebuildBehind(Kind kind);
    // Leaving: a rebuild as on resigning active when the reminders are not
    // current; true when it rebuilt.
    bool rebuildIfChanged();
    // The events, ticks or stars changed.
    void noteChange() { ++m_changes; }
    bool isCurrent() const;
    // Rebuilds begun so far.
    quint64 rebuilds() const { return m_rebuilds; }

    // The settings a rebuild reads, as one text.
    static QString settingsRead();

private:
    class Question;
    // What a rebuild reads, but the events.
    struct Read
    {
        quint64 changes = 0;
        QString settings;
        qint64 badge = 0;
        QDate day;
        bool operator==(const Read &) const = default;
    };
    Read readNow() const;
    // Begins rebuild number m_rebuilds + 1.
    void begin();
    void posted(quint64 rebuild, const QDateTime &standsUntil);

    SerialQueue &m_queue;
    const std::function<std::weak_ptr<void>()> m_owner;
    quint64 m_changes = 0;
    quint64 m_rebuilds = 0;
    quint64 m_posted = 0; // the last rebuild whose per-event reminders were posted
    QDateTime m_standsUntil; // and until when its reminders stand (invalid: for good)
    std::optional<Read> m_read; // by the last rebuild
    QDateTime m_rebuiltAt;
};
