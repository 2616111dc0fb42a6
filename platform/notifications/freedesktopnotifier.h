#pragma once

#include <QDBusConnection>
#include <QList>
#include <QPair>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QDBusMessage;
class QDBusServiceWatcher;

// Talks to the desktop's notification server (org.freedesktop.Notifications)
// on the session bus, with asynchronous calls only: a blocking call to a
// server living in the same thread would wait for its timeout.
//
// Action and close signals are accepted only from the current owner of the
// server's name and only for notifications this object asked for. Those that
// arrive before the owner is known (the first moments after a start) wait for
// it and are then judged by the same rules.
class FreedesktopNotifier : public QObject
{
    Q_OBJECT

public:
    struct Notification
    {
        QString appName;
        QString appIcon; // an icon name or the path of an image file
        QString summary;
        QString body; // plain text; escaped here, since servers may read markup
        QStringList actions; // identifier, title, identifier, title, ...
        QVariantMap hints;
        uint replacesId = 0;
    };

    explicit FreedesktopNotifier(QDBusConnection bus, QObject *parent = nullptr);

    // False without a session bus: then nothing is shown and nothing fails.
    bool hasBus() const;

    // done receives the server's id and unique bus name, or 0 when nothing
    // was shown.
    void notify(const Notification &notification,
                std::function<void(uint id, const QString &server)> done);
    // Closes the notification when server is still the one running: ids of
    // an earlier server may now name another application's notification.
    void close(uint id, const QString &server);
    // The unique bus name of the running server; empty when none is known.
    QString serverName() const { return m_owner; }
    // A notification this application asked server for before a restart:
    // its actions count again while that server runs.
    void adoptIssued(uint id, const QString &server);

signals:
    void actionInvoked(uint id, const QString &actionKey);
    void notificationClosed(uint id);

private slots:
    void onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &message);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage &message);
    void onOwnerChanged(const QString &service, const QString &oldOwner, const QString &newOwner);

private:
    // A signal from the server, as it came or as it waited for the owner.
    struct ServerSignal
    {
        QString sender;
        uint id = 0;
        QString actionKey;
        bool closed = false; // a NotificationClosed signal, not an action
    };
    bool fromServer(const ServerSignal &signal) const;
    // Holds the signal until the owner is known, else acts on it now.
    void receive(ServerSignal signal);
    void act(const ServerSignal &signal);
    // Runs the closes and signals that waited for the server's name.
    void ownerKnown();
    // A new server: ids of earlier ones mean nothing to it.
    void setOwner(const QString &owner);
    void warnOnce(const QString &error);

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher = nullptr;
    QString m_owner;
    // (server, id) of the notifications asked for, now or before a restart;
    // only those of the running server are kept.
    QSet<QPair<QString, uint>> m_issued;
    bool m_warned = false;
    bool m_ownerAsked = false;
    QList<QPair<uint, QString>> m_closeLater;
    QList<ServerSignal> m_signalsLater;
};
