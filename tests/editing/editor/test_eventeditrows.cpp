// The event editor's rows driven with the mouse: each row slides its
// sub-screen in, a result writes the edited event, a cancel changes nothing;
// the repeat and alert presets as the choosers show and apply them; the URL
// and notes entries; title entry on the first appearance.
#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "editing/dates/dateeditviewcontroller.h"
#include "editing/editor/eventedittextrows.h"
#include "editing/items/itemselectsubviewcontroller.h"
#include "editing/presenting/detailrow.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "settings/calendars/calendarrow.h"
#include "settings/calendars/choicecalendarview3.h"
#include "tests/editing/editor/editorfixture.h"
#include "tests/support/recordingurlopening.h"
#include "toolkit/controls/datepicker.h"

#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

namespace Sections = EventEditSections;

// Builds a local time in March 2026. For example, on(10, 9) is 9:00 on the 10th, which is the
// start openTitled gives its event and the "before" value of the dates case.
QDateTime on(int day, int h, int mi = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, mi));
}

class EventEditRowsTest : public EventEditorTest
{
protected:
    void SetUp() override
    {
        EventEditorTest::SetUp();
        // Each editor built by this fixture then slides in a ChoiceCalendarView3 from its calendar
        // row. That is the type the calendar cases cast the presented screen to, so any other
        // picker would fail those casts.
        makePicker = [] { return new ChoiceCalendarView3; };
    }

    // A titled new event, so that the editor does not start in title entry.
    EventEditViewController *openTitled(const QList<RecurrenceRule> &rules = {}, const QList<EventAlarm> &alarms = {})
    {
        // The location, notes and URL are set so that each text row has a known value before the
        // edit. The sub-screens must show these values, and a cancel must leave them unchanged.
        CalendarEvent event = unsaved(QStringLiteral("Dentist"), on(10, 9));
        event.setRecurrenceRules(rules);
        event.setAlarms(alarms);
        event.setLocation(QStringLiteral("Clinic"));
        event.setNotes(QStringLiteral("bring card"));
        event.setUrl(QUrl(QStringLiteral("https://old.example")));
        EventEditViewController *editor = openNew(event);
        // The editor slides in, so the clock must step through the slide before presented() can
        // hold.
        step(kSideSlideMs);
        // This is an EXPECT rather than an ASSERT because gtest's fatal assertions only work in
        // functions that return void.
        EXPECT_TRUE(presented(editor)) << "no title entry over a titled event";
        return editor;
    }

    // A click on a row of the editor; the sub-screen it slides in.
    template <class Screen> Screen *openRow(EventEditViewController *editor, int logical, int r = 0)
    {
        // r picks a row inside the logical section. For example, (TitleLocation, 1) is the
        // location row below the title.
        ListRow *tapped = row(editor, logical, r);
        EXPECT_NE(tapped, nullptr);
        // This returns nullptr after a failed expectation, because an ASSERT cannot return from a
        // function with a return value. Callers then stop on their own ASSERT_NE.
        if (!tapped)
            return nullptr;
        click(tapped);
        step(kSideSlideMs);
        // qobject_cast yields nullptr for a screen of another type. The expectation therefore
        // catches both "nothing slid in" and "the wrong sub-screen slid in".
        auto *screen = qobject_cast<Screen *>(stack->presentedScreen());
        EXPECT_NE(screen, nullptr) << "the row's sub-screen slid in";
        return screen;
    }

    // Back on the editor once the sub-screen has slid out.
    void backOn(EventEditViewController *editor)
    {
        // The sub-screen's slide-out must run its full length before the editor counts as
        // presented again.
        step(kSideSlideMs);
        EXPECT_TRUE(presented(editor)) << "the sub-screen has gone";
    }

    // The texts of the checked rows of a chooser.
    static QList<int> checked(ItemSelectSubViewController *chooser)
    {
        // This returns row indices, not texts. For example, {0} means only the first row carries a
        // checkmark. A row whose widget is missing or is not a DetailRow counts as unchecked.
        QList<int> rows;
        for (int r = 0; r < chooser->items().size(); ++r) {
            // Each row is scrolled to without animation before its widget is read.
            chooser->myTableview()->scrollToRow({0, r}, SectionedList::ScrollPosition::Nearest, false);
            auto *shown = qobject_cast<DetailRow *>(chooser->myTableview()->rowWidget({0, r}));
            if (shown && shown->accessory() == DetailRow::Accessory::Checkmark)
                rows.append(r);
        }
        return rows;
    }

    void choose(ItemSelectSubViewController *chooser, int r)
    {
        // The row is scrolled to first, without animation, so the tap lands on it even when it
        // lies below the visible part of the list.
        chooser->myTableview()->scrollToRow({0, r}, SectionedList::ScrollPosition::Nearest, false);
        tapRow(chooser->myTableview(), {0, r});
    }

    void enter(TextViewInputViewController *entry, const QString &text, bool done = true)
    {
        // The whole text is replaced rather than typed, so any prefilled value is discarded.
        entry->textView()->setPlainText(text);
        // The cast gives both branches of the conditional one common type. done=false presses
        // Cancel, so the entered text must not reach the event.
        click(done ? static_cast<QWidget *>(entry->doneItem()) : entry->cancelItem());
    }
};

// Every row: a click slides its sub-screen in; a result writes the event; a cancel changes nothing.
TEST_F(EventEditRowsTest, EachRowOpensItsSubScreenAResultWritesTheEventACancelNothing)
{
    enum class Way { Result, Cancel };
    // Each case names a logical section and an action to run on the slid-in sub-screen. It also
    // gives a reader for the edited field, plus the field's value expected after Cancel ("before")
    // and after a result ("after").
    const struct
    {
        const char *name;
        int logical;
        std::function<void(Way)> act;
        std::function<QVariant(const CalendarEvent &)> field;
        QVariant before;
        QVariant after;
    } rows[] = {
        {"title", Sections::TitleLocation,
         [this](Way way) {
             // The entry opens prefilled with the current title.
             auto *entry = qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
             ASSERT_NE(entry, nullptr);
             EXPECT_EQ(entry->text(), "Dentist");
             enter(entry, "Dentist at 9", way == Way::Result);
         },
         [](const CalendarEvent &e) { return QVariant(e.title()); }, "Dentist", "Dentist at 9"},
        {"location", Sections::TitleLocation,
         [this](Way way) {
             auto *entry = qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
             ASSERT_NE(entry, nullptr);
             EXPECT_EQ(entry->text(), "Clinic");
             enter(entry, "Main Street 4", way == Way::Result);
         },
         [](const CalendarEvent &e) { return QVariant(e.location()); }, "Clinic", "Main Street 4"},
        {"dates", Sections::Dates,
         [this](Way way) {
             // The date screen opens on the event's start, 9:00 on the 10th.
             auto *dates = qobject_cast<DateEditViewController *>(stack->presentedScreen());
             ASSERT_NE(dates, nullptr);
             EXPECT_EQ(dates->startDate(), on(10, 9));
             QTimeEdit *field = dates->picker()->timeField();
             field->setFocus();
             field->setCurrentSection(QDateTimeEdit::HourSection);
             // One Up key on the hour section moves 9:00 to 10:00. That is why the result case
             // expects on(10, 10), while Cancel keeps on(10, 9).
             QTest::keyClick(field, Qt::Key_Up);
             click(way == Way::Result ? static_cast<QWidget *>(dates->doneItem()) : dates->cancelItem());
         },
         [](const CalendarEvent &e) { return QVariant(e.startDate()); }, on(10, 9), on(10, 10)},
        {"repeat", Sections::Repeat,
         [this](Way way) {
             auto *chooser = qobject_cast<ItemSelectSubViewController *>(stack->presentedScreen());
             ASSERT_NE(chooser, nullptr);
             // Chooser row 2 must leave exactly one weekly rule. The event starts with no rules,
             // so the field reads false before and true after.
             if (way == Way::Result)
                 choose(chooser, 2);
             else
                 click(chooser->cancelItem());
         },
         [](const CalendarEvent &e) { return QVariant(e.recurrenceRules().size() == 1 && e.recurrenceRules()[0].frequency == RecurrenceRule::Weekly); },
         false, true},
        {"alert", Sections::Alerts,
         [this](Way way) {
             auto *chooser = qobject_cast<ItemSelectSubViewController *>(stack->presentedScreen());
             ASSERT_NE(chooser, nullptr);
             // Chooser row 3 must leave a single alarm 900 seconds before the start. The event
             // starts with no alarms, so before is an empty list.
             if (way == Way::Result)
                 choose(chooser, 3);
             else
                 click(chooser->cancelItem());
         },
         [](const CalendarEvent &e) {
             QList<int> offsets;
             for (const EventAlarm &a : e.alarms())
                 offsets.append(int(a.relativeOffset()));
             return QVariant::fromValue(offsets);
         },
         QVariant::fromValue(QList<int>{}), QVariant::fromValue(QList<int>{-900})},
        {"calendar", Sections::CalendarRow,
         [this](Way way) {
             auto *picker = qobject_cast<ChoiceCalendarView3 *>(stack->presentedScreen());
             ASSERT_NE(picker, nullptr);
             // A result picks the fixture's work calendar. The event starts in the calendar titled
             // Home.
             if (way == Way::Result)
                 click(picker->rowForCalendar(work.calendarIdentifier()));
             else
                 click(picker->cancelButton());
         },
         [](const CalendarEvent &e) { return QVariant(e.calendar().title()); }, "Home", "Work"},
        {"URL", Sections::Url,
         [this](Way way) {
             auto *entry = qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
             ASSERT_NE(entry, nullptr);
             EXPECT_EQ(entry->text(), "https://old.example");
             // The entered text has a leading blank and a trailing line feed. The result expects
             // the bare URL, so this case also checks that the row trims its text.
             enter(entry, " https://example.org\n", way == Way::Result);
         },
         [](const CalendarEvent &e) { return QVariant(e.url()); }, QUrl("https://old.example"),
         QUrl("https://example.org")},
        {"notes", Sections::Notes,
         [this](Way way) {
             auto *entry = qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
             ASSERT_NE(entry, nullptr);
             EXPECT_EQ(entry->text(), "bring card");
             enter(entry, "bring card and mask", way == Way::Result);
         },
         [](const CalendarEvent &e) { return QVariant(e.notes()); }, "bring card", "bring card and mask"},
    };
    // Cancel runs before the result for each row. Each pass opens a fresh editor, so no case sees
    // another's edit.
    for (const auto &c : rows) {
        for (const Way way : {Way::Cancel, Way::Result}) {
            SCOPED_TRACE(std::string(c.name) + (way == Way::Cancel ? " cancelled" : " with a result"));
            EventEditViewController *editor = openTitled();
            // Title and location share one section, and location is its second row.
            const int r = QByteArray(c.name) == "location" ? 1 : 0;
            ListRow *tapped = row(editor, c.logical, r);
            ASSERT_NE(tapped, nullptr);
            click(tapped);
            step(kSideSlideMs);
            // Only a change of screen is checked here; each case's action checks the sub-screen's
            // type itself.
            ASSERT_NE(stack->presentedScreen(), editor) << "the row's sub-screen slid in";
            c.act(way);
            backOn(editor);
            // For example, the location case reads "Clinic" after a cancel and "Main Street 4"
            // after a result.
            EXPECT_EQ(c.field(editor->targetEvent()), way == Way::Cancel ? c.before : c.after);
            // Ending a sub-screen must leave the editor open; only the editor's own Cancel closes
            // it.
            EXPECT_FALSE(editor->isClosed());
            click(editor->cancelItem());
            // The clock steps through both the dismissal and the reload, so the stack is empty
            // before the next pass opens an editor.
            step(kPresentedMs + kReloadMs);
            ASSERT_EQ(stack->presentedScreen(), nullptr);
        }
    }
}

// The repeat presets: what a row reads, which chooser row is marked, what a choice leaves.
TEST_F(EventEditRowsTest, RepeatPresetsReadMarkAndReplaceTheRowsRule)
{
    // A rule every three days matches no preset. It reads as the custom text and marks no chooser
    // row.
    const RecurrenceRule every3Days(RecurrenceRule::Daily, 3);
    // A daily rule with an end date still reads as the daily preset and marks row 1. Its end does
    // not stop the match.
    const RecurrenceRule dailyWithEnd(RecurrenceRule::Daily, 1, RecurrenceEnd::recurrenceEndWithEndDate(on(31, 0)));
    const struct
    {
        const char *name;
        QList<RecurrenceRule> rules;
        QString reads;
        QList<int> marked;
        int choice;
        QList<RecurrenceRule::Frequency> left;
    } cases[] = {
        {"none", {}, "repeat_none", {0}, 1, {RecurrenceRule::Daily}},
        {"every 3 days", {every3Days}, "repeat_Custom", {}, 4, {RecurrenceRule::Monthly}},
        {"daily with an end", {dailyWithEnd}, "repeat_Day", {1}, 0, {}},
    };
    // Case by case: with no rule, row 0 is marked and row 1 leaves one daily rule. With every 3
    // days, row 4 leaves one monthly rule. With daily and an end, row 0 removes the rule.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EventEditViewController *editor = openTitled(c.rules);
        EXPECT_EQ(detail(editor, Sections::Repeat), L(c.reads));
        auto *chooser = openRow<ItemSelectSubViewController>(editor, Sections::Repeat);
        ASSERT_NE(chooser, nullptr);
        // The custom text is never a row of its own, so the chooser holds seven rows even when it
        // is the one shown.
        EXPECT_EQ(chooser->items().size(), 7) << "all but the custom text";
        EXPECT_EQ(checked(chooser), c.marked);
        choose(chooser, c.choice);
        backOn(editor);
        QList<RecurrenceRule::Frequency> left;
        for (const RecurrenceRule &rule : editor->targetEvent().recurrenceRules())
            left.append(rule.frequency);
        EXPECT_EQ(left, c.left);
        const QList<RecurrenceRule> now = editor->targetEvent().recurrenceRules();
        // After the choice, the row must read what the presets give for the first rule left, or
        // their text for no rule when the list is empty.
        EXPECT_EQ(detail(editor, Sections::Repeat),
                  editor->presets().ruleTextFromRule(now.isEmpty() ? std::nullopt : std::optional(now[0])));
        // Each case cancels and steps the clock, so the next case opens on an empty stack.
        click(editor->cancelItem());
        step(kPresentedMs + kReloadMs);
    }
}

// The alert presets: a second row follows the first, index 0 removes that row's
// alarm, an alarm that matches no preset reads as none and marks no row.
TEST_F(EventEditRowsTest, AlertPresetsAddASecondAlarmRemoveOneAndReadAnUnknownOneAsNone)
{
    // An alarm at the start matches a preset. An alarm ten minutes (-600 seconds) before matches
    // none.
    const EventAlarm atStart = EventAlarm::alarmWithRelativeOffset(0);
    const EventAlarm tenBefore = EventAlarm::alarmWithRelativeOffset(-600);
    const struct
    {
        const char *name;
        QList<EventAlarm> alarms;
        int row;
        QList<int> marked;
        int choice;
        QList<int> left;
    } cases[] = {
        {"a second alert row", {atStart}, 1, {0}, 5, {0, -3600}},
        {"index 0 removes the first", {atStart, EventAlarm::alarmWithRelativeOffset(-300)}, 0, {1}, 0, {-300}},
        {"ten minutes before", {tenBefore}, 0, {}, 2, {-300}},
    };
    // In the first case, the second alert row has no alarm yet, so its chooser marks row 0, and
    // row 5 appends an alarm at -3600. In the second, row 0 on the first alert removes it, leaving
    // -300. In the third, row 2 replaces the unmatched alarm with -300.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EventEditViewController *editor = openTitled({}, c.alarms);
        // Only the unmatched -600 alarm is checked to read as no alert.
        if (c.alarms.size() == 1 && c.alarms[0].relativeOffset() == -600) {
            EXPECT_EQ(detail(editor, Sections::Alerts), L("alert_none"));
        }
        auto *chooser = openRow<ItemSelectSubViewController>(editor, Sections::Alerts, c.row);
        ASSERT_NE(chooser, nullptr);
        // The alert chooser always lists nine presets, whichever row opened it.
        EXPECT_EQ(chooser->items().size(), 9);
        EXPECT_EQ(checked(chooser), c.marked);
        choose(chooser, c.choice);
        backOn(editor);
        QList<int> left;
        for (const EventAlarm &alarm : editor->targetEvent().alarms())
            left.append(int(alarm.relativeOffset()));
        EXPECT_EQ(left, c.left);
        click(editor->cancelItem());
        step(kPresentedMs + kReloadMs);
    }
}

// The URL row: blanks and line feeds trimmed; a text that makes no URL clears it.
TEST_F(EventEditRowsTest, TheUrlRowTrimsItsTextAndClearsTheUrlForTextThatMakesNone)
{
    // The cases check four things: blanks and line feeds around a URL are dropped, and whitespace
    // alone gives an empty URL. A space inside the host plus a bad percent escape also gives an
    // empty URL. A tel: address is kept as written.
    const struct
    {
        QString text;
        QUrl url;
    } cases[] = {
        {" https://example.org\n", QUrl("https://example.org")},
        {"\n\t  ", QUrl()},
        {"http://exa mple.org/%zz", QUrl()},
        {"tel:+81-3-1234", QUrl("tel:+81-3-1234")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(EventEditTextRows::urlFromText(c.text), c.url);
    }
    // The same rule holds end to end: Done with text that makes no URL clears the event's old URL.
    EventEditViewController *editor = openTitled();
    auto *entry = openRow<TextViewInputViewController>(editor, Sections::Url);
    ASSERT_NE(entry, nullptr);
    enter(entry, "http://exa mple.org/%zz");
    backOn(editor);
    EXPECT_TRUE(editor->targetEvent().url().isEmpty());
}

// The notes entry offers the notes history without hearts; a cancel still stores
// the history as the entry left it.
TEST_F(EventEditRowsTest, NotesEntryOffersItsHistoryAndACancelStillStoresIt)
{
    // The history is stored before the editor opens, so the notes entry can offer it.
    manager()->saveHistoryNotesFromArray({"first note", "second note"});
    EventEditViewController *editor = openTitled();
    auto *entry = openRow<TextViewInputViewController>(editor, Sections::Notes);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->historyItem(), nullptr) << "the history button shows with a history";
    // An empty favourites key means the history picker shows no hearts.
    EXPECT_TRUE(entry->saveFaovKey().isEmpty()) << "no favourites: no hearts";
    EXPECT_EQ(entry->arHistory(), (QStringList{"first note", "second note"}));
    // Cutting the list down to its second note matches what a deletion in the picker leaves.
    entry->setArHistory({"second note"}); // as a deletion in the picker leaves it
    click(entry->cancelItem());
    backOn(editor);
    // The cancel leaves the notes unchanged but still writes the entry's history back to the
    // manager.
    EXPECT_EQ(editor->targetEvent().notes(), "bring card");
    EXPECT_EQ(manager()->getHistoryNotes(), QStringList{"second note"});

    // The editor's own cancel calls the completion once more: the history only.
    click(editor->cancelItem());
    step(kPresentedMs + kReloadMs);
    // The second completion writes the same history again, so the stored list stays at the single
    // note.
    EXPECT_EQ(manager()->getHistoryNotes(), QStringList{"second note"});
}

// An untitled new event starts in title entry, animated; one with a title does not.
TEST_F(EventEditRowsTest, AnUntitledEventStartsInTitleEntryOneWithATitleDoesNot)
{
    EventEditViewController *titled = openTitled();
    // A titled event opens with no text sub-screen held.
    EXPECT_EQ(titled->heldSubScreen(EventEditViewController::SubScreenSlot::TextView), nullptr);
    click(titled->cancelItem());
    step(kPresentedMs + kReloadMs);

    // The empty title makes the editor slide title entry in by itself.
    EventEditViewController *editor = openNew(unsaved(QString(), on(10, 9)));
    step(kSideSlideMs);
    auto *entry = qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
    ASSERT_NE(entry, nullptr) << "title entry slid in";
    // The entry records the editor as its opener.
    EXPECT_EQ(entry->opener(), editor);
    ASSERT_NE(entry->contactItem(), nullptr) << "the contact button while untitled";
    // The untitled title entry uses the title favourites key, so its history can show hearts.
    EXPECT_EQ(entry->saveFaovKey(), "FAVKEY_EVENT_TITLE");
    QTest::keyClicks(entry->textView(), "Haircut");
    click(entry->doneItem());
    backOn(editor);
    EXPECT_EQ(editor->targetEvent().title(), "Haircut");
    EXPECT_FALSE(editor->isClosed()) << "outside quick mode the editor stays";
    // Done writes the title into the event only; the title history stays empty.
    EXPECT_TRUE(manager()->getHistoryTitle().isEmpty()) << "Done records no title by itself";

    // A second click on the title row: the entry for a titled event has no contact button.
    auto *again = openRow<TextViewInputViewController>(editor, Sections::TitleLocation);
    ASSERT_NE(again, nullptr);
    // The contact button appears only while the event is untitled, so a second visit to the same
    // row has none.
    EXPECT_EQ(again->contactItem(), nullptr);
    EXPECT_EQ(again->text(), "Haircut");
}

// The notes row links only web, mail and telephone addresses, as plain text;
// a click on a link opens it through the URL route, a click elsewhere opens
// the notes entry.
TEST_F(EventEditRowsTest, NotesLinksOpenThroughTheRouteAClickElsewhereOpensTheEntry)
{
    // The link cases show these rules: a trailing comma or full stop is not part of a link. ftp,
    // javascript and file addresses are never linked. Markup tags around a URL are plain text and
    // stay outside the link. A bare scheme with nothing after it links nothing.
    const struct
    {
        QString text;
        QStringList links;
    } cases[] = {
        {"see https://example.org/a?b=1, then", {"https://example.org/a?b=1"}},
        {"mail mailto:me@example.org or tel:+81312345678.", {"mailto:me@example.org", "tel:+81312345678"}},
        {"no ftp://example.org nor javascript:alert(1) nor file:///etc", {}},
        {"<b>http://example.org/x</b>", {"http://example.org/x"}},
        {"just http:// alone", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList found;
        for (const EventEditCellTextView::Link &link : EventEditCellTextView::linksIn(c.text))
            found.append(link.url.toString());
        EXPECT_EQ(found, c.links);
    }

    // The recording route collects every URL the row opens. It is uninstalled with nullptr at the
    // end so later tests use no route.
    auto route = std::make_shared<RecordingUrlOpening>();
    UrlOpening::install(route);
    CalendarEvent event = unsaved(QStringLiteral("Dentist"), on(10, 9));
    event.setNotes(QStringLiteral("<i>call</i> https://example.org/dentist"));
    EventEditViewController *editor = openNew(event);
    step(kSideSlideMs);
    auto *notes = qobject_cast<EventEditCellTextView *>(row(editor, Sections::Notes));
    ASSERT_NE(notes, nullptr);
    auto *shown = notes->findChild<QPlainTextEdit *>();
    ASSERT_NE(shown, nullptr);
    // The markup stays visible as characters, which shows the notes are set as plain text.
    EXPECT_EQ(shown->toPlainText().trimmed(), "<i>call</i> https://example.org/dentist") << "plain text";
    // A point inside the link, and one on the plain words before it.
    const auto pointAt = [&](int position) {
        QTextCursor cursor(shown->document());
        cursor.setPosition(position);
        return shown->viewport()->mapTo(notes, shown->cursorRect(cursor).center() + QPoint(3, 0));
    };
    mouse.tap(notes, pointAt(int(QStringLiteral("<i>call</i> https://exa").size())));
    step(kSideSlideMs);
    EXPECT_EQ(route->opened, QList<QUrl>{QUrl("https://example.org/dentist")});
    EXPECT_TRUE(presented(editor)) << "no entry for a click on a link";
    // Position 2 lies inside the opening tag, before the link.
    mouse.tap(notes, pointAt(2));
    step(kSideSlideMs);
    // The size stays 1 because a tap off the link opens nothing through the route.
    EXPECT_EQ(route->opened.size(), 1);
    EXPECT_NE(qobject_cast<TextViewInputViewController *>(stack->presentedScreen()), nullptr);
    UrlOpening::install(nullptr);
}

// A calendar that has gone by the time it is picked: the first that takes events.
TEST_F(EventEditRowsTest, APickedCalendarThatHasGoneFallsBackToTheFirstAvailable)
{
    EventEditViewController *editor = openTitled();
    // The event is moved to the work calendar before the picker opens, so the fallback must
    // replace a real calendar.
    editor->editedEvent().setCalendar(work);
    auto *picker = openRow<ChoiceCalendarView3>(editor, Sections::CalendarRow);
    ASSERT_NE(picker, nullptr);
    const ChoiceCalendarView3::CompletionBlock answer = picker->completionBlock();
    ASSERT_TRUE(bool(answer));
    // The completion block is called directly with an identifier that matches no calendar, as if
    // that calendar vanished while the picker was open.
    answer(QStringLiteral("gone-meanwhile"));
    backOn(editor);
    EXPECT_FALSE(editor->targetEvent().calendar().isNull());
    // The fallback must be a calendar that takes events, and the row must show its title.
    EXPECT_TRUE(EventManager::isAvailableCalendar(editor->targetEvent().calendar()));
    EXPECT_EQ(detail(editor, Sections::CalendarRow), editor->targetEvent().calendar().title());
}

} // namespace
