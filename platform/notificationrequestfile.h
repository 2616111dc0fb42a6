#pragma once

#include "core/reminders/usernotificationcenter.h"

#include <QHash>
#include <QString>

// The scheduler's state on disk (JSON, written atomically, user-only), so that
// pending requests survive a restart. A malformed file or entry is skipped
// with a warning.
class NotificationRequestFile
{
public:
    struct State
    {
        QList<NotificationRequest> pending;
        // Request identifier -> the notification server's id, for closing.
        QHash<QString, uint> delivered;
        int badge = 0;
    };

    explicit NotificationRequestFile(QString path);

    static QString defaultPath();

    const QString &path() const { return m_path; }
    State load() const;
    bool save(const State &state) const;

private:
    QString m_path;
};
