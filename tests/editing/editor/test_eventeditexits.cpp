// The event editor's ways out: Done saves (asking for the span of a
// repeating occurrence), the delete button deletes, cancel and Back close.
// Each is taken with the mouse on the stepping clock; the store is read back
// by another reader, and the editor's calls to the application are recorded.
#include "core/store/storeerror.h"
#include "editing/dates/dateeditviewcontroller.h"
#include "editing/items/itemselectsubviewcontroller.h"
#include "tests/editing/editor/editorfixture.h"
#include "tests/support/newevent.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

namespace Sections = EventEditSections;

// A fixed day, so that every occurrence the tests look for falls on a known date: kDay itself, and
// days 1, 2, 3 and 8 after it.
const QDate kDay(2026, 3, 10);

// Builds a time of day on kDay, shifted by dayOffset days. For example, on(8, 0, 1) is 08:00 on
// the day after kDay. That is the second occurrence of a daily series that starts at on(8).
QDateTime on(int h, int mi = 0, int dayOffset = 0)
{
    return QDateTime(kDay.addDays(dayOffset), QTime(h, mi));
}

class EventEditExitsTest : public EventEditorTest
{
protected:
    // Saves an hour-long event through the setup, not through the editor, with the span ThisEvent.
    // It returns the event as findEvent reads it back from the store, not the unsaved copy it
    // built. A refused save only marks the test failed, so the lookup still runs.
    CalendarEvent stored(const QString &title, const QDateTime &start, const QList<RecurrenceRule> &rules = {})
    {
        CalendarEvent event = newEvent(*setup, home, title, start, start.addSecs(3600), false, rules);
        EXPECT_TRUE(setup->saveEvent(event, EventSpan::ThisEvent, true));
        return findEvent(title, start);
    }

    // The second occurrence of a daily series.
    CalendarEvent secondOfDaily(const QString &title)
    {
        // The series starts on kDay at 08:00. The occurrence picked here therefore has one
        // occurrence before it (day 0) and more after it (day 2 on). The span tests rely on both.
        stored(title, on(8), {RecurrenceRule(RecurrenceRule::Daily, 1)});
        return findEvent(title, on(8, 0, 1));
    }

    // Done, then the sheet's button when one is named.
    void done(EventEditViewController *editor, const QString &sheetButton = {})
    {
        // When no button is named, nothing is chosen: the caller then looks at the sheet itself,
        // or expects none. An ASSERT in this helper only leaves the helper, so the calling test
        // goes on.
        click(editor->doneItem());
        if (!sheetButton.isEmpty()) {
            ASSERT_TRUE(alerts->choose(sheetButton));
        }
    }

    // The application's calls before the reload, and whether the reload came
    // only after its 0.1 s.
    void expectCallsThenReload(const QStringList &before)
    {
        // The list is compared whole, so both order and count matter. Callers clear the calls
        // between rounds.
        EXPECT_EQ(*calls, before);
        // The two steps straddle the delay: nothing may arrive 10 ms before it, and the reload
        // must have come 10 ms after it. The window is measured from when this helper is called.
        step(kReloadMs - 10);
        EXPECT_EQ(*calls, before) << "not before 0.1 s";
        step(20);
        QStringList after = before;
        after.append("reload");
        EXPECT_EQ(*calls, after);
    }

    // Long enough for a push or a present to run its animation out, so a closed editor has gone
    // from the stack and, where it was deleted, its guard reads null.
    void settle() { step(kPushedMs + kPresentedMs); }
};

TEST_F(EventEditExitsTest, DoneOnANewEventSavesAtOnceAnswersAndCloses)
{
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Tea"), on(15)), true);
    // Watches the editor for deletion, which the end of the test checks.
    QPointer<EventEditViewController> guard(editor);
    done(editor);
    EXPECT_EQ(alerts->count(), 0) << "no sheet for a new event";
    EXPECT_TRUE(played(SOUNDTYPE_ADD));
    const QList<CalendarEvent> saved = storedOn(QStringLiteral("Tea"), kDay);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().startDate(), on(15));
    EXPECT_TRUE(manager()->getStarWithEvent(saved.first())) << "the star follows the saved event";
    // A successful save records goCallBack and then goErrorCallBack, both before the reload.
    expectCallsThenReload({"goCallBack", "goErrorCallBack"});
    settle();
    EXPECT_TRUE(guard.isNull()) << "dismissed and gone";
    EXPECT_EQ(stack->presentedScreen(), nullptr);
}

TEST_F(EventEditExitsTest, ADoubleClickOnDoneSavesAndClosesOnce)
{
    // Two taps at the same point, with no time stepped between them: the second must not save or
    // close a second time.
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Tea"), on(15)));
    mouse.tap(editor->doneItem(), editor->doneItem()->rect().center());
    mouse.tap(editor->doneItem(), editor->doneItem()->rect().center());
    EXPECT_EQ(storedOn(QStringLiteral("Tea"), kDay).size(), 1);
    expectCallsThenReload({"goCallBack", "goErrorCallBack"});
    // A third one while it slides away.
    mouse.tap(editor->doneItem(), editor->doneItem()->rect().center());
    settle();
    // The third tap, made after the reload, added neither a stored event nor a second round of
    // calls.
    EXPECT_EQ(storedOn(QStringLiteral("Tea"), kDay).size(), 1);
    EXPECT_EQ(*calls, (QStringList{"goCallBack", "goErrorCallBack", "reload"}));
}

TEST_F(EventEditExitsTest, ARepeatingOccurrenceAsksForTheSpanAndCancelChangesNothing)
{
    EventEditViewController *editor = openExisting(secondOfDaily(QStringLiteral("Walk")));
    // The editor decides whether to ask for a span from the event it was handed, which is an
    // occurrence of a series.
    ASSERT_TRUE(editor->isPreRepeat());
    // The title is changed on the edited copy directly, without the title entry, so only Done's
    // handling is under test.
    editor->editedEvent().setTitle(QStringLiteral("Long walk"));
    done(editor);
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().title, L("This is a repeating event."));
    EXPECT_EQ(alerts->titles(), (QStringList{L("Save for this event only"), L("Save for future events"), "cancel"}));
    EXPECT_EQ(alerts->last().cancelAction()->title, "cancel");
    EXPECT_EQ(alerts->last().sourceView, editor);
    ASSERT_TRUE(alerts->choose("cancel"));
    // Twice the reload delay, so that a late callback or reload would have shown up.
    step(kReloadMs * 2);
    EXPECT_TRUE(calls->isEmpty());
    EXPECT_TRUE(pushed(editor)) << "the editor stays";
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay.addDays(1)).size(), 1);
    // Cancel leaves the store as it was: the occurrence still carries its old title.
    EXPECT_TRUE(storedOn(QStringLiteral("Long walk"), kDay.addDays(1)).isEmpty());

    // This occurrence only: the others keep their title.
    done(editor, L("Save for this event only"));
    // Only day 1 is renamed. Days 0 and 2 keep "Walk", so the series stays intact around the
    // changed occurrence.
    EXPECT_EQ(storedOn(QStringLiteral("Long walk"), kDay.addDays(1)).size(), 1);
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay.addDays(2)).size(), 1);
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay).size(), 1);
    expectCallsThenReload({"goCallBack", "goErrorCallBack"});
    settle();
    // The editor was pushed, so closing it pops back to the host.
    EXPECT_EQ(stack->topScreen(), host) << "popped";
}

TEST_F(EventEditExitsTest, ASheetAnsweredAfterTheEditorWentDoesNothing)
{
    EventEditViewController *editor = openExisting(secondOfDaily(QStringLiteral("Walk")));
    QPointer<EventEditViewController> guard(editor);
    editor->editedEvent().setTitle(QStringLiteral("Long walk"));
    done(editor);
    ASSERT_EQ(alerts->count(), 1);
    // Escape closes a pushed editor. The sheet stays up and can still be answered.
    QTest::keyClick(editor, Qt::Key_Escape);
    step(kPushedMs);
    // Runs the pending deleteLater now, so the editor is really gone before its sheet is answered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guard.isNull());
    ASSERT_TRUE(alerts->choose(L("Save for this event only")));
    step(kReloadMs * 2);
    // Answering the sheet of a deleted editor neither saves nor calls the application.
    EXPECT_TRUE(storedOn(QStringLiteral("Long walk"), kDay.addDays(1)).isEmpty());
    EXPECT_TRUE(calls->isEmpty());
}

TEST_F(EventEditExitsTest, AChangedRuleIsSavedOnlyForTheFutureOccurrences)
{
    EventEditViewController *editor = openExisting(secondOfDaily(QStringLiteral("Walk")));
    editor->editedEvent().setRecurrenceRules({RecurrenceRule(RecurrenceRule::Weekly, 1)});
    done(editor);
    // With a changed rule, saving this occurrence alone is not offered.
    EXPECT_EQ(alerts->titles(), (QStringList{L("Save for future events"), "cancel"}));
    ASSERT_TRUE(alerts->choose(L("Save for future events")));
    // From this occurrence on, weekly; before it the daily series.
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay).size(), 1);
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay.addDays(1)).size(), 1);
    // Day 2 has no occurrence: from day 1 on the series is weekly. Day 8 is day 1 plus 7, the next
    // weekly one.
    EXPECT_TRUE(storedOn(QStringLiteral("Walk"), kDay.addDays(2)).isEmpty());
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay.addDays(8)).size(), 1);
}

// Whether delete and Done ask for the span is fixed when the event is handed
// over, whatever the editor then makes of its repeat rule: a single event
// made daily is saved at once, a series made single asks.
TEST_F(EventEditExitsTest, TheSpanQuestionFollowsTheEventAsItWasHandedOver)
{
    // One case is a single event on day 1 that is made daily (row 1). The other is the second
    // occurrence of a daily series that is made single (row 0). Both edit day 1.
    const struct
    {
        const char *title;
        bool series;
        int chosenRepeat; // the repeat chooser's row: 0 none, 1 daily
    } cases[] = {{"Walk", false, 1}, {"Run", true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromLatin1(c.title);
        EventEditViewController *editor =
            openExisting(c.series ? secondOfDaily(title) : stored(title, on(8, 0, 1)));
        click(row(editor, Sections::Repeat));
        // The chooser slides in from the side; the same time again lets it slide out after the
        // tap.
        step(kSideSlideMs);
        auto *chooser = qobject_cast<ItemSelectSubViewController *>(stack->presentedScreen());
        ASSERT_NE(chooser, nullptr);
        tapRow(chooser->myTableview(), {0, c.chosenRepeat});
        step(kSideSlideMs);
        ASSERT_TRUE(pushed(editor));
        // isRepeatEvent follows the edited copy: it is now true for the single event and false for
        // the series.
        ASSERT_EQ(editor->isRepeatEvent(), !c.series) << "the copy's rule was changed";

        // Scrolls to the bottom of the table, so that the delete button is on screen and the click
        // lands on it.
        editor->myTableview()->setContentOffset(editor->myTableview()->maximumContentOffset());
        click(editor->table().deleteButton());
        ASSERT_EQ(alerts->count(), 1);
        // The single event gets one delete action and cancel, the series two actions and cancel,
        // even though both now have the other kind of rule.
        EXPECT_EQ(alerts->titles().size(), c.series ? 3 : 2) << "two delete actions only for the series";
        ASSERT_TRUE(alerts->choose("cancel"));

        done(editor);
        if (c.series) {
            ASSERT_EQ(alerts->count(), 1) << "the series asks";
            EXPECT_EQ(alerts->titles(), (QStringList{L("Save for future events"), "cancel"}));
            ASSERT_TRUE(alerts->choose(L("Save for future events")));
        } else {
            EXPECT_EQ(alerts->count(), 0) << "a single event is saved at once";
        }
        settle();
        EXPECT_EQ(stack->topScreen(), host) << "saved and popped";
        // From the edited day on: daily now, or single now.
        EXPECT_EQ(storedOn(title, kDay.addDays(1)).size(), 1);
        // Day 3 shows the new rule from day 1 on. The former single event now repeats; the former
        // series has nothing after day 1.
        EXPECT_EQ(storedOn(title, kDay.addDays(3)).size(), c.series ? 0 : 1);
        // Day 0 holds the old series' first occurrence, which the future-only save keeps. The
        // single event began on day 1, so nothing is on day 0 for it.
        EXPECT_EQ(storedOn(title, kDay).size(), c.series ? 1 : 0) << "the series before it kept";
        // Each case checks its calls against a full list, so the calls of this case are cleared
        // first.
        calls->clear();
    }
}

TEST_F(EventEditExitsTest, DeleteOffersOneActionOrTwoForARepeatingOccurrence)
{
    const struct
    {
        bool repeating;
        QString title;
        QStringList buttons;
        QString choice;
        // For the single event nothing is left. For "this only", days 0 and 2 are left. For "all
        // future", only day 0 before the deleted occurrence is left.
        QList<int> leftOnDays; // of the days 0 to 2
    } cases[] = {
        {false, L("Delete_Event"), {L("Delete_Event"), "cancel"}, L("Delete_Event"), {}},
        {true, L("This is a repeating event."), {L("Delete This Event Only"), L("Delete All Future Events"), "cancel"},
         L("Delete This Event Only"), {0, 2}},
        {true, L("This is a repeating event."), {L("Delete This Event Only"), L("Delete All Future Events"), "cancel"},
         L("Delete All Future Events"), {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        calls->clear();
        // Every series is erased from the disk, so a "Walk" stored by an earlier case cannot be
        // counted in this one.
        for (const auto &key : disk->series().keys())
            disk->eraseSeries(key);
        const CalendarEvent event = c.repeating ? secondOfDaily(QStringLiteral("Walk")) : stored(QStringLiteral("Walk"), on(8, 0, 1));
        EventEditViewController *editor = openExisting(event);
        // Scrolls to the bottom so the delete button can be clicked.
        editor->myTableview()->setContentOffset(editor->myTableview()->maximumContentOffset());
        click(editor->table().deleteButton());
        EXPECT_EQ(alerts->last().title, c.title);
        EXPECT_EQ(alerts->titles(), c.buttons);
        EXPECT_TRUE(alerts->choose("cancel"));
        // Day 1 is where the event or occurrence under deletion sits.
        EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay.addDays(1)).size(), 1) << "cancel deletes nothing";

        // The same button a second time, now for the chosen action.
        click(editor->table().deleteButton());
        ASSERT_TRUE(alerts->choose(c.choice));
        EXPECT_TRUE(played(SOUNDTYPE_DEL));
        QList<int> left;
        // Records which of days 0 to 2 still hold a "Walk". This is compared with the case's
        // expected days.
        for (int d = 0; d <= 2; ++d) {
            if (!storedOn(QStringLiteral("Walk"), kDay.addDays(d)).isEmpty())
                left.append(d);
        }
        EXPECT_EQ(left, c.leftOnDays);
        // A delete records only goErrorCallBack, never goCallBack, and then the reload.
        expectCallsThenReload({"goErrorCallBack"});
        settle();
        EXPECT_EQ(stack->topScreen(), host);
    }
}

TEST_F(EventEditExitsTest, CancelLeavesTheStoreAsItWasAndBackLeavesWithoutAnything)
{
    const CalendarEvent walk = stored(QStringLiteral("Walk"), on(8));
    // The star is set before the editor opens, so cancel has a star to keep.
    manager()->setStarWithEvent(walk);
    EventEditViewController *editor = openExisting(walk);
    editor->editedEvent().setTitle(QStringLiteral("Run"));
    // Turns the star off in the editor, which cancel must not write through.
    click(editor->table().starButton());
    ASSERT_FALSE(editor->star());
    click(editor->cancelItem());
    // Cancel answers with goErrorCallBack alone and then reloads.
    expectCallsThenReload({"goErrorCallBack"});
    settle();
    EXPECT_EQ(stack->topScreen(), host);
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay).size(), 1);
    EXPECT_TRUE(manager()->getStarWithEvent(walk)) << "cancel keeps the star";

    // Esc on a pushed editor, and the stack's own back: nothing at all.
    for (const bool byKey : {true, false}) {
        calls->clear();
        editor = openExisting(walk);
        editor->editedEvent().setTitle(QStringLiteral("Run"));
        if (byKey) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            // The stack pops the editor itself, without going through the editor's own exits.
            stack->pop(true);
            // A click on Done while it slides away saves nothing.
            mouse.tap(editor->doneItem(), editor->doneItem()->rect().center());
        }
        // Long enough for the pop and for a reload that should not come.
        step(kPushedMs + kReloadMs);
        EXPECT_EQ(stack->topScreen(), host);
        EXPECT_TRUE(calls->isEmpty());
        EXPECT_TRUE(storedOn(QStringLiteral("Run"), kDay).isEmpty());
    }

    // A new event cancelled: nothing stored.
    calls->clear();
    editor = openNew(unsaved(QStringLiteral("Tea"), on(15)));
    click(editor->cancelItem());
    expectCallsThenReload({"goErrorCallBack"});
    EXPECT_TRUE(storedOn(QStringLiteral("Tea"), kDay).isEmpty());
    // Esc does not leave a presented editor.
    settle();
    editor = openNew(unsaved(QStringLiteral("Tea"), on(15)));
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    // The presented editor is still on screen after the Escape.
    EXPECT_TRUE(presented(editor));
}

TEST_F(EventEditExitsTest, TheStarIsSavedUnderTheNewStartAndRemovedFromTheOldOne)
{
    const struct
    {
        bool starBefore;
        bool starAfter;
        int moveHours;
    } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 2}, {true, false, 2}};
    // Each case gets its own day and title, so stars and lookups from earlier cases do not mix
    // with it.
    int day = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.starBefore) + std::to_string(c.starAfter) + std::to_string(c.moveHours));
        const QString title = QStringLiteral("Star %1").arg(day);
        const CalendarEvent event = stored(title, on(8, 0, day));
        if (c.starBefore)
            manager()->setStarWithEvent(event);
        EventEditViewController *editor = openExisting(event);
        // The star button is only clicked when the case changes the star, since each click toggles
        // it.
        if (c.starAfter != c.starBefore)
            click(editor->table().starButton());
        // Start and end move together, keeping the hour-long length. With moveHours 2 the event
        // becomes 10:00 to 11:00.
        editor->editedEvent().setStartDate(on(8 + c.moveHours, 0, day));
        editor->editedEvent().setEndDate(on(9 + c.moveHours, 0, day));
        done(editor);
        // The saved event is looked up under its new start, where its star must now be.
        const CalendarEvent saved = findEvent(title, on(8 + c.moveHours, 0, day));
        EXPECT_EQ(manager()->getStarWithEvent(saved), c.starAfter);
        if (c.moveHours != 0) {
            // A moved event leaves no star under its old start.
            EXPECT_FALSE(manager()->getStarWithEvent(event)) << "nothing left under the old start";
        }
        settle();
        ++day;
    }
}

TEST_F(EventEditExitsTest, ARefusedSaveKeepsTheEditorAndItsInput)
{
    // A read-only calendar: the store refuses, the wrapper says why.
    disk->setCalendarWritable(QStringLiteral("home"), false);
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Tea"), on(15)));
    done(editor);
    // The refusal shows up as a banner, not as a sheet.
    EXPECT_FALSE(shell->banners().isEmpty());
    step(kReloadMs * 2);
    settle();
    EXPECT_TRUE(presented(editor));
    EXPECT_FALSE(editor->isClosed());
    EXPECT_EQ(editor->targetEvent().title(), "Tea");
    EXPECT_TRUE(calls->isEmpty()) << "no callback, no reload";
    // Done stays enabled after the refusal, which is what lets the second Done below save.
    EXPECT_TRUE(editor->doneItem()->isEnabled());
    // Once it is writable again, Done saves.
    disk->setCalendarWritable(QStringLiteral("home"), true);
    done(editor);
    EXPECT_EQ(storedOn(QStringLiteral("Tea"), kDay).size(), 1);
    EXPECT_EQ(*calls, (QStringList{"goCallBack", "goErrorCallBack"}));
}

TEST_F(EventEditExitsTest, AFailedCommitKeepsTheEditorAndTheNextDoneSavesInTheNewStore)
{
    EventEditViewController *editor = openExisting(stored(QStringLiteral("Walk"), on(8)));
    editor->editedEvent().setTitle(QStringLiteral("Run"));
    // failNextCommit is only on the fake store. The cast fails the test if the manager holds any
    // other store.
    auto *store = dynamic_cast<FakeEventStore *>(manager()->eventStore().get());
    ASSERT_NE(store, nullptr);
    store->failNextCommit(StoreError::make(StoreError::IoFailure));
    done(editor);
    settle();
    // The editor stays pushed with its input, and no callback is recorded.
    EXPECT_TRUE(pushed(editor));
    EXPECT_TRUE(calls->isEmpty());
    EXPECT_TRUE(storedOn(QStringLiteral("Run"), kDay).isEmpty());
    // The wrapper has a new store by now; the input goes there.
    done(editor);
    EXPECT_EQ(storedOn(QStringLiteral("Run"), kDay).size(), 1);
    // The edit renamed the stored event: it did not add a copy, so "Walk" is gone.
    EXPECT_TRUE(storedOn(QStringLiteral("Walk"), kDay).isEmpty());
    EXPECT_EQ(*calls, (QStringList{"goCallBack", "goErrorCallBack"}));
}

TEST_F(EventEditExitsTest, WithoutAWritableCalendarDoneSaysSoAndKeepsTheEditor)
{
    disk->setCalendarWritable(QStringLiteral("home"), false);
    // Both calendars are read-only and the event has no calendar, so Done has nowhere to save it.
    disk->setCalendarWritable(QStringLiteral("work"), false);
    CalendarEvent loose = unsaved(QStringLiteral("Tea"), on(15));
    loose.setCalendar({});
    EventEditViewController *editor = openNew(loose);
    done(editor);
    ASSERT_EQ(alerts->count(), 1);
    // A plain alert rather than an action sheet, and no callback.
    EXPECT_EQ(alerts->last().kind, AlertRequest::Kind::Alert);
    EXPECT_EQ(alerts->last().message, L("EDITOR_NO_WRITABLE_CALENDAR"));
    settle();
    EXPECT_TRUE(presented(editor));
    EXPECT_TRUE(calls->isEmpty());
}

TEST_F(EventEditExitsTest, ARefusedDeleteShowsTheStoresErrorAndKeepsTheEditor)
{
    const CalendarEvent walk = stored(QStringLiteral("Walk"), on(8));
    EventEditViewController *editor = openExisting(walk);
    // The calendar is made read-only only after the editor opened, so the refusal comes from the
    // delete itself.
    disk->setCalendarWritable(QStringLiteral("home"), false);
    editor->myTableview()->setContentOffset(editor->myTableview()->maximumContentOffset());
    click(editor->table().deleteButton());
    ASSERT_TRUE(alerts->choose(L("Delete_Event")));
    EXPECT_FALSE(shell->banners().isEmpty());
    settle();
    EXPECT_TRUE(pushed(editor));
    EXPECT_TRUE(calls->isEmpty());
    // The store still holds the event, and the editor stays pushed.
    EXPECT_EQ(storedOn(QStringLiteral("Walk"), kDay).size(), 1);
}

TEST_F(EventEditExitsTest, CancelTellsEveryHeldSubScreenOnceAndDismissesNothingAlreadyGone)
{
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Tea"), on(15)));
    ASSERT_NE(editor->tlSideSlide(), nullptr);
    QStringList answers;
    using Slot = EventEditViewController::SubScreenSlot;

    // An item chooser that has answered and gone, still held as the editor holds it.
    auto *chooser = new ItemSelectSubViewController;
    chooser->setItems({"a", "b"});
    chooser->setTapReturn(true);
    QPointer<ItemSelectSubViewController> chooserGuard(chooser);
    // Each completion records its answer and closes its own screen only while that screen still
    // exists.
    chooser->setCompletionBlock([&, chooserGuard](const std::optional<IndexPath> &chosen) {
        answers.append(chosen ? QStringLiteral("item %1").arg(chosen->row) : QStringLiteral("item nothing"));
        if (chooserGuard)
            stack->close(chooserGuard);
    });
    // The hold's callback goes through the guard. Once the chooser has gone, the callback does
    // nothing, so cancelling the editor cannot answer the chooser twice.
    editor->holdSubScreen(Slot::ItemSelect, chooser, [chooserGuard] {
        if (chooserGuard)
            chooserGuard->tapCancel();
    });
    editor->presentSubScreen(chooser);
    step(kSideSlideMs);
    tapRow(chooser->myTableview(), {0, 1});
    step(kSideSlideMs);
    // The chooser answered with row 1 and closed, while the editor still holds it.
    ASSERT_EQ(answers, QStringList{"item 1"});
    EXPECT_TRUE(presented(editor));

    // A date editor still on screen when the editor is cancelled.
    auto *dates = new DateEditViewController;
    dates->setStartDate(on(15));
    dates->setEndDate(on(16));
    QPointer<DateEditViewController> datesGuard(dates);
    dates->setCompletionBlock([&, datesGuard](const QDateTime &start, const QDateTime &, bool) {
        answers.append(start.isValid() ? QStringLiteral("dates") : QStringLiteral("dates nothing"));
        if (datesGuard)
            stack->close(datesGuard);
    });
    // The date editor is held in the DataEdit slot and is on screen when the editor closes.
    editor->holdSubScreen(Slot::DataEdit, dates, [datesGuard] {
        if (datesGuard)
            datesGuard->tapCancel();
    });
    editor->presentSubScreen(dates);
    step(kSideSlideMs);
    EXPECT_EQ(stack->presentedScreen(), dates);

    editor->tapClose();
    // Closing the editor added only the date editor's answer. Its invalid start reads as "dates
    // nothing", and the chooser that was already gone gave no second answer.
    EXPECT_EQ(answers, (QStringList{"item 1", "dates nothing"}));
    // The slot is emptied once its screen has been told.
    EXPECT_EQ(editor->heldSubScreen(Slot::DataEdit), nullptr);
    expectCallsThenReload({"goErrorCallBack"});
    step(kSideSlideMs + kPresentedMs);
    EXPECT_EQ(stack->presentedScreen(), nullptr) << "the sub-screen and the editor are gone";
    EXPECT_EQ(stack->topScreen(), host);
    EXPECT_TRUE(host->isVisible());
    // Nothing is left blocking input after both screens have gone.
    EXPECT_FALSE(InputBlocker::instance().isBlocking());
}

TEST_F(EventEditExitsTest, WithTheBellOnTheSavedEventGoesToTheLinkedApplicationWithoutACallback)
{
    // Sets the integer 1 under "USERDEF_VRL_LINK_ON" in the settings before the editor opens.
    settings()->setInteger(1, QStringLiteral("USERDEF_VRL_LINK_ON"));
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Tea"), on(15)));
    // Turns the bell on before Done.
    click(editor->bellBtn());
    done(editor);
    // The hand-over, the return trip forgotten; the calls after it find nothing stored.
    expectCallsThenReload({"tapVintrel", "cancelCallBack", "goCallBack", "goErrorCallBack"});
    EXPECT_EQ(handedOver.title(), "Tea");
    // An identifier shows the event that was handed over had been saved first.
    EXPECT_FALSE(handedOver.eventIdentifier().isEmpty()) << "the saved event";
}

} // namespace
