/*
 * Builds a wrapper test environment. Settings live in memory, every store the code under test
 * opens reads one shared fake calendar disk, and the tick and star files start absent. The
 * constructor installs a store factory, clears the table files and seeds two calendars through a
 * separate setup store. It also subscribes to three notification posts and records them under a
 * mutex. Helpers write events straight to the disk, then look them up through a fresh reader, so a
 * returned event matches what any store would see. The observers are removed in the destructor,
 * and stores released at teardown are dropped by pumping turns after the base teardown.
 */
#pragma once

#include "core/calendar/eventmanager.h"
#include "core/checks/checkfiles.h"
#include "core/foundation/datapaths.h"
#include "core/foundation/localizer.h"
#include "core/foundation/notificationcenter.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "platform/plist/libplistcodec.h"
#include "tests/support/blockedfolder.h"
#include "tests/support/environmentfixture.h"
#include "tests/support/fakeeventstore.h"
#include "tests/support/qtprinters.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

// A fake store that counts its day queries.
class CountingFakeStore : public FakeEventStore
{
public:
    // The counter is shared by pointer, so every store the factory makes and the fixture itself
    // add to and read the same count.
    CountingFakeStore(std::shared_ptr<FakeCalendarDisk> disk, std::shared_ptr<std::atomic_int> queries)
        : FakeEventStore(std::move(disk)), m_queries(std::move(queries)) {}

    QList<CalendarEvent> eventsMatchingPredicate(const EventPredicate &predicate) const override
    {
        // The count goes up before delegating, so a query that finds nothing still counts.
        ++*m_queries;
        return FakeEventStore::eventsMatchingPredicate(predicate);
    }

private:
    std::shared_ptr<std::atomic_int> m_queries;
};

// A fresh wrapper over settings in memory, a fake calendar store with two
// calendars, the real table files in the test's data folder, and recorders
// for the shell and the notification posts.
class WrapperTest : public EnvironmentTest
{
protected:
    WrapperTest()
    {
        standIns.propertyListCodec = std::make_shared<LibplistCodec>();
        // The lambda captures copies of the shared pointers rather than this, so each store made
        // later keeps the disk and the counter alive on its own.
        standIns.storeFactory = [disk = disk, queries = queries] {
            return EventStore::adopt(new CountingFakeStore(disk, queries));
        };
        // The ticks path is removed both as a folder and as a file, so a leftover of either kind
        // from an earlier test is gone.
        QDir(CheckFiles::ticksPath()).removeRecursively();
        QFile::remove(CheckFiles::ticksPath());
        QFile::remove(CheckFiles::starsPath());

        // This store writes the calendars straight to the shared disk, and "home" is set as the
        // default calendar that addEvent writes into.
        setup = std::make_unique<FakeEventStore>(disk);
        home = setup->addCalendar(QStringLiteral("home"), QStringLiteral("Home"), true, QStringLiteral("#3a87ad"));
        work = setup->addCalendar(QStringLiteral("work"), QStringLiteral("Work"));
        setup->setDefaultCalendarIdentifier(QStringLiteral("home"));

        for (const char *name : {"NOTIFICATION_TOAST_CALL", "NOTIFICATION_SEND_WATCH", "NOTIFICATION_FORCE_GO_TODAY"}) {
            const QString post = QString::fromLatin1(name);
            // Each observer is keyed by this and records under postsMutex, because recordedPosts
            // and recordedToasts copy the same lists. Only toast posts also keep their "mes"
            // value.
            NotificationCenter::defaultCenter().addObserver(this, post, [this, post](const QVariantMap &info) {
                std::lock_guard lock(postsMutex);
                posts.append(post);
                if (post == QStringLiteral("NOTIFICATION_TOAST_CALL"))
                    toasts.append(info.value(QStringLiteral("mes")).toString());
            });
        }
    }

    // The observers are removed here so that no callback can reach the lambdas' captured this
    // after the fixture is gone.
    ~WrapperTest() override { NotificationCenter::defaultCenter().removeObserver(this); }

    void TearDown() override
    {
        EnvironmentTest::TearDown();
        // Stores dropped on their way out are deleted on the main thread.
        testenv::pumpTurns();
    }

    std::shared_ptr<EventManager> manager() { return EventManager::sharedManager(); }
    std::shared_ptr<UserDefManager> settings() { return UserDefManager::sharedManager(); }
    std::shared_ptr<KeyValueStore> cloud() { return storage->cloudStore(); }

    // A new launch: fresh wrapper and settings over the same stores and files.
    std::shared_ptr<EventManager> relaunch()
    {
        // The wrapper is fetched again after the base relaunch, so callers get the new shared
        // manager and not the one from before.
        EnvironmentTest::relaunch();
        return manager();
    }

    void setCloudSync(bool on)
    {
        // Cloud use is stored as the integer 1 for on and 0 for off.
        settings()->setInteger(on ? 1 : 0, QStringLiteral("USERDEF_SETTINGS_ICLOUD_USE"));
    }

    // An event with a chosen UID (the fake otherwise makes one up).
    CalendarEvent addEventWithUid(const QString &calendarId, const QString &uid, const QString &title,
                                  const QDateTime &start, const QDateTime &end, bool allDay = false)
    {
        // The series is written directly to the disk so its UID is the chosen one, then read back
        // through findEvent.
        FakeSeries series;
        series.calendarIdentifier = calendarId;
        series.uid = uid;
        CalendarEvent master = CalendarEvent::eventWithEventStore(*setup);
        master.setCalendar(setup->calendarWithIdentifier(calendarId));
        master.setTitle(title);
        master.setStartDate(start);
        master.setEndDate(end);
        master.setAllDay(allDay);
        series.master = master;
        disk->writeSeries(series);
        return findEvent(title, start);
    }

    CalendarEvent addEvent(const QString &title, const QDateTime &start, const QDateTime &end, bool allDay = false)
    {
        setup->addEvent(QStringLiteral("home"), title, start, end, allDay);
        return findEvent(title, start);
    }

    // Searches a window from start to 60 seconds after it and needs both the title and the exact
    // start to match; on duplicates the first match wins. A miss is recorded as a non-fatal
    // failure and gives a default-constructed event.
    CalendarEvent findEvent(const QString &title, const QDateTime &start)
    {
        FakeEventStore reader(disk);
        const auto events = reader.eventsMatchingPredicate(
            reader.predicateForEventsWithStartDate(start, start.addSecs(60), std::nullopt));
        for (const CalendarEvent &event : events) {
            if (event.title() == title && event.startDate() == start)
                return event;
        }
        ADD_FAILURE() << "no event " << title.toStdString();
        return {};
    }

    // Returns a copy taken under the lock, so callers can use it while posts keep arriving.
    QStringList recordedPosts()
    {
        std::lock_guard lock(postsMutex);
        return posts;
    }
    QStringList recordedToasts()
    {
        std::lock_guard lock(postsMutex);
        return toasts;
    }

    std::shared_ptr<FakeCalendarDisk> disk = std::make_shared<FakeCalendarDisk>();
    // Starts at zero and counts every eventsMatchingPredicate call made through the factory's
    // stores.
    std::shared_ptr<std::atomic_int> queries = std::make_shared<std::atomic_int>(0);
    std::unique_ptr<FakeEventStore> setup;
    EventCalendar home;
    EventCalendar work;
    std::mutex postsMutex;
    QStringList posts;
    QStringList toasts;
};
