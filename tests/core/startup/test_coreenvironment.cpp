// The start-up object: every stand-in installed in one order and undone in
// reverse, the shared instances made on the main thread, also when a worker
// asks for them or for a rebuild.

#include "core/calendar/eventmanager.h"
#include "core/foundation/clock.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/mainthread.h"
#include "core/foundation/serialqueue.h"
#include "core/interfaces/contactbook.h"
#include "core/interfaces/coreshell.h"
#include "core/interfaces/propertylistcodec.h"
#include "core/interfaces/settingsstorage.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "core/startup/coreenvironment.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A codec that reads and writes nothing, only to be told apart.
// An address book of one contact.
class OneContactBook : public ContactBook
{
public:
    // Reports readable so that this book can be told apart from the one left once the environment
    // is gone, which is not readable and has no contacts.
    bool isReadable() const override { return true; }
    QList<Contact> contacts() override { return {Contact{QStringLiteral("Alice"), {}}}; }
};

// Encodes every dictionary to an empty byte array and decodes every input to nullopt; the test
// checks only that this instance is the installed codec, by pointer equality.
class NullCodec : public PropertyListCodec
{
public:
    QByteArray encodeStringDictionary(const QMap<QString, QString> &) const override { return {}; }
    std::optional<QMap<QString, QString>> decodeStringDictionary(const QByteArray &) const override
    {
        return std::nullopt;
    }
};

// True only for a non-null object whose thread affinity is the application's thread, so a missing
// store fails the check instead of crashing. A QCoreApplication must exist, since its instance is
// dereferenced.
bool onMainThread(const QObject *object)
{
    return object && object->thread() == QCoreApplication::instance()->thread();
}

TEST(CoreEnvironment, InstallsEveryStandInThenMakesTheSharedInstancesAndUndoesAllOfIt)
{
    auto disk = std::make_shared<FakeCalendarDisk>();
    disk->addCalendar(EventCalendar(QStringLiteral("home"), QStringLiteral("Home"), true));
    QStringList order;
    CoreStandIns standIns;
    // While the environment lives, Clock::now returns this fixed instant. Afterwards it must be
    // within 5 seconds of real time.
    standIns.clock = std::make_shared<FakeClock>(at(2024, 3, 20, 10));
    standIns.randomSeed = 7;
    standIns.preferredLanguages = [] { return QStringList{QStringLiteral("ja")}; };
    standIns.settingsStorage = std::make_shared<MemorySettingsStorage>();
    standIns.propertyListCodec = std::make_shared<NullCodec>();
    // The disk is captured by value, so it outlives this scope for as long as the factory does.
    // The order list is captured by reference, and each call to the factory appends "store".
    standIns.storeFactory = [disk, &order] {
        order << "store";
        return EventStore::adopt(new FakeEventStore(disk));
    };
    standIns.notificationCenter = std::make_shared<FakeUserNotificationCenter>();
    standIns.shell = std::make_shared<RecordingCoreShell>();
    standIns.contactBook = std::make_shared<OneContactBook>();
    standIns.backFetchSource = [] { return false; };
    standIns.processTerminator = [](int) {};
    // Each entry pairs an install callback with an undo callback. The expectations show that
    // installs run in push order (toolkit, shell) and undos run in reverse.
    standIns.above.push_back({[&] { order << "toolkit"; }, [&] { order << "toolkit undone"; }});
    standIns.above.push_back({[&] { order << "shell"; }, [&] { order << "shell undone"; }});

    {
        CoreEnvironment environment(standIns);
        EXPECT_TRUE(CoreEnvironment::exists());
        EXPECT_EQ(Clock::now(), at(2024, 3, 20, 10));
        EXPECT_TRUE(CommonLangTools::isJa());
        EXPECT_EQ(SettingsStorage::current(), standIns.settingsStorage);
        EXPECT_EQ(PropertyListCodec::installed(), standIns.propertyListCodec);
        EXPECT_EQ(UserNotificationCenter::currentNotificationCenter(), standIns.notificationCenter);
        EXPECT_EQ(CoreShell::current(), standIns.shell);
        EXPECT_EQ(ContactBook::current(), standIns.contactBook);
        // The reminders' actions were offered to the centre just installed.
        EXPECT_EQ(std::static_pointer_cast<FakeUserNotificationCenter>(standIns.notificationCenter)->categories.size(), 1);

        const auto store = EventManager::sharedManager()->eventStore();
        EXPECT_TRUE(onMainThread(store.get()));
        EXPECT_EQ(UserDefManager::sharedManager()->userDefault(), standIns.settingsStorage->standardDefaults());
        // The layers above are installed with core's stand-ins, before the
        // shared instances are made.
        EXPECT_EQ(order, (QStringList{"toolkit", "shell", "store"}));
    }

    EXPECT_FALSE(CoreEnvironment::exists());
    // mid(3) skips the three install entries. Equality with a two-entry list means the list holds
    // exactly five entries, so the store factory ran once in the whole test.
    EXPECT_EQ(order.mid(3), (QStringList{"shell undone", "toolkit undone"}));
    EXPECT_LT(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_NE(SettingsStorage::current(), standIns.settingsStorage);
    EXPECT_EQ(PropertyListCodec::installed(), nullptr);
    // Once the factory has been removed, creating a store yields nullptr.
    EXPECT_EQ(EventStore::create(), nullptr);
    EXPECT_NE(UserNotificationCenter::currentNotificationCenter(), standIns.notificationCenter);
    EXPECT_NE(CoreShell::current(), standIns.shell);
    // Without a book nothing can be read.
    EXPECT_FALSE(ContactBook::current()->isReadable());
    EXPECT_TRUE(ContactBook::current()->contacts().isEmpty());
}

// The wrapper over fake stores on one calendar.
class SharedInstancesTest : public EnvironmentTest
{
protected:
    // Gives the fixture's disk one writable calendar and points the inherited standIns at a
    // factory of stores over that disk, before any test body runs.
    SharedInstancesTest()
    {
        disk->addCalendar(EventCalendar(QStringLiteral("home"), QStringLiteral("Home"), true));
        standIns.storeFactory = FakeEventStore::factory(disk);
    }

    // Initialised at its declaration, which runs before the constructor body, so the disk is
    // non-null at the addCalendar call.
    std::shared_ptr<FakeCalendarDisk> disk = std::make_shared<FakeCalendarDisk>();
};

// The worker's sharedManager call can only return once the main thread has built the manager. The
// main thread therefore pumps events until the worker finishes, and only then joins it.
TEST_F(SharedInstancesTest, AWorkerThatFindsNoWrapperWaitsForTheMainThreadToMakeIt)
{
    // Dropping the manager first guarantees that the worker finds no instance and must have one
    // made for it.
    EventManager::dropManager();
    std::atomic_bool done{false};
    std::shared_ptr<EventManager> fromWorker;
    std::thread worker([&] {
        fromWorker = EventManager::sharedManager();
        done = true;
    });
    // Joining first would block the main thread that the worker is waiting on, so the pump must
    // come before join.
    ASSERT_TRUE(testenv::pumpUntil([&] { return done.load(); }));
    worker.join();
    ASSERT_TRUE(fromWorker);
    EXPECT_EQ(fromWorker, EventManager::sharedManager());
    EXPECT_TRUE(onMainThread(fromWorker->eventStore().get()));
}

TEST_F(SharedInstancesTest, ARebuildAskedOnTheQueueMakesTheNewWrapperAndStoreOnTheMainThread)
{
    // Holding before keeps the old manager alive, so its address cannot be reused and the
    // inequality below really compares two objects.
    const auto before = EventManager::sharedManager();
    SerialQueue queue(QStringLiteral("loader"));
    std::shared_ptr<EventManager> seenAfter;
    std::shared_ptr<EventStore> storeAfter;
    queue.addBlock([&] {
        EventManager::sharedManager()->dropAndForceReset();
        // A day load right after it, as the loader does.
        seenAfter = EventManager::sharedManager();
        storeAfter = seenAfter->eventStore();
    });
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    ASSERT_TRUE(seenAfter);
    EXPECT_NE(seenAfter, before);
    EXPECT_EQ(seenAfter, EventManager::sharedManager());
    EXPECT_TRUE(onMainThread(storeAfter.get()));
}

TEST_F(SharedInstancesTest, SettingsAndAppGroupStoreAreMadeOnTheMainThreadForAWorker)
{
    // Both managers are dropped so that each sharedManager call from the worker has to make a new
    // instance.
    UserDefManager::dropManager();
    GudManager::dropManager();
    std::atomic_bool done{false};
    std::thread worker([&] {
        EXPECT_TRUE(GudManager::sharedManager());
        EXPECT_TRUE(UserDefManager::sharedManager());
        done = true;
    });
    // A worker never makes one itself: it waits while the main thread is busy.
    QThread::msleep(20);
    // The main thread has not pumped during the 20 ms sleep, so a worker that could build the
    // instances itself would already be done.
    EXPECT_FALSE(done);
    ASSERT_TRUE(testenv::pumpUntil([&] { return done.load(); }));
    worker.join();
}

} // namespace
