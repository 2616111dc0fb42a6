#pragma once

// Day lists on a phone-sized offscreen window over the wrapper on the fake
// store (calendars "home" and "work", both chosen), the fake clock at
// Wednesday 20 March 2024, 10:00, and a recording host of the application's parts.

#include "core/dates/commondateformtools.h"
#include "core/foundation/clock.h"
#include "daylist/cells/rootviewcell.h"
#include "daylist/list/plovikviewcontroller.h"
#include "tests/core/calendar/wrapperfixture.h"
#include "tests/daylist/recordinglisthost.h"
#include "tests/support/mousedriver.h"
#include "tests/support/recordingsoundplayer.h"
#include "toolkit/list/sectionedlist.h"
#include "toolkit/sound/soundutil.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QLocale>
#include <QTest>

#include <memory>
#include <vector>

class DayListTest : public WrapperTest
{
protected:
    static constexpr QSize kPhone{375, 667};

    void SetUp() override
    {
        WrapperTest::SetUp();
        settings()->userDefault()->setValue(QStringLiteral("choiceCalendarName"), QStringList{"home", "work"});
        StyleInputs::setPadOverride(false);
        StyleInputs::setDarkModeOverride(false);
        StyleInputs::setScreenWidthOverride(kPhone.width());
        setSkin(0);
        SoundUtil::setPlayer(sounds);
        SoundUtil::resetSound();
        manager();
    }

    void TearDown() override
    {
        windows.clear();
        host.tabs.clear();
        StyleInputs::setPadOverride(std::nullopt);
        StyleInputs::setDarkModeOverride(std::nullopt);
        StyleInputs::setScreenWidthOverride(std::nullopt);
        setRegion(QLocale(QLocale::English, QLocale::UnitedStates));
        SoundUtil::setPlayer(nullptr);
        WrapperTest::TearDown();
    }

    static void setSkin(qint64 skin) { StyleManager::sharedManager().setStyleType(skin); }
    void setInt(const char *key, qint64 value) { settings()->setInteger(value, QString::fromLatin1(key)); }

    // The region of the date texts, for the process and its date formats.
    static void setRegion(const QLocale &locale)
    {
        QLocale::setDefault(locale);
        qputenv("LC_ALL", (locale.name() + QStringLiteral(".UTF-8")).toLatin1());
        CommonDateFormTools::resetCache();
    }

    // A list in its own window, shown (so its view is loaded) and settled
    // after coming on screen, as a tab of the recording delegate unless
    // asked otherwise.
    PlovikViewController *showList(int dayOffset, bool asTab = true)
    {
        const qsizetype appeared = host.matching(QStringLiteral("openMessage")).size();
        auto window = std::make_unique<QWidget>();
        window->resize(kPhone);
        auto *list = new PlovikViewController(host.context(), dayOffset, window.get());
        list->setGeometry(QRect(QPoint(0, 0), kPhone));
        if (asTab)
            host.tabs.append(list);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        windows.push_back(std::move(window));
        EXPECT_TRUE(passTimeUntil([&] { return host.matching(QStringLiteral("openMessage")).size() > appeared; }));
        return list;
    }

    // Lets delayed requests of the lists fall due: moves the clock a little
    // at a time, running what falls due at each step, until pred holds or
    // limitMs of the clock passed. Animations run on Qt's own clock here,
    // in real time: their ends are waited for with testenv::pumpUntil.
    bool passTimeUntil(const std::function<bool()> &pred, int limitMs = 3000)
    {
        for (int waited = 0; waited <= limitMs; waited += 20) {
            if (pred())
                return true;
            clock->set(Clock::now().addMSecs(20));
            testenv::pumpTurns();
        }
        return pred();
    }

    // refresh1, the delayed load request, the load with the real loader and
    // its hand-over.
    void load(PlovikViewController *list)
    {
        list->refresh1();
        ASSERT_TRUE(passTimeUntil([this] { return !host.loadRequests.isEmpty(); }));
        host.runLoads();
    }

    CalendarEvent addTimed(const QString &title, const QDateTime &start, int minutes = 60,
                           const QString &calendar = QStringLiteral("home"))
    {
        setup->addEvent(calendar, title, start, start.addSecs(60 * minutes));
        return findEvent(title, start);
    }

    CalendarEvent addAllDay(const QString &title, const QDate &day, const QString &calendar = QStringLiteral("home"))
    {
        const QDateTime start(day, QTime(0, 0));
        setup->addEvent(calendar, title, start, QDateTime(day, QTime(23, 59, 59)), true);
        return findEvent(title, start);
    }

    // A stored change of an event's fields.
    void change(const CalendarEvent &event, const std::function<void(CalendarEvent &)> &edit)
    {
        CalendarEvent own = setup->eventWithIdentifier(event.eventIdentifier());
        edit(own);
        ASSERT_TRUE(setup->saveEvent(own, EventSpan::ThisEvent, true));
    }

    static RootViewCell *rowAt(PlovikViewController *list, const IndexPath &path)
    {
        return qobject_cast<RootViewCell *>(list->myTableView()->rowWidget(path));
    }

    // Titles of the rows of a section as the table shows them.
    static QStringList rowTitles(PlovikViewController *list, int section);

    // Centre of a row in the table's viewport.
    static QPoint centreOf(PlovikViewController *list, const IndexPath &path)
    {
        const SectionedList *table = list->myTableView();
        const QRect r = table->rowRect(path);
        return QPoint(r.center().x(), r.center().y() - table->contentOffset() + int(table->pullOffset()));
    }

    std::shared_ptr<RecordingSoundPlayer> sounds = std::make_shared<RecordingSoundPlayer>();
    RecordingListHost host;
    MouseDriver mouse;
    std::vector<std::unique_ptr<QWidget>> windows;
};

inline QStringList DayListTest::rowTitles(PlovikViewController *list, int section)
{
    QStringList titles;
    const int rows = list->myTableView()->numberOfRows(section);
    for (int row = 0; row < rows; ++row) {
        if (RootViewCell *cell = rowAt(list, {section, row}))
            titles << cell->lblName()->text();
        else
            titles << QStringLiteral("?");
    }
    return titles;
}
