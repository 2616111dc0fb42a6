#pragma once

#include <QDBusConnection>
#include <QString>

// The application's badge on docks and launchers that follow the launcher
// entry signal (com.canonical.Unity.LauncherEntry). Without a bus it does
// nothing.
class LauncherEntryBadge
{
public:
    LauncherEntryBadge(QDBusConnection bus, QString desktopEntry);

    // 0 hides the badge.
    void show(int count);

private:
    QDBusConnection m_bus;
    QString m_desktopEntry;
};
