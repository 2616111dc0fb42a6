#pragma once

#include <QString>

#include <gtest/gtest.h>

// A session bus of this test process alone: tests running side by side each
// own org.freedesktop.Notifications on their own bus, and no installed
// service is started on demand. Call start() before the first connection to
// the session bus; it sets DBUS_SESSION_BUS_ADDRESS for the process.
namespace privatebus {

// False (with a reason) when no bus daemon could be started.
bool start(QString *reason = nullptr);
void stop();

// The bus for a whole test program: cases skip with reason when started is false.
class TestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { started = start(&reason); }
    void TearDown() override { stop(); }

    static inline bool started = false;
    static inline QString reason;
};

} // namespace privatebus
