// Taps and long presses on a day list's rows, with the mouse: the editor,
// the message for a row whose event has gone, the cancel mark and the move
// to another calendar.

#include "tests/daylist/rows/rowactionsfixture.h"

#include "toolkit/navigation/navigationstack.h"

#include <gtest/gtest.h>

namespace {

QDateTime today(int h, int mi = 0)
{
    // A moment on 20 March, the day the row tests open as today.
    return at(2024, 3, 20, h, mi);
}

// The earliest row of the timed section.
const IndexPath kFirstTimed{1, 0};

class RowPressing : public RowActionsTest
{
protected:
    // A press held on a row past the list's long-press time.
    void holdOn(PlovikViewController *list, const QPoint &at)
    {
        // The press moves only 2 pixels diagonally, too little for a swipe, and is held 50 ms past
        // kRowLongPressMs. It is then released, and 50 ms are stepped so the release's follow-up
        // can run.
        mouse.press(list->myTableView()->viewport(), at);
        mouse.moveBy({2, 2}, PlovikViewController::kRowLongPressMs + 50);
        mouse.release();
        step(50);
    }
};

TEST_F(RowPressing, ATapOpensTheEditorOnTheRowsEvent)
{
    const CalendarEvent lunch = addTimed(QStringLiteral("Lunch"), today(13));
    // Lunch is starred and Dentist is not. Dentist at 12:00 sorts first, so {1, 1} is Lunch.
    manager()->setStarWithEvent(lunch);
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = openDay(0);
    // Cleared before the tap, so the check below shows that the tap set the flag again.
    manager()->setFlgCalNotifDeRefresh(false);

    mouse.tap(list->myTableView()->viewport(), centreOf(list, {1, 1}));
    ASSERT_EQ(host.editors.size(), 1);
    RecordingEventEditor *editor = host.editors.first();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(DayListContent::isSameOccurrence(editor->target, lunch));
    // The editor is told of the row's star: true for Lunch.
    EXPECT_EQ(editor->star, std::optional<bool>(true));
    EXPECT_EQ(editor->quickMode, std::nullopt);
    EXPECT_EQ(host.myNavigationController()->topScreen(), editor) << "pushed on the root stack";
    // The tapped row is dimmed to half while the editor is up.
    EXPECT_DOUBLE_EQ(rowAt(list, {1, 1})->rowAlpha(), 0.5);
    // The list is marked to refresh when it next appears, after the editor closes.
    EXPECT_TRUE(list->flgRefreshOnNextViewWillAppear());
    EXPECT_TRUE(manager()->flgCalNotifDeRefresh());

    mouse.tap(list->myTableView()->viewport(), centreOf(list, kFirstTimed));
    ASSERT_EQ(host.editors.size(), 2);
    // The second tap hits Dentist, which is unstarred, so the editor gets false.
    EXPECT_EQ(host.editors.last()->star, std::optional<bool>(false));
}

TEST_F(RowPressing, NoRowStaysDimmedWhenTheListReloadedBehindTheEditor)
{
    for (int h : {11, 12, 13})
        addTimed(QStringLiteral("Event %1").arg(h), today(h));
    PlovikViewController *list = openDay(0);
    // {1, 2} is the 13:00 row, the third of three.
    mouse.tap(list->myTableView()->viewport(), centreOf(list, {1, 2}));
    ASSERT_EQ(host.editors.size(), 1);
    ASSERT_DOUBLE_EQ(rowAt(list, {1, 2})->rowAlpha(), 0.5);

    // The editor's save or cancel reloads the list in full while it is hidden.
    list->forceFullReload();
    reload(list);
    list->viewWillAppear();
    // kRowAlphaMs plus 500 ms lets any fade back finish.
    step(PlovikViewController::kRowAlphaMs + 500);

    // Every row, reused or not, is fully opaque again.
    for (int row = 0; row < 3; ++row)
        EXPECT_DOUBLE_EQ(rowAt(list, {1, row})->rowAlpha(), 1.0) << "row " << row;
}

TEST_F(RowPressing, ATapOnARowWhoseEventHasGoneSaysSo)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    PlovikViewController *list = openDay(0);
    // The day has one timed event, so {1, 3} has nothing behind it. The message names the path as
    // section-row, "1-3".
    actions(list).rowSelected({1, 3});
    EXPECT_TRUE(host.editors.isEmpty());
    EXPECT_EQ(RNNotificationView::sharedInstance()->message(), QStringLiteral("Event not found (1-3)"));
}

TEST_F(RowPressing, ALongPressAsksForTheCancelMarkAndSetsIt)
{
    // Long-press action 1 asks for the cancel mark.
    setInt("USERDEF_CEL_LONGPRES_ACTION", 1);
    // Title choice 0 gives the SETTINGS_CxA_TITLE1 text, as the YES branch below checks.
    setInt("USERDEF_CxA_TITLE", 0);
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), today(12));
    // A reminder is set so its withdrawal by the cancel mark can be seen.
    remind(dentist);
    PlovikViewController *list = openDay(0);

    holdOn(list, centreOf(list, kFirstTimed));
    ASSERT_EQ(alerts->count(), 1);
    const AlertRequest &question = alerts->last();
    EXPECT_EQ(question.kind, AlertRequest::Kind::ActionSheet);
    EXPECT_EQ(question.title, L(QStringLiteral("CANCEL_ACTION_CONF")).arg(QStringLiteral("Dentist")));
    EXPECT_TRUE(question.message.isEmpty());
    EXPECT_EQ(alerts->titles(), (QStringList{"YES", "NO"}));
    EXPECT_EQ(question.actions.last().style, AlertAction::Style::Cancel);
    EXPECT_TRUE(host.editors.isEmpty()) << "a held press is no tap";

    // Choosing NO leaves the title unchanged.
    ASSERT_TRUE(alerts->choose(QStringLiteral("NO")));
    EXPECT_EQ(setup->eventWithIdentifier(dentist.eventIdentifier()).title(), QStringLiteral("Dentist"));

    holdOn(list, centreOf(list, kFirstTimed));
    ASSERT_TRUE(alerts->choose(QStringLiteral("YES")));
    const CalendarEvent marked = setup->eventWithIdentifier(dentist.eventIdentifier());
    EXPECT_EQ(marked.title(), QStringLiteral("%1 Dentist").arg(L(QStringLiteral("SETTINGS_CxA_TITLE1"))));
    // The cancel mark also ticks the event on the list's day.
    EXPECT_TRUE(manager()->getCheckWithEvent(marked, list->todayDate()));
    EXPECT_FALSE(manager()->isChanged()) << "the tick is saved";
    EXPECT_TRUE(notifications->pendingNotificationRequests().isEmpty()) << "its reminder withdrawn";
    EXPECT_EQ(host.matching(QStringLiteral("showWaitView")).size(), 1);
    // The cancel mark plays the check-off sound.
    EXPECT_EQ(sounds->played.last(), soundOf(SOUNDTYPE_CHECK_OFF));
}

TEST_F(RowPressing, TheCancelMarkByItsSetting)
{
    struct Case
    {
        qint64 choice;
        QString title;
    };
    // Choice 5 gives the SETTINGS_CxA_TITLE6 text. Choice 6 and the out-of-range -1 leave only the
    // blank before the title.
    const Case cases[] = {
        {5, QStringLiteral("%1 Task").arg(L(QStringLiteral("SETTINGS_CxA_TITLE6")))},
        {6, QStringLiteral(" Task")}, // no mark: only the blank
        {-1, QStringLiteral(" Task")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        setInt("USERDEF_CxA_TITLE", c.choice);
        // Each case starts with an empty store, so only one Task is listed.
        for (const auto &key : disk->series().keys())
            disk->eraseSeries(key);
        const CalendarEvent task = addTimed(QStringLiteral("Task"), today(12));
        PlovikViewController *list = openDay(0);
        // cancelAction returns true when it has marked the event.
        EXPECT_TRUE(actions(list).marks().cancelAction(list->content().arEventLists().first()));
        EXPECT_EQ(setup->eventWithIdentifier(task.eventIdentifier()).title(), c.title);
        // The list is dropped so the next case builds a fresh one.
        windows.clear();
        host.tabs.clear();
    }

    // An event that cannot take it: more than a day long, or in a calendar
    // that takes no changes.
    for (const auto &key : disk->series().keys())
        disk->eraseSeries(key);
    (void)manager()->resetCheck();
    host.calls.clear();
    // 25 × 60 minutes is 25 hours, longer than a day.
    const CalendarEvent longOne = addTimed(QStringLiteral("Long"), today(12), 25 * 60);
    const CalendarEvent fixed = addTimed(QStringLiteral("Fixed"), today(14), 30, QStringLiteral("work"));
    // The "work" calendar takes no writes, so Fixed cannot be changed.
    disk->setCalendarWritable(QStringLiteral("work"), false);
    PlovikViewController *list = openDay(0);
    // cancelAction refuses both events and returns false for each.
    for (const CalendarEvent &event : list->content().arEventLists())
        EXPECT_FALSE(actions(list).marks().cancelAction(event)) << event.title().toStdString();
    EXPECT_EQ(setup->eventWithIdentifier(longOne.eventIdentifier()).title(), QStringLiteral("Long"));
    EXPECT_EQ(setup->eventWithIdentifier(fixed.eventIdentifier()).title(), QStringLiteral("Fixed"));
    // No tick is stored and no wait view is shown for a refused mark.
    EXPECT_EQ(manager()->dicChecks().size(), 0);
    EXPECT_TRUE(host.matching(QStringLiteral("showWaitView")).isEmpty());
}

TEST_F(RowPressing, ALongPressCanMoveTheEventToAnotherCalendar)
{
    // Long-press action 2 opens the calendar picker.
    setInt("USERDEF_CEL_LONGPRES_ACTION", 2);
    const CalendarEvent dentist = addTimed(QStringLiteral("Dentist"), today(12));
    manager()->setStarWithEvent(dentist);
    PlovikViewController *list = openDay(0);
    RootViewCell *row = rowAt(list, kFirstTimed);
    NavigationStack *navigation = host.myNavigationController();

    holdOn(list, centreOf(list, kFirstTimed));
    // The open sound plays at once, but the picker waits until the row has dimmed.
    EXPECT_EQ(sounds->played, QStringList{soundOf(SOUNDTYPE_OPENVIEW)});
    EXPECT_TRUE(host.pickers.isEmpty()) << "after the row has dimmed";
    // After kPickerFadeMs the row is at half alpha and the picker is presented.
    step(::RowPresses::kPickerFadeMs + 20);
    EXPECT_DOUBLE_EQ(row->rowAlpha(), 0.5);
    ASSERT_EQ(host.pickers.size(), 1);
    RecordingCalendarPicker *picker = host.pickers.first();
    // The picker offers all calendars and preselects the event's own, "home".
    EXPECT_EQ(picker->useAll, std::optional<bool>(true));
    EXPECT_EQ(picker->selected, QStringLiteral("home"));
    EXPECT_EQ(navigation->presentedScreen(), picker);
    // Once the present animation is over, the row is fully opaque again.
    step(NavigationStack::kPresentMs + 50);
    EXPECT_DOUBLE_EQ(row->rowAlpha(), 1.0) << "back once the picker is up";

    // Choosing "work" moves the same day's event into that calendar.
    picker->choose(QStringLiteral("work"));
    const CalendarEvent moved = stored(QStringLiteral("Dentist"), QDate(2024, 3, 20));
    EXPECT_EQ(moved.calendar().calendarIdentifier(), QStringLiteral("work"));
    step(NavigationStack::kPresentMs + 50);
    EXPECT_EQ(navigation->presentedScreen(), nullptr) << "the list dismissed it";

    // Cancelled: nothing changes.
    holdOn(list, centreOf(list, kFirstTimed));
    // The second hold waits for the fade and the present animation together.
    step(::RowPresses::kPickerFadeMs + NavigationStack::kPresentMs + 100);
    ASSERT_EQ(host.pickers.size(), 2);
    // nullopt stands for the picker's cancel.
    host.pickers.last()->choose(std::nullopt);
    step(NavigationStack::kPresentMs + 50);
    EXPECT_EQ(navigation->presentedScreen(), nullptr);
    EXPECT_EQ(stored(QStringLiteral("Dentist"), QDate(2024, 3, 20)).calendar().calendarIdentifier(),
              QStringLiteral("work"));
}

// On a tablet each question hangs from the list.
TEST_F(RowPressing, OnATabletTheQuestionsHangFromTheList)
{
    // Makes the style treat the device as a tablet, so questions are anchored to a view.
    StyleInputs::setPadOverride(true);
    setInt("USERDEF_CEL_LONGPRES_ACTION", 1);
    setInt("USERDEF_C2A_ON", 1);
    setInt("USERDEF_ZURASI_TIMEZONE1", 24);
    const CalendarEvent run = addTimed(QStringLiteral("Run"), today(11));
    manager()->setStarWithEvent(run);
    addInvitation(QStringLiteral("Board"), today(14));
    PlovikViewController *list = openDay(0);
    // A one-pixel rectangle at the list's centre. The morning and delete questions are expected to
    // hang from it.
    const QRect centre(list->width() / 2, list->height() / 2, 1, 1);

    holdOn(list, centreOf(list, kFirstTimed));
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().sourceView, list);
    // The cancel-mark sheet uses its own anchor constant instead of the centre.
    EXPECT_EQ(alerts->last().sourceRect, ::RowPresses::kCancelSheetAnchor);
    // Cleared so each following question is counted alone.
    alerts->shown.clear();

    step(500);
    swipeAndAct(list, kFirstTimed, 0.5); // Run: the morning question
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().title, L(QStringLiteral("STAR_BACK2_YEST_Q_TITLE")).arg(QStringLiteral("Run")));
    EXPECT_EQ(alerts->last().sourceView, list);
    EXPECT_EQ(alerts->last().sourceRect, centre);
    alerts->shown.clear();

    step(500);
    // Run was ticked and hidden, so Board is now the first timed row. A swipe of 0.8 deletes, and
    // Board's attendees bring a question.
    swipeAndAct(list, kFirstTimed, 0.8); // Board: the delete question
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().message, L(QStringLiteral("DELETE_CONF_hasAttendees")));
    EXPECT_EQ(alerts->last().sourceView, list);
    EXPECT_EQ(alerts->last().sourceRect, centre);
}

TEST_F(RowPressing, ALongPressDoesNothingOffTheRowsOrWithTheSettingOff)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    setInt("USERDEF_CEL_LONGPRES_ACTION", 1);
    PlovikViewController *list = openDay(0);
    QWidget *viewport = list->myTableView()->viewport();
    // 20 pixels above the bottom of the viewport lies below the day's only row.
    holdOn(list, {100, viewport->height() - 20});
    EXPECT_TRUE(alerts->shown.isEmpty());

    // With the setting at 0, a long press on a row starts nothing, not even a sound.
    setInt("USERDEF_CEL_LONGPRES_ACTION", 0);
    holdOn(list, centreOf(list, kFirstTimed));
    step(500);
    EXPECT_TRUE(alerts->shown.isEmpty());
    EXPECT_TRUE(host.pickers.isEmpty());
    EXPECT_TRUE(sounds->played.isEmpty());
}

TEST_F(RowPressing, ARestBeforeADragIsALongPressOnlyWhenTheLongPressActs)
{
    addTimed(QStringLiteral("Dentist"), today(12));
    // 0 and 3 give a long press nothing to do: the drag after the rest stays
    // a left swipe and opens the postpone menu; 1 asks for the cancel mark.
    for (const qint64 action : {0, 3, 1}) {
        SCOPED_TRACE(action);
        setInt("USERDEF_CEL_LONGPRES_ACTION", action);
        windows.clear();
        host.tabs.clear();
        PlovikViewController *list = openDay(0);
        alerts->shown.clear();
        // The press starts 20 pixels from the row's right edge, level with the first timed row's
        // centre.
        const QPoint from(rowWidth(list) - 20, centreOf(list, kFirstTimed).y());
        mouse.press(list->myTableView()->viewport(), from);
        // The finger rests half a second, on the clock and in the events.
        step(500);
        for (int i = 1; i <= 4; ++i)
            mouse.moveTo(from - QPoint(rowWidth(list) / 2 * i / 4, 0), i == 1 ? 500 : 30);
        mouse.release(200);
        // Waits out the bounce and the bounce back before reading the result.
        step(DerurActionCell::kBounceMs + DerurActionCell::kBounceBackMs + 30);
        // A left swipe shows up as the postpone menu hanging from this list.
        const bool swiped = host.menu() && host.menu()->parentWidget() == list;
        EXPECT_EQ(swiped, action != 1);
        EXPECT_EQ(alerts->shown.size(), action == 1 ? 1 : 0);
        if (swiped)
            host.menu()->tapCancel();
        step(1500);
    }
}

} // namespace
