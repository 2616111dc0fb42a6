// The application's start-up with the desktop's stand-ins, and the calendar
// store's change signal after a rebuild asked for on the loading queue.

#include "core/calendar/eventmanager.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/serialqueue.h"
#include "core/interfaces/propertylistcodec.h"
#include "core/interfaces/settingsstorage.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/interfaces/contactbook.h"
#include "platform/contacts/vcardfolderbook.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "platform/plist/libplistcodec.h"
#include "platform/settings/filesettingsstorage.h"
#include "platform/startup/desktopenvironment.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace {

TEST(DesktopEnvironment, TheApplicationStartsOnFilesLibplistFolderStoreAndDesktopNotifications)
{
    {
        // While this environment lives, the process-wide current services are the ones checked
        // below. Leaving the block destroys it, and the two checks after the block confirm the
        // services are gone.
        CoreEnvironment environment(DesktopEnvironment::standIns());
        EXPECT_TRUE(std::dynamic_pointer_cast<FileSettingsStorage>(SettingsStorage::current()));
        EXPECT_TRUE(std::dynamic_pointer_cast<const LibplistCodec>(PropertyListCodec::installed()));
        EXPECT_TRUE(std::dynamic_pointer_cast<DesktopNotificationCenter>(
            UserNotificationCenter::currentNotificationCenter()));
        const auto store = std::dynamic_pointer_cast<IcsFolderStore>(EventManager::sharedManager()->eventStore());
        ASSERT_TRUE(store);
        // The store is given only the default root.
        EXPECT_EQ(store->roots(), QStringList{IcsFolderStore::defaultRoot()});
        // A first start gets a calendar to work with.
        EXPECT_FALSE(store->defaultCalendarForNewEvents().isNull());
        // Starting also leaves a defaults file at the standard path.
        EXPECT_TRUE(QFile::exists(FileSettingsStorage::standardDefaultsPath()));
        // The address books: the data folder's "contacts", which exists.
        EXPECT_TRUE(std::dynamic_pointer_cast<VCardFolderBook>(ContactBook::current()));
        EXPECT_TRUE(ContactBook::current()->isReadable());
    }
    // Once the environment is gone, settings no longer come from a FileSettingsStorage and no
    // codec is installed.
    EXPECT_FALSE(std::dynamic_pointer_cast<FileSettingsStorage>(SettingsStorage::current()));
    EXPECT_EQ(PropertyListCodec::installed(), nullptr);
}

// Builds a calendar file holding one event with the given uid and summary.
QByteArray icsEvent(const QByteArray &uid, const QByteArray &summary)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\nBEGIN:VEVENT\nUID:" + uid
                      + "\nDTSTAMP:20240101T000000Z\nSUMMARY:" + summary
                      + "\nDTSTART:20240320T090000\nDTEND:20240320T100000\nEND:VEVENT\nEND:VCALENDAR\n";
    // The text is written with LF only, so replacing each LF gives CRLF line ends without doubling
    // any CR.
    return text.replace("\n", "\r\n");
}

// The wrapper over the folder store on a calendar of the test's own.
class RebuildOnTheQueueTest : public EnvironmentTest
{
protected:
    // The store factory points the folder store at this test's own temporary calendars folder,
    // which holds one calendar, home. The observer records the thread that delivers every changed
    // notification.
    RebuildOnTheQueueTest()
    {
        calendar = dir.path() + QStringLiteral("/calendars/home");
        QDir().mkpath(calendar);
        standIns.propertyListCodec = std::make_shared<LibplistCodec>();
        standIns.storeFactory = IcsFolderStore::factory({dir.path() + QStringLiteral("/calendars")});
        NotificationCenter::defaultCenter().addObserver(this, EventStore::changedNotification(),
                                                        [this](const QVariantMap &) {
                                                            // The mutex guards postThreads because the
                                                            // delivering thread and the test thread that reads
                                                            // posts() may differ.
                                                            std::lock_guard lock(mutex);
                                                            postThreads.append(QThread::currentThread());
                                                        });
    }

    // Removing the observer before the members are destroyed keeps a late notification from
    // touching postThreads or the mutex after they are gone.
    ~RebuildOnTheQueueTest() override { NotificationCenter::defaultCenter().removeObserver(this); }

    // Returns a copy taken under the lock, so the caller can iterate while more posts arrive.
    QList<QThread *> posts()
    {
        std::lock_guard lock(mutex);
        return postThreads;
    }

    QTemporaryDir dir;
    QString calendar;
    std::mutex mutex;
    QList<QThread *> postThreads;
};

TEST_F(RebuildOnTheQueueTest, AFileChangedOnDiskAfterARebuildOnTheQueueIsAnnouncedOnTheMainThread)
{
    // Kept so the test can show that the rebuild replaced the shared manager.
    const auto before = EventManager::sharedManager();
    SerialQueue queue(QStringLiteral("loader"));
    std::shared_ptr<EventStore> loadedFrom;
    // The serial queue runs both blocks in order. The first drops and rebuilds the manager, and
    // the second reads the store from the new manager before the main thread has had a turn.
    queue.addBlock([] { EventManager::sharedManager()->dropAndForceReset(); });
    // The next day load on the queue reaches for the store at once.
    queue.addBlock([&] { loadedFrom = EventManager::sharedManager()->eventStore(); });
    // The hang guard turns a stuck queue into a failure instead of a blocked test.
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    ASSERT_NE(EventManager::sharedManager(), before);
    // The store reached on the queue is the one the new manager still holds, not a store from
    // before the drop.
    ASSERT_EQ(loadedFrom, EventManager::sharedManager()->eventStore());
    // What the rebuild posted to the main thread has its turn first.
    testenv::pumpTurns();
    // Counts the posts made so far, so only changes after the file is written are looked at.
    const qsizetype earlier = posts().size();

    // Another program drops an event into the calendar folder.
    QFile file(calendar + QStringLiteral("/dentist.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(icsEvent("dentist", "Dentist"));
    file.close();

    // The store must notice the file written behind its back and announce the change. Every post
    // must arrive on the application's main thread, even though the rebuild ran on the queue.
    ASSERT_TRUE(testenv::pumpUntil([&] { return posts().size() > earlier; }))
        << "the store's change never reached the application";
    for (QThread *thread : posts())
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    const auto store = EventManager::sharedManager()->eventStore();
    // Asks for the events on the event's day, from midnight to one second before the next day.
    const auto events = store->eventsMatchingPredicate(
        store->predicateForEventsWithStartDate(at(2024, 3, 20), at(2024, 3, 20, 23, 59, 59), std::nullopt));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().title(), QStringLiteral("Dentist"));
}

} // namespace
