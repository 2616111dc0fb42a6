#pragma once

// Day lists with their row actions, driven with the mouse. Once a list is
// loaded, time moves by the stepping clock only (animations, delayed blocks
// and timers together); sheets go to a recording presenter, banners run
// without a window, and sounds to the recording player with the basic set.

#include "daylist/rows/rowactions.h"
#include "daylist/rows/swipestates.h"
#include "tests/daylist/daylistfixture.h"
#include "tests/support/recordingalertpresenter.h"
#include "tests/support/steppedtime.h"
#include "toolkit/gestures/inputblocker.h"
#include "toolkit/overlays/rnnotificationview.h"

#include <QFileInfo>

#include <optional>

class RowActionsTest : public DayListTest
{
protected:
    RowActionsTest()
    {
        standIns.above.push_back({[presenter = alerts] { AlertPresenter::install(presenter); },
                                  [] { AlertPresenter::install(nullptr); }});
        standIns.above.push_back({[] { RNNotificationView::setWindowSource([] { return static_cast<QWidget *>(nullptr); }); },
                                  [] { RNNotificationView::setWindowSource(nullptr); }});
    }

    void SetUp() override
    {
        DayListTest::SetUp();
        setInt("USERDEF_SOUNDON", 2);
        setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 0);
    }

    void TearDown() override
    {
        // Nothing of one case may block the next one's mouse.
        while (InputBlocker::instance().isBlocking())
            InputBlocker::instance().end();
        windows.clear();
        time.reset();
        delete RNNotificationView::sharedInstance();
        DayListTest::TearDown();
    }

    // The list of the day with its row actions, loaded; from here on time
    // moves by step() only.
    PlovikViewController *openDay(int dayOffset)
    {
        PlovikViewController *list = showList(dayOffset);
        list->setRowActionHandler(std::make_unique<RowActions>(list->rowList(), list->appdel()));
        load(list);
        if (time) {
            // The load moved the clock by itself.
            time->driver->clockWasSet();
        } else {
            time.emplace(clock);
            time->start();
        }
        step(600); // the list's fade-in
        return list;
    }

    static RowActions &actions(PlovikViewController *list)
    {
        return *static_cast<RowActions *>(list->rowActionHandler());
    }

    void step(qint64 ms) { time->advance(ms); }
    // Steps of 10 ms until pred holds; false after limitMs.
    bool stepUntil(const std::function<bool()> &pred, int limitMs = 2000)
    {
        for (int waited = 0; waited <= limitMs; waited += 10) {
            if (pred())
                return true;
            step(10);
        }
        return pred();
    }

    // A load of the list's day on the stepping clock.
    void reload(PlovikViewController *list)
    {
        list->refresh1();
        step(PlovikViewController::kLoadDelayMs + 20);
        host.runLoads();
    }

    static int rowWidth(PlovikViewController *list) { return list->myTableView()->viewport()->width(); }

    // A sideways drag along a row by a share of its width, in four moves of
    // 30 ms, released at rest; without release the finger stays down.
    void swipe(PlovikViewController *list, const IndexPath &path, qreal share, bool releaseIt = true)
    {
        const int w = rowWidth(list);
        const QPoint centre = centreOf(list, path);
        const QPoint from(share > 0 ? 20 : w - 20, centre.y());
        const int dx = int(std::lround(share * w));
        mouse.press(list->myTableView()->viewport(), from);
        for (int i = 1; i <= 4; ++i)
            mouse.moveTo(from + QPoint(dx * i / 4, 0), 30);
        if (releaseIt)
            mouse.release(200);
    }

    // A released swipe until its action has run.
    void swipeAndAct(PlovikViewController *list, const IndexPath &path, qreal share)
    {
        swipe(list, path, share);
        step(DerurActionCell::kBounceMs + DerurActionCell::kBounceBackMs + 30);
    }

    // The event as the store has it now, by title on a day.
    CalendarEvent stored(const QString &title, const QDate &day)
    {
        const auto store = manager()->eventStore();
        const auto events = store->eventsMatchingPredicate(
            store->predicateForEventsWithStartDate(day.startOfDay(), day.addDays(1).startOfDay(), std::nullopt));
        for (const CalendarEvent &event : events) {
            if (event.title() == title)
                return event;
        }
        return {};
    }

    // An event with other attendees.
    CalendarEvent addInvitation(const QString &title, const QDateTime &start)
    {
        FakeSeries series;
        series.calendarIdentifier = QStringLiteral("home");
        series.uid = QStringLiteral("invitation-") + title;
        CalendarEvent master = CalendarEvent::eventWithEventStore(*setup);
        master.setCalendar(setup->calendarWithIdentifier(QStringLiteral("home")));
        master.setTitle(title);
        master.setStartDate(start);
        master.setEndDate(start.addSecs(3600));
        series.master = master;
        series.hasAttendees = true;
        disk->writeSeries(series);
        return findEvent(title, start);
    }

    // A pending reminder of the event.
    void remind(const CalendarEvent &event)
    {
        setInt("USERDEF_SETTINGS_NOTIFICATIONMODE", 2);
        ASSERT_TRUE(manager()->setPostNotifWithEvent(event));
        ASSERT_FALSE(notifications->pendingNotificationRequests().isEmpty());
    }

    static QString soundOf(int kind)
    {
        const QString file = SoundUtil::fileNameFor(2, kind);
        return SoundUtil::pathForResource(QFileInfo(file).completeBaseName(), QFileInfo(file).suffix());
    }

    std::shared_ptr<RecordingAlertPresenter> alerts = std::make_shared<RecordingAlertPresenter>();
    std::optional<SteppedTime> time;
};
