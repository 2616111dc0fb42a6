#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification server on the session bus for tests. It owns
// org.freedesktop.Notifications from a connection of its own, so that its
// messages carry a sender different from the application's connection.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown
    {
        uint id = 0;
        QString appName;
        QString appIcon;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    explicit FakeNotificationServer(const QString &connectionName = QStringLiteral("fake-notifications"));
    ~FakeNotificationServer() override;

    // False when the bus or the name is not available.
    bool start();

    QList<Shown> shown;
    QList<uint> closed;

    // The server's signals, sent from its own connection.
    void sendActionInvoked(uint id, const QString &actionKey);
    void sendNotificationClosed(uint id, uint reason = 2);
    // The same signal sent from another connection, as an impostor would.
    static void sendActionInvokedFrom(const QString &connectionName, uint id, const QString &actionKey);

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

private:
    QString m_connectionName;
    QDBusConnection m_bus;
    uint m_nextId = 1;
    bool m_registered = false;
};
