#pragma once

#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "tests/support/environmentfixture.h"

#include <gtest/gtest.h>

// Settings in memory, a fake notification centre and a clock standing at
// Tuesday 10 March 2026, 06:30.
class ReminderTest : public EnvironmentTest
{
protected:
    ReminderTest() { clock->set(at(2026, 3, 10, 6, 30)); }

    static std::shared_ptr<UserDefManager> settings() { return UserDefManager::sharedManager(); }

    std::shared_ptr<FakeUserNotificationCenter> &center = notifications;
};
