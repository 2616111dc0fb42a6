// Requests to the outside services against the fixture server on 127.0.0.1:
// whole replies with any status, broken and closed connections, stalls under
// a short time, caps, refused addresses and redirects, aborts; images decoded
// within their limits, cached, and shown in the view that asked last.

#include "info/net/infonetwork.h"
#include "info/net/remoteimages.h"
#include "toolkit/controls/imageview.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/fixturehttpserver.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Outcome = FetchReply::Outcome;
using Mode = FixtureHttpServer::Reply::Mode;

class InfoNetworkTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        ASSERT_TRUE(server.isListening());
        // Long enough for any answer on a busy machine; the cases that wait
        // for the time limit shorten it.
        InfoNetwork::setTimeoutMs(kLongMs);
        RemoteImages::clearMemoryCache();
    }
    void TearDown() override
    {
        InfoNetwork::setTimeoutMs(InfoNetwork::kDefaultTimeoutMs);
        EnvironmentTest::TearDown();
    }

    static constexpr int kLongMs = 60000;
    static constexpr int kShortMs = 400;

    // One GET to its answer.
    FetchReply fetch(const QUrl &url, qint64 cap = InfoNetwork::kJsonCap)
    {
        std::optional<FetchReply> answer;
        network.get(url, cap, [&](const FetchReply &reply) { answer = reply; });
        EXPECT_TRUE(testenv::pumpUntil([&] { return answer.has_value(); }, kLongMs + 10000))
            << url.toString().toStdString();
        return answer.value_or(FetchReply{});
    }

    FixtureHttpServer server;
    InfoNetwork network;
};

TEST_F(InfoNetworkTest, EachWayOfAnsweringHasItsOutcome)
{
    server.set("/ok", FixtureHttpServer::json(R"({"a":1})"));
    server.set("/error", FixtureHttpServer::json(R"({"error":"x"})", 500));
    server.set("/html", FixtureHttpServer::html("<html>hi</html>"));
    server.set("/closed", FixtureHttpServer::mode(Mode::CloseAtOnce));
    FixtureHttpServer::Reply half = FixtureHttpServer::json(QByteArray(4000, 'x'));
    half.mode = Mode::CloseMidBody;
    server.set("/half", half);
    server.set("/stall", FixtureHttpServer::mode(Mode::Stall));
    const struct
    {
        const char *path;
        Outcome outcome;
        int status;
        bool success;
    } cases[] = {
        {"/ok", Outcome::Received, 200, true},
        {"/error", Outcome::Received, 500, false},
        {"/html", Outcome::Received, 200, true},
        {"/missing", Outcome::Received, 404, false},
        {"/closed", Outcome::Failed, 0, false},
        {"/half", Outcome::Failed, 0, false},
        {"/stall", Outcome::TimedOut, 0, false},
    };
    for (const auto &c : cases) {
        InfoNetwork::setTimeoutMs(c.outcome == Outcome::TimedOut ? kShortMs : kLongMs);
        const FetchReply reply = fetch(server.url(QString::fromLatin1(c.path)));
        EXPECT_EQ(reply.outcome, c.outcome) << c.path;
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.isSuccess(), c.success) << c.path;
        if (c.outcome != Outcome::Received) {
            EXPECT_FALSE(reply.error.isEmpty()) << c.path;
        }
    }
    EXPECT_EQ(fetch(server.url("/ok")).body, R"({"a":1})");
    EXPECT_EQ(network.pendingCount(), 0);
}

TEST_F(InfoNetworkTest, ABodyPastItsCapEndsTheRequest)
{
    server.set("/big", FixtureHttpServer::json(QByteArray(2048, 'x')));
    EXPECT_EQ(fetch(server.url("/big"), 2047).outcome, Outcome::TooLarge);
    const FetchReply whole = fetch(server.url("/big"), 2048);
    EXPECT_EQ(whole.outcome, Outcome::Received);
    EXPECT_EQ(whole.body.size(), 2048);
}

TEST_F(InfoNetworkTest, ACompressionBombIsNoAnswer)
{
    // 64 MiB of spaces packed into some 64 KiB: the access manager stops
    // unpacking it early and ends the reply with an error after a 200.
    FixtureHttpServer::Reply bomb = FixtureHttpServer::json(qCompress(QByteArray(qsizetype(64) << 20, ' '), 9).mid(4));
    bomb.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
    server.set("/bomb", bomb);
    // Caps past what is unpacked before the stop, the image cap among them.
    for (const qint64 cap : {InfoNetwork::kImageCap, qint64(128) << 20}) {
        const FetchReply reply = fetch(server.url("/bomb"), cap);
        EXPECT_EQ(reply.outcome, Outcome::Failed) << cap;
        EXPECT_FALSE(reply.isSuccess()) << cap;
        EXPECT_TRUE(reply.body.isEmpty()) << cap;
        EXPECT_FALSE(reply.error.isEmpty()) << cap;
    }
}

TEST_F(InfoNetworkTest, OnlyServiceAddressesAreAskedAndRedirectsStayThere)
{
    const QByteArray here = server.url("/ok").toString().toLatin1();
    server.set("/ok", FixtureHttpServer::json("{}"));
    const struct
    {
        const char *path;
        QByteArray location;
        bool followed;
    } redirects[] = {
        {"/to-here", here, true},
        {"/to-plain-web", "http://plovik.invalid/", false},
        // Schemes the access manager refuses itself.
        {"/to-file", "file:///etc/passwd", false},
        {"/to-own-scheme", "plovik3://SETTING?menu=1", false},
    };
    for (const auto &r : redirects) {
        FixtureHttpServer::Reply reply{302, "text/plain", "", Mode::Answer, {{"Location", r.location}}};
        server.set(QString::fromLatin1(r.path), reply);
        const FetchReply answer = fetch(server.url(QString::fromLatin1(r.path)));
        EXPECT_EQ(answer.isSuccess(), r.followed) << r.path;
        EXPECT_TRUE(answer.body.isEmpty() || r.followed) << r.path;
    }
    EXPECT_EQ(server.requestCount("/ok"), 1);

    for (const char *address : {"http://plovik.invalid/list", "file:///etc/passwd", "javascript:alert(1)", ""})
        EXPECT_EQ(fetch(QUrl(QString::fromLatin1(address))).outcome, Outcome::Refused) << address;
}

TEST_F(InfoNetworkTest, AbortedAndDestroyedRequestsAnswerNothing)
{
    server.set("/stall", FixtureHttpServer::mode(Mode::Stall));
    server.set("/ok", FixtureHttpServer::json("{}"));
    int answers = 0;
    network.get(server.url("/stall"), 100, [&](const FetchReply &) { ++answers; });
    network.get(server.url("/ok"), 100, [&](const FetchReply &) { ++answers; });
    network.abortAll();
    EXPECT_EQ(network.pendingCount(), 0);
    {
        InfoNetwork gone;
        gone.get(server.url("/ok"), 100, [&](const FetchReply &) { ++answers; });
        gone.get(QUrl("http://plovik.invalid/"), 100, [&](const FetchReply &) { ++answers; });
    }
    // The same requests asked afterwards answer after those would have: a
    // refusal is answered on a later turn in the order asked, a reply when
    // the server has answered.
    int laterAnswers = 0;
    InfoNetwork later;
    later.get(server.url("/ok"), 100, [&](const FetchReply &) { ++laterAnswers; });
    later.get(QUrl("http://plovik.invalid/"), 100, [&](const FetchReply &) { ++laterAnswers; });
    ASSERT_TRUE(testenv::pumpUntil([&] { return laterAnswers == 2; }, kLongMs + 10000));
    EXPECT_EQ(answers, 0);

    // An answer may end the object that asked.
    auto *owner = new InfoNetwork;
    bool answered = false;
    owner->get(server.url("/ok"), 100, [&](const FetchReply &) {
        answered = true;
        delete owner;
    });
    EXPECT_TRUE(testenv::pumpUntil([&] { return answered; }, kLongMs));
    // What the request left to be deleted goes without touching its owner.
    testenv::pumpTurns();
}

TEST_F(InfoNetworkTest, ImagesAreDecodedOnlyWithinTheirLimits)
{
    EXPECT_EQ(RemoteImages::decode(FixtureHttpServer::pngBytes({12, 8}, Qt::red)).size(), QSize(12, 8));
    EXPECT_TRUE(RemoteImages::decode("<html>not an image</html>").isNull());
    EXPECT_TRUE(RemoteImages::decode({}).isNull());
    EXPECT_TRUE(RemoteImages::decode(FixtureHttpServer::pngBytes({RemoteImages::kMaxSide + 1, 1}, Qt::red)).isNull());
    EXPECT_FALSE(RemoteImages::decode(FixtureHttpServer::pngBytes({RemoteImages::kMaxSide, 1}, Qt::red)).isNull());
    // Cut short: no image.
    const QByteArray whole = FixtureHttpServer::pngBytes({64, 64}, Qt::blue);
    EXPECT_TRUE(RemoteImages::decode(whole.left(40)).isNull());
}

TEST_F(InfoNetworkTest, AnImageIsAskedOnceAndGoesToTheViewThatAskedLast)
{
    server.set("/red.png", FixtureHttpServer::png({10, 10}, Qt::red));
    server.set("/blue.png", FixtureHttpServer::png({10, 10}, Qt::blue));
    server.set("/slow.png", FixtureHttpServer::mode(Mode::Stall));
    server.set("/broken.png", FixtureHttpServer::html("<html>oops</html>"));

    RemoteImages images;
    ImageView view;
    InfoNetwork::setTimeoutMs(kShortMs);
    std::optional<QImage> slow;
    images.setImage(&view, server.url("/slow.png"), [&](const QImage &image) { slow = image; });
    InfoNetwork::setTimeoutMs(kLongMs);
    images.setImage(&view, server.url("/red.png"));
    ASSERT_TRUE(testenv::pumpUntil([&] { return !view.image().isNull(); }, kLongMs));
    EXPECT_EQ(view.image().image.pixelColor(5, 5), QColor(Qt::red));
    // The stalled one times out without touching the view.
    ASSERT_TRUE(testenv::pumpUntil([&] { return slow.has_value(); }, kLongMs));
    EXPECT_TRUE(slow->isNull());
    EXPECT_EQ(view.image().image.pixelColor(5, 5), QColor(Qt::red));

    // A second ask for the same address is answered from memory.
    std::optional<QImage> again;
    images.download(server.url("/red.png"), [&](const QImage &image) { again = image; });
    ASSERT_TRUE(testenv::pumpUntil([&] { return again.has_value(); }, kLongMs));
    EXPECT_FALSE(again->isNull());
    EXPECT_EQ(server.requestCount("/red.png"), 1);

    // A reply that is no image empties the view.
    images.setImage(&view, server.url("/broken.png"));
    EXPECT_TRUE(view.image().isNull());
    images.setImage(&view, server.url("/blue.png"));
    ASSERT_TRUE(testenv::pumpUntil([&] { return !view.image().isNull(); }, kLongMs));
    EXPECT_EQ(view.image().image.pixelColor(5, 5), QColor(Qt::blue));
    std::optional<QImage> broken;
    images.download(server.url("/broken.png"), [&](const QImage &image) { broken = image; });
    ASSERT_TRUE(testenv::pumpUntil([&] { return broken.has_value(); }, kLongMs));
    EXPECT_TRUE(broken->isNull());
}

} // namespace
