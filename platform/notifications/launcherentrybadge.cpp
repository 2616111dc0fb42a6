#include "platform/notifications/launcherentrybadge.h"

#include <QDBusMessage>
#include <QVariantMap>

LauncherEntryBadge::LauncherEntryBadge(QDBusConnection bus, QString desktopEntry)
    : m_bus(std::move(bus)), m_desktopEntry(std::move(desktopEntry))
{
}

void LauncherEntryBadge::show(int count)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/plovik"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    const QVariantMap properties{{QStringLiteral("count"), qint64(qMax(0, count))},
                                 {QStringLiteral("count-visible"), count > 0}};
    signal << QStringLiteral("application://") + m_desktopEntry << properties;
    m_bus.send(signal);
}
