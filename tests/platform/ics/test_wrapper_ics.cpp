/*
 * Runs the calendar wrapper's tests against the ics folder store, over calendars the fixture
 * writes into a temporary directory: a writable "home" folder with one timed event, and a "shared"
 * folder that is made read-only and holds a timed event and an all-day event. Each test takes the
 * wrapper from manager() and finds its events by title on 20 March 2024. Some tests rewrite a file
 * on disk, sometimes followed by a source refresh, to create a change made outside the wrapper.
 * They then check the banners, the recorded posts and whether manager() now returns a rebuilt
 * wrapper.
 */
#include "tests/core/calendar/wrapperfixture.h"

#include "core/checks/keyutil.h"
#include "platform/ics/icsfolderstore.h"
#include "tests/support/testenvironment.h"

#include <QTemporaryDir>

namespace {

// Builds a one-event calendar file. start and end go out as written, so "20240320T090000" gives a
// timed event and a bare date such as "20240320" gives an all-day one.
QByteArray icsEvent(const QByteArray &uid, const QByteArray &summary, const QByteArray &start, const QByteArray &end)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\nBEGIN:VEVENT\nUID:" + uid
                      + "\nDTSTAMP:20240101T000000Z\nSUMMARY:" + summary + "\nDTSTART:" + start + "\nDTEND:" + end
                      + "\nEND:VEVENT\nEND:VCALENDAR\n";
    // The text is written with plain newlines and then converted, so every line ends in CRLF, the
    // line ending the iCalendar format uses.
    text.replace("\n", "\r\n");
    return text;
}

// The wrapper over the folder store on calendars written by the test.
class WrapperOnIcsFolders : public WrapperTest
{
protected:
    WrapperOnIcsFolders()
    {
        // Calendars live one level below the temporary directory, and each subfolder becomes one
        // calendar named after the folder.
        root = dir.path() + QStringLiteral("/cals");
        writeFile(QStringLiteral("home"), QStringLiteral("meeting.ics"),
                  icsEvent("meeting", "Meeting", "20240320T090000", "20240320T100000"));
        writeFile(QStringLiteral("shared"), QStringLiteral("talk.ics"),
                  icsEvent("talk", "Talk", "20240320T110000", "20240320T120000"));
        writeFile(QStringLiteral("shared"), QStringLiteral("fair.ics"),
                  icsEvent("fair", "Fair", "20240320", "20240321"));
        // Owner read and execute only: the shared calendar can be listed and read but not written,
        // which is what the read-only test relies on.
        QFile::setPermissions(root + QStringLiteral("/shared"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The factory is set before any test calls manager(), so the wrapper is built over these
        // folders.
        standIns.storeFactory = IcsFolderStore::factory(QStringList{root});
    }

    void TearDown() override
    {
        // Write permission is given back before the base teardown, so that the temporary directory
        // can remove the shared folder's files.
        QFile::setPermissions(root + QStringLiteral("/shared"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        WrapperTest::TearDown();
    }

    void writeFile(const QString &calendar, const QString &name, const QByteArray &content)
    {
        // mkpath also creates the root on the first call. A second write to the same name
        // truncates the file and replaces its content.
        QDir().mkpath(root + QLatin1Char('/') + calendar);
        QFile file(root + QLatin1Char('/') + calendar + QLatin1Char('/') + name);
        // ASSERT_TRUE in a void helper ends only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Queries the store for events starting between 00:00 and 23:59 on 20 March 2024 and returns
    // the first one whose title matches. If none matches, it records a non-fatal failure and
    // returns a default event, so the calling test keeps running.
    CalendarEvent eventTitled(const std::shared_ptr<EventManager> &wrapper, const QString &title)
    {
        const auto store = wrapper->eventStore();
        for (const CalendarEvent &event : store->eventsMatchingPredicate(
                 store->predicateForEventsWithStartDate(at(2024, 3, 20), at(2024, 3, 20, 23, 59), std::nullopt))) {
            if (event.title() == title)
                return event;
        }
        ADD_FAILURE() << "no event " << title.toStdString();
        return {};
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(WrapperOnIcsFolders, KeysResolveToTheirFileEvents)
{
    auto wrapper = manager();
    const CalendarEvent meeting = eventTitled(wrapper, QStringLiteral("Meeting"));
    // The key is built from the event and its start. It is expected to begin with the start date
    // and time followed by the uid "meeting", and looking it up must give back the same event.
    const QString key = KeyUtil::getKeyWithEvent(meeting, meeting.startDate());
    EXPECT_TRUE(key.startsWith(QStringLiteral("20240320_09:00:00 :meeting")));
    EXPECT_EQ(wrapper->eventWithEventkey(key).title(), QStringLiteral("Meeting"));
}

TEST_F(WrapperOnIcsFolders, ReadOnlyCalendarRefusesWithoutARebuild)
{
    auto wrapper = manager();
    // "Fair" is in the read-only shared folder, so it cannot be starred.
    EXPECT_FALSE(wrapper->canStarEvent(eventTitled(wrapper, QStringLiteral("Fair"))));
    CalendarEvent talk = eventTitled(wrapper, QStringLiteral("Talk"));
    EXPECT_FALSE(EventManager::isAvailableCalendar(talk.calendar()));
    talk.setTitle(QStringLiteral("Changed"));
    EXPECT_FALSE(wrapper->eventSave(talk));
    // A refused save shows exactly one banner; its "[6] " prefix is the code the test looks for.
    // refreshOrders {0} and an unchanged manager() show that no rebuild took place.
    ASSERT_EQ(shell->banners().size(), 1);
    EXPECT_TRUE(shell->banners().first().startsWith(QStringLiteral("[6] ")));
    EXPECT_EQ(shell->refreshOrders(), std::vector<int>{0});
    EXPECT_EQ(manager(), wrapper);

    // With the flag cleared beforehand, a refused remove must leave it cleared, add a second
    // banner and leave the files on disk.
    wrapper->setFlgCalNotifDeRefresh(false);
    EXPECT_FALSE(wrapper->eventRemove(eventTitled(wrapper, QStringLiteral("Talk"))));
    EXPECT_FALSE(wrapper->flgCalNotifDeRefresh());
    EXPECT_EQ(shell->banners().size(), 2);
    EXPECT_FALSE(QDir(root + QStringLiteral("/shared")).entryList({QStringLiteral("*.ics")}).isEmpty());
}

TEST_F(WrapperOnIcsFolders, FileChangedOnDiskBeforeTheCommitRebuildsAndKeepsTicks)
{
    auto wrapper = manager();
    CalendarEvent meeting = eventTitled(wrapper, QStringLiteral("Meeting"));
    // The tick is set before the edit, so the test can check that it survives the rebuild that the
    // failed commit causes.
    wrapper->setCheckWithEvent(meeting, meeting.startDate());
    meeting.setTitle(QStringLiteral("Mine"));
    ASSERT_TRUE(wrapper->eventSave(meeting));
    // The file is rewritten after the save succeeded but before commitEvent, so the commit meets a
    // file that no longer matches what was saved.
    writeFile(QStringLiteral("home"), QStringLiteral("meeting.ics"),
              icsEvent("meeting", "Theirs", "20240320T090000", "20240320T100000"));

    EXPECT_FALSE(wrapper->commitEvent());
    EXPECT_EQ(shell->banners(), QStringList{QStringLiteral("カレンダーエラー。リロードします")});
    // The tables are saved (and the watch told) before the rebuild.
    EXPECT_EQ(recordedPosts(), QStringList({QStringLiteral("NOTIFICATION_SEND_WATCH"),
                                            QStringLiteral("NOTIFICATION_FORCE_GO_TODAY"),
                                            QStringLiteral("NOTIFICATION_SEND_WATCH")}));
    // manager() now returns a different wrapper. The tick is found on the rewritten event, which
    // keeps the same uid and start time.
    auto rebuilt = manager();
    ASSERT_NE(rebuilt, wrapper);
    const CalendarEvent theirs = eventTitled(rebuilt, QStringLiteral("Theirs"));
    EXPECT_TRUE(rebuilt->getCheckWithEvent(theirs, theirs.startDate()));
}

TEST_F(WrapperOnIcsFolders, StaleEventIsRefusedWithCode11AndRebuildsInEveryLanguage)
{
    auto wrapper = manager();
    CalendarEvent meeting = eventTitled(wrapper, QStringLiteral("Meeting"));
    writeFile(QStringLiteral("home"), QStringLiteral("meeting.ics"),
              icsEvent("meeting", "Theirs", "20240320T090000", "20240320T100000"));
    // Unlike the commit test, the store reloads the changed file before the save, so the held copy
    // is stale when it is saved.
    ASSERT_TRUE(testenv::refreshSources(*wrapper->eventStore()));
    meeting.setTitle(QStringLiteral("Mine"));
    EXPECT_FALSE(wrapper->eventSave(meeting));
    ASSERT_EQ(shell->banners().size(), 1);
    // Only the "[11] " code prefix is compared, not the text after it, so the check holds whatever
    // language the banner text is in.
    EXPECT_TRUE(shell->banners().first().startsWith(QStringLiteral("[11] ")));
    EXPECT_NE(manager(), wrapper);
    EXPECT_TRUE(recordedPosts().contains(QStringLiteral("NOTIFICATION_FORCE_GO_TODAY")));
}

// A file over its budget: the log names it, the user sees one banner naming
// its calendar, however often and wherever the cut shows again.
TEST_F(WrapperOnIcsFolders, ACutFileShowsOneBannerForTheRun)
{
    // Three events that repeat every second from 1 March with no end, so the store must cut each
    // one's occurrences short.
    QByteArray body;
    for (int i = 0; i < 3; ++i)
        body += "BEGIN:VEVENT\r\nUID:flood-" + QByteArray::number(i)
            + "\r\nDTSTAMP:20240101T000000Z\r\nSUMMARY:Flood\r\nDTSTART:20240301T000000Z\r\nRRULE:FREQ=SECONDLY\r\n"
              "END:VEVENT\r\n";
    writeFile(QStringLiteral("home"), QStringLiteral("flood.ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + body + "END:VCALENDAR\r\n");
    auto wrapper = manager();
    ASSERT_TRUE(testenv::refreshSources(*wrapper->eventStore()));
    // The rest of the home calendar still loads next to the cut file.
    EXPECT_EQ(eventTitled(wrapper, QStringLiteral("Meeting")).title(), QStringLiteral("Meeting"));
    const auto store = wrapper->eventStore();
    // Queries one day in each of April, May and June, so the cut shows up again in later ranges
    // and on separate queries, yet only one banner may result.
    for (int month = 4; month <= 6; ++month)
        store->eventsMatchingPredicate(
            store->predicateForEventsWithStartDate(at(2024, month, 1), at(2024, month, 1, 23, 59), std::nullopt));
    // Banners are posted to the main thread.
    testenv::pumpTurns();
    // The banner is the localized CALENDAR_OCCURRENCES_CUT_IN text with the calendar name "home"
    // filled in.
    EXPECT_EQ(shell->banners(), QStringList{L(QStringLiteral("CALENDAR_OCCURRENCES_CUT_IN")).arg(QStringLiteral("home"))});
}

} // namespace
