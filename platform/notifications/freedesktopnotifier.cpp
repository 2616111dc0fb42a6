#include "platform/notifications/freedesktopnotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>

#include <utility>

// Debug lines (signals not ours) only when asked for through QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcNotifier, "plovik.notifications.dbus", QtInfoMsg)

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
constexpr int maxIssued = 4096;
// Signals kept while the server's name is asked for: more is no click.
constexpr int maxSignalsLater = 64;

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    if (!hasBus())
        return;

    m_watcher = new QDBusServiceWatcher(serviceName, m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &FreedesktopNotifier::onOwnerChanged);

    // Signals are taken from any sender and filtered by their sender here.
    m_bus.connect(QString(), objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString, QDBusMessage)));
    m_bus.connect(QString(), objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint, QDBusMessage)));

    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    auto *watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage(ask) << serviceName), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QString> reply = *call;
        if (!reply.isError() && m_owner.isEmpty())
            setOwner(reply.value());
        call->deleteLater();
        ownerKnown();
    });
}

bool FreedesktopNotifier::hasBus() const
{
    return m_bus.isConnected();
}

void FreedesktopNotifier::notify(const Notification &notification,
                                 std::function<void(uint, const QString &)> done)
{
    if (!hasBus()) {
        if (done)
            done(0, QString());
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                       QStringLiteral("Notify"));
    call << notification.appName << notification.replacesId << notification.appIcon << notification.summary
         << notification.body.toHtmlEscaped() << notification.actions << notification.hints
         << qint32(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher *pending) {
                pending->deleteLater();
                const QDBusPendingReply<uint> reply = *pending;
                if (reply.isError()) {
                    warnOnce(reply.error().message());
                    if (done)
                        done(0, QString());
                    return;
                }
                // The answer comes from whoever owns the name now.
                const QString sender = reply.reply().service();
                if (!sender.isEmpty() && sender != m_owner) {
                    setOwner(sender);
                    ownerKnown();
                }
                const uint id = reply.value();
                if (m_issued.size() >= maxIssued)
                    m_issued.clear();
                m_issued.insert({m_owner, id});
                if (done)
                    done(id, m_owner);
            });
}

void FreedesktopNotifier::close(uint id, const QString &server)
{
    if (!hasBus() || id == 0 || server.isEmpty())
        return;
    if (!m_ownerAsked) {
        m_closeLater.append({id, server});
        return;
    }
    if (server != m_owner)
        return;
    m_issued.remove({server, id});
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void FreedesktopNotifier::ownerKnown()
{
    m_ownerAsked = true;
    const auto waiting = std::exchange(m_closeLater, {});
    for (const auto &[id, server] : waiting)
        close(id, server);
    const auto signalsLater = std::exchange(m_signalsLater, {});
    for (const ServerSignal &signal : signalsLater)
        act(signal);
}

void FreedesktopNotifier::adoptIssued(uint id, const QString &server)
{
    if (id == 0 || server.isEmpty() || (!m_owner.isEmpty() && server != m_owner) || m_issued.size() >= maxIssued)
        return;
    m_issued.insert({server, id});
}

void FreedesktopNotifier::setOwner(const QString &owner)
{
    m_owner = owner;
    m_issued.removeIf([&](const QPair<QString, uint> &issued) { return issued.first != owner; });
}

bool FreedesktopNotifier::fromServer(const ServerSignal &signal) const
{
    return !m_owner.isEmpty() && signal.sender == m_owner && m_issued.contains({m_owner, signal.id});
}

void FreedesktopNotifier::receive(ServerSignal signal)
{
    if (m_ownerAsked) {
        act(signal);
        return;
    }
    if (m_signalsLater.size() >= maxSignalsLater) {
        qCDebug(lcNotifier) << "ignored a signal from" << signal.sender << "while the server was unknown";
        return;
    }
    m_signalsLater.append(std::move(signal));
}

void FreedesktopNotifier::act(const ServerSignal &signal)
{
    if (!fromServer(signal)) {
        qCDebug(lcNotifier) << "ignored a signal from" << signal.sender;
        return;
    }
    if (!signal.closed) {
        emit actionInvoked(signal.id, signal.actionKey);
        return;
    }
    m_issued.remove({m_owner, signal.id});
    emit notificationClosed(signal.id);
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString &actionKey,
                                          const QDBusMessage &message)
{
    receive({message.service(), id, actionKey, false});
}

void FreedesktopNotifier::onNotificationClosed(uint id, uint, const QDBusMessage &message)
{
    receive({message.service(), id, QString(), true});
}

void FreedesktopNotifier::onOwnerChanged(const QString &, const QString &, const QString &newOwner)
{
    setOwner(newOwner);
    ownerKnown();
}

void FreedesktopNotifier::warnOnce(const QString &error)
{
    if (m_warned)
        return;
    m_warned = true;
    qCWarning(lcNotifier) << "no desktop notification server; reminders are kept but not shown:"
                          << error;
}
