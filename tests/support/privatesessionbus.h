#pragma once

#include <QString>

// A session bus of this test process alone: tests running side by side each
// own org.freedesktop.Notifications on their own bus, and no installed
// service is started on demand. Call start() before the first connection to
// the session bus; it sets DBUS_SESSION_BUS_ADDRESS for the process.
namespace privatebus {

// False (with a reason) when no bus daemon could be started.
bool start(QString *reason = nullptr);
void stop();

} // namespace privatebus
