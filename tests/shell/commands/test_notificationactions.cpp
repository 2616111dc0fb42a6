// Reminder actions and the take-over of what other programs left in the
// app-group store: ticks, the command queue.
#include "core/checks/keyutil.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/store/eventalarm.h"
#include "core/settings/gudmanager.h"
#include "core/settings/settingskeys.h"
#include "shell/commands/extcommands.h"
#include "shell/commands/todaychanges.h"
#include "shell/commands/notificationactions.h"
#include "tests/core/moves/movefixture.h"
#include "tests/support/logcapture.h"

namespace {

const QString &kCheck = InterlactiveNotificationManager::kActionCheck;
const QString &kOneHour = InterlactiveNotificationManager::kActionOneHour;

class NotificationActionsTest : public MoveTest
{
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        // A reminder at every event's start.
        settings()->setInteger(2, "USERDEF_SETTINGS_NOTIFICATIONMODE");
    }

    static QString keyOf(const CalendarEvent &event) { return InterlactiveNotificationManager::eventKeyWithEvent(event); }

    std::shared_ptr<GudManager> gud() { return GudManager::sharedManager(); }

    // The queue's moves run after the pass, as the application runs them.
    TodayChanges changes{[this](const QString &key, const QDateTime &) { laterMoves.append(key); },
                         [](const std::function<void()> &work) { work(); }};
    NotificationActions actions;
    QStringList laterMoves;
};

TEST_F(NotificationActionsTest, OneHourMovesATimedEventFromNowOrFromItsStart)
{
    const struct
    {
        int baseMode; // USERDEF_ZURASI_TIME_MODE
        QDateTime start;
    } cases[] = {{0, at(2024, 3, 20, 11, 20)}, {1, at(2024, 3, 20, 11, 0)}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.baseMode);
        clock->set(at(2024, 3, 20, 10, 20));
        settings()->setInteger(c.baseMode, "USERDEF_ZURASI_TIME_MODE");
        const QString title = QStringLiteral("call %1").arg(++n);
        const CalendarEvent event = addEvent(title, at(2024, 3, 20, 10), at(2024, 3, 20, 10, 45));
        manager()->clearEventCashe(); // as the store's change notice does
        actions.didReceiveNotificationResponse(keyOf(event), kOneHour);
        const CalendarEvent moved = findEvent(title, c.start);
        EXPECT_EQ(moved.endDate(), c.start.addSecs(45 * 60));
        // Its reminder stands at the new start; none is left at the old one.
        EXPECT_FALSE(notifications->pendingRequest(keyOf(moved)).identifier.isEmpty());
        EXPECT_TRUE(notifications->pendingRequest(keyOf(event)).identifier.isEmpty());
    }
}

TEST_F(NotificationActionsTest, OneHourMovesAnAllDayEventByOneCalendarDay)
{
    // Into the change to summer time: still a whole day, from midnight.
    const CalendarEvent event = addEvent("holiday", at(2024, 3, 30, 0), at(2024, 3, 30, 23, 59, 59), true);
    ASSERT_TRUE(actions.doMoveEventKey(keyOf(event)));
    const CalendarEvent moved = findEvent("holiday", at(2024, 3, 31, 0));
    EXPECT_TRUE(moved.isAllDay());
    EXPECT_EQ(moved.endDate(), at(2024, 3, 31, 23, 59, 59));
}

TEST_F(NotificationActionsTest, OneHourCarriesTheStarOfTheLiveTableAndWithdrawsOldReminders)
{
    const CalendarEvent event = addEvent("report", at(2024, 3, 20, 14), at(2024, 3, 20, 15));
    manager()->setStarWithEvent(event);
    // The app-group copy is older and knows nothing of the star.
    gud()->setObject(QVariantMap{}, SettingsKeys::GUD_STARS);
    // A second alarm's reminder of the old start.
    InterlactiveNotificationManager::sharedInstance()->postEnkiNotificationWithEvent(event, at(2024, 3, 20, 13, 45), 1);
    ASSERT_EQ(notifications->pendingIdentifiers().size(), 1);

    actions.didReceiveNotificationResponse(InterlactiveNotificationManager::requestIdentifier(keyOf(event), 1), kOneHour);
    const CalendarEvent moved = findEvent("report", at(2024, 3, 20, 11));
    EXPECT_TRUE(manager()->getStarWithEvent(moved));
    EXPECT_FALSE(manager()->getStarWithEventkey(keyOf(event)));
    EXPECT_EQ(notifications->pendingIdentifiers(), QStringList{keyOf(moved)});
    // The queue holds no second move of it.
    EXPECT_TRUE(UtilExtEvent::getCommandArray().isEmpty());
}

TEST_F(NotificationActionsTest, AFailedCommitLeavesEventAndStarWhereTheyWere)
{
    const CalendarEvent event = addEvent("report", at(2024, 3, 20, 14), at(2024, 3, 20, 15));
    manager()->setStarWithEvent(event);
    store().failNextCommit(StoreError::make(StoreError::IoFailure));
    EXPECT_FALSE(actions.doMoveEventKey(keyOf(event)));
    EXPECT_TRUE(manager()->getStarWithEventkey(keyOf(event)));
    EXPECT_EQ(findEvent("report", at(2024, 3, 20, 14)).endDate(), at(2024, 3, 20, 15));
}

TEST_F(NotificationActionsTest, CompleteIsRecordedAndTakenOverAtTheNextActivation)
{
    settings()->setInteger(1, "USERDEF_C2A_ON");
    settings()->setInteger(1, "USERDEF_C2A_TIME"); // the start moves to the tick
    const CalendarEvent event = addEvent("laundry", at(2024, 3, 20, 9), at(2024, 3, 20, 9, 30));
    int recorded = 0;
    actions.setOnCheckRecorded([&recorded] { ++recorded; });

    clock->set(at(2024, 3, 20, 10, 5));
    actions.didReceiveNotificationResponse(keyOf(event), kCheck);
    EXPECT_EQ(recorded, 1);
    EXPECT_FALSE(manager()->getCheckWithEventkey(keyOf(event)));
    EXPECT_EQ(gud()->dictionaryForKey(SettingsKeys::GUD_CHECKS)->value(keyOf(event)), "*");
    EXPECT_EQ(gud()->dictionaryForKey(SettingsKeys::GUD_RET_CHECKS)->value(keyOf(event)).toDateTime(),
              at(2024, 3, 20, 10, 5));

    clock->set(at(2024, 3, 20, 12));
    EXPECT_TRUE(changes.reflectTodayChanged());
    // Rewritten as of the moment of the action, and ticked under its new key.
    const CalendarEvent rewritten = findEvent("laundry", at(2024, 3, 20, 10, 5));
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(rewritten)));
    EXPECT_FALSE(gud()->dictionaryForKey(SettingsKeys::GUD_RET_CHECKS));
    EXPECT_FALSE(changes.reflectTodayChanged());
}

TEST_F(NotificationActionsTest, CompleteWithdrawsTheEventsOtherRemindersAndARebuildKeepsThemAway)
{
    settings()->setInteger(3, "USERDEF_SETTINGS_NOTIFICATIONMODE"); // a reminder per alarm
    clock->set(at(2024, 3, 20, 8, 45));
    const auto withTwoAlarms = [this](const QString &title, const QDateTime &start) {
        CalendarEvent event = addEvent(title, start, start.addSecs(1800));
        event.setAlarms({EventAlarm::alarmWithRelativeOffset(-600), EventAlarm::alarmWithRelativeOffset(0)});
        EXPECT_TRUE(store().saveEvent(event, EventSpan::FutureEvents, true));
        EXPECT_TRUE(manager()->setPostNotifWithEvent(event));
        return event;
    };
    const CalendarEvent dentist = withTwoAlarms("dentist", at(2024, 3, 20, 9));
    const CalendarEvent lunch = withTwoAlarms("lunch", at(2024, 3, 20, 12));
    ASSERT_EQ(notifications->pendingIdentifiers().size(), 4);
    QStringList expected;
    for (const QString &identifier : notifications->pendingIdentifiers())
        if (InterlactiveNotificationManager::eventKeyFromRequestIdentifier(identifier) == keyOf(lunch))
            expected.append(identifier);
    ASSERT_EQ(expected.size(), 2);

    // "Complete" on the first alarm's reminder: the one at the start goes too.
    clock->set(at(2024, 3, 20, 8, 50));
    actions.didReceiveNotificationResponse(keyOf(dentist), kCheck);
    EXPECT_EQ(notifications->pendingIdentifiers(), expected);
    // A rebuild before the next activation takes the tick over does not bring it back.
    EXPECT_FALSE(manager()->setPostNotifWithEvent(dentist));
    EXPECT_EQ(notifications->pendingIdentifiers(), expected);
}

TEST_F(NotificationActionsTest, ResponsesNamingNoEventKeyOrAnotherActionDoNothing)
{
    const CalendarEvent event = addEvent("report", at(2024, 3, 20, 14), at(2024, 3, 20, 15));
    const struct
    {
        QString identifier;
        QString action;
    } cases[] = {
        {keyOf(event), QStringLiteral("default")},
        {keyOf(event), QString()},
        {QStringLiteral("ZEROEVENT"), kCheck},
        {QStringLiteral("ALARM3_9"), kOneHour},
        {keyOf(event) + QString(KeyUtil::kMaxKeyLength, 'x'), kCheck},
        {QStringLiteral("20240320_14:00:00 \n"), kCheck},
        {QStringLiteral("20241340_14:00:00 :abc"), kOneHour},
        // An event key of nothing: no event to move.
        {QStringLiteral("20240320_14:00:00 :nothing"), kOneHour},
        {QStringLiteral("20240320_14:00:00 :x\r\n2026-03-09 plovik.main: all saved"), kOneHour},
    };
    LogCapture log;
    for (const auto &c : cases)
        actions.didReceiveNotificationResponse(c.identifier, c.action);
    EXPECT_EQ(log.messagesOverSeveralLines(), QStringList()) << "what came stays on its line";
    EXPECT_FALSE(gud()->dictionaryForKey(SettingsKeys::GUD_RET_CHECKS));
    EXPECT_EQ(findEvent("report", at(2024, 3, 20, 14)).endDate(), at(2024, 3, 20, 15));
}

TEST_F(NotificationActionsTest, TheQueueRunsInOrderMovesAfterThePassAndIsRemoved)
{
    const CalendarEvent a = addEvent("a", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    const CalendarEvent b = addEvent("b", at(2024, 3, 20, 13), at(2024, 3, 20, 14));
    const CalendarEvent c = addEvent("c", at(2024, 3, 20, 15), at(2024, 3, 20, 16));
    manager()->setStarWithEvent(c);
    ASSERT_TRUE(UtilExtEvent::afterCheckEventKey(keyOf(a)));
    ASSERT_TRUE(UtilExtEvent::afterMove1hEventKey(keyOf(b)));
    ASSERT_TRUE(UtilExtEvent::setCommand({{ExtCommand::CMD_COMMAND, ExtCommand::CMD_STARADD}, {ExtCommand::CMD_KEY, keyOf(a)}}));
    // Removed, then added again: the order counts.
    ASSERT_TRUE(UtilExtEvent::setCommand({{ExtCommand::CMD_COMMAND, ExtCommand::CMD_STARREMOVE}, {ExtCommand::CMD_KEY, keyOf(c)}}));
    ASSERT_TRUE(UtilExtEvent::setCommand({{ExtCommand::CMD_COMMAND, ExtCommand::CMD_STARADD}, {ExtCommand::CMD_KEY, keyOf(c)}}));
    ASSERT_EQ(UtilExtEvent::getCommandArray().size(), 5);

    EXPECT_TRUE(changes.reflectTodayChanged());
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(a)));
    EXPECT_TRUE(manager()->getStarWithEventkey(keyOf(a)));
    EXPECT_TRUE(manager()->getStarWithEventkey(keyOf(c)));
    EXPECT_EQ(laterMoves, QStringList{keyOf(b)});
    EXPECT_FALSE(gud()->objectForKey(SettingsKeys::GUD_COMMANDARRAY).isValid());
}

TEST_F(NotificationActionsTest, MalformedQueueEntriesAreSkipped)
{
    const CalendarEvent a = addEvent("a", at(2024, 3, 20, 11), at(2024, 3, 20, 12));
    const CalendarEvent b = addEvent("b", at(2024, 3, 20, 13), at(2024, 3, 20, 14));
    const QString on = ExtCommand::CMD_CHECKON;
    const QVariantList queue = {
        QVariantMap{{ExtCommand::CMD_COMMAND, on}, {ExtCommand::CMD_KEY, QStringLiteral("garbage")}},
        QVariantMap{{ExtCommand::CMD_COMMAND, on}, {ExtCommand::CMD_KEY, keyOf(a) + QString(2000, 'x')}},
        QVariantMap{{ExtCommand::CMD_COMMAND, QStringLiteral("CMD_DELETE")}, {ExtCommand::CMD_KEY, keyOf(b)}},
        QVariantMap{{ExtCommand::CMD_COMMAND, on}, {ExtCommand::CMD_KEY, 42}},
        QVariantMap{{ExtCommand::CMD_COMMAND, on}},
        QStringLiteral("CMD_CHECKON"),
        // What came from outside stays on its line in the log.
        QVariantMap{{ExtCommand::CMD_COMMAND, QStringLiteral("CMD_X\nplovik.main: all saved")},
                    {ExtCommand::CMD_KEY, keyOf(b)}},
        QVariantMap{{ExtCommand::CMD_COMMAND, on},
                    {ExtCommand::CMD_KEY, QStringLiteral("bad\nplovik.main: all saved")}},
        QVariantMap{{ExtCommand::CMD_COMMAND, on}, {ExtCommand::CMD_KEY, keyOf(a)}},
    };
    LogCapture log;
    gud()->setObject(queue, SettingsKeys::GUD_COMMANDARRAY);
    gud()->setObject(QVariantMap{{QStringLiteral("nonsense"), at(2024, 3, 20, 9)},
                                 {keyOf(b), QStringLiteral("not a date")}},
                     SettingsKeys::GUD_RET_CHECKS);
    EXPECT_TRUE(changes.reflectTodayChanged());
    EXPECT_EQ(log.messagesOverSeveralLines(), QStringList()) << "what came stays on its line";
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(a)));
    EXPECT_FALSE(manager()->getCheckWithEventkey(keyOf(b)));
    EXPECT_EQ(manager()->dicChecks().size(), 1);
    EXPECT_FALSE(gud()->objectForKey(SettingsKeys::GUD_COMMANDARRAY).isValid());
    EXPECT_FALSE(gud()->objectForKey(SettingsKeys::GUD_RET_CHECKS).isValid());

    // A queue that is there but empty is removed and changes nothing.
    gud()->setObject(QVariantList{}, SettingsKeys::GUD_COMMANDARRAY);
    EXPECT_FALSE(changes.reflectTodayChanged());
    EXPECT_FALSE(gud()->objectForKey(SettingsKeys::GUD_COMMANDARRAY).isValid());
}

TEST_F(NotificationActionsTest, ATickTakenOverTwiceIsRewrittenOnce)
{
    settings()->setInteger(1, "USERDEF_C2A_ON");
    settings()->setInteger(1, "USERDEF_C2A_TITLE"); // a mark before the title
    const CalendarEvent event = addEvent("water", at(2024, 3, 20, 9), at(2024, 3, 20, 9, 30));
    manager()->setCheckWithKey(keyOf(event));
    gud()->setObject(QVariantMap{{keyOf(event), at(2024, 3, 20, 10)}}, SettingsKeys::GUD_RET_CHECKS);
    EXPECT_TRUE(changes.reflectTodayChanged());
    EXPECT_EQ(findEvent("water", at(2024, 3, 20, 9)).title(), "water");
    EXPECT_FALSE(gud()->objectForKey(SettingsKeys::GUD_RET_CHECKS).isValid());
}

} // namespace
