#include "core/checks/keyutil.h"
#include "core/reminders/eventautodelete.h"
#include "core/reminders/eventreminderhost.h"
#include "core/reminders/eventreminders.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/store/eventstore.h"
#include "tests/core/reminders/reminderfixture.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/logcapture.h"

#include <QSet>

namespace {

// A fake store whose queries can give every occurrence more than once.
class RepeatingStore : public FakeEventStore
{
public:
    QList<CalendarEvent> eventsMatchingPredicate(const EventPredicate &predicate) const override
    {
        QList<CalendarEvent> events;
        for (int i = 0; i < repeat; ++i)
            events += FakeEventStore::eventsMatchingPredicate(predicate);
        return events;
    }
    int repeat = 1;
};

// The wrapper as the reminders see it: a fake store, a set of ticked keys.
class TestHost : public EventReminderHost
{
public:
    std::shared_ptr<EventStore> eventStore() const override { return store; }
    QList<EventCalendar> calendarsShown() override
    {
        QList<EventCalendar> calendars;
        for (const EventCalendar &calendar : store->calendarsForEntityType(EventStore::EntityTypeEvent)) {
            if (shown.contains(calendar.calendarIdentifier()))
                calendars.append(calendar);
        }
        return calendars;
    }
    bool getCheckWithEvent(const CalendarEvent &event, const QDateTime &date) const override
    {
        return ticked.contains(KeyUtil::getKeyWithEventIdentifier(
            event.eventIdentifier(), KeyUtil::getTargetDate(date, event.startDate())));
    }
    bool eventRemove(const CalendarEvent &event, StoreError *error) override
    {
        removed.append(event.title());
        if (event.title().contains(QStringLiteral("locked"))) {
            *error = StoreError::make(StoreError::IoFailure, QStringLiteral("locked"));
            return false;
        }
        return store->removeEvent(event, EventSpan::ThisEvent, error);
    }

    std::shared_ptr<RepeatingStore> store = std::make_shared<RepeatingStore>();
    QSet<QString> ticked;
    QStringList shown; // identifiers of the calendars the lists show
    QStringList removed; // every title tried
};

class EventReminderTest : public ReminderTest
{
protected:
    void SetUp() override
    {
        ReminderTest::SetUp();
        host.store->addCalendar(QStringLiteral("work"), QStringLiteral("Work"));
        host.store->addCalendar(QStringLiteral("home"), QStringLiteral("Home"));
        host.shown = QStringList{QStringLiteral("work")};
        setMode(2);
    }

    static void setMode(int mode)
    {
        settings()->setInteger(mode, QStringLiteral("USERDEF_SETTINGS_NOTIFICATIONMODE"));
    }

    QDateTime now() const { return clock->now(); }

    CalendarEvent addTimed(const QString &title, qint64 startsInSeconds, const QList<EventAlarm> &alarms = {},
                           const QString &calendar = QStringLiteral("work"))
    {
        const QDateTime start = now().addSecs(startsInSeconds);
        CalendarEvent event = host.store->addEvent(calendar, title, start, start.addSecs(1800));
        if (!alarms.isEmpty()) {
            event.setAlarms(alarms);
            EXPECT_TRUE(host.store->saveEvent(event, EventSpan::FutureEvents, true));
        }
        return event;
    }

    static QString keyOf(const CalendarEvent &event)
    {
        return InterlactiveNotificationManager::eventKeyWithEvent(event);
    }

    TestHost host;
    EventReminders reminders{host};
};

TEST_F(EventReminderTest, FourModesDecideWhoGetsWhichReminders)
{
    const QList<EventAlarm> alarms{EventAlarm::alarmWithRelativeOffset(-900), EventAlarm::alarmWithRelativeOffset(0)};
    const CalendarEvent withAlarms = addTimed(QStringLiteral("with alarms"), 3600, alarms);
    const CalendarEvent plain = addTimed(QStringLiteral("plain"), 7200);
    const QString a = keyOf(withAlarms);
    const QString p = keyOf(plain);
    const QDateTime aStart = withAlarms.startDate();

    struct Case
    {
        int mode;
        QStringList identifiers;
        QList<QDateTime> times;
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {a}, {aStart}},
        {2, {a, p}, {aStart, plain.startDate()}},
        {3, {a, QStringLiteral("A1 ") + a}, {aStart.addSecs(-900), aStart}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        setMode(c.mode);
        center->removeAllPendingNotificationRequests();
        reminders.standBy24hLocalNotifications();
        QStringList identifiers = center->pendingIdentifiers();
        EXPECT_EQ(identifiers, c.identifiers);
        for (int i = 0; i < c.identifiers.size() && i < identifiers.size(); ++i)
            EXPECT_EQ(center->pendingRequest(c.identifiers[i]).fireDate, c.times[i]);
    }
    EXPECT_EQ(center->pendingRequest(a).content.body, QStringLiteral("with alarms"));
    EXPECT_EQ(center->pendingRequest(a).content.categoryIdentifier, QStringLiteral("NOTIFCATEGORY_ENKI"));
}

TEST_F(EventReminderTest, EachAlarmKindGivesItsOwnTime)
{
    setMode(3);
    const QDateTime absolute = now().addSecs(1234);
    const CalendarEvent event = addTimed(QStringLiteral("alarms"), 7200,
                                         {EventAlarm::alarmWithAbsoluteDate(absolute),
                                          EventAlarm::alarmWithRelativeOffset(-89),   // 1 minute before
                                          EventAlarm::alarmWithRelativeOffset(3600)}); // an hour after
    EXPECT_TRUE(reminders.setPostNotifWithEvent(event));
    const QString key = keyOf(event);
    EXPECT_EQ(center->pendingRequest(key).fireDate, absolute);
    EXPECT_EQ(center->pendingRequest(QStringLiteral("A1 ") + key).fireDate, event.startDate().addSecs(-60));
    EXPECT_EQ(center->pendingRequest(QStringLiteral("A2 ") + key).fireDate, event.startDate().addSecs(3600));

    // Posting again after an alarm was dropped leaves no stale reminder.
    CalendarEvent fewer = event;
    fewer.setAlarms({EventAlarm::alarmWithRelativeOffset(0)});
    EXPECT_TRUE(reminders.setPostNotifWithEvent(fewer));
    EXPECT_EQ(center->pendingIdentifiers(), QStringList{key});
}

TEST_F(EventReminderTest, AtMostSixtyEventsTheNearestFirst)
{
    for (int i = 69; i >= 0; --i)
        addTimed(QStringLiteral("event %1").arg(i), 600 + i * 900);
    reminders.standBy24hLocalNotifications();
    const QList<NotificationRequest> pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 60);
    QDateTime latest;
    for (const NotificationRequest &request : pending)
        latest = qMax(latest, request.fireDate);
    EXPECT_EQ(latest, now().addSecs(600 + 59 * 900));
}

TEST_F(EventReminderTest, TwoAlarmsCountAsOneEventTowardsTheLimit)
{
    setMode(3);
    const QList<EventAlarm> two{EventAlarm::alarmWithRelativeOffset(-900), EventAlarm::alarmWithRelativeOffset(0)};
    for (int i = 0; i < 61; ++i)
        addTimed(QStringLiteral("event %1").arg(i), 1800 + i * 600, two);
    reminders.standBy24hLocalNotifications();
    EXPECT_EQ(center->pendingNotificationRequests().size(), 120);
}

TEST_F(EventReminderTest, OnlyTimedFutureUntickedEventsOfChosenCalendarsInTheNextDay)
{
    addTimed(QStringLiteral("started"), -60);
    addTimed(QStringLiteral("other calendar"), 3600, {}, QStringLiteral("home"));
    addTimed(QStringLiteral("after tomorrow"), 86400 + 60);
    const QDateTime today = QDateTime(now().date(), QTime(0, 0));
    host.store->addEvent(QStringLiteral("work"), QStringLiteral("all day"), today.addDays(1),
                         today.addDays(1).addSecs(86399), true);
    const CalendarEvent ticked = addTimed(QStringLiteral("ticked"), 3600);
    host.ticked.insert(keyOf(ticked));
    const CalendarEvent wanted = addTimed(QStringLiteral("wanted"), 7200);

    EXPECT_FALSE(reminders.setPostNotifWithEvent(ticked));
    reminders.standBy24hLocalNotifications();
    EXPECT_EQ(center->pendingIdentifiers(), QStringList{keyOf(wanted)});
}

TEST_F(EventReminderTest, OnlyTheEventsOfTheCalendarsShownGetReminders)
{
    const CalendarEvent work = addTimed(QStringLiteral("work"), 3600);
    const CalendarEvent home = addTimed(QStringLiteral("home"), 3600, {}, QStringLiteral("home"));
    // The copy for other programs may say otherwise; what the lists show counts.
    GudManager::sharedManager()->setObject(QStringList{QStringLiteral("work")}, QStringLiteral("GUD_C_CALENDARS"));
    host.shown = QStringList{QStringLiteral("home")};
    reminders.standBy24hLocalNotifications();
    EXPECT_EQ(center->pendingIdentifiers(), QStringList{keyOf(home)});
    reminders.cancelAllNotification();
    host.shown.clear();
    reminders.standBy24hLocalNotifications();
    EXPECT_TRUE(center->pendingIdentifiers().isEmpty()) << "no calendar shown, no reminder";
    Q_UNUSED(work);
}

TEST_F(EventReminderTest, TickingOrDeletingWithdrawsTheEventsReminders)
{
    setMode(3);
    const CalendarEvent event = addTimed(QStringLiteral("dentist"), 3600,
                                         {EventAlarm::alarmWithRelativeOffset(-900),
                                          EventAlarm::alarmWithRelativeOffset(0)});
    const CalendarEvent other = addTimed(QStringLiteral("other"), 3600, {EventAlarm::alarmWithRelativeOffset(0)});
    reminders.standBy24hLocalNotifications();
    ASSERT_EQ(center->pendingIdentifiers().size(), 3);
    center->delivered = QStringList{QStringLiteral("A1 ") + keyOf(event), keyOf(other)};

    reminders.cancelNotificationEvent(event);
    EXPECT_EQ(center->pendingIdentifiers(), QStringList{keyOf(other)});
    EXPECT_EQ(center->delivered, QStringList{keyOf(other)});

    reminders.cancelAllNotification();
    EXPECT_TRUE(center->pendingIdentifiers().isEmpty());
    EXPECT_TRUE(center->delivered.isEmpty());
}

class AutoDeleteTest : public EventReminderTest
{
protected:
    void SetUp() override
    {
        EventReminderTest::SetUp();
        chooseCalendar(QStringLiteral("work"));
    }

    void chooseCalendar(const QString &identifier)
    {
        settings()->userDefault()->setValue(QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR"), identifier);
    }

    void addDaysAgo(const QString &title, double startDaysAgo, double endDaysAgo,
                    const QString &calendar = QStringLiteral("work"))
    {
        host.store->addEvent(calendar, title, now().addSecs(qint64(-startDaysAgo * 86400)),
                             now().addSecs(qint64(-endDaysAgo * 86400)));
    }

    QStringList remainingTitles() const
    {
        QStringList titles;
        for (const CalendarEvent &event : host.store->eventsMatchingPredicate(
                 host.store->predicateForEventsWithStartDate(now().addDays(-400), now().addDays(400), std::nullopt)))
            titles.append(event.title());
        titles.sort();
        return titles;
    }

    EventAutoDelete autoDelete{host};
};

TEST_F(AutoDeleteTest, TwentyPerRunTheRestNextTime)
{
    for (int i = 0; i < 25; ++i)
        addDaysAgo(QStringLiteral("old %1").arg(i, 2, 10, QLatin1Char('0')), 10 + i, 10 + i - 0.05);
    EXPECT_EQ(autoDelete.execAutodel(), 20);
    EXPECT_EQ(remainingTitles().size(), 5);
    EXPECT_EQ(autoDelete.execAutodel(), 5);
    EXPECT_TRUE(remainingTitles().isEmpty());
}

TEST_F(AutoDeleteTest, OnlyOccurrencesThatEndedMoreThanNineDaysAgo)
{
    addDaysAgo(QStringLiteral("ten days ago"), 10, 9.9);
    addDaysAgo(QStringLiteral("five days ago"), 5, 4.9);
    addDaysAgo(QStringLiteral("ended under nine days ago"), 9.5, 8.9);
    addDaysAgo(QStringLiteral("still going on"), 20, -1);
    addDaysAgo(QStringLiteral("began before ninety days"), 95, 85);
    addDaysAgo(QStringLiteral("other calendar"), 10, 9.9, QStringLiteral("home"));
    EXPECT_EQ(autoDelete.execAutodel(), 1);
    EXPECT_EQ(host.removed, QStringList{QStringLiteral("ten days ago")});
    EXPECT_EQ(remainingTitles().size(), 5);
}

TEST_F(AutoDeleteTest, OneOccurrenceOfASeriesAtATime)
{
    const QDateTime start = now().addDays(-12);
    host.store->addEvent(QStringLiteral("work"), QStringLiteral("daily"), start, start.addSecs(3600), false,
                         {RecurrenceRule(RecurrenceRule::Daily, 1)});
    EXPECT_EQ(autoDelete.execAutodel(), 3); // 12, 11 and 10 days ago
    EXPECT_EQ(autoDelete.execAutodel(), 0);
    EXPECT_EQ(host.store->eventsMatchingPredicate(host.store->predicateForEventsWithStartDate(
                                                      now().addDays(-13), now().addDays(-9), std::nullopt))
                  .size(),
              1); // 9 days ago, too recent
}

TEST_F(AutoDeleteTest, ACalendarThatTakesNoChangesIsLeftAlone)
{
    // Written by another program: the store takes no event into that calendar.
    host.store->addCalendar(QStringLiteral("ro"), QStringLiteral("Read only"), false);
    FakeSeries series;
    series.calendarIdentifier = QStringLiteral("ro");
    series.uid = QStringLiteral("old-ro");
    series.master = CalendarEvent::eventWithEventStore(*host.store);
    series.master.setCalendar(host.store->calendarWithIdentifier(QStringLiteral("ro")));
    series.master.setTitle(QStringLiteral("ten days ago"));
    series.master.setStartDate(now().addDays(-10));
    series.master.setEndDate(now().addDays(-10).addSecs(1800));
    host.store->disk()->writeSeries(series);
    ASSERT_EQ(remainingTitles(), QStringList{QStringLiteral("ten days ago")});
    chooseCalendar(QStringLiteral("ro"));
    LogCapture log;
    EXPECT_EQ(autoDelete.execAutodel(), 0);
    EXPECT_TRUE(host.removed.isEmpty());
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST_F(AutoDeleteTest, RefusedRemovalsAreSkippedTriedOnceAndLoggedOnce)
{
    host.store->repeat = 2; // a store that lists each occurrence twice
    const struct
    {
        const char *calendar;
        int old, locked;
        int removed, tried;
    } runs[] = {
        {"work", 3, 2, 3, 5},   // the refused ones are passed over
        {"home", 0, 25, 0, 20}, // a run gives up after 20 refusals
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.calendar);
        const QString calendar = QString::fromLatin1(r.calendar);
        chooseCalendar(calendar);
        host.removed.clear();
        for (int i = 0; i < r.old; ++i)
            addDaysAgo(QStringLiteral("old %1").arg(i), 10 + i, 10 + i - 0.05, calendar);
        for (int i = 0; i < r.locked; ++i)
            addDaysAgo(QStringLiteral("locked %1").arg(i), 10.5 + i, 10.5 + i - 0.05, calendar);
        LogCapture log;
        EXPECT_EQ(autoDelete.execAutodel(), r.removed);
        EXPECT_EQ(host.removed.size(), r.tried);
        EXPECT_EQ(QSet<QString>(host.removed.begin(), host.removed.end()).size(), r.tried) << "tried twice";
        // Silent for the user, one line in the log that names no event.
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_TRUE(log.messages().constFirst().contains(QStringLiteral("[5]")));
        EXPECT_FALSE(log.messages().constFirst().contains(QStringLiteral("locked 0")));
    }
    EXPECT_EQ(remainingTitles().filter(QStringLiteral("old")).size(), 0);
}

TEST_F(AutoDeleteTest, NothingWithoutAnExistingChosenCalendar)
{
    addDaysAgo(QStringLiteral("ten days ago"), 10, 9.9);
    for (const QString &choice : {QString(), QStringLiteral("gone")}) {
        chooseCalendar(choice);
        EXPECT_EQ(autoDelete.execAutodel(), 0);
    }
    settings()->userDefault()->remove(QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR"));
    EXPECT_EQ(autoDelete.execAutodel(), 0);
    EXPECT_EQ(remainingTitles().size(), 1);
}

} // namespace
