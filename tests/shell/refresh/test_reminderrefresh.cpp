// The reminders follow every change while the window stays in front: the
// notices of a short while, from any thread, make one rebuild; a change of
// the settings they are made from counts at the next look; a notification
// the user sees stays.
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/reminders/localnotifmanager.h"
#include "core/settings/settingskeys.h"
#include "shell/refresh/reminderrefresh.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/fakeusernotificationcenter.h"

#include <thread>

namespace {

class ReminderRefreshTest : public ShellTest
{
protected:
    // The rebuilds so far: each schedules the midnight badge anew.
    qsizetype rebuilds() const
    {
        return std::count_if(notifications->added.cbegin(), notifications->added.cend(),
                             [](const NotificationRequest &r) { return r.identifier == LocalNotifManager::kZeroEventIdentifier; });
    }

    bool hasReminderOf(const QString &eventKey) const
    {
        const QStringList identifiers = notifications->pendingIdentifiers();
        return std::any_of(identifiers.cbegin(), identifiers.cend(), [&](const QString &identifier) {
            return InterlactiveNotificationManager::eventKeyFromRequestIdentifier(identifier) == eventKey;
        });
    }

    bool hasBandReminder() const
    {
        const QStringList identifiers = notifications->pendingIdentifiers();
        return std::any_of(identifiers.cbegin(), identifiers.cend(), [](const QString &identifier) {
            return identifier.startsWith(LocalNotifManager::kBandIdentifierPrefix);
        });
    }
};

TEST_F(ReminderRefreshTest, TheNoticesOfAWhileMakeOneRebuildAndTheSettingsCountAtTheNextLook)
{
    settings()->setInteger(2, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE); // every timed event
    addEvent("call", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    const CalendarEvent call = findEvent("call", at(2024, 3, 20, 11));
    const QString callKey = InterlactiveNotificationManager::eventKeyWithEvent(call);
    ReminderRefresh refresh(*scheduler);
    refresh.observe();
    refresh.lookAtSettings(); // the first look only takes them in
    notifications->delivered = QStringList{QStringLiteral("seen")};

    // A save: the store's notice, the tables' and another device's, one of
    // them from another thread.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(EventStore::changedNotification());
    std::thread([&center] { center.post(PostNames::NOTIFICATION_SEND_WATCH); }).join();
    center.post(PostNames::NOTIFICATION_ICLOUD_DID_CHANGE_EXTERNALLY);
    advance(ReminderRefresh::kMergeMs / 1000.0 - 0.05);
    EXPECT_EQ(rebuilds(), 0) << "not before the while is over";
    EXPECT_TRUE(refresh.isPending());
    advance(0.1);
    EXPECT_EQ(rebuilds(), 1) << "one for the three";
    EXPECT_TRUE(hasReminderOf(callKey)) << notifications->pendingIdentifiers().join(' ').toStdString();
    EXPECT_EQ(notifications->deliveredNotificationIdentifiers(), QStringList{"seen"}) << "what the user sees stays";
    advance(1);
    EXPECT_EQ(rebuilds(), 1);

    // The settings: unchanged, nothing; the reminders switched off, or a
    // band switched on, a rebuild each.
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 1);
    settings()->setInteger(0, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE);
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 2);
    EXPECT_FALSE(hasReminderOf(callKey));
    settings()->setBool(true, SettingsKeys::USERDEF_SETTINGS_ALARM3_NIGHT);
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 3);
    EXPECT_TRUE(hasBandReminder());
}

} // namespace
