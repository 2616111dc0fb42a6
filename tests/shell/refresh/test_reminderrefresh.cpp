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

// Checks that a ReminderRefresh built on the fixture's scheduler turns change notices and setting
// changes into rebuilds of the pending notifications, as seen by the fake notification center. A
// rebuild is counted by the midnight-badge request it adds, and an event's reminder is found by
// mapping each pending identifier back to an event key. The first test merges several notices into
// one rebuild and checks lookAtSettings. The parameterised suite changes one read setting per case
// and checks both the rebuild count and what the reminders then hold.
class ReminderRefreshTest : public ShellTest
{
protected:
    // The rebuilds so far: each schedules the midnight badge anew.
    qsizetype rebuilds() const
    {
        // Counts over every request added so far, not over the pending ones, so the count grows by
        // one with each rebuild.
        return std::count_if(notifications->added.cbegin(), notifications->added.cend(),
                             [](const NotificationRequest &r) { return r.identifier == LocalNotifManager::kZeroEventIdentifier; });
    }

    // Maps each pending identifier back to an event key and compares it with eventKey.
    bool hasReminderOf(const QString &eventKey) const
    {
        const QStringList identifiers = notifications->pendingIdentifiers();
        return std::any_of(identifiers.cbegin(), identifiers.cend(), [&](const QString &identifier) {
            return InterlactiveNotificationManager::eventKeyFromRequestIdentifier(identifier) == eventKey;
        });
    }

    // Band reminders are found by their identifier prefix alone.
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
    // A notification already shown to the user, checked after the rebuild to be still delivered.
    notifications->delivered = QStringList{QStringLiteral("seen")};

    // A save: the store's notice, the tables' and another device's, one of
    // them from another thread.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(EventStore::changedNotification());
    // The thread is joined before going on, so this notice is posted before the third one and
    // before time advances.
    std::thread([&center] { center.post(PostNames::NOTIFICATION_SEND_WATCH); }).join();
    center.post(PostNames::NOTIFICATION_ICLOUD_DID_CHANGE_EXTERNALLY);
    // Stops 50 ms short of the merge delay; the next 0.1 s crosses it by 50 ms, which shows the
    // rebuild waits for the whole delay and no longer.
    advance(ReminderRefresh::kMergeMs / 1000.0 - 0.05);
    EXPECT_EQ(rebuilds(), 0) << "not before the while is over";
    EXPECT_TRUE(refresh.isPending());
    advance(0.1);
    EXPECT_EQ(rebuilds(), 1) << "one for the three";
    EXPECT_TRUE(hasReminderOf(callKey)) << notifications->pendingIdentifiers().join(' ').toStdString();
    EXPECT_EQ(notifications->deliveredNotificationIdentifiers(), QStringList{"seen"}) << "what the user sees stays";
    // A further second shows that the three merged notices leave no second rebuild behind.
    advance(1);
    EXPECT_EQ(rebuilds(), 1);

    // The settings: unchanged, nothing; the reminders switched off, or a
    // band switched on, a rebuild each.
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 1);
    // Mode 0 turns the reminders off; the rebuild comes only after the next lookAtSettings and the
    // advance that follows it.
    settings()->setInteger(0, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE);
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 2);
    EXPECT_FALSE(hasReminderOf(callKey));
    // Turning the band on makes a third rebuild, and a band request appears among the pending
    // ones.
    settings()->setBool(true, SettingsKeys::USERDEF_SETTINGS_ALARM3_NIGHT);
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 3);
    EXPECT_TRUE(hasBandReminder());
}


// Each setting a rebuild reads, changed while the window stays in front:
// one rebuild at the next look, and the reminders follow the change.
enum class ReadSetting { Mode, BandSwitch, BandTime, CalendarsChosen, Language };

// name labels the case in test names and printouts; setting picks the setting the case changes.
struct SettingRow
{
    const char *name;
    ReadSetting setting;
};

// Lets gtest print a row by its name instead of its raw bytes when a case fails.
void PrintTo(const SettingRow &row, std::ostream *out)
{
    *out << row.name;
}

// One row per ReadSetting value, so each setting gets its own test case.
const SettingRow kSettingRows[] = {
    {"Mode", ReadSetting::Mode},
    {"BandSwitch", ReadSetting::BandSwitch},
    {"BandTime", ReadSetting::BandTime},
    {"CalendarsChosen", ReadSetting::CalendarsChosen},
    {"Language", ReadSetting::Language},
};

class ReminderRefreshSettings : public ReminderRefreshTest, public ::testing::WithParamInterface<SettingRow>
{
protected:
    QList<NotificationRequest> bandReminders() const
    {
        QList<NotificationRequest> bands;
        for (const NotificationRequest &request : notifications->pendingNotificationRequests()) {
            if (request.identifier.startsWith(LocalNotifManager::kBandIdentifierPrefix))
                bands.append(request);
        }
        return bands;
    }
};

TEST_P(ReminderRefreshSettings, AChangeMakesOneRebuildAtTheNextLook)
{
    // Reminders for every timed event and the band are both on, so each of the five changes has
    // something to alter.
    settings()->setInteger(2, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE); // every timed event
    settings()->setBool(true, SettingsKeys::USERDEF_SETTINGS_ALARM3_NIGHT);
    settings()->setInteger(44, SettingsKeys::USERDEF_ZURASI_TIMEZONE4); // 22:00
    addEvent("call", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    // The meeting goes into the work calendar, while the call's reminder later shows what stays
    // when only home is chosen.
    setup->addEvent(QStringLiteral("work"), QStringLiteral("meeting"), at(2024, 3, 20, 14), at(2024, 3, 20, 15));
    const QString callKey = InterlactiveNotificationManager::eventKeyWithEvent(findEvent("call", at(2024, 3, 20, 11)));
    const QString meetingKey =
        InterlactiveNotificationManager::eventKeyWithEvent(findEvent("meeting", at(2024, 3, 20, 14)));
    ReminderRefresh refresh(*scheduler);
    // The request, then a second's advance, makes the first rebuild, so the count is one before
    // any setting changes.
    refresh.request();
    advance(1);
    refresh.lookAtSettings(); // the first look only takes them in
    ASSERT_EQ(rebuilds(), 1);
    ASSERT_TRUE(hasReminderOf(callKey));
    ASSERT_TRUE(hasReminderOf(meetingKey));
    ASSERT_EQ(bandReminders().size(), 1);
    // Kept so the fire date and body after the change can be compared with it.
    const NotificationRequest bandBefore = bandReminders().constFirst();

    switch (GetParam().setting) {
    case ReadSetting::Mode:
        settings()->setInteger(0, SettingsKeys::USERDEF_SETTINGS_NOTIFICATIONMODE);
        break;
    case ReadSetting::BandSwitch:
        settings()->setBool(false, SettingsKeys::USERDEF_SETTINGS_ALARM3_NIGHT);
        break;
    case ReadSetting::BandTime:
        settings()->setInteger(40, SettingsKeys::USERDEF_ZURASI_TIMEZONE4); // 20:00
        break;
    case ReadSetting::CalendarsChosen:
        // As the choice screen saves it.
        settings()->userDefault()->setValue(SettingsKeys::choiceCalendarName, QStringList{"home"});
        // Run after writing the choice, so the rebuild at the next look uses the new list.
        manager()->resetSelectedCalList();
        break;
    case ReadSetting::Language:
        setLanguage(QStringLiteral("ja"));
        break;
    }
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 2);
    // A second look with nothing changed since must not rebuild again.
    refresh.lookAtSettings();
    advance(1);
    EXPECT_EQ(rebuilds(), 2) << "unchanged since";

    const QList<NotificationRequest> bands = bandReminders();
    switch (GetParam().setting) {
    case ReadSetting::Mode:
        EXPECT_FALSE(hasReminderOf(callKey));
        EXPECT_FALSE(hasReminderOf(meetingKey));
        break;
    case ReadSetting::BandSwitch:
        EXPECT_TRUE(bands.isEmpty());
        break;
    case ReadSetting::BandTime:
        ASSERT_EQ(bands.size(), 1);
        // For example, 22:00 before becomes 20:00: the same fire date less 2 * 3600 seconds.
        EXPECT_EQ(bands.constFirst().fireDate, bandBefore.fireDate.addSecs(-2 * 3600));
        break;
    case ReadSetting::CalendarsChosen:
        EXPECT_TRUE(hasReminderOf(callKey));
        EXPECT_FALSE(hasReminderOf(meetingKey)) << "a calendar taken out reminds no more";
        break;
    case ReadSetting::Language:
        ASSERT_EQ(bands.size(), 1);
        // The body must change and contain the Japanese text, which shows the rebuild read the new
        // language.
        EXPECT_NE(bands.constFirst().content.body, bandBefore.content.body);
        EXPECT_TRUE(bands.constFirst().content.body.contains(QStringLiteral("予定"))) << bands.constFirst().content.body.toStdString();
        break;
    }
}

// Names each instance after its row, for example
// Settings/ReminderRefreshSettings.AChangeMakesOneRebuildAtTheNextLook/BandTime.
INSTANTIATE_TEST_SUITE_P(Settings, ReminderRefreshSettings, ::testing::ValuesIn(kSettingRows),
                         [](const ::testing::TestParamInfo<SettingRow> &info) { return std::string(info.param.name); });

} // namespace
