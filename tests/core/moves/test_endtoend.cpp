// Moves, copies and the day loader on calendar folders of .ics files.

#include "core/dayquery/eventrenewoperation.h"
#include "core/interfaces/plovikappdelegatedelegate.h"
#include "core/moves/eventutil.h"
#include "platform/ics/icsfolderstore.h"
#include "tests/core/calendar/wrapperfixture.h"
#include "tests/support/testenvironment.h"

#include <QDirIterator>
#include <QTemporaryDir>

namespace {

QByteArray calendarFile(const QByteArray &uid, const QByteArray &lines)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Plovik test//EN\nBEGIN:VEVENT\nUID:" + uid +
                      "\nDTSTAMP:20240101T000000Z\n" + lines + "\nEND:VEVENT\nEND:VCALENDAR\n";
    return text.replace("\n", "\r\n");
}

class Receiver : public PlovikAppDelegateDelegate
{
public:
    void finishRefreshArrayData(EventRenewOperation &operation) override
    {
        for (const CalendarEvent &e : operation.arNoAlldayEventLists_NoCheck())
            timedNoCheck << e.title();
        for (const CalendarEvent &e : operation.arAlldayEventLists())
            allDay << e.title();
        red = operation.redEventCount();
    }
    QStringList timedNoCheck, allDay;
    int red = -1;
};

class EndToEndTest : public WrapperTest
{
protected:
    EndToEndTest()
    {
        root = folder.path() + "/calendars";
        write("home/walk.ics", calendarFile("walk", "SUMMARY:Walk\nDTSTART:20240318T070000\nDTEND:20240318T080000\n"
                                                    "RRULE:FREQ=DAILY;COUNT=7"));
        write("home/dentist.ics", calendarFile("dentist", "SUMMARY:Dentist\nDTSTART:20240319T090000\n"
                                                          "DTEND:20240319T100000\nLOCATION:Main street"));
        write("home/fair.ics", calendarFile("fair", "SUMMARY:Fair\nDTSTART;VALUE=DATE:20240320\n"
                                                    "DTEND;VALUE=DATE:20240322"));
        standIns.storeFactory = IcsFolderStore::factory({root});
    }

    void SetUp() override
    {
        WrapperTest::SetUp(); // now: Wednesday 20 March 2024, 10:00
        const QList<EventCalendar> calendars = manager()->calendars();
        ASSERT_EQ(calendars.size(), 1);
        settings()->userDefault()->setValue("choiceCalendarName", QStringList{calendars.first().calendarIdentifier()});
    }

    void write(const QString &name, const QByteArray &text)
    {
        const QString path = root + "/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // What a fresh store reads from the folders: titles and starts of a day.
    QStringList dayOnDisk(const QDate &day)
    {
        IcsFolderStore fresh({root});
        QStringList out;
        for (const CalendarEvent &e : fresh.eventsMatchingPredicate(fresh.predicateForEventsWithStartDate(
                 day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt)))
            out << e.title() + " " + (e.isAllDay() ? QStringLiteral("all-day") : e.startDate().toString("HH:mm"));
        out.sort();
        return out;
    }

    CalendarEvent eventOfDay(const QString &title, int dayOffset)
    {
        for (const CalendarEvent &e : EventUtil().getEventsTodayOffset(dayOffset)) {
            if (e.title() == title)
                return e;
        }
        ADD_FAILURE() << "no " << title.toStdString();
        return {};
    }

    QTemporaryDir folder;
    QString root;
};

} // namespace

TEST_F(EndToEndTest, OneOccurrenceOfASeriesMoves)
{
    CalendarEvent tuesday = eventOfDay("Walk", -1);
    manager()->setStarWithEvent(tuesday);
    // Onto the day of another occurrence: refused, and nothing changes.
    EXPECT_FALSE(EventUtil().moveHourEvent(tuesday, 3));
    EXPECT_EQ(tuesday.startDate(), at(2024, 3, 19, 7));
    EXPECT_TRUE(manager()->getStarWithEvent(tuesday));
    EXPECT_EQ(manager()->dicStars().size(), 1);

    ASSERT_TRUE(EventUtil().moveDayEvent(tuesday, 6)) << shell->banners().join(" | ").toStdString();
    ASSERT_TRUE(manager()->commitEvent());
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 19)), QStringList{"Dentist 09:00"});
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 20)), (QStringList{"Fair all-day", "Walk 07:00"}));
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 26)), QStringList{"Walk 07:00"});
    EXPECT_EQ(tuesday.startDate(), at(2024, 3, 26, 7));
    EXPECT_TRUE(manager()->getStarWithEvent(tuesday));
    EXPECT_EQ(manager()->dicStars().size(), 1);
}

TEST_F(EndToEndTest, ACopyBecomesAnEventOfItsOwn)
{
    const CalendarEvent dentist = eventOfDay("Dentist", -1);
    CalendarEvent copy = EventUtil().eventWithcopyEvent(dentist);
    ASSERT_TRUE(EventUtil().moveDayEvent(copy, 1));
    ASSERT_TRUE(manager()->commitEvent());
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 19)), (QStringList{"Dentist 09:00", "Walk 07:00"}));
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 21)), (QStringList{"Dentist 09:00", "Fair all-day", "Walk 07:00"}));
    int files = 0;
    for (QDirIterator it(root + "/home", {"*.ics"}, QDir::Files); it.hasNext(); it.next())
        ++files;
    EXPECT_EQ(files, 4);
}

TEST_F(EndToEndTest, AnAllDayEventMovesToAWeekdayAndStaysAllDay)
{
    CalendarEvent fair = eventOfDay("Fair", 0);
    ASSERT_TRUE(EventUtil().moveWeekDayEvent(fair, 7)); // Saturday 23rd
    ASSERT_TRUE(manager()->commitEvent());
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 22)), QStringList{"Walk 07:00"});
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 23)), (QStringList{"Fair all-day", "Walk 07:00"}));
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 24)), (QStringList{"Fair all-day", "Walk 07:00"}));
    EXPECT_EQ(dayOnDisk(QDate(2024, 3, 25)), QStringList{});
}

TEST_F(EndToEndTest, TheLoaderReadsTheFoldersAndTheTicks)
{
    manager()->setCheckWithEvent(eventOfDay("Walk", 0), at(2024, 3, 20));
    settings()->setInteger(2, "USERDEF_OVER_DAY_USE");
    const auto receiver = std::make_shared<Receiver>();
    SerialQueue queue("loader");
    for (int offset : {-1, 0}) {
        auto operation = std::make_shared<EventRenewOperation>();
        operation->setFlgDayOffset(offset);
        operation->setDelegate(receiver);
        queue.addOperation(operation);
    }
    ASSERT_TRUE(queue.waitUntilDrained(testenv::kHangGuardMs));
    // Yesterday: both overdue; today: the walk is ticked, the fair is all-day.
    EXPECT_EQ(receiver->timedNoCheck, (QStringList{"Walk", "Dentist"}));
    EXPECT_EQ(receiver->allDay, QStringList{"Fair"});
    EXPECT_EQ(receiver->red, 0);
}
