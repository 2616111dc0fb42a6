#include "tests/support/fakenotificationserver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage actionSignal(uint id, const QString &actionKey)
{
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName,
                                                     QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    return signal;
}

} // namespace

FakeNotificationServer::FakeNotificationServer(const QString &connectionName)
    : m_connectionName(connectionName),
      m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
{
}

FakeNotificationServer::~FakeNotificationServer()
{
    if (m_registered) {
        m_bus.unregisterObject(objectPath);
        m_bus.unregisterService(serviceName);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool FakeNotificationServer::start()
{
    if (!m_bus.isConnected())
        return false;
    m_registered = m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots)
                   && m_bus.registerService(serviceName);
    return m_registered;
}

void FakeNotificationServer::sendActionInvoked(uint id, const QString &actionKey)
{
    m_bus.send(actionSignal(id, actionKey));
}

void FakeNotificationServer::sendNotificationClosed(uint id, uint reason)
{
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName,
                                                     QStringLiteral("NotificationClosed"));
    signal << id << reason;
    m_bus.send(signal);
}

void FakeNotificationServer::sendActionInvokedFrom(const QString &connectionName, uint id,
                                                   const QString &actionKey)
{
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    other.send(actionSignal(id, actionKey));
}

uint FakeNotificationServer::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                    const QString &summary, const QString &body,
                                    const QStringList &actions, const QVariantMap &hints, int)
{
    Shown entry;
    entry.id = replacesId != 0 ? replacesId : m_nextId++;
    entry.appName = appName;
    entry.appIcon = appIcon;
    entry.replacesId = replacesId;
    entry.summary = summary;
    entry.body = body;
    entry.actions = actions;
    entry.hints = hints;
    shown.append(entry);
    return entry.id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    closed.append(id);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}
