// Automatic deletion against calendars on .ics folders written by the test.
#include "core/reminders/eventautodelete.h"
#include "core/reminders/eventreminderhost.h"
#include "core/settings/userdefmanager.h"
#include "platform/ics/icsfolderstore.h"
#include "tests/support/environmentfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray calendarFile(const QByteArray &uid, const QByteArray &title, const QByteArray &lines)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\nBEGIN:VEVENT\nUID:" + uid
                      + "\nDTSTAMP:20260101T000000Z\nSUMMARY:" + title + "\n" + lines
                      + "\nEND:VEVENT\nEND:VCALENDAR\n";
    return text.replace("\n", "\r\n");
}

class FolderHost : public EventReminderHost
{
public:
    std::shared_ptr<EventStore> eventStore() const override { return store; }
    QList<EventCalendar> calendarsShown() override { return {}; }
    bool getCheckWithEvent(const CalendarEvent &, const QDateTime &) const override { return false; }
    bool eventRemove(const CalendarEvent &event, StoreError *error) override
    {
        return store->removeEvent(event, EventSpan::ThisEvent, error);
    }

    std::shared_ptr<IcsFolderStore> store;
};

class AutoDeleteOnFoldersTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        clock->set(at(2026, 3, 20, 12, 0));
        EnvironmentTest::SetUp();
        root = dir.path() + QStringLiteral("/calendars");
        write(QStringLiteral("work"), QStringLiteral("displayname"), "Work");
        write(QStringLiteral("home"), QStringLiteral("displayname"), "Home");
    }

    void write(const QString &calendar, const QString &name, const QByteArray &content)
    {
        QDir().mkpath(root + QLatin1Char('/') + calendar);
        QFile file(root + QLatin1Char('/') + calendar + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    std::shared_ptr<IcsFolderStore> open() const
    {
        return std::make_shared<IcsFolderStore>(QStringList{root});
    }

    static QString calendarTitled(const EventStore &store, const QString &title)
    {
        for (const EventCalendar &calendar : store.calendarsForEntityType(EventStore::EntityTypeEvent))
            if (calendar.title() == title)
                return calendar.calendarIdentifier();
        return {};
    }

    static QStringList occurrences(const EventStore &store, const QString &calendarTitle)
    {
        QStringList texts;
        for (const CalendarEvent &event : store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
                 at(2026, 1, 1, 0, 0), at(2026, 4, 30, 0, 0),
                 std::nullopt)))
            if (event.calendar().title() == calendarTitle)
                texts.append(event.startDate().toString(QStringLiteral("MM-dd ")) + event.title());
        texts.sort();
        return texts;
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(AutoDeleteOnFoldersTest, RemovesOnlyOldOccurrencesOfTheChosenCalendar)
{
    // Now is 20 March 12:00 (CET): deleted are occurrences that ended before
    // 11 March 12:00 and began after 20 December.
    write("work", "old.ics", calendarFile("old", "old", "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z"));
    write("work", "recent.ics", calendarFile("recent", "recent", "DTSTART:20260315T090000Z\nDTEND:20260315T100000Z"));
    write("work", "ongoing.ics",
          calendarFile("ongoing", "ongoing", "DTSTART:20260301T090000Z\nDTEND:20260321T090000Z"));
    write("work", "daily.ics",
          calendarFile("daily", "daily", "DTSTART:20260308T090000Z\nDTEND:20260308T100000Z\nRRULE:FREQ=DAILY;COUNT=5"));
    write("home", "old.ics", calendarFile("home-old", "home old", "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z"));

    FolderHost host;
    host.store = open();
    const QString work = calendarTitled(*host.store, QStringLiteral("Work"));
    ASSERT_FALSE(work.isEmpty());
    UserDefManager::sharedManager()->userDefault()->setValue(QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR"),
                                                             work);

    EXPECT_EQ(EventAutoDelete(host).execAutodel(), 5);
    EXPECT_EQ(EventAutoDelete(host).execAutodel(), 0);

    // What is left, as a fresh store reads it from the files.
    const auto reread = open();
    EXPECT_EQ(occurrences(*reread, QStringLiteral("Work")),
              (QStringList{"03-01 ongoing", "03-12 daily", "03-15 recent"}));
    EXPECT_EQ(occurrences(*reread, QStringLiteral("Home")), QStringList{"03-10 home old"});
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/work/old.ics")));
}

TEST_F(AutoDeleteOnFoldersTest, AMissingCalendarDeletesNothing)
{
    write("work", "old.ics", calendarFile("old", "old", "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z"));
    FolderHost host;
    host.store = open();
    UserDefManager::sharedManager()->userDefault()->setValue(QStringLiteral("USERDEF_SETTINGS_AUTODEL_CALENDAR"),
                                                             QStringLiteral("no-such-calendar"));
    EXPECT_EQ(EventAutoDelete(host).execAutodel(), 0);
    EXPECT_EQ(occurrences(*open(), QStringLiteral("Work")), QStringList{"03-10 old"});
}

} // namespace
