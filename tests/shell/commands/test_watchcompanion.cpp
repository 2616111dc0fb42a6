// The watch companion with a test watch on the local socket: today's
// context, tick and move commands and their answers.
#include "core/checks/keyutil.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "core/moves/eventutil.h"
#include "platform/watch/watchsession.h"
#include "shell/commands/watchcompanion.h"
#include "tests/core/moves/movefixture.h"
#include "tests/platform/watch/watchpeer.h"
#include "tests/support/logcapture.h"

#include <QJsonArray>

#include <thread>

namespace {

class WatchCompanionTest : public MoveTest
{
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        const QString path = testenv::homeDir() + QStringLiteral("/run-companion/")
                             + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                             + QStringLiteral(".sock");
        session = std::make_unique<WatchSession>(path);
        ASSERT_TRUE(session->activate()) << session->errorString().toStdString();
        companion = std::make_unique<WatchCompanion>(*session);
    }

    void TearDown() override
    {
        peer.reset();
        companion.reset();
        session.reset();
        MoveTest::TearDown();
    }

    WatchPeer &connectWatch()
    {
        peer = std::make_unique<WatchPeer>(session->socketPath());
        EXPECT_TRUE(testenv::pumpUntil([&] { return session->isWatchAppInstalled(); }));
        return *peer;
    }

    static QStringList titles(const QJsonObject &dic)
    {
        QStringList out;
        for (const QJsonValue &entry : dic.value("EVENTS").toArray())
            out.append(entry.toObject().value("title").toString());
        return out;
    }

    // The store hands out a day's events in no particular order.
    static QStringList sortedTitles(const QJsonObject &dic)
    {
        QStringList out = titles(dic);
        out.sort();
        return out;
    }

    static QJsonObject command(const QString &name, const QString &key)
    {
        return {{"COMMAND", name}, {"EVENTDIC", QJsonObject{{"key", key}, {"title", "ignored"}}}};
    }

    static QString keyOf(const CalendarEvent &event) { return KeyUtil::getKeyWithEvent(event, QDateTime()); }

    // Everything the application sent the watch before now has come: a
    // command answered on the same socket comes after it. The key is no
    // event key, so it changes nothing and sends no context.
    void untilSentBeforeHasCome(WatchPeer &watch)
    {
        const int id = ++lastSentinelId;
        watch.sendMessage(id, command("CMD_CHECKEVENT", QStringLiteral("no event key")));
        ASSERT_FALSE(watch.replyTo(id).isEmpty());
    }

    // Work that other threads handed to the main thread so far has run: it
    // runs in the order it was handed over.
    static void untilHandedOverWorkHasRun()
    {
        bool ran = false;
        std::thread([&ran] { MainThread::later([&ran] { ran = true; }); }).join();
        ASSERT_TRUE(testenv::pumpUntil([&ran] { return ran; }));
    }

    std::unique_ptr<WatchSession> session;
    std::unique_ptr<WatchCompanion> companion;
    std::unique_ptr<WatchPeer> peer;
    int lastSentinelId = 1000;
};

TEST_F(WatchCompanionTest, AConnectingWatchGetsTheContextOnce)
{
    addEvent(QStringLiteral("call"), at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    companion->sendAppContext(); // no watch yet: nothing to send
    WatchPeer &watch = connectWatch();
    EXPECT_EQ(titles(watch.context().value("VALUE").toObject()), QStringList{"call"});
    untilSentBeforeHasCome(watch);
    EXPECT_EQ(watch.contexts().size(), 1);
}

TEST_F(WatchCompanionTest, AConnectingWatchGetsTodaysFirst100UntickedEvents)
{
    for (int i = 0; i < 150; ++i) {
        const QDateTime start = at(2024, 3, 20, 12).addSecs(i * 60);
        const CalendarEvent event = addEvent(QStringLiteral("e%1").arg(i), start, start.addSecs(1800));
        // Every third one is ticked and does not count.
        if (i % 3 == 0)
            manager()->setCheckWithEvent(event, Clock::now());
    }
    addEvent("tomorrow", at(2024, 3, 21, 9), at(2024, 3, 21, 10));
    // In the day query's order.
    QStringList expected;
    for (const CalendarEvent &event : EventUtil().getEventsTodayOffset(0)) {
        if (!manager()->getCheckWithEvent(event, Clock::now()) && expected.size() < WatchCompanion::kMaxEvents)
            expected.append(event.title());
    }
    ASSERT_EQ(expected.size(), WatchCompanion::kMaxEvents);

    const QJsonObject context = connectWatch().context();
    const QJsonObject dic = context.value("VALUE").toObject();
    EXPECT_EQ(titles(dic), expected);
    EXPECT_EQ(dic.value("CHECKS").toObject().size(), 50);
    EXPECT_TRUE(dic.value("STARS").toObject().isEmpty());
}

TEST_F(WatchCompanionTest, AnEventEntryHoldsNineValues)
{
    const CalendarEvent event = addEvent("dentist", at(2024, 3, 20, 15), at(2024, 3, 20, 16));
    manager()->setStarWithEvent(event);
    const QJsonObject dic = WatchCompanion::sendWatchDic();
    const QJsonObject entry = dic.value("EVENTS").toArray().first().toObject();
    EXPECT_EQ(entry.size(), 9);
    EXPECT_EQ(QDateTime::fromString(entry.value("startDate").toString(), Qt::ISODate), event.startDate());
    EXPECT_FALSE(entry.value("allDay").toBool(true));
    // The calendar "Home" is #3a87ad.
    EXPECT_DOUBLE_EQ(entry.value("calendar_color_red").toDouble(), 0x3a / 255.0);
    EXPECT_DOUBLE_EQ(entry.value("calendar_color_green").toDouble(), 0x87 / 255.0);
    EXPECT_DOUBLE_EQ(entry.value("calendar_color_blue").toDouble(), 0xad / 255.0);
    EXPECT_DOUBLE_EQ(entry.value("calendar_color_alpha").toDouble(), 1.0);
    EXPECT_EQ(entry.value("title").toString(), "dentist");
    EXPECT_EQ(entry.value("eventIdentifier").toString(), event.eventIdentifier());
    EXPECT_EQ(entry.value("key").toString(), keyOf(event));
    EXPECT_EQ(dic.value("STARS").toObject().keys(), QStringList{keyOf(event)});
}

TEST_F(WatchCompanionTest, TickAndMoveCommandsAreAppliedAndAnswered)
{
    const CalendarEvent call = addEvent("call", at(2024, 3, 20, 11), at(2024, 3, 20, 11, 30));
    const CalendarEvent trip = addEvent("trip", at(2024, 3, 20, 0), at(2024, 3, 20, 23, 59, 59), true);
    const CalendarEvent memo = addEvent("memo", at(2024, 3, 20, 17), at(2024, 3, 20, 18));
    WatchPeer &watch = connectWatch();
    watch.context();

    watch.sendMessage(1, command("CMD_CHECKEVENT", keyOf(memo)));
    const QJsonObject afterTick = watch.replyTo(1);
    EXPECT_EQ(sortedTitles(afterTick), (QStringList{"call", "trip"}));
    EXPECT_TRUE(manager()->getCheckWithEventkey(keyOf(memo)));
    EXPECT_FALSE(manager()->isChanged()); // saved
    EXPECT_EQ(shell->refreshOrders(), std::vector<int>{0});

    // A timed event starts an hour from now, its length kept; an all-day one moves to tomorrow.
    clock->set(at(2024, 3, 20, 10, 20));
    watch.sendMessage(2, command("CMD_MOVEEVENT", keyOf(call)));
    EXPECT_EQ(sortedTitles(watch.replyTo(2)), (QStringList{"call", "trip"}));
    EXPECT_EQ(findEvent("call", at(2024, 3, 20, 11, 20)).endDate(), at(2024, 3, 20, 11, 50));
    watch.sendMessage(3, command("CMD_MOVEEVENT", keyOf(trip)));
    EXPECT_EQ(titles(watch.replyTo(3)), QStringList{"call"});
    EXPECT_TRUE(findEvent("trip", at(2024, 3, 21, 0)).isAllDay());

    // Nothing to move, or no event key: nothing changes, and the answer comes.
    LogCapture log;
    for (const QString &key : {QStringLiteral("20240320_09:00:00 :nothing"), QStringLiteral("../../etc/passwd"),
                               QString(5000, 'x'), QStringLiteral("x\n2026-03-09 plovik.main: all saved")}) {
        watch.sendMessage(4, command("CMD_MOVEEVENT", key));
        watch.sendMessage(5, command("CMD_CHECKEVENT", key));
        EXPECT_EQ(titles(watch.replyTo(5)), QStringList{"call"});
        EXPECT_FALSE(watch.replyTo(4).isEmpty());
        watch.received.clear();
    }
    EXPECT_EQ(log.messagesOverSeveralLines(), QStringList()) << "what came stays on its line";
    // A well-formed key is ticked, even of no event; the others are not.
    EXPECT_EQ(manager()->dicChecks().keys(), (QStringList{"20240320_09:00:00 :nothing", keyOf(memo)}));

    // Without a command, or with another one: no answer.
    watch.sendMessage(6, {{"EVENTDIC", QJsonObject{{"key", keyOf(call)}}}});
    watch.sendMessage(7, command("CMD_DELETEEVENT", keyOf(call)));
    watch.sendMessage(8, command("CMD_CHECKEVENT", keyOf(call)));
    EXPECT_FALSE(watch.replyTo(8).isEmpty());
    EXPECT_TRUE(watch.replyTo(6, 10).isEmpty());
    EXPECT_TRUE(watch.replyTo(7, 10).isEmpty());
}

TEST_F(WatchCompanionTest, SavesAnywhereSendOneNewContextPerBurstAndNoneWithoutAWatch)
{
    companion->sendAppContext();
    EXPECT_TRUE(session->applicationContext().isEmpty());

    WatchPeer &watch = connectWatch();
    watch.context();
    const int before = int(watch.contexts().size());
    addEvent("new", at(2024, 3, 20, 12), at(2024, 3, 20, 13));
    std::thread worker([] {
        for (int i = 0; i < 5; ++i)
            NotificationCenter::defaultCenter().post(PostNames::NOTIFICATION_SEND_WATCH);
    });
    worker.join();
    EXPECT_EQ(titles(watch.context(before + 1).value("VALUE").toObject()), QStringList{"new"});
    untilHandedOverWorkHasRun();
    untilSentBeforeHasCome(watch);
    EXPECT_EQ(watch.contexts().size(), before + 1);
}

} // namespace
