/*
 * Tests the desktop notification centre against a fake freedesktop notification server, on a
 * private session bus for each process. The fixture moves a test clock, gives each test its own
 * state file, and builds centres as the application does, with two action categories and a
 * delegate that records (identifier, action) pairs. Requests go out when deliverDueRequests runs
 * at or after their fire time, or on a new centre's first turn. The server records each
 * notification shown and each id closed, and it sends action and close signals back. A restart is
 * a new centre over the same state file. Most waits are done by pumping the event loop until a
 * condition holds, or until a round trip over the bus proves that earlier messages have arrived.
 */
#include "platform/notifications/desktopnotificationcenter.h"
#include "platform/notifications/freedesktopnotifier.h"

#include "tests/support/environmentfixture.h"
#include "tests/support/fakenotificationserver.h"
#include "tests/support/privatesessionbus.h"
#include "tests/support/testenvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Every process gets a bus of its own, so that tests running side by side do
// not compete for the server's name.
using PrivateBusEnvironment = privatebus::TestEnvironment;

// The returned pointer is kept only so that registration runs during static initialization; gtest
// owns the environment and sets it up before any test runs.
[[maybe_unused]] ::testing::Environment *const privateBus =
    ::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment);

// Action keys are sent to the server as key/label pairs, and the server sends them back in
// ActionInvoked signals.
const QString checkAction = QStringLiteral("NOTIFCATEGORY_ENKI_CHECK");
const QString hourAction = QStringLiteral("NOTIFCATEGORY_ENKI_1HOUR");
const QString category = QStringLiteral("NOTIFCATEGORY_ENKI");
// The connection name under which signals are sent from a sender other than the server; tests
// disconnect it by this name when they finish.
const QString impostor = QStringLiteral("impostor");

// Records the launcher entry signals seen on the bus.
class LauncherListener : public QObject
{
    Q_OBJECT

public:
    // Uses a connection of its own, apart from the application's session bus connection, and
    // accepts Update signals from any sender and path.
    LauncherListener()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("launcher-listener")))
    {
        m_bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                      QStringLiteral("Update"), this, SLOT(onUpdate(QString, QVariantMap)));
    }
    ~LauncherListener() override
    {
        // Drops the named connection, so the next listener can connect again under the same name.
        QDBusConnection::disconnectFromBus(QStringLiteral("launcher-listener"));
    }

    // updates and uris are appended together, so index i of each belongs to the same signal.
    QList<QVariantMap> updates;
    QStringList uris;

public slots:
    void onUpdate(const QString &uri, const QVariantMap &properties)
    {
        uris.append(uri);
        updates.append(properties);
    }

private:
    QDBusConnection m_bus;
};

// Keeps the action keys of the action signals that reach the application's
// connection, from any sender.
class ActionListener : public QObject
{
    Q_OBJECT

public:
    ActionListener()
    {
        // Connected on the application's own session bus connection, so it sees the same
        // ActionInvoked signals as the notifier, in the same order, whoever sends them.
        QDBusConnection::sessionBus().connect(QString(), QStringLiteral("/org/freedesktop/Notifications"),
                                              QStringLiteral("org.freedesktop.Notifications"),
                                              QStringLiteral("ActionInvoked"), this,
                                              SLOT(onAction(uint, QString)));
    }

    QStringList keys;

public slots:
    void onAction(uint, const QString &key) { keys.append(key); }
};

class DesktopNotificationCenterTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        // Without the private bus every test is skipped, with the reason the environment recorded.
        if (!PrivateBusEnvironment::started)
            GTEST_SKIP() << PrivateBusEnvironment::reason.toStdString();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        clock->set(start);
        EnvironmentTest::SetUp();
        // The state file is named after the running test, so tests never read each other's saved
        // requests. It is removed so that each test starts with no saved state.
        options.stateFile = testenv::homeDir() + QStringLiteral("/notifications-")
                            + QString::fromLatin1(::testing::UnitTest::GetInstance()
                                                      ->current_test_info()->name())
                            + QStringLiteral(".json");
        QFile::remove(options.stateFile);
    }

    // One category with two actions, each an action key paired with the label the server shows.
    static QList<NotificationCategory> categories()
    {
        return {{category,
                 {{checkAction, QStringLiteral("Complete")}, {hourAction, QStringLiteral("1hour")}},
                 {category}}};
    }

    // A centre as the application makes it; without registering the
    // categories as a start-up whose registration comes late.
    std::unique_ptr<DesktopNotificationCenter> makeCenter(bool registerCategories = true)
    {
        // Every centre made in a test shares options, so a later centre reads the state file an
        // earlier one wrote; this is how tests restart the application.
        auto center = std::make_unique<DesktopNotificationCenter>(options);
        if (registerCategories)
            center->setNotificationCategories(categories());
        // The delegate only records the identifier and action it receives, so tests compare
        // responses with the expected pairs.
        center->setDelegate([this](const QString &identifier, const QString &action) {
            responses.append({identifier, action});
        });
        return center;
    }

    static NotificationRequest request(const QString &identifier, const QDateTime &fire,
                                       const QString &body = QStringLiteral("Dentist"))
    {
        NotificationRequest r;
        r.identifier = identifier;
        r.fireDate = fire;
        r.content.body = body;
        // Every request uses the default sound and the test category unless a test overrides them,
        // so the expected action list includes the category's two actions.
        r.content.sound = NotificationContent::defaultSound();
        r.content.categoryIdentifier = category;
        return r;
    }

    // Delivers what is due after moving the clock, and waits for the server.
    void deliverAt(DesktopNotificationCenter &center, const QDateTime &when, qsizetype expectShown)
    {
        // The shown count must reach expectShown exactly, while delivered identifiers need only
        // reach at least that many. With expectShown 0 both waits hold at once.
        clock->set(when);
        center.deliverDueRequests();
        ASSERT_TRUE(testenv::pumpUntil([&] { return server.shown.size() == expectShown; }));
        ASSERT_TRUE(testenv::pumpUntil(
            [&] { return center.deliveredNotificationIdentifiers().size() >= expectShown; }));
    }

    // Waits until the server (or, without one, the bus) has answered every
    // call the application made so far, and the application has taken the
    // answers: a call made now is answered after them.
    static void waitForCallsToServer()
    {
        // GetCapabilities is sent over the application's connection. Replies on one connection
        // arrive in the order the calls were made, so this reply comes after the replies to every
        // earlier call. Without a server the bus answers with an error, which also ends the wait.
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities"));
        QDBusPendingCallWatcher answer(QDBusConnection::sessionBus().asyncCall(call));
        bool answered = false;
        QObject::connect(&answer, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
        ASSERT_TRUE(testenv::pumpUntil([&] { return answered; }));
    }

    // Picks which sender the sentinel signal in waitForSignals comes from.
    enum class From { Server, Impostor };

    // Waits until the application's connection took every signal sent so far
    // from the server (or the impostor): it sends one more, for no
    // notification, and once the listener has that one, the notifier's calls
    // for those before it are queued; they have run too unless turn ran only
    // some of the main thread's events.
    bool waitForSignals(From from, const std::function<void()> &turn = {})
    {
        // The counter makes each sentinel key unique within a test, so an earlier sentinel cannot
        // end a later wait. Id 0 names no notification the server showed.
        const QString sentinel = QStringLiteral("sentinel %1").arg(++sentinels);
        if (from == From::Server)
            server.sendActionInvoked(0, sentinel);
        else
            FakeNotificationServer::sendActionInvokedFrom(impostor, 0, sentinel);
        const auto seen = [&] { return actionListener.keys.contains(sentinel); };
        // With turn given, only what turn runs is processed between checks; otherwise the whole
        // event loop is pumped.
        return turn ? testenv::waitUntil(seen, turn) : testenv::pumpUntil(seen);
    }

    const QDateTime start{QDate(2026, 3, 10), QTime(8, 0)};
    DesktopNotificationCenter::Options options;
    FakeNotificationServer server;
    // Made before any centre, so that the bus sends it what the notifier gets.
    ActionListener actionListener;
    // Counts the sentinels sent so far.
    int sentinels = 0;
    // (identifier, action) pairs in the order the delegate received them.
    QList<QPair<QString, QString>> responses;
};

TEST_F(DesktopNotificationCenterTest, DueRequestIsShownWithBothActionsAndEscapedBody)
{
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    center->addNotificationRequest(
        request(QStringLiteral("k1"), start.addSecs(600), QStringLiteral("<b>Tea & cake</b>")));

    // At the start time the request is still 600 seconds away, so this call must send nothing.
    // waitForCallsToServer makes sure any call it did make has been answered before the check.
    center->deliverDueRequests();
    waitForCallsToServer();
    EXPECT_TRUE(server.shown.isEmpty()) << "not due yet";

    deliverAt(*center, start.addSecs(600), 1);
    const FakeNotificationServer::Shown &shown = server.shown.first();
    // The body goes out with &, < and > escaped, so the server shows the markup as text.
    EXPECT_EQ(shown.body, QStringLiteral("&lt;b&gt;Tea &amp; cake&lt;/b&gt;"));
    // Category actions come first, then the "default" action, which is labeled with the
    // application's name.
    EXPECT_EQ(shown.actions, (QStringList{checkAction, QStringLiteral("Complete"), hourAction,
                                          QStringLiteral("1hour"), QStringLiteral("default"),
                                          QStringLiteral("Plovik")}));
    EXPECT_EQ(shown.hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("message-new-instant"));
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
    EXPECT_EQ(center->deliveredNotificationIdentifiers(), QStringList{QStringLiteral("k1")});
}

TEST_F(DesktopNotificationCenterTest, NamedSoundsBecomeFilesTheServerCanPlay)
{
    ASSERT_TRUE(server.start());
    // The object's address makes the sound directory unique to this test object.
    options.soundDirectory = testenv::homeDir() + QStringLiteral("/sounds-") + QString::number(qintptr(this));
    auto center = makeCenter();
    const struct
    {
        QString sound;
        QString hint;
        QVariant value;
    } cases[] = {
        {QStringLiteral("TEST_chime.caf"), QStringLiteral("sound-file"),
         options.soundDirectory + QStringLiteral("/TEST_chime.wav")},
        {QStringLiteral("NO_such_sound.caf"), QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
        {QString(), QStringLiteral("suppress-sound"), true},
    };
    int shown = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sound.toStdString());
        NotificationRequest r = request(QStringLiteral("s%1").arg(shown), clock->now().addSecs(60));
        r.content.sound = c.sound;
        center->addNotificationRequest(r);
        // Each case moves the clock 60 seconds past the previous one, so its request is due, and
        // the shown count goes up by one.
        deliverAt(*center, clock->now().addSecs(60), ++shown);
        EXPECT_EQ(server.shown.last().hints.value(c.hint), c.value);
    }
    QFile copied(options.soundDirectory + QStringLiteral("/TEST_chime.wav"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("RIFF test sound\n"));
}

TEST_F(DesktopNotificationCenterTest, ActionFromServerReachesDelegateOthersIgnored)
{
    ASSERT_TRUE(server.start());
    // Also for a notification shown before a restart of the application.
    for (const bool restart : {false, true}) {
        // In the restart case the centre that showed the notification is replaced, and the new one
        // has to recognize the id from the saved state.
        SCOPED_TRACE(restart ? "shown before a restart" : "shown by this process");
        responses.clear();
        const QString identifier = QStringLiteral("20260310 cal:abc%1").arg(int(restart));
        auto center = makeCenter();
        center->addNotificationRequest(request(identifier, clock->now().addSecs(60)));
        clock->set(clock->now().addSecs(60));
        center->deliverDueRequests();
        ASSERT_TRUE(testenv::pumpUntil([&] { return center->deliveredNotificationIdentifiers().contains(identifier); }));
        const uint id = server.shown.last().id;
        if (restart) {
            // Assigning creates the new centre before the old one is destroyed. The test then
            // waits until the new notifier has learned the server's bus name, before sending any
            // signal.
            center = makeCenter();
            auto *notifier = center->findChild<FreedesktopNotifier *>();
            ASSERT_TRUE(testenv::pumpUntil([&] { return !notifier->serverName().isEmpty(); }));
        }

        // Another connection sending the very same signal, and the server naming
        // an id this process never asked for, are both ignored.
        FakeNotificationServer::sendActionInvokedFrom(impostor, id, checkAction);
        // An id 100 higher than the one shown was never handed out for this application.
        server.sendActionInvoked(id + 100, checkAction);
        // Sentinels from both senders prove that the two ignored signals have reached the
        // application before responses is checked.
        ASSERT_TRUE(waitForSignals(From::Impostor));
        ASSERT_TRUE(waitForSignals(From::Server));
        EXPECT_TRUE(responses.isEmpty());

        server.sendActionInvoked(id, hourAction);
        ASSERT_TRUE(testenv::pumpUntil([&] { return !responses.isEmpty(); }));
        EXPECT_EQ(responses, (QList<QPair<QString, QString>>{{identifier, hourAction}}));
        // Drops the impostor's connection, so the next loop round or test starts without it.
        QDBusConnection::disconnectFromBus(impostor);
    }
}

TEST_F(DesktopNotificationCenterTest, ActionsArrivingBeforeTheServerIsKnownWaitForItsName)
{
    ASSERT_TRUE(server.start());
    const QString identifier = QStringLiteral("20260310 cal:early");
    uint id = 0;
    {
        auto before = makeCenter();
        before->addNotificationRequest(request(identifier, start.addSecs(60)));
        // The first centre is destroyed at the end of this block, leaving the notification's id in
        // the state file.
        deliverAt(*before, start.addSecs(60), 1);
        id = server.shown.last().id;
    }
    // A click in the first moments after a start: the signals reach the
    // notifier before the answer that names the server does. Only the
    // listener's calls run meanwhile: the notifier must not learn the name yet.
    auto center = makeCenter();
    auto *notifier = center->findChild<FreedesktopNotifier *>();
    ASSERT_NE(notifier, nullptr);
    // Runs only the queued slot calls for the listener, so calls queued for the notifier,
    // including the reply that gives the server's name, stay pending.
    const auto listenerOnly = [&] { QCoreApplication::sendPostedEvents(&actionListener, QEvent::MetaCall); };
    actionListener.keys.clear();
    // The impostor's signal first, so that the server's cannot hide it.
    FakeNotificationServer::sendActionInvokedFrom(impostor, id, checkAction);
    ASSERT_TRUE(waitForSignals(From::Impostor, listenerOnly));
    server.sendActionInvoked(id + 100, checkAction);
    server.sendActionInvoked(id, hourAction);
    ASSERT_TRUE(waitForSignals(From::Server, listenerOnly));
    // The filter drops the sentinel keys and leaves the three action signals in the order they
    // were sent.
    ASSERT_EQ(actionListener.keys.filter(QStringLiteral("NOTIFCATEGORY")),
              (QStringList{checkAction, checkAction, hourAction}));
    // Hands the notifier its queued signal calls, but not the server's name, so it has to keep the
    // signals until the name comes.
    QCoreApplication::sendPostedEvents(notifier, QEvent::MetaCall);
    ASSERT_TRUE(notifier->serverName().isEmpty()) << "the server's name came first";

    // The signals kept for the name are judged together once it comes.
    ASSERT_TRUE(testenv::pumpUntil([&] { return !responses.isEmpty(); }));
    EXPECT_EQ(responses, (QList<QPair<QString, QString>>{{identifier, hourAction}}))
        << "the server's own signal counts; the impostor's and an unknown id do not";
    QDBusConnection::disconnectFromBus(impostor);
}

TEST_F(DesktopNotificationCenterTest, ANotificationActedOnIsClosedAndTakesNoSecondAction)
{
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    // Counts activationRequested signals, which a click on the notification body emits instead of
    // calling the delegate.
    QSignalSpy activations(center.get(), &DesktopNotificationCenter::activationRequested);
    const struct
    {
        const char *identifier;
        QString first, second;
        bool reachesDelegate;
    } cases[] = {
        {"20260310 cal:done", checkAction, hourAction, true},
        {"20260310 cal:later", hourAction, checkAction, true},
        {"20260310 cal:body", QStringLiteral("default"), checkAction, false},
    };
    int shown = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier);
        responses.clear();
        // The spy keeps every emission from earlier cases, so each case compares against the count
        // taken here.
        const int activationsBefore = int(activations.size());
        const QString identifier = QString::fromLatin1(c.identifier);
        center->addNotificationRequest(request(identifier, clock->now().addSecs(60)));
        clock->set(clock->now().addSecs(60));
        center->deliverDueRequests();
        ASSERT_TRUE(testenv::pumpUntil([&] {
            return server.shown.size() == shown + 1 && center->deliveredNotificationIdentifiers().contains(identifier);
        }));
        ++shown;
        const uint id = server.shown.last().id;
        server.sendActionInvoked(id, c.first);
        // The first action must close the notification on the server. The second action, sent
        // after that, must not reach the delegate again.
        ASSERT_TRUE(testenv::pumpUntil([&] { return server.closed.contains(id); }));
        server.sendActionInvoked(id, c.second);
        ASSERT_TRUE(waitForSignals(From::Server));
        const QList<QPair<QString, QString>> expected{{QString::fromLatin1(c.identifier), c.first}};
        EXPECT_EQ(responses, (c.reachesDelegate ? expected : QList<QPair<QString, QString>>{}));
        // Clicking the notification itself asks for the window.
        EXPECT_EQ(activations.size() - activationsBefore, c.reachesDelegate ? 0 : 1);
        // Once acted on, the notification is no longer among the delivered ones.
        EXPECT_FALSE(center->deliveredNotificationIdentifiers().contains(QString::fromLatin1(c.identifier)));
    }
    // The activation carries the clicked notification's identifier as its first argument.
    EXPECT_EQ(activations.last().first().toString(), QStringLiteral("20260310 cal:body"));
}

TEST_F(DesktopNotificationCenterTest, CategoriesAreKeptAndRegisteredBeforeAnyDelivery)
{
    ASSERT_TRUE(server.start());
    const QStringList withActions{checkAction, QStringLiteral("Complete"), hourAction, QStringLiteral("1hour"),
                                  QStringLiteral("default"), QStringLiteral("Plovik")};
    // A restart 30 minutes after a request fell due: delivered at the first
    // turn of the event loop, before the application registers again.
    {
        auto center = makeCenter();
        // The request is saved with its category while this first centre is alive; the centre is
        // destroyed at the end of the block.
        center->addNotificationRequest(request(QStringLiteral("k"), start.addSecs(600)));
    }
    clock->set(start.addSecs(1800));
    {
        // This centre registers no categories, yet the late request goes out with both actions, so
        // the saved categories were used.
        auto center = makeCenter(false);
        ASSERT_TRUE(testenv::pumpUntil([&] { return server.shown.size() == 1; }));
        EXPECT_EQ(server.shown.last().actions, withActions);
    }

    // Requests kept by an earlier version, without categories: they wait for them.
    NotificationRequestFile::State earlier;
    // The request is due at 1700 seconds while the clock stands at 1800, so it is already due at
    // the start. The saved state has no categories, and save replaces what the earlier centres
    // wrote.
    earlier.pending.append(request(QStringLiteral("k2"), start.addSecs(1700)));
    ASSERT_TRUE(NotificationRequestFile(options.stateFile).save(earlier));
    auto center = makeCenter(false);
    // The start delivers on its first turn.
    testenv::pumpTurns();
    waitForCallsToServer();
    EXPECT_EQ(server.shown.size(), 1) << "waits for its actions";
    // Registering the categories lets the waiting request go out, now with its actions.
    center->setNotificationCategories(categories());
    ASSERT_TRUE(testenv::pumpUntil([&] { return server.shown.size() == 2; }));
    EXPECT_EQ(server.shown.last().actions, withActions);
}

TEST_F(DesktopNotificationCenterTest, NotificationsCarryTheApplicationIcon)
{
    ASSERT_TRUE(server.start());
    const QString copied = testenv::homeDir() + QStringLiteral("/state/icons/TEST_icon.png");
    const struct
    {
        QString appIcon;
        QString sent;
    } cases[] = {
        {QStringLiteral(":/icons/TEST_icon.png"), copied}, // a resource: a file the server can read
        {QStringLiteral("plovik-test"), QStringLiteral("plovik-test")}, // a theme icon name
        {QStringLiteral(":/icons/none.png"), QStringLiteral("plovik")},
        {QStringLiteral("/no/such/icon.png"), QStringLiteral("plovik")},
    };
    int shown = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.appIcon.toStdString());
        options.appIcon = c.appIcon;
        // Each case builds a new centre, because appIcon is read from options when the centre is
        // made.
        auto center = makeCenter();
        center->addNotificationRequest(request(QStringLiteral("i%1").arg(shown), clock->now().addSecs(60)));
        deliverAt(*center, clock->now().addSecs(60), ++shown);
        EXPECT_EQ(server.shown.last().appIcon, c.sent);
    }
    QFile file(copied);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PNG test icon\n"));
}

TEST_F(DesktopNotificationCenterTest, EqualIdentifierReplacesPendingAndPastTimesNeverFire)
{
    auto center = makeCenter();
    center->addNotificationRequest(request(QStringLiteral("a"), start.addSecs(60)));
    // The same identifier replaces the first request, including its body.
    center->addNotificationRequest(request(QStringLiteral("a"), start.addSecs(120), QStringLiteral("later")));
    // A fire time already past at the start is never kept as pending.
    center->addNotificationRequest(request(QStringLiteral("past"), start.addSecs(-1)));
    const QList<NotificationRequest> pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().content.body, QStringLiteral("later"));

    // Replacing with a past time withdraws the pending one.
    center->addNotificationRequest(request(QStringLiteral("a"), start.addSecs(-60)));
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
}

TEST_F(DesktopNotificationCenterTest, RemovesPendingAndDeliveredRequests)
{
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    for (const char *id : {"one", "two", "three"})
        center->addNotificationRequest(request(QString::fromLatin1(id), start.addSecs(60)));
    center->addNotificationRequest(request(QStringLiteral("later"), start.addSecs(3600)));
    // Removed before it falls due, so only "one" and "two" are delivered at 60 seconds; "later"
    // stays pending.
    center->removePendingNotificationRequestsWithIdentifiers({QStringLiteral("three")});
    deliverAt(*center, start.addSecs(60), 2);
    EXPECT_EQ(center->deliveredNotificationIdentifiers(),
              (QStringList{QStringLiteral("one"), QStringLiteral("two")}));

    center->removeDeliveredNotificationsWithIdentifiers({QStringLiteral("one")});
    // Removing a delivered notification closes it on the server, and the close arrives there after
    // this call.
    ASSERT_TRUE(testenv::pumpUntil([&] { return server.closed.size() == 1; }));
    EXPECT_EQ(center->deliveredNotificationIdentifiers(), QStringList{QStringLiteral("two")});

    center->removeAllDeliveredNotifications();
    center->removeAllPendingNotificationRequests();
    ASSERT_TRUE(testenv::pumpUntil([&] { return server.closed.size() == 2; }));
    EXPECT_TRUE(center->deliveredNotificationIdentifiers().isEmpty());
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());

    // An action on a withdrawn notification no longer reaches the delegate.
    server.sendActionInvoked(server.shown.first().id, checkAction);
    ASSERT_TRUE(waitForSignals(From::Server));
    EXPECT_TRUE(responses.isEmpty());
}

TEST_F(DesktopNotificationCenterTest, ServerClosingANotificationForgetsIt)
{
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    center->addNotificationRequest(request(QStringLiteral("k"), start.addSecs(60)));
    deliverAt(*center, start.addSecs(60), 1);
    // A close sent by the server alone removes the identifier from the delivered list.
    server.sendNotificationClosed(server.shown.first().id);
    ASSERT_TRUE(testenv::pumpUntil([&] { return center->deliveredNotificationIdentifiers().isEmpty(); }));
}

TEST_F(DesktopNotificationCenterTest, ShownNotificationsCanBeClosedAfterARestart)
{
    ASSERT_TRUE(server.start());
    {
        auto center = makeCenter();
        center->addNotificationRequest(request(QStringLiteral("k"), start.addSecs(60)));
        deliverAt(*center, start.addSecs(60), 1);
    }
    auto center = makeCenter();
    // The delivered list, with the id the server gave, is read back from the state file, so the
    // new centre can close that notification.
    EXPECT_EQ(center->deliveredNotificationIdentifiers(), QStringList{QStringLiteral("k")});
    center->removeAllDeliveredNotifications();
    ASSERT_TRUE(testenv::pumpUntil([&] { return server.closed.size() == 1; }));
    EXPECT_EQ(server.closed.first(), server.shown.first().id);
}

TEST_F(DesktopNotificationCenterTest, IdsOfAnEarlierServerAreNeverReused)
{
    // A restarted server hands out ids anew: an id kept from before may now
    // name another application's notification.
    QFile file(options.stateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The notification was saved under the bus name ":1.9999", which the server started here does
    // not own.
    file.write(R"({"pending":[],"delivered":[{"identifier":"k","id":1,"server":":1.9999"}]})");
    file.close();
    ASSERT_TRUE(server.start());
    auto center = makeCenter();
    center->addNotificationRequest(request(QStringLiteral("k"), start.addSecs(60)));
    deliverAt(*center, start.addSecs(60), 1);
    // replacesId 0: the new notification does not replace the saved id.
    EXPECT_EQ(server.shown.first().replacesId, 0u);
    const uint fresh = server.shown.first().id;

    center->removeAllDeliveredNotifications();
    waitForCallsToServer();
    // Only the fresh notification is closed. The saved id belonged to another server and is not
    // sent to this one.
    EXPECT_EQ(server.closed, QList<uint>{fresh});

    center.reset();
    NotificationRequestFile::State stale;
    // A delivered entry with an id this server has not handed out, saved under the old server's
    // name.
    stale.delivered.insert(QStringLiteral("old"), {fresh + 1, QStringLiteral(":1.9999")});
    ASSERT_TRUE(NotificationRequestFile(options.stateFile).save(stale));
    auto restarted = makeCenter();
    restarted->removeAllDeliveredNotifications();
    // Closes wait for the server's name; then they go out (or not) at once.
    auto *notifier = restarted->findChild<FreedesktopNotifier *>();
    ASSERT_TRUE(testenv::pumpUntil([&] { return !notifier->serverName().isEmpty(); }));
    waitForCallsToServer();
    // Once the name is known, the stale entry is dropped without a close call, so closed still
    // holds only the fresh id.
    EXPECT_EQ(server.closed, QList<uint>{fresh});
    EXPECT_TRUE(restarted->deliveredNotificationIdentifiers().isEmpty());
}

TEST_F(DesktopNotificationCenterTest, RequestsSurviveARestart)
{
    struct Case
    {
        qint64 restartAfterSeconds;
        bool shownAtStart;
    };
    // The request is due 10 minutes after the start.
    const Case cases[] = {
        {5 * 60, false},      // not yet due: still pending
        {40 * 60, true},      // 30 minutes late: delivered at once
        {3 * 3600, false},    // more than an hour late: dropped
    };
    ASSERT_TRUE(server.start());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.restartAfterSeconds);
        server.shown.clear();
        // All cases share one state file, so each starts from the start time again and re-adds
        // both requests.
        clock->set(start);
        {
            auto center = makeCenter();
            center->addNotificationRequest(request(QStringLiteral("k"), start.addSecs(600)));
            center->addNotificationRequest(request(QStringLiteral("tomorrow"), start.addDays(1)));
        }
        clock->set(start.addSecs(c.restartAfterSeconds));
        auto center = makeCenter();
        // What fell due while it was not running goes out on the start's first turn.
        testenv::pumpTurns();
        waitForCallsToServer();
        EXPECT_EQ(server.shown.size(), c.shownAtStart ? 1 : 0);
        QStringList pending;
        for (const NotificationRequest &r : center->pendingNotificationRequests())
            pending.append(r.identifier);
        pending.sort();
        EXPECT_EQ(pending, c.restartAfterSeconds < 600
                               ? (QStringList{QStringLiteral("k"), QStringLiteral("tomorrow")})
                               : QStringList{QStringLiteral("tomorrow")});
        // In the first case pending holds both requests, and the last one must be tomorrow's, with
        // its fire date and category intact. In the other cases tomorrow's is the only one left.
        const NotificationRequest kept = center->pendingNotificationRequests().constLast();
        // Clearing the pending requests keeps them out of the next case's state file.
        center->removeAllPendingNotificationRequests();
        if (c.restartAfterSeconds < 600) {
            EXPECT_EQ(kept.fireDate, start.addDays(1));
            EXPECT_EQ(kept.content.categoryIdentifier, category);
        }
    }
}

TEST_F(DesktopNotificationCenterTest, BadgeGoesToLauncherEntryAndWindow)
{
    // The listener exists before the centre, so it does not miss the first Update.
    LauncherListener listener;
    auto center = makeCenter();
    QSignalSpy changed(center.get(), &DesktopNotificationCenter::applicationIconBadgeNumberChanged);

    center->setApplicationIconBadgeNumber(3);
    ASSERT_TRUE(testenv::pumpUntil([&] { return listener.updates.size() == 1; }));
    // The Update names the application's desktop entry and carries the count, with count-visible
    // true for a non-zero badge.
    EXPECT_EQ(listener.uris.first(), QStringLiteral("application://plovik.desktop"));
    EXPECT_EQ(listener.updates.first().value(QStringLiteral("count")).toLongLong(), 3);
    EXPECT_TRUE(listener.updates.first().value(QStringLiteral("count-visible")).toBool());

    // A badge-only request sets the badge when due and shows nothing.
    NotificationRequest zero;
    zero.identifier = QStringLiteral("ZEROEVENT");
    zero.fireDate = start.addSecs(60);
    // With no body, the request only sets the badge. Badge 0 hides the count, no notification is
    // shown and nothing is recorded as delivered.
    zero.content.badge = 0;
    center->addNotificationRequest(zero);
    clock->set(start.addSecs(60));
    center->deliverDueRequests();
    ASSERT_TRUE(testenv::pumpUntil([&] { return listener.updates.size() == 2; }));
    EXPECT_FALSE(listener.updates.last().value(QStringLiteral("count-visible")).toBool());
    EXPECT_EQ(center->applicationIconBadgeNumber(), 0);
    // Two changes: 3, then 0.
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(center->deliveredNotificationIdentifiers().isEmpty());
}

// Shared by the handler below, since a message handler is a plain function and cannot capture.
QStringList capturedWarnings;

// Keeps warnings only; other message types are dropped.
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        capturedWarnings.append(message);
}

TEST_F(DesktopNotificationCenterTest, WithoutAServerRequestsAreKeptAndOneWarningIsGiven)
{
    capturedWarnings.clear();
    // The previous handler is restored only after the centre is destroyed, so anything the centre
    // warns while being destroyed is counted too.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    {
        auto center = makeCenter();
        bool granted = false;
        // With no server running, authorization is still granted, with no error.
        center->requestAuthorizationWithOptions(7, [&](bool ok, const QString &error) {
            granted = ok && error.isEmpty();
        });
        EXPECT_TRUE(granted);
        center->addNotificationRequest(request(QStringLiteral("a"), start.addSecs(60)));
        center->addNotificationRequest(request(QStringLiteral("b"), start.addSecs(120)));
        center->addNotificationRequest(request(QStringLiteral("c"), start.addSecs(3600)));
        // No server was started, so nothing can be shown, and with 0 expected, deliverAt does not
        // wait.
        deliverAt(*center, start.addSecs(60), 0);
        clock->set(start.addSecs(120));
        center->deliverDueRequests();
        waitForCallsToServer();
        // After "a" and "b" fall due, only "c", due at 3600 seconds, is left pending and nothing
        // counts as delivered. Both failed deliveries together give one warning.
        EXPECT_EQ(center->pendingNotificationRequests().size(), 1);
        EXPECT_TRUE(center->deliveredNotificationIdentifiers().isEmpty());
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(capturedWarnings.size(), 1) << capturedWarnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DesktopNotificationCenterTest, MalformedStateFileIsSkipped)
{
    QFile file(options.stateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One valid entry next to an empty identifier, an unparseable fire time, a bare number, a
    // negative delivered id and a badge given as a string.
    file.write(R"({"pending":[{"identifier":"ok","fire":"2026-03-10T09:00:00.000Z","body":"x"},)"
               R"({"identifier":"","fire":"2026-03-10T09:00:00Z"},{"identifier":"bad","fire":"nope"},)"
               R"(17],"delivered":[{"identifier":"d","id":-4}],"badge":"many"})");
    file.close();
    auto center = makeCenter();
    const QList<NotificationRequest> pending = center->pendingNotificationRequests();
    // Only "ok" survives, and the badge given as a string is read as 0.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().identifier, QStringLiteral("ok"));
    EXPECT_EQ(center->applicationIconBadgeNumber(), 0);

    // Reopening with WriteOnly truncates the file, so it holds only text that is not JSON, and
    // loading yields no pending requests.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    file.close();
    EXPECT_TRUE(makeCenter()->pendingNotificationRequests().isEmpty());
}

TEST_F(DesktopNotificationCenterTest, StateFileIsUserOnly)
{
    {
        auto center = makeCenter();
        // Adding a request writes the state file, which is checked after the centre is destroyed.
        center->addNotificationRequest(request(QStringLiteral("a"), start.addSecs(60)));
    }
    const QFile::Permissions permissions = QFile::permissions(options.stateFile);
    EXPECT_TRUE(permissions & QFile::ReadOwner);
    // The owner can read the file; group and others can neither read nor write it.
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

} // namespace

#include "test_desktopnotificationcenter.moc"
