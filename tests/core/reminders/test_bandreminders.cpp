#include "core/reminders/interlactivenotificationmanager.h"
#include "core/reminders/localnotifmanager.h"
#include "core/store/calendarevent.h"
#include "tests/core/reminders/reminderfixture.h"
#include "tests/support/dates.h"

namespace {

const char *const switches[] = {"USERDEF_SETTINGS_ALARM3_MORNING", "USERDEF_SETTINGS_ALARM3_AFTERNOON",
                                "USERDEF_SETTINGS_ALARM3_EVENING", "USERDEF_SETTINGS_ALARM3_NIGHT"};
const char *const codes[] = {"USERDEF_ZURASI_TIMEZONE1", "USERDEF_ZURASI_TIMEZONE2",
                             "USERDEF_ZURASI_TIMEZONE3", "USERDEF_ZURASI_TIMEZONE4"};

class BandReminderTest : public ReminderTest
{
protected:
    void SetUp() override
    {
        ReminderTest::SetUp();
        for (const char *key : switches)
            settings()->setBool(false, QString::fromLatin1(key));
    }

    void band(int index, bool on, int code)
    {
        settings()->setBool(on, QString::fromLatin1(switches[index]));
        settings()->setInteger(code, QString::fromLatin1(codes[index]));
    }
};

TEST_F(BandReminderTest, WithNoBandOnOnlyTheMidnightBadgeRemains)
{
    NotificationRequest old;
    old.identifier = QStringLiteral("20260310_12:00:00 :cal:1");
    old.fireDate = clock->now().addSecs(3600);
    center->addNotificationRequest(old);
    center->delivered = QStringList{QStringLiteral("ALARM3_6")};
    LocalNotifManager::sharedManager()->setTomBudgeNumber(5);

    LocalNotifManager::sharedManager()->resetNotification();

    ASSERT_EQ(center->pendingIdentifiers(), QStringList{QStringLiteral("ZEROEVENT")});
    EXPECT_TRUE(center->delivered.isEmpty());
    const NotificationRequest zero = center->pendingRequest(QStringLiteral("ZEROEVENT"));
    EXPECT_EQ(zero.fireDate, at(2026, 3, 11, 0, 0));
    EXPECT_EQ(zero.content.badge, 5);
    EXPECT_TRUE(zero.content.body.isEmpty());
    EXPECT_TRUE(zero.content.title.isEmpty());
}

TEST_F(BandReminderTest, BandsGetTheirTimesAndBodiesInBothLanguages)
{
    struct Case
    {
        const char *language;
        QStringList bodies;
    };
    const Case cases[] = {
        {"en", {"Morning", "Afternoon", "Evening", "Night"}},
        {"ja", {"朝の予定確認", "昼の予定確認", "夕方の予定確認", "夜の予定確認"}},
    };
    band(0, true, 18); // 09:00
    band(1, true, 25); // 12:30
    band(2, true, 36); // 18:00
    band(3, true, 45); // 22:30
    const QStringList identifiers{"ALARM3_9", "ALARM3_12", "ALARM3_18", "ALARM3_22"};
    const QList<QTime> times{QTime(9, 0), QTime(12, 30), QTime(18, 0), QTime(22, 30)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        setLanguage(QString::fromLatin1(c.language));
        LocalNotifManager::sharedManager()->resetNotification();
        EXPECT_EQ(center->pendingIdentifiers(), QStringList{QStringLiteral("ZEROEVENT")} + identifiers);
        for (int i = 0; i < identifiers.size(); ++i) {
            const NotificationRequest request = center->pendingRequest(identifiers[i]);
            EXPECT_EQ(request.content.body, c.bodies[i]);
            EXPECT_TRUE(request.content.title.isEmpty());
            EXPECT_EQ(request.content.sound, QStringLiteral("TAMF_decide10.caf"));
            EXPECT_EQ(request.fireDate, QDateTime(QDate(2026, 3, 10), times[i]));
        }
    }
}

TEST_F(BandReminderTest, MorningAtCode18IsNineOClockAlone)
{
    band(0, true, 18);
    band(2, false, 36);
    LocalNotifManager::sharedManager()->resetNotification();
    EXPECT_EQ(center->pendingIdentifiers(), (QStringList{"ZEROEVENT", "ALARM3_9"}));
    EXPECT_EQ(center->pendingRequest(QStringLiteral("ALARM3_9")).fireDate,
              at(2026, 3, 10, 9, 0));
}

TEST_F(BandReminderTest, TwoBandsInOneHourShareTheirIdentifier)
{
    band(0, true, 22); // 11:00
    band(1, true, 23); // 11:30
    LocalNotifManager::sharedManager()->resetNotification();
    EXPECT_EQ(center->pendingIdentifiers(), (QStringList{"ZEROEVENT", "ALARM3_11"}));
    const NotificationRequest kept = center->pendingRequest(QStringLiteral("ALARM3_11"));
    EXPECT_EQ(kept.content.body, QStringLiteral("Afternoon"));
    EXPECT_EQ(kept.fireDate, at(2026, 3, 10, 11, 30));
}

TEST_F(BandReminderTest, LegacyNotificationsAreCancelledOnlyWhenThereAreAny)
{
    center->legacyCount = 2;
    LocalNotifManager::sharedManager()->cancelAllNotif();
    EXPECT_EQ(center->legacyCount, 0);
}

class InteractiveReminderTest : public ReminderTest
{
};

CalendarEvent savedEvent(const QString &identifier, const QString &title, const QDateTime &start)
{
    CalendarEvent event;
    event.setTitle(title);
    event.setStartDate(start);
    event.setEndDate(start.addSecs(3600));
    CalendarEvent::StoreState state;
    state.eventIdentifier = identifier;
    state.occurrenceDate = start;
    event.setStoreState(state);
    return event;
}

TEST_F(InteractiveReminderTest, CategoryCarriesBothActionsWithLocalisedTitles)
{
    setLanguage(QStringLiteral("ja"));
    InterlactiveNotificationManager::sharedInstance()->initialize();
    ASSERT_EQ(center->categories.size(), 1);
    const NotificationCategory category = center->categories.first();
    EXPECT_EQ(category.identifier, QStringLiteral("NOTIFCATEGORY_ENKI"));
    ASSERT_EQ(category.actions.size(), 2);
    EXPECT_EQ(category.actions[0].identifier, QStringLiteral("NOTIFCATEGORY_ENKI_CHECK"));
    EXPECT_EQ(category.actions[0].title, L(QStringLiteral("Complete")));
    EXPECT_EQ(category.actions[1].identifier, QStringLiteral("NOTIFCATEGORY_ENKI_1HOUR"));
    EXPECT_EQ(category.actions[1].title, L(QStringLiteral("1hour")));
    EXPECT_EQ(category.intentIdentifiers, QStringList{QStringLiteral("NOTIFCATEGORY_ENKI")});
}

TEST_F(InteractiveReminderTest, EventReminderIsNamedByItsOccurrenceKey)
{
    auto manager = InterlactiveNotificationManager::sharedInstance();
    const QDateTime start(QDate(2026, 3, 10), QTime(10, 0));
    const CalendarEvent event = savedEvent(QStringLiteral("work:UID-1"), QStringLiteral("<Dentist>"), start);

    EXPECT_TRUE(manager->postEnkiNotificationWithEvent(event, start));
    EXPECT_TRUE(manager->postEnkiNotificationWithEvent(event, start.addSecs(-900), 1));
    const QString key = QStringLiteral("20260310_10:00:00 :UID-1");
    EXPECT_EQ(center->pendingIdentifiers(), (QStringList{key, QStringLiteral("A1 ") + key}));
    const NotificationRequest request = center->pendingRequest(key);
    EXPECT_EQ(request.content.body, QStringLiteral("<Dentist>"));
    EXPECT_EQ(request.content.categoryIdentifier, QStringLiteral("NOTIFCATEGORY_ENKI"));
    EXPECT_EQ(request.content.sound, NotificationContent::defaultSound());
    EXPECT_EQ(request.fireDate, start);
    EXPECT_EQ(center->pendingRequest(QStringLiteral("A1 ") + key).fireDate, start.addSecs(-900));

    // A later post at the same index replaces the pending reminder.
    EXPECT_TRUE(manager->postEnkiNotificationWithEvent(event, start.addSecs(60)));
    EXPECT_EQ(center->pendingIdentifiers().size(), 2);

    CalendarEvent unsaved;
    unsaved.setStartDate(start);
    EXPECT_FALSE(manager->postEnkiNotificationWithEvent(unsaved, start));
}

TEST_F(InteractiveReminderTest, RequestIdentifiersGiveTheEventKeyBack)
{
    const QString key = QStringLiteral("20260310_10:00:00 :UID-1");
    const struct
    {
        QString identifier;
        QString eventKey;
    } cases[] = {
        {key, key},
        {QStringLiteral("A1 ") + key, key},
        {QStringLiteral("A12 ") + key, key},
        {QStringLiteral("A1 not a key"), QStringLiteral("A1 not a key")},
        {QStringLiteral("ALARM3_9"), QStringLiteral("ALARM3_9")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InterlactiveNotificationManager::eventKeyFromRequestIdentifier(c.identifier), c.eventKey)
            << c.identifier.toStdString();
    EXPECT_EQ(InterlactiveNotificationManager::requestIdentifier(key, 0), key);
}

} // namespace
