/*
 * Tests how the event manager picks the chosen calendars from stored identifiers and titles, how
 * the single-calendar filter saves and restores that choice, and how calendar colours are read
 * from and written to the settings. With no calendar added, the store holds home and work. The
 * choose helper writes the two parallel choice lists, and selectedIds reads back what the manager
 * selects. A stored choice is cached until resetSelectedCalList. enterForeground clears the
 * once-per-foreground flag, which lets the next selection look up missing identifiers by title.
 */
#include "wrapperfixture.h"

#include "core/calendar/calendarcolorutil.h"
#include "core/calendar/calfilterutil.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

class Calendars : public WrapperTest
{
protected:
    // Writes identifiers and titles as two parallel lists under the choice keys. Once a choice is
    // stored, the manager caches its selection, so most tests call resetSelectedCalList after
    // choosing.
    void choose(const QStringList &ids, const QStringList &titles)
    {
        auto defaults = settings()->userDefault();
        defaults->setValue(QStringLiteral("choiceCalendarName"), ids);
        defaults->setValue(QStringLiteral("choiceCalendarTitle"), titles);
    }
    // Identifiers of the manager's current selection, in the order the manager returns them, for
    // comparing with expected lists.
    QStringList selectedIds()
    {
        QStringList ids;
        for (const EventCalendar &calendar : manager()->getSelectedCalList())
            ids.append(calendar.calendarIdentifier());
        return ids;
    }
    // What the start-up and the return to the foreground do.
    void enterForeground() { settings()->setBool(false, QStringLiteral("ONETIME_CAL_CHECKED")); }
};

TEST_F(Calendars, CalendarsAndTheirRules)
{
    // After this add the store holds three calendars. The false third argument makes
    // isAvailableCalendar reject this one below.
    setup->addCalendar(QStringLiteral("ro"), QStringLiteral("Read only"), false);
    auto wrapper = manager();
    EXPECT_EQ(wrapper->calendars().size(), 3);
    EXPECT_EQ(wrapper->calendarAtCalendarIdentifier(QStringLiteral("work")).title(), QStringLiteral("Work"));
    // An unknown identifier and an empty one both give a null calendar rather than a match.
    EXPECT_TRUE(wrapper->calendarAtCalendarIdentifier(QStringLiteral("none")).isNull());
    EXPECT_TRUE(wrapper->calendarAtCalendarIdentifier(QString()).isNull());
    EXPECT_TRUE(EventManager::isAvailableCalendar(home));
    EXPECT_FALSE(EventManager::isAvailableCalendar(wrapper->calendarAtCalendarIdentifier(QStringLiteral("ro"))));
    // A birthday calendar is rejected as unavailable, even though its boolean argument is true.
    EXPECT_FALSE(EventManager::isAvailableCalendar(
        EventCalendar(QStringLiteral("bd"), QStringLiteral("Birthdays"), true, {}, {}, EventCalendar::Birthday)));
    // Home is the default, with the read-only and birthday calendars left out.
    EXPECT_EQ(wrapper->defaultCalendarForAvailableCals().calendarIdentifier(), QStringLiteral("home"));
}

TEST_F(Calendars, NoChoiceMadeShowsEveryCalendarAlsoOnesThatComeLater)
{
    // No choice stored: every calendar, as the choice list shows them when
    // it first opens.
    EXPECT_EQ(selectedIds(), (QStringList{"home", "work"}));
    setup->addCalendar(QStringLiteral("club"), QStringLiteral("Club"));
    EXPECT_EQ(selectedIds(), (QStringList{"home", "work", "club"})) << "a new calendar shows at once";
    // A choice is kept to, also one of nothing.
    choose({QStringLiteral("work")}, {QStringLiteral("Work")});
    // The reset is needed because a stored choice is cached (see
    // ChosenCalendarsAreCachedUntilReset).
    manager()->resetSelectedCalList();
    EXPECT_EQ(selectedIds(), QStringList{"work"});
    choose({}, {});
    manager()->resetSelectedCalList();
    // An empty stored list selects nothing; it is not treated as no choice at all.
    EXPECT_TRUE(selectedIds().isEmpty());
}

TEST_F(Calendars, TheFilterCancelledGivesBackAChoiceNeverMade)
{
    CalFilterUtil::setFilterWithCalId(QStringLiteral("work"));
    EXPECT_TRUE(CalFilterUtil::isFilterd());
    // While the filter is on, the selection is only the filtered calendar.
    EXPECT_EQ(selectedIds(), QStringList{"work"});
    CalFilterUtil::cancelFilter();
    EXPECT_FALSE(CalFilterUtil::isFilterd());
    // Cancelling removes the choice key altogether instead of storing an empty list, which would
    // select nothing.
    EXPECT_FALSE(settings()->userDefault()->contains(QStringLiteral("choiceCalendarName")));
    EXPECT_EQ(selectedIds(), (QStringList{"home", "work"}));
}

TEST_F(Calendars, ChosenCalendarsAreCachedUntilReset)
{
    choose({QStringLiteral("work")}, {QStringLiteral("Work")});
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("work")});
    choose({QStringLiteral("home")}, {QStringLiteral("Home")});
    // This is still work: the cached list ignores the new stored choice until the reset below.
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("work")});
    manager()->resetSelectedCalList();
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("home")});
}

TEST_F(Calendars, AWorkerMakingTheStoreDoesNotHoldUpTheMainThreadsChoice)
{
    // Without a writable calendar the wrapper asks for access and drops its
    // store when access comes; the next caller makes a new one, and a worker
    // has the main thread make it. Meanwhile the main thread asks for the
    // chosen calendars too and must not wait for the worker.
    disk->setCalendarWritable(QStringLiteral("home"), false);
    disk->setCalendarWritable(QStringLiteral("work"), false);
    choose({QStringLiteral("work")}, {QStringLiteral("Work")});
    // The relaunched manager works over the two unwritable calendars, with work as the stored
    // choice.
    auto wrapper = relaunch();
    // The answer to the access request comes on the main thread.
    testenv::pumpTurns();

    std::atomic_bool done{false};
    QList<EventCalendar> onWorker;
    std::thread worker([&] {
        onWorker = wrapper->getSelectedCalList();
        done = true;
    });
    // Long enough for the worker to be waiting for the main thread.
    QThread::msleep(50);
    const QList<EventCalendar> onMain = wrapper->getSelectedCalList();
    // pumpUntil keeps the main thread serving events, so the worker's request to build the store
    // on the main thread can complete.
    EXPECT_TRUE(testenv::pumpUntil([&] { return done.load(); }));
    worker.join();
    // Both threads end with the same one-calendar choice, whichever of them built the store.
    ASSERT_EQ(onMain.size(), 1);
    EXPECT_EQ(onMain.front().calendarIdentifier(), QStringLiteral("work"));
    ASSERT_EQ(onWorker.size(), 1);
    EXPECT_EQ(onWorker.front().calendarIdentifier(), QStringLiteral("work"));
}

TEST_F(Calendars, RecreatedCalendarIsTakenByTitleOncePerForeground)
{
    struct Case
    {
        int autoRecheck;
        bool toast;
    };
    // Both settings of autoRecheck take the recreated calendar by title. Only 0 also toasts its
    // title.
    for (const Case &c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.autoRecheck);
        // A fresh manager for each case, so no cached selection carries over from the case before.
        EventManager::dropManager();
        {
            std::lock_guard lock(postsMutex);
            toasts.clear();
        }
        settings()->setInteger(c.autoRecheck, QStringLiteral("USERDEF_SETTINGS_AUTO_RECHECK_CAL"));
        settings()->setBool(false, QStringLiteral("CALENDER_RECHECK_WARNING"));
        // The work-old identifier matches no calendar, but its title Work matches the store's work
        // calendar.
        choose({QStringLiteral("home"), QStringLiteral("work-old")}, {QStringLiteral("Home"), QStringLiteral("Work")});
        enterForeground();
        EXPECT_EQ(selectedIds(), QStringList({QStringLiteral("home"), QStringLiteral("work")}));
        // The recheck sets the warning flag even in the case that shows no toast.
        EXPECT_TRUE(settings()->boolForKey(QStringLiteral("CALENDER_RECHECK_WARNING")));
        EXPECT_EQ(recordedToasts().size(), c.toast ? 1 : 0);
        if (c.toast) {
            EXPECT_TRUE(recordedToasts().first().contains(QStringLiteral("Work")));
        }
        // Not written back; without a new foreground the title is not used again.
        EXPECT_EQ(settings()->userDefault()->stringArrayForKey(QStringLiteral("choiceCalendarName"))->size(), 2);
        // After the reset, with no new foreground, work-old is simply missing and only home is
        // left.
        manager()->resetSelectedCalList();
        EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("home")});
    }
}

TEST_F(Calendars, ACalendarGoneEntirelyIsToldOnce)
{
    choose({QStringLiteral("home"), QStringLiteral("gone")}, {QStringLiteral("Home"), QStringLiteral("Gone")});
    // Clearing the flag before the first selection lets it recheck. It finds neither the gone
    // identifier nor its title, so it drops the entry and toasts the title.
    enterForeground();
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("home")});
    ASSERT_EQ(recordedToasts().size(), 1);
    EXPECT_TRUE(recordedToasts().first().contains(QStringLiteral("Gone")));
    // A return to the foreground alone does not repeat it while the list is cached.
    enterForeground();
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("home")});
    EXPECT_EQ(recordedToasts().size(), 1);
}

TEST_F(Calendars, NoRecheckWhileTheSingleCalendarFilterIsOn)
{
    choose({QStringLiteral("home"), QStringLiteral("work-old")}, {QStringLiteral("Home"), QStringLiteral("Work")});
    // With the filter on, home is selected directly, so there is no title match, no toast, and the
    // warning flag stays unset.
    CalFilterUtil::setFilterWithCalId(QStringLiteral("home"));
    enterForeground();
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("home")});
    EXPECT_TRUE(recordedToasts().isEmpty());
    EXPECT_FALSE(settings()->boolForKey(QStringLiteral("CALENDER_RECHECK_WARNING")));
}

TEST_F(Calendars, FilterKeepsTheFirstBackupAndCancelRestoresIt)
{
    choose({QStringLiteral("home"), QStringLiteral("work")}, {QStringLiteral("Home"), QStringLiteral("Work")});
    EXPECT_FALSE(CalFilterUtil::isFilterd());
    EXPECT_TRUE(CalFilterUtil::filterdCalId().isNull());
    // Cancelling with no filter on leaves the stored choice as it was.
    CalFilterUtil::cancelFilter();
    EXPECT_EQ(selectedIds(), QStringList({QStringLiteral("home"), QStringLiteral("work")}));

    CalFilterUtil::setFilterWithCalId(QStringLiteral("home"));
    EXPECT_TRUE(CalFilterUtil::isFilterd());
    EXPECT_EQ(CalFilterUtil::filterdCalId(), QStringLiteral("home"));
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("home")});
    // A second filter replaces the first without a new backup, so the later cancel still restores
    // the two-calendar choice.
    CalFilterUtil::setFilterWithCalId(QStringLiteral("work"));
    EXPECT_EQ(selectedIds(), QStringList{QStringLiteral("work")});
    // An empty identifier leaves the current filter unchanged.
    CalFilterUtil::setFilterWithCalId(QString());
    EXPECT_EQ(CalFilterUtil::filterdCalId(), QStringLiteral("work"));

    CalFilterUtil::cancelFilter();
    EXPECT_FALSE(CalFilterUtil::isFilterd());
    EXPECT_EQ(selectedIds(), QStringList({QStringLiteral("home"), QStringLiteral("work")}));
}

TEST_F(Calendars, ColoursFromSettingsOrTheCalendar)
{
    // With nothing stored under the key, the result is the fixed colour expected here.
    EXPECT_EQ(CalendarColorUtil::getCalColor(home), RgbaColor::fromName(QStringLiteral("#3a87ad")));
    const RgbaColor red = RgbaColor::fromRgbF(1, 0, 0, 0.5);
    CalendarColorUtil::setColor(red, home);
    // setColor stores the text form "sRGB r g b a" under CALCOLOR_ followed by the calendar
    // identifier.
    EXPECT_EQ(settings()->stringForKey(QStringLiteral("CALCOLOR_home")), QStringLiteral("sRGB 1 0 0 0.5"));
    EXPECT_EQ(CalendarColorUtil::getCalColor(home), red);
    CalendarColorUtil::resetColor(home);
    EXPECT_EQ(CalendarColorUtil::getCalColor(home), RgbaColor::fromName(QStringLiteral("#3a87ad")));

    // A grey's description has only a white level and alpha: the own colour shows.
    settings()->setString(QStringLiteral("UIExtendedGrayColorSpace 0.5 1"), QStringLiteral("CALCOLOR_home"));
    EXPECT_EQ(CalendarColorUtil::getCalColor(home), RgbaColor::fromName(QStringLiteral("#3a87ad")));
    // With nothing stored for work, the result is marked invalid.
    EXPECT_FALSE(CalendarColorUtil::getCalColor(work).valid);
}

TEST_F(Calendars, ColourTexts)
{
    struct Case
    {
        const char *text;
        bool valid;
        double red, green, blue, alpha;
    };
    // Each text is a prefix followed by space-separated components. A field that is not a number
    // reads as 0, and values are clamped to 0..1. An empty field between two spaces still counts,
    // and fields after the fourth are ignored. Fewer than four fields, or an empty text, give an
    // invalid colour. For example, "X 7 -1 0.5 2" gives 1, 0, 0.5, 1.
    const Case cases[] = {
        {"sRGB 0.2 0.4 0.6 1", true, 0.2, 0.4, 0.6, 1},
        {"X a 0.4 b 1 extra", true, 0, 0.4, 0, 1},
        {"X 7 -1 0.5 2", true, 1, 0, 0.5, 1},
        {"X  0.2 0.4 0.6", true, 0, 0.2, 0.4, 0.6},
        {"X 0.1 0.2 0.3", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const RgbaColor color = CalendarColorUtil::colorFromNSString(QString::fromUtf8(c.text));
        EXPECT_EQ(color.valid, c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(color.red, c.red) << c.text;
            EXPECT_DOUBLE_EQ(color.green, c.green) << c.text;
            EXPECT_DOUBLE_EQ(color.blue, c.blue) << c.text;
            EXPECT_DOUBLE_EQ(color.alpha, c.alpha) << c.text;
        }
    }
    // stringFromUIColor and colorFromNSString give back exactly the same colour for these values.
    const RgbaColor back = CalendarColorUtil::colorFromNSString(
        CalendarColorUtil::stringFromUIColor(RgbaColor::fromRgbF(0.25, 0.5, 0.75, 1)));
    EXPECT_EQ(back, RgbaColor::fromRgbF(0.25, 0.5, 0.75, 1));
}

} // namespace
