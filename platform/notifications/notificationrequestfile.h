#pragma once

#include "core/interfaces/usernotificationcenter.h"

#include <QHash>
#include <QString>

// The scheduler's state on disk (JSON, written atomically, user-only), so that
// pending requests survive a restart. A malformed file or entry is skipped
// with a warning.
class NotificationRequestFile
{
public:
    // A notification on screen: the server's id, valid only for the server
    // that gave it (its unique bus name; a restarted server reuses ids).
    struct Shown
    {
        uint id = 0;
        QString server;
    };

    struct State
    {
        QList<NotificationRequest> pending;
        // Request identifier -> where it is shown, for closing and replacing.
        QHash<QString, Shown> delivered;
        int badge = 0;
        // The categories the application registered, so that requests due
        // at the next start show their actions before it registers again.
        QList<NotificationCategory> categories;
    };

    explicit NotificationRequestFile(QString path);

    static QString defaultPath();

    const QString &path() const { return m_path; }
    State load() const;
    bool save(const State &state) const;

private:
    QString m_path;
};
