// One running start per data folder: the framing of messages, and a second
// process that hands its message over (or takes over from one that died).

#include "core/foundation/clock.h"
#include "platform/desktop/instanceframe.h"
#include "platform/desktop/singleinstance.h"
#include "tests/support/fakeclock.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenvironment.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

QByteArray header(quint32 length)
{
    QByteArray bytes(InstanceFrame::kHeaderBytes, Qt::Uninitialized);
    qToBigEndian(length, bytes.data());
    return bytes;
}

TEST(InstanceFrame, ReadsWholeFramesWithinTheBoundOnly)
{
    using State = InstanceFrame::Reader::State;
    struct Case
    {
        const char *name;
        QList<QByteArray> chunks;
        State expected;
        QByteArray payload;
    };
    const QByteArray hello = InstanceFrame::encode("hello", 16);
    const std::vector<Case> cases = {
        {"whole", {hello}, State::Complete, "hello"},
        {"byte by byte", {hello.left(1), hello.mid(1, 2), hello.mid(3, 3), hello.mid(6)}, State::Complete, "hello"},
        {"empty payload", {header(0)}, State::Complete, ""},
        {"exactly the bound", {InstanceFrame::encode(QByteArray(16, 'a'), 16)}, State::Complete, QByteArray(16, 'a')},
        {"header only", {header(5)}, State::NeedMore, ""},
        {"over the bound", {header(17)}, State::Invalid, ""},
        {"huge length", {header(0xffffffffu) + "x"}, State::Invalid, ""},
        {"bytes after the payload", {hello + "!"}, State::Invalid, ""},
        {"a second chunk after the end", {hello, "x"}, State::Invalid, ""},
    };
    for (const Case &c : cases) {
        InstanceFrame::Reader reader(16);
        for (const QByteArray &chunk : c.chunks)
            reader.feed(chunk);
        EXPECT_EQ(reader.state(), c.expected) << c.name;
        if (c.expected == State::Complete) {
            EXPECT_EQ(reader.payload(), c.payload) << c.name;
        }
    }
    EXPECT_TRUE(InstanceFrame::encode(QByteArray(17, 'a'), 16).isEmpty());
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    // Deadlines run on the project's clock.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Clock::install(clock);
    }
    void TearDown() override { Clock::install(nullptr); }

    // Moves the clock on and lets what became due run (on the main thread).
    void advance(qint64 ms)
    {
        clock->advanceMSecs(ms);
        testenv::pumpTurns();
    }

    // A connection that stays open and says what it is told to; returns once
    // the primary took it in (its deadline waits on the clock).
    std::unique_ptr<QLocalSocket> connectSilently(SingleInstance &primary)
    {
        const int waiting = clock->waitingWork();
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(primary.socketPath());
        EXPECT_TRUE(socket->waitForConnected(testenv::kHangGuardMs));
        EXPECT_TRUE(testenv::pumpUntil([&] { return clock->waitingWork() > waiting; }));
        return socket;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));

    QString folder() const { return dir.path() + QStringLiteral("/run"); }

    // Runs the helper to its end; returns its exit code.
    int runHelper(const QStringList &args)
    {
        QProcess helper;
        helper.start(QStringLiteral(PLOVIK_INSTANCEHELPER), QStringList{folder()} + args);
        // The primary under test answers from this thread's event loop.
        EXPECT_TRUE(testenv::pumpUntil([&] { return helper.state() == QProcess::NotRunning; }));
        if (helper.state() != QProcess::NotRunning) {
            helper.kill();
            helper.waitForFinished();
        }
        return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    }

    // Sends raw bytes to the socket and returns the answer byte (-1: none).
    int sendRaw(SingleInstance &primary, const QByteArray &bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(primary.socketPath());
        EXPECT_TRUE(testenv::pumpUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
        socket.write(bytes);
        testenv::pumpUntil([&] { return socket.bytesAvailable() > 0 || socket.state() == QLocalSocket::UnconnectedState; });
        const QByteArray answer = socket.readAll();
        return answer.isEmpty() ? -1 : int(answer.at(0));
    }

    QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, ASecondProcessHandsItsMessageToTheFirstAndEnds)
{
    SingleInstance primary(folder());
    ASSERT_EQ(primary.claim(), SingleInstance::Role::Primary) << primary.errorString().toStdString();
    QSignalSpy received(&primary, &SingleInstance::messageReceived);

    EXPECT_EQ(runHelper({"send", "plovik3://SETTING?menu=12"}), 0);
    ASSERT_TRUE(testenv::pumpUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.at(0).at(0).toByteArray(), "plovik3://SETTING?menu=12");

    // The folder and the socket are the user's alone.
    const auto groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(folder()).permissions() & groupOrOther, 0);
    EXPECT_EQ(QFileInfo(primary.socketPath()).permissions() & groupOrOther, 0);

    // Another object in the same process is a second start too.
    SingleInstance second(folder());
    EXPECT_EQ(second.claim(), SingleInstance::Role::Secondary);
}

TEST_F(SingleInstanceTest, MalformedAndSilentPeersAreRefusedWithoutAMessage)
{
    SingleInstance primary(folder());
    ASSERT_EQ(primary.claim(), SingleInstance::Role::Primary);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);

    EXPECT_EQ(sendRaw(primary, header(SingleInstance::kMaxMessageBytes + 1)), 0);
    EXPECT_EQ(sendRaw(primary, InstanceFrame::encode("ok", 16) + "trailing"), 0);
    EXPECT_EQ(received.size(), 0);

    // A message begun and never finished, one byte at a time: dropped when its
    // time is up, however often a byte comes; a connection that says nothing
    // goes sooner.
    auto slow = connectSilently(primary);
    auto silent = connectSilently(primary);
    const QList<QByteArray> chunks = {header(10), "a", "b", "c"};
    for (int i = 0; i < 4; ++i) {
        // Written to a socket of this process: readable on the primary's next turn.
        slow->write(chunks.at(i));
        slow->flush();
        testenv::pumpTurns();
        advance(SingleInstance::kPartialMs / 4 - 1);
        EXPECT_EQ(silent->state() == QLocalSocket::ConnectedState,
                  (i + 1) * (SingleInstance::kPartialMs / 4 - 1) < SingleInstance::kIdleMs)
            << i;
    }
    EXPECT_EQ(slow->state(), QLocalSocket::ConnectedState);
    advance(4);
    EXPECT_TRUE(testenv::pumpUntil([&] { return slow->state() != QLocalSocket::ConnectedState; }));
    EXPECT_EQ(received.size(), 0);

    EXPECT_EQ(sendRaw(primary, InstanceFrame::encode("ok", 16)), 1);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(SingleInstanceTest, ConnectionsHeldInEverySlotDoNotKeepASecondStartOut)
{
    SingleInstance primary(folder());
    ASSERT_EQ(primary.claim(), SingleInstance::Role::Primary);
    QSignalSpy received(&primary, &SingleInstance::messageReceived);
    for (const int held : {SingleInstance::kMaxConnections, 50}) {
        SCOPED_TRACE(held);
        received.clear();
        std::vector<std::unique_ptr<QLocalSocket>> holders;
        for (int i = 0; i < held; ++i) {
            holders.push_back(connectSilently(primary));
        }
        LogCapture log;
        EXPECT_EQ(runHelper({"send", "plovik3://SETTING?menu=3"}), 0);
        ASSERT_TRUE(testenv::pumpUntil([&] { return received.size() == 1; }));
        EXPECT_EQ(received.at(0).at(0).toByteArray(), "plovik3://SETTING?menu=3");
        // The peers that made room are told of in one line, not one each.
        EXPECT_LE(log.messages().filter("instance socket").size(), 1) << log.messages().join("\n").toStdString();
    }
}

TEST_F(SingleInstanceTest, RefusalsAreToldOncePerProcessAndMinuteWithTheirCount)
{
    SingleInstance primary(folder());
    ASSERT_EQ(primary.claim(), SingleInstance::Role::Primary);
    LogCapture log;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(sendRaw(primary, header(SingleInstance::kMaxMessageBytes + 1)), 0);
    EXPECT_EQ(log.messages().filter("instance socket refused").size(), 1) << log.messages().join("\n").toStdString();
    advance(60 * 1000);
    const QStringList told = log.messages().filter("instance socket refused");
    ASSERT_EQ(told.size(), 2) << told.join("\n").toStdString();
    EXPECT_TRUE(told.back().contains(" 29 more ")) << told.back().toStdString();
    // A quiet minute after, the next refusal is told at once.
    advance(60 * 1000);
    EXPECT_EQ(sendRaw(primary, header(SingleInstance::kMaxMessageBytes + 1)), 0);
    EXPECT_EQ(log.messages().filter("instance socket refused").size(), 3);
}

TEST_F(SingleInstanceTest, AStartThatDiedLeavesNeitherLockNorSocketInTheWay)
{
    QProcess holder;
    holder.start(QStringLiteral(PLOVIK_INSTANCEHELPER), {folder(), "hold"});
    ASSERT_TRUE(holder.waitForReadyRead(testenv::kHangGuardMs));
    EXPECT_EQ(holder.readLine().trimmed(), "primary");
    {
        SingleInstance whileHeld(folder());
        EXPECT_EQ(whileHeld.claim(), SingleInstance::Role::Secondary);
    }
    holder.kill();
    holder.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(folder() + "/instance.sock")) << "a killed start leaves its socket file";

    SingleInstance next(folder());
    ASSERT_EQ(next.claim(), SingleInstance::Role::Primary) << next.errorString().toStdString();
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    EXPECT_EQ(runHelper({"send", "again"}), 0);
    EXPECT_TRUE(testenv::pumpUntil([&] { return received.size() == 1; }));
}

TEST_F(SingleInstanceTest, ASecondStartWhoseFirstDoesNotListenGivesUp)
{
    // The lock is held but nobody answers on the socket.
    SingleInstance holder(folder());
    ASSERT_EQ(holder.claim(), SingleInstance::Role::Primary);
    QFile::remove(holder.socketPath());
    QProcess helper;
    helper.start(QStringLiteral(PLOVIK_INSTANCEHELPER), {folder(), "send", "x", "300"});
    ASSERT_TRUE(helper.waitForFinished(testenv::kHangGuardMs));
    EXPECT_EQ(helper.exitCode(), 2);
    EXPECT_FALSE(helper.readAllStandardError().isEmpty());
}

TEST_F(SingleInstanceTest, ASecondStartTriesAgainUntilTheFirstListensAndAnswers)
{
    // The lock is held but nothing listens yet.
    SingleInstance holder(folder());
    ASSERT_EQ(holder.claim(), SingleInstance::Role::Primary);
    QFile::remove(holder.socketPath());
    QProcess helper;
    helper.start(QStringLiteral(PLOVIK_INSTANCEHELPER), {folder(), "send", "late", QString::number(testenv::kHangGuardMs)});
    ASSERT_TRUE(helper.waitForReadyRead(testenv::kHangGuardMs));
    ASSERT_EQ(helper.readLine().trimmed(), "secondary");

    // Only now does something listen, and it drops the first connection
    // unanswered, as a start busy with other peers would.
    QLocalServer late;
    ASSERT_TRUE(late.listen(holder.socketPath())) << late.errorString().toStdString();
    ASSERT_TRUE(late.waitForNewConnection(testenv::kHangGuardMs));
    delete late.nextPendingConnection();
    ASSERT_TRUE(late.waitForNewConnection(testenv::kHangGuardMs));
    QLocalSocket *peer = late.nextPendingConnection();
    InstanceFrame::Reader reader(SingleInstance::kMaxMessageBytes);
    while (reader.state() == InstanceFrame::Reader::State::NeedMore && peer->waitForReadyRead(testenv::kHangGuardMs))
        reader.feed(peer->readAll());
    ASSERT_EQ(reader.state(), InstanceFrame::Reader::State::Complete);
    EXPECT_EQ(reader.payload(), "late");
    peer->write("\x01", 1);
    peer->waitForBytesWritten(testenv::kHangGuardMs);

    ASSERT_TRUE(helper.waitForFinished(testenv::kHangGuardMs));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
}

} // namespace
