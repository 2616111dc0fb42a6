// The watch session's socket: framing, context, replies and its bounds.
#include "core/foundation/clock.h"
#include "platform/desktop/framestream.h"
#include "platform/watch/watchsession.h"
#include "tests/support/fakeclock.h"
#include "tests/support/logcapture.h"
#include "tests/platform/watch/watchpeer.h"
#include "tests/support/testenvironment.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(FrameStream, SplitsAndJoinsMessagesAndRefusesOversizedLengths)
{
    // Three frames with a limit of 100, the middle one empty. They are fed in chunks of 1, 2, 5
    // and 100 bytes, so headers and bodies split across feeds in many ways.
    const QByteArray stream = FrameStream::encode("one", 100) + FrameStream::encode("", 100)
                              + FrameStream::encode("three", 100);
    // Whatever way the bytes arrive, the same messages come out.
    for (int chunk : {1, 2, 5, 100}) {
        SCOPED_TRACE(chunk);
        FrameStream::Reader reader(100);
        QList<QByteArray> out;
        // Each feed returns only the messages that chunk completed, which may be none.
        for (int i = 0; i < stream.size(); i += chunk)
            out += reader.feed(stream.mid(i, chunk));
        EXPECT_EQ(out, (QList<QByteArray>{"one", "", "three"}));
        EXPECT_FALSE(reader.isBroken());
    }
    // A 101-byte body exceeds the limit of 100, so encode returns nothing rather than a frame the
    // reader would refuse.
    EXPECT_TRUE(FrameStream::encode(QByteArray(101, 'x'), 100).isEmpty());

    FrameStream::Reader reader(100);
    // A lone four-byte big-endian header claiming the largest quint32 length, far over 100. The
    // reader breaks on the header alone without waiting for a body.
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(0xFFFFFFFFu, header.data());
    EXPECT_TRUE(reader.feed(header).isEmpty());
    EXPECT_TRUE(reader.isBroken());
    // Nothing after the break counts.
    EXPECT_TRUE(reader.feed(FrameStream::encode("late", 100)).isEmpty());
}

} // namespace

class WatchSessionAtPath : public ::testing::Test
{
protected:
    // The FakeClock is installed before the session exists, so its deadlines wait on that clock.
    // The socket is named after the current test, so no two tests share a path.
    void SetUp() override
    {
        // Deadlines run on the project's clock.
        Clock::install(clock);
        path = testenv::homeDir() + QStringLiteral("/run-watch/")
               + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
               + QStringLiteral(".sock");
        session = std::make_unique<WatchSession>(path);
        ASSERT_TRUE(session->activate()) << session->errorString().toStdString();
        // The handler records every message and echoes it back under "echo". A message whose
        // COMMAND is "silent" gets no reply, which lets the tests check missing replies and
        // ordering.
        session->setMessageHandler([this](const QJsonObject &message, const WatchSession::ReplyHandler &reply) {
            messages.append(message);
            if (message.value("COMMAND").toString() != "silent")
                reply({{"echo", message}});
        });
    }

    // The session is destroyed before the clock is uninstalled, so it never outlives the clock its
    // deadlines rest on.
    void TearDown() override
    {
        session.reset();
        Clock::install(nullptr);
    }

    // Moves the clock on and lets what became due run (on the main thread).
    void advance(qint64 ms)
    {
        // Advancing the clock only makes work due; pumpTurns lets the main thread run it.
        clock->advanceMSecs(ms);
        testenv::pumpTurns();
    }

    // The session answers a message after everything it sent the watch before.
    static void waitForWhatWasSent(WatchPeer &peer)
    {
        // The counter is static, so ids 1001, 1002 and so on never repeat across peers or tests in
        // the process. Since replies keep message order, the sentinel's reply arrives only after
        // everything sent to this peer before it.
        static int id = 1000;
        peer.sendMessage(++id, {{"COMMAND", "sentinel"}});
        EXPECT_FALSE(peer.replyTo(id).isEmpty());
    }

    bool waitForPeers(int count)
    {
        // isWatchAppInstalled only tells whether any watch is present. This therefore waits for
        // none or for at least one, not for an exact count.
        return testenv::pumpUntil([&] { return session->isWatchAppInstalled() == (count > 0); });
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
    QString path;
    std::unique_ptr<WatchSession> session;
    QList<QJsonObject> messages;
};

TEST_F(WatchSessionAtPath, SocketAndFolderAreUserOnly)
{
    // The socket's folder must grant group and others nothing. The socket itself is checked only
    // for group and other write bits.
    const QFileInfo folder(QFileInfo(path).path());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    const QFileInfo socket(path);
    EXPECT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
}

TEST_F(WatchSessionAtPath, AWatchGetsTheContextNowAndLaterAndItsReplies)
{
    EXPECT_FALSE(session->isWatchAppInstalled());
    // The context is set before any peer exists, and the peer still gets it as soon as it
    // connects.
    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", 1}}}});
    QSignalSpy connected(session.get(), &WatchSession::peerConnected);
    WatchPeer peer(path);
    ASSERT_TRUE(peer.isConnected());
    // peerConnected is delivered through the event loop, so the test pumps until it arrives.
    ASSERT_TRUE(testenv::pumpUntil([&] { return connected.size() == 1; }));
    EXPECT_TRUE(session->isWatchAppInstalled());
    EXPECT_EQ(peer.context().value("VALUE").toObject().value("n").toInt(), 1);

    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", 2}}}});
    // context(2) waits for the second context this peer receives.
    EXPECT_EQ(peer.context(2).value("VALUE").toObject().value("n").toInt(), 2);

    peer.sendMessage(7, {{"COMMAND", "ping"}});
    peer.sendMessage(8, {{"COMMAND", "silent"}});
    peer.sendMessage(9, {{"COMMAND", "pong"}});
    EXPECT_EQ(peer.replyTo(9).value("echo").toObject().value("COMMAND").toString(), "pong");
    EXPECT_EQ(peer.replyTo(7).value("echo").toObject().value("COMMAND").toString(), "ping");
    // Replies go out in the order of the messages: one to 8 would have come
    // before 9's, so it is looked for without waiting.
    EXPECT_TRUE(peer.replyTo(8, 0).isEmpty());
    // All three messages reached the handler, including the silent one that got no reply.
    EXPECT_EQ(messages.size(), 3);

    peer.socket().disconnectFromServer();
    EXPECT_TRUE(waitForPeers(0));
}

TEST_F(WatchSessionAtPath, MalformedMessagesAreIgnoredAndAnOversizedOneDropsTheWatch)
{
    WatchPeer peer(path);
    ASSERT_TRUE(peer.isConnected());
    ASSERT_TRUE(waitForPeers(1));
    // Each of the four frames is valid but its payload is not a usable message. They are plain
    // text, a JSON array, a message without id, and an unknown kind. None reaches the handler and
    // the connection stays open.
    for (const QByteArray &payload : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray(R"({"kind":"message"})"),
                                      QByteArray(R"({"kind":"other","id":1,"message":{}})")})
        peer.sendRaw(FrameStream::encode(payload, WatchSession::kMaxIncomingBytes));
    peer.sendMessage(2, {{"COMMAND", "after"}});
    // The reply to a valid message sent after them shows the bad frames were read and skipped.
    EXPECT_FALSE(peer.replyTo(2).isEmpty());
    EXPECT_EQ(messages.size(), 1);

    QByteArray header(4, Qt::Uninitialized);
    // A length one over kMaxIncomingBytes ends the connection at the header alone, before any body
    // is read.
    qToBigEndian<quint32>(WatchSession::kMaxIncomingBytes + 1, header.data());
    peer.sendRaw(header);
    EXPECT_TRUE(testenv::pumpUntil([&] { return !peer.isConnected(); }));
    EXPECT_TRUE(waitForPeers(0));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(WatchSessionAtPath, ANewWatchTakesThePlaceOfTheOneSilentLongest)
{
    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", 1}}}});
    std::vector<std::unique_ptr<WatchPeer>> silent;
    // Each peer connects without a greeting, one clock second after the previous one. Before any
    // of them speaks, index 0 has been silent longest.
    for (int i = 0; i < WatchSession::kMaxPeers; ++i) {
        silent.push_back(std::make_unique<WatchPeer>(path, WatchPeer::Greeting::None));
        ASSERT_TRUE(silent.back()->isConnected());
        // Taken in once it has the context.
        ASSERT_FALSE(silent.back()->context().isEmpty());
        advance(1000);
    }
    // The last to speak keeps its place longest (heard once it is answered).
    silent.front()->sendMessage(2, {{"COMMAND", "ping"}});
    ASSERT_FALSE(silent.front()->replyTo(2).isEmpty());

    WatchPeer watch(path);
    ASSERT_TRUE(watch.isConnected());
    EXPECT_EQ(watch.context().value("VALUE").toObject().value("n").toInt(), 1);
    watch.sendMessage(1, {{"COMMAND", "ping"}});
    EXPECT_FALSE(watch.replyTo(1).isEmpty());
    EXPECT_TRUE(testenv::pumpUntil([&] { return !silent[1]->isConnected(); }));
    for (int i : {0, 2, 3})
        EXPECT_TRUE(silent[i]->isConnected()) << i;
}

TEST_F(WatchSessionAtPath, SilentAndHalfSpokenWatchesAreDroppedOnTheClock)
{
    QSignalSpy connected(session.get(), &WatchSession::peerConnected);
    WatchPeer greeted(path);
    WatchPeer silent(path, WatchPeer::Greeting::None);
    WatchPeer halfway(path, WatchPeer::Greeting::None);
    // Three connections, of which only greeted introduces itself, so introducedWatchCount is 1.
    ASSERT_TRUE(testenv::pumpUntil([&] { return connected.size() == 3 && session->introducedWatchCount() == 1; }));
    // The half message is read once its deadline waits on the clock.
    const int waiting = clock->waitingWork();
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(100, header.data());
    halfway.sendRaw(header + "{\"kind\"");
    ASSERT_TRUE(testenv::pumpUntil([&] { return clock->waitingWork() > waiting; }));

    // After kPartialMs the half-sent peer is dropped. The silent one is still within kIdleMs and
    // stays.
    advance(WatchSession::kPartialMs);
    EXPECT_TRUE(testenv::pumpUntil([&] { return !halfway.isConnected(); }));
    // Still taken in: it gets what the application sends after the check.
    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", 1}}}});
    EXPECT_FALSE(silent.context().isEmpty());
    EXPECT_TRUE(silent.isConnected());
    // Together the two advances reach kIdleMs since connection, so the silent peer is dropped now.
    advance(WatchSession::kIdleMs - WatchSession::kPartialMs);
    EXPECT_TRUE(testenv::pumpUntil([&] { return !silent.isConnected(); }));
    // A watch that spoke stays, however long it then says nothing.
    advance(24 * 3600 * 1000);
    EXPECT_TRUE(greeted.isConnected());
    greeted.sendMessage(3, {{"COMMAND", "still here"}});
    EXPECT_FALSE(greeted.replyTo(3).isEmpty());
}

TEST_F(WatchSessionAtPath, AWatchThatSaidHelloKeepsItsPlaceWhateverConnectsAfterIt)
{
    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", 1}}}});
    // quiet greets and then sends nothing more.
    WatchPeer quiet(path);
    ASSERT_TRUE(testenv::pumpUntil([&] { return session->introducedWatchCount() == 1; }));
    // Connections that never say anything come and go: each takes a place
    // from an older one of them, or is dropped on the clock.
    std::vector<std::unique_ptr<WatchPeer>> newcomers;
    // Twenty connections that never greet arrive one sixth of kIdleMs apart. Older ones are
    // displaced or time out, but the greeted peer is never chosen.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        newcomers.push_back(std::make_unique<WatchPeer>(path, WatchPeer::Greeting::None));
        ASSERT_FALSE(newcomers.back()->context().isEmpty()) << "taken in";
        advance(WatchSession::kIdleMs / 6);
        ASSERT_TRUE(quiet.isConnected());
    }
    // A full day is far beyond kIdleMs, so every newcomer still present is dropped.
    advance(24 * 3600 * 1000);
    for (const auto &newcomer : newcomers)
        EXPECT_TRUE(testenv::pumpUntil([&] { return !newcomer->isConnected(); }));
    EXPECT_TRUE(quiet.isConnected());
    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", 2}}}});
    // After a day of silence the greeted peer still gets new contexts and replies.
    EXPECT_EQ(quiet.context(2).value("VALUE").toObject().value("n").toInt(), 2);
    quiet.sendMessage(1, {{"COMMAND", "still here"}});
    EXPECT_FALSE(quiet.replyTo(1).isEmpty());
}

TEST_F(WatchSessionAtPath, WhenEveryPlaceIsHeldByAWatchThatSaidHelloANewConnectionIsRefused)
{
    std::vector<std::unique_ptr<WatchPeer>> watches;
    for (int i = 0; i < WatchSession::kMaxPeers; ++i)
        watches.push_back(std::make_unique<WatchPeer>(path));
    ASSERT_TRUE(testenv::pumpUntil([&] { return session->introducedWatchCount() == WatchSession::kMaxPeers; }));
    // The capture starts only after every place is filled, so only the refusal of late is counted.
    LogCapture log;
    WatchPeer late(path, WatchPeer::Greeting::None);
    EXPECT_TRUE(testenv::pumpUntil([&] { return !late.isConnected(); }));
    // Exactly one refused line is logged, and no greeted watch was displaced for the newcomer.
    EXPECT_EQ(log.messages().filter("refused").size(), 1) << log.messages().join("\n").toStdString();
    for (const auto &watch : watches)
        EXPECT_TRUE(watch->isConnected());
    EXPECT_EQ(session->introducedWatchCount(), WatchSession::kMaxPeers);
}

TEST_F(WatchSessionAtPath, ANewWatchGetsTheContextOnceWhenTheConnectionBringsANewOne)
{
    // n starts at 0, and the peerConnected handler bumps it to push a fresh context on each
    // connection.
    int n = 0;
    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", n}}}});
    // As the companion does: every connection brings a fresh context.
    QObject::connect(session.get(), &WatchSession::peerConnected, session.get(),
                     [&] { session->updateApplicationContext({{"VALUE", QJsonObject{{"n", ++n}}}}); });
    WatchPeer first(path);
    EXPECT_EQ(first.context().value("VALUE").toObject().value("n").toInt(), 1);
    waitForWhatWasSent(first);
    // The first peer received only the context sent on its connection (n is 1), not the earlier
    // one with n at 0 as well.
    ASSERT_EQ(first.contexts().size(), 1);

    WatchPeer second(path);
    EXPECT_EQ(second.context().value("VALUE").toObject().value("n").toInt(), 2);
    EXPECT_EQ(first.context(2).value("VALUE").toObject().value("n").toInt(), 2) << "the first gets the new one too";
    waitForWhatWasSent(first);
    waitForWhatWasSent(second);
    EXPECT_EQ(second.contexts().size(), 1);
    // The first peer saw n at 1 and at 2, each once. The second peer saw only n at 2.
    EXPECT_EQ(first.contexts().size(), 2) << "once";
    // The same context again goes to nobody.
    session->updateApplicationContext({{"VALUE", QJsonObject{{"n", 2}}}});
    // An unchanged context sends nothing, so the count stays at one.
    waitForWhatWasSent(second);
    EXPECT_EQ(second.contexts().size(), 1);
}

TEST_F(WatchSessionAtPath, RefusedMessagesAreToldOncePerWatchAndMinuteWithTheirCount)
{
    WatchPeer peer(path);
    ASSERT_TRUE(waitForPeers(1));
    LogCapture log;
    // A hundred refused frames in a row, of which only the first is logged at once.
    for (int i = 0; i < 100; ++i)
        peer.sendRaw(FrameStream::encode("not json", WatchSession::kMaxIncomingBytes));
    peer.sendMessage(1, {{"COMMAND", "after"}});
    ASSERT_FALSE(peer.replyTo(1).isEmpty());
    EXPECT_EQ(log.messages().filter("refused").size(), 1) << log.messages().join("\n").toStdString();
    advance(60 * 1000);
    const QStringList told = log.messages().filter("refused");
    ASSERT_EQ(told.size(), 2) << told.join("\n").toStdString();
    // One minute later a single line reports the other 99 together.
    EXPECT_TRUE(told.back().contains(" 99 more ")) << told.back().toStdString();
}
