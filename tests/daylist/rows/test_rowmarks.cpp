// Ticks and stars on a day list with every side effect: check-to-action and
// the day its tick is stored for, the wait view drawn before the store work
// without a nested event loop, the morning question, the star and the
// carrying of a starred event of the last days to today.

#include "tests/daylist/rows/rowactionsfixture.h"

#include "core/dates/commondateformtools.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/skinbutton.h"

#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Builds a moment in March 2024 from day, hour and minute. The tests treat 20 March as today, so
// day(19, 7) is yesterday at 7:00 and day(21, 9) is tomorrow at 9:00.
QDateTime day(int d, int h, int mi = 0)
{
    return at(2024, 3, d, h, mi);
}

// Section 1 holds the timed rows and section 0 the all-day rows, as the Trip test reads its
// all-day event from section 0. So {1, 0} is the earliest timed row.
const IndexPath kFirstTimed{1, 0};

// Draws nothing; tells when it is drawn.
class PaintProbe : public QWidget
{
public:
    using QWidget::QWidget;
    // Called on every paint. While it is empty, a paint does nothing.
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (painted)
            painted();
    }
};

class RowMarks : public RowActionsTest
{
protected:
    // Sets check-to-action's switch, time mode and title choice together. In the first test, mode
    // 1 moves the event to the moment of the tick, and title 1 puts the SETTINGS_C2A_TITLE1 text
    // and a blank before the old title.
    void checkToActionOn(qint64 timeMode, qint64 title)
    {
        setInt("USERDEF_C2A_ON", 1);
        setInt("USERDEF_C2A_TIME", timeMode);
        setInt("USERDEF_C2A_TITLE", title);
    }
};

TEST_F(RowMarks, ATickMovedByCheckToActionIsStoredForItsNewDay)
{
    checkToActionOn(1, 1);
    const CalendarEvent report = addTimed(QStringLiteral("Report"), day(21, 9));
    // openDay counts days from 20 March, so 1 opens tomorrow's list, where Report sits at 9:00.
    PlovikViewController *list = openDay(1);
    ASSERT_EQ(rowTitles(list, 1), QStringList{"Report"});

    // What the store holds and whether the wait view is up, as the screen is drawn.
    auto *probe = new PaintProbe(list->window());
    // The probe sits in the list's own window, so it is painted whenever that window is painted.
    // Its records therefore show the store as it stood at each draw.
    probe->setGeometry(0, 0, 10, 10);
    probe->show();
    QStringList seenWhenDrawn;
    // Each paint records the stored title and the number of showWaitView calls so far. A record of
    // "Report / wait views 1" means the wait view was up while the event was still unchanged.
    probe->painted = [&] {
        seenWhenDrawn << QStringLiteral("%1 / wait views %2")
                             .arg(setup->eventWithIdentifier(report.eventIdentifier()).title())
                             .arg(host.matching(QStringLiteral("showWaitView")).size());
    };
    bool otherWorkRan = false;
    // This zero-delay timer is queued before the tap. It can only run if something spins the event
    // loop, so a false value after the tap shows the paint happened without a nested loop.
    QTimer::singleShot(0, list, [&] { otherWorkRan = true; });

    // The moved start is compared with this value, so the tick must read the same clock moment.
    const QDateTime tickedAt = Clock::now();
    actions(list).marks().tapCheck(list->content().arEventLists().first(), nullptr);
    EXPECT_FALSE(otherWorkRan) << "no event loop ran inside the tick";
    ASSERT_FALSE(seenWhenDrawn.isEmpty());
    // Only the first record counts. Later paints may already show the moved title.
    EXPECT_EQ(seenWhenDrawn.first(), QStringLiteral("Report / wait views 1")) << "drawn before the store work";

    const CalendarEvent moved = setup->eventWithIdentifier(report.eventIdentifier());
    // Title choice 1 prefixes the SETTINGS_C2A_TITLE1 text and a blank, so "Report" is stored as
    // "<text> Report".
    EXPECT_EQ(moved.title(), QStringLiteral("%1 Report").arg(L(QStringLiteral("SETTINGS_C2A_TITLE1"))));
    EXPECT_EQ(moved.startDate(), tickedAt);
    // The tick is kept under the event's new start on the 20th, not under the 21st that the list
    // shows.
    EXPECT_TRUE(manager()->getCheckWithEvent(moved, moved.startDate())) << "ticked on the day it moved to";
    EXPECT_FALSE(manager()->getCheckWithEvent(moved, list->todayDate())) << "not on the list's day";
    // isChanged false shows that the check store was written out after the tick.
    EXPECT_FALSE(manager()->isChanged());
    // Exactly one dot refresh is ordered, carrying 1, the list's offset from 20 March.
    EXPECT_EQ(host.matching(QStringLiteral("refreshMiniCalDot:1")).size(), 1);
}

TEST_F(RowMarks, WithoutAMoveTheTickBelongsToTheListsDay)
{
    checkToActionOn(0, 2);
    setInt("USERDEF_OVER_DAY_USE", 1);
    // An all-day event over three days, ticked on the middle day's list.
    setup->addEvent(QStringLiteral("home"), QStringLiteral("Trip"), day(20, 0), at(2024, 3, 22, 23, 59, 59), true);
    const CalendarEvent trip = findEvent(QStringLiteral("Trip"), day(20, 0));
    // Offset 1 opens the 21st, the middle of Trip's three days.
    PlovikViewController *list = openDay(1);
    ASSERT_EQ(rowTitles(list, 0), QStringList{"Trip"});
    // A right swipe of half the row ticks, as in the swipe tests.
    swipeAndAct(list, {0, 0}, 0.5);
    // Check-to-action leaves an event of several days alone.
    const CalendarEvent marked = setup->eventWithIdentifier(trip.eventIdentifier());
    EXPECT_EQ(marked.title(), QStringLiteral("Trip"));
    // Only the 21st, the day of the list, carries the tick. The event's first and last days stay
    // unticked.
    EXPECT_TRUE(manager()->getCheckWithEvent(marked, day(21, 0)));
    EXPECT_FALSE(manager()->getCheckWithEvent(marked, day(20, 0)));
    EXPECT_FALSE(manager()->getCheckWithEvent(marked, day(22, 0)));
}

TEST_F(RowMarks, AStarredEventOfTodayTickedEarlyBringsTheMorningQuestion)
{
    checkToActionOn(0, 0);
    setInt("USERDEF_ZURASI_TIMEZONE1", 12); // the first band ends the morning at 6:00
    // 5:30 is before the 6:00 end that band 12 sets, so the tick falls in the morning.
    clock->set(day(20, 5, 30));
    const CalendarEvent run = addTimed(QStringLiteral("Run"), day(20, 7));
    manager()->setStarWithEvent(run);
    PlovikViewController *list = openDay(0);

    swipeAndAct(list, kFirstTimed, 0.5);
    // The tick is stored at once, before the question is answered.
    EXPECT_TRUE(manager()->getCheckWithEvent(run, list->todayDate())) << "the question does not hold the tick up";
    ASSERT_EQ(alerts->count(), 1);
    const AlertRequest &question = alerts->last();
    EXPECT_EQ(question.kind, AlertRequest::Kind::ActionSheet);
    EXPECT_EQ(question.title, L(QStringLiteral("STAR_BACK2_YEST_Q_TITLE")).arg(QStringLiteral("Run")));
    EXPECT_EQ(question.message, L(QStringLiteral("STAR_BACK2_YEST_Q_MES")));
    // Four buttons in this order: back to yesterday, stay, never ask again, and cancel. Cancel is
    // last and carries the Cancel style.
    EXPECT_EQ(alerts->titles(), (QStringList{L(QStringLiteral("STAR_BACK2_YEST_BACK")),
                                             L(QStringLiteral("STAR_BACK2_YEST_STAY")),
                                             L(QStringLiteral("STAR_BACK2_YEST_NO")), QStringLiteral("cancel")}));
    EXPECT_EQ(question.actions.last().style, AlertAction::Style::Cancel);
    // After this first question the key reads 1. With 1 set, the next test sees the never-ask
    // button replaced by a last-use date button.
    EXPECT_EQ(settings()->integerForKey(QStringLiteral("USERDEF_STAR_BACK2YEST")), 1);

    // Back to yesterday at its own time, with its star and tick.
    ASSERT_TRUE(alerts->choose(L(QStringLiteral("STAR_BACK2_YEST_BACK"))));
    // stored looks an event up by title on one day. 19 March is yesterday.
    const CalendarEvent moved = stored(QStringLiteral("Run"), QDate(2024, 3, 19));
    ASSERT_FALSE(moved.isNull());
    // The event keeps its own hour, 7:00, on the new day.
    EXPECT_EQ(moved.startDate(), day(19, 7));
    EXPECT_TRUE(manager()->getStarWithEvent(moved));
    // No copy of Run is left on the 20th.
    EXPECT_TRUE(stored(QStringLiteral("Run"), QDate(2024, 3, 20)).isNull());
}

struct QuestionCase
{
    const char *name;
    QTime now;
    qint64 band;        // code of the first time band
    bool starred;
    qint64 c2a;
    // nullopt removes the key instead of writing a value.
    std::optional<qint64> asking; // USERDEF_STAR_BACK2YEST; nullopt: absent
    int eventDay;       // of March; the list is today's or that day's
    // True when exactly one alert is expected after the tap.
    bool asked;
};

TEST_F(RowMarks, TheMorningQuestionOnlyInTheMorningForStarredEventsOfToday)
{
    // Each case changes one input from the first case, which asks. With band 12, 5:30 asks and
    // 6:00 does not. With band 13, 6:59 asks and 7:00 does not. Being unstarred, having
    // check-to-action off, a never-ask value of 0, or an event on the 21st each silences the
    // question.
    const QuestionCase cases[] = {
        {"5:30, band at 6:00", QTime(5, 30), 12, true, 1, std::nullopt, 20, true},
        {"6:00, band at 6:00", QTime(6, 0), 12, true, 1, std::nullopt, 20, false},
        {"6:59, band at 6:30", QTime(6, 59), 13, true, 1, 1, 20, true},
        {"7:00, band at 6:30", QTime(7, 0), 13, true, 1, 1, 20, false},
        {"not starred", QTime(5, 30), 12, false, 1, std::nullopt, 20, false},
        {"check-to-action off", QTime(5, 30), 12, true, 0, std::nullopt, 20, false},
        {"never ask again", QTime(5, 30), 12, true, 1, 0, 20, false},
        {"tomorrow's event", QTime(5, 30), 12, true, 1, std::nullopt, 21, false},
    };
    for (const QuestionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts, windows, tabs and the time driver are shared across cases. Each case clears them
        // so that counts and lists start from nothing.
        alerts->shown.clear();
        windows.clear();
        host.tabs.clear();
        time.reset();
        clock->set(QDateTime(QDate(2024, 3, 20), c.now));
        setInt("USERDEF_C2A_ON", c.c2a);
        setInt("USERDEF_ZURASI_TIMEZONE1", c.band);
        if (c.asking)
            setInt("USERDEF_STAR_BACK2YEST", *c.asking);
        else
            settings()->removeObjectForKey(QStringLiteral("USERDEF_STAR_BACK2YEST"));
        // Erasing every series and resetting the checks leaves only this case's event, with no
        // tick left over from an earlier case.
        for (const auto &key : disk->series().keys())
            disk->eraseSeries(key);
        (void)manager()->resetCheck();
        const CalendarEvent event = addTimed(QStringLiteral("Event"), day(c.eventDay, 8));
        if (c.starred)
            manager()->setStarWithEvent(event);
        // eventDay 20 opens today's list and 21 tomorrow's, through the offset from 20 March.
        PlovikViewController *list = openDay(c.eventDay - 20);
        // One tap on the day's only event ticks it.
        actions(list).marks().tapCheck(list->content().arEventLists().first(), nullptr);
        EXPECT_EQ(alerts->count(), c.asked ? 1 : 0);
    }
}

TEST_F(RowMarks, LaterQuestionsOfferTheLastUseDayButNoLongerTheWayOut)
{
    setInt("USERDEF_C2A_ON", 1);
    setInt("USERDEF_ZURASI_TIMEZONE1", 12);
    // With the key already 1, the question that follows offers a date button in place of
    // never-ask.
    setInt("USERDEF_STAR_BACK2YEST", 1);
    // The last-use day is 17 March, three days before today.
    settings()->setDate(day(17, 0), QStringLiteral("USERDEF_LASTUSEDATE1"));
    clock->set(day(20, 5, 30));
    const CalendarEvent run = addTimed(QStringLiteral("Run"), day(20, 7));
    manager()->setStarWithEvent(run);
    PlovikViewController *list = openDay(0);

    actions(list).marks().tapCheck(list->content().arEventLists().first(), nullptr);
    // The date button's text is STAR_BACK2_DATE_BACK filled with the 17th in the two-part date
    // form.
    const QString dateButton = L(QStringLiteral("STAR_BACK2_DATE_BACK"))
                                   .arg(CommonDateFormTools::formatStringFromDate2s(day(17, 0)));
    EXPECT_EQ(alerts->titles(), (QStringList{L(QStringLiteral("STAR_BACK2_YEST_BACK")), dateButton,
                                             L(QStringLiteral("STAR_BACK2_YEST_STAY")), QStringLiteral("cancel")}));
    ASSERT_TRUE(alerts->choose(dateButton));
    const CalendarEvent moved = stored(QStringLiteral("Run"), QDate(2024, 3, 17));
    ASSERT_FALSE(moved.isNull());
    // The one-hour event at 7:00–8:00 becomes 0:00–1:00 on the 17th. The start moves to midnight
    // and the hour's length is kept.
    EXPECT_EQ(moved.startDate(), day(17, 0)) << "at the start of the last-use day, keeping its length";
    EXPECT_EQ(moved.endDate(), day(17, 1));
}

TEST_F(RowMarks, NeverAskAgainIsHeard)
{
    setInt("USERDEF_C2A_ON", 1);
    setInt("USERDEF_ZURASI_TIMEZONE1", 12);
    clock->set(day(20, 5, 30));
    // Ticked events stay in the list, so the same first event is tapped for the tick, the untick
    // and the second tick.
    setInt("USERDEF_SETTINGS_DEF_COMP_DISP", 1);
    const CalendarEvent run = addTimed(QStringLiteral("Run"), day(20, 7));
    manager()->setStarWithEvent(run);
    PlovikViewController *list = openDay(0);
    RowActions &rows = actions(list);

    rows.marks().tapCheck(list->content().arEventLists().first(), nullptr);
    ASSERT_TRUE(alerts->choose(L(QStringLiteral("STAR_BACK2_YEST_NO"))));
    // Choosing never-ask writes 0 under the key.
    EXPECT_EQ(settings()->integerForKey(QStringLiteral("USERDEF_STAR_BACK2YEST")), 0);
    rows.marks().tapCheck(list->content().arEventLists().first(), nullptr); // untick
    rows.marks().tapCheck(list->content().arEventLists().first(), nullptr); // tick again
    // The third tap ticks again, and no alert at all is shown.
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(RowMarks, TheStarTogglesAndIsSaved)
{
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), day(20, 12));
    PlovikViewController *list = openDay(0);
    SkinButton *star = rowAt(list, kFirstTimed)->btnStar();
    ASSERT_TRUE(star->isVisible());
    const StyleManager &sm = StyleManager::sharedManager();
    // A fresh event shows the off image of the skin's star button.
    EXPECT_EQ(star->image().name, sm.starBtnOffImage().name);

    mouse.tap(star, star->rect().center());
    EXPECT_TRUE(manager()->getStarWithEvent(dentist));
    // isChanged false means the star was saved at once.
    EXPECT_FALSE(manager()->isChanged());
    EXPECT_EQ(star->image().name, sm.starBtnOnImage().name);
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_STAR)});
    // The tap adds a "TapStar" animation to the star's own layer.
    EXPECT_TRUE(ViewLayer::of(star)->animationKeys().contains(QStringLiteral("TapStar")));
    EXPECT_FALSE(manager()->getCheckWithEvent(dentist, list->todayDate()));
    // An event of today is not carried anywhere, so no toast is recorded.
    EXPECT_TRUE(recordedToasts().isEmpty()) << "an event of today stays";

    step(500);
    mouse.tap(star, star->rect().center());
    EXPECT_FALSE(manager()->getStarWithEvent(dentist));
    EXPECT_EQ(star->image().name, sm.starBtnOffImage().name);
    // Unstarring leaves the row in place and orders no refresh.
    EXPECT_EQ(rowTitles(list, 1), QStringList{"Dentist"}) << "a star reloads nothing";
    EXPECT_TRUE(host.refreshOrders.isEmpty());
}

TEST_F(RowMarks, StarringAnOpenEventOfThePastDaysMovesItToToday)
{
    addTimed(QStringLiteral("Old task"), day(17, 9));
    addTimed(QStringLiteral("Older task"), day(11, 9));
    // Offset -3 opens 17 March, where Old task sits at 9:00.
    PlovikViewController *list = openDay(-3);
    ASSERT_EQ(rowTitles(list, 1), QStringList{"Old task"});
    SkinButton *star = rowAt(list, kFirstTimed)->btnStar();
    mouse.tap(star, star->rect().center());
    const CalendarEvent moved = stored(QStringLiteral("Old task"), QDate(2024, 3, 20));
    ASSERT_FALSE(moved.isNull());
    // The move keeps the hour: 9:00 on the 17th becomes 9:00 on the 20th.
    EXPECT_EQ(moved.startDate(), day(20, 9));
    EXPECT_TRUE(manager()->getStarWithEvent(moved));
    // One STARS_MOVED toast reports the carry.
    EXPECT_EQ(recordedToasts(), QStringList{L(QStringLiteral("STARS_MOVED"))});

    // Nine days back is too far.
    windows.clear();
    // Clearing windows and tabs drops the first list before the second one is opened.
    host.tabs.clear();
    // Offset -9 opens 11 March, where Older task sits.
    list = openDay(-9);
    star = rowAt(list, kFirstTimed)->btnStar();
    mouse.tap(star, star->rect().center());
    EXPECT_FALSE(stored(QStringLiteral("Older task"), QDate(2024, 3, 11)).isNull());
    // The count stays at 1, the earlier toast only. The nine-day-old event is not carried and no
    // new toast appears.
    EXPECT_EQ(recordedToasts().size(), 1);
}

} // namespace
