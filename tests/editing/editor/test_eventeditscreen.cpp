// The event editor's screen: its sections for new, existing and detached
// events, the toolbar items, the all-day switch and the star, driven with the
// mouse on the stepping clock.
#include "core/settings/settingskeys.h"
#include "daylist/host/daylistkeys.h"
#include "tests/editing/editor/editorfixture.h"
#include "tests/support/newevent.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/uiblockswitch.h"

#include <gtest/gtest.h>

namespace {

namespace Sections = EventEditSections;

class EventEditScreenTest : public EventEditorTest
{
protected:
    // This adds seconds to the first file's helper. For example, on(10, 23, 59, 59) is the end of
    // the all-day event.
    static QDateTime on(int day, int h, int mi = 0, int s = 0) { return QDateTime(QDate(2026, 3, day), QTime(h, mi, s)); }

    CalendarEvent stored(const QString &title, const QDateTime &start, const QList<EventAlarm> &alarms = {},
                         const QList<RecurrenceRule> &rules = {}, int minutes = 60)
    {
        // The event is saved in the home calendar, lasting the given minutes (60 by default).
        CalendarEvent event = newEvent(*setup, home, title, start, start.addSecs(60 * minutes));
        event.setAlarms(alarms);
        event.setRecurrenceRules(rules);
        EXPECT_TRUE(setup->saveEvent(event, EventSpan::ThisEvent, true));
        // The event is looked up again after saving, so callers edit the store's copy rather than
        // the unsaved one.
        return findEvent(title, start);
    }

    // The second occurrence of a daily series, changed on its own.
    CalendarEvent detached(const QString &title)
    {
        // The series starts at 8:00 on the 9th. The query window from 0:00 on the 10th to 0:00 on
        // the 11th holds only its second occurrence.
        stored(title, on(9, 8), {}, {RecurrenceRule(RecurrenceRule::Daily, 1)});
        const auto occurrences = setup->eventsMatchingPredicate(
            setup->predicateForEventsWithStartDate(on(10, 0), on(11, 0), std::nullopt));
        EXPECT_EQ(occurrences.size(), 1);
        CalendarEvent occurrence = occurrences.value(0);
        occurrence.setNotes(QStringLiteral("only this one"));
        // Saving a change to this occurrence alone with ThisEvent is what detaches it from the
        // series.
        EXPECT_TRUE(setup->saveEvent(occurrence, EventSpan::ThisEvent, true));
        CalendarEvent found = findEvent(title, on(10, 8));
        EXPECT_TRUE(found.isDetached());
        return found;
    }

    // The setting stores an index into the length presets, not a number of minutes.
    void setDefaultLength(int index) { settings()->setInteger(index, SettingsKeys::SETTINGS_DEFAULT_LENGTH); }
};

TEST_F(EventEditScreenTest, SectionsRowsAndToolbarFollowTheEvent)
{
    const EventAlarm at = EventAlarm::alarmWithRelativeOffset(0);
    const EventAlarm before = EventAlarm::alarmWithRelativeOffset(-900);
    const EventAlarm dayBefore = EventAlarm::alarmWithRelativeOffset(-86400);
    const RecurrenceRule daily(RecurrenceRule::Daily, 1);
    const RecurrenceRule weekly(RecurrenceRule::Weekly, 1);
    enum Kind { New, Existing, Detached };
    const struct
    {
        const char *name;
        Kind kind;
        QList<EventAlarm> alarms;
        QList<RecurrenceRule> rules;
        int linkOn;
        int sections;
        int repeatRows;
        int alertRows;
        bool deleteButton;
        bool contact;
        bool bell;
    } cases[] = {
        {"new, no link", New, {}, {}, 0, 9, 1, 1, false, true, false},
        {"new, linked application", New, {}, {}, 2, 9, 1, 1, false, true, true},
        {"existing, one alarm", Existing, {at}, {}, 2, 9, 1, 2, true, false, false},
        {"existing, three alarms", Existing, {at, before, dayBefore}, {}, 0, 9, 1, 2, true, false, false},
        {"existing, two rules", Existing, {}, {daily, weekly}, 0, 9, 2, 1, true, false, false},
        {"detached", Detached, {}, {}, 1, 8, 0, 1, true, false, false},
    };
    // Each case gets its own day, so stored events never share a start.
    int day = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings()->setInteger(c.linkOn, DayListKeys::USERDEF_VRL_LINK_ON);
        const QString title = QString::fromLatin1(c.name);
        EventEditViewController *editor = nullptr;
        switch (c.kind) {
        case New: {
            CalendarEvent event = unsaved(title, on(day, 10));
            event.setAlarms(c.alarms);
            editor = openNew(event);
            break;
        }
        case Existing:
            editor = openExisting(stored(title, on(day, 10), c.alarms, c.rules));
            break;
        case Detached:
            editor = openExisting(detached(title));
            break;
        }
        ++day;
        SectionedList *list = editor->myTableview();
        ASSERT_EQ(list->numberOfSections(), c.sections);
        const bool isDetached = c.kind == Detached;
        // A negative table section marks a logical section the screen leaves out. Only the
        // detached case leaves out Repeat.
        EXPECT_EQ(Sections::tableSection(Sections::Repeat, isDetached) < 0, isDetached);
        if (!isDetached) {
            // Outside the detached case, Repeat's logical number serves directly as its table
            // section.
            EXPECT_EQ(list->numberOfRows(Sections::Repeat), c.repeatRows);
        }
        EXPECT_EQ(list->numberOfRows(Sections::tableSection(Sections::Alerts, isDetached)), c.alertRows);
        // URL and notes keep their heights and texts' tags under any numbering.
        for (const auto &[logical, height, tag] : {std::tuple{Sections::Url, 60, 3}, {Sections::Notes, 176, 4}}) {
            const int section = Sections::tableSection(logical, isDetached);
            EXPECT_EQ(list->rowRect({section, 0}).height(), height);
            auto *text = qobject_cast<EventEditCellTextView *>(row(editor, logical));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->tag(), tag);
        }
        EXPECT_EQ(list->footerRect(c.sections - 1).height(), Sections::kLastFooterHeight);
        EXPECT_EQ(list->footerRect(0).height(), Sections::kFooterHeight);
        EXPECT_EQ(list->headerRect(1).height(), Sections::kHeaderHeight);
        // Two alert rows appear for one alarm and for three alike. With more than one alarm, the
        // second row reads the fifteen-minute preset; with one, it offers none.
        if (c.alertRows == 2) {
            EXPECT_EQ(detail(editor, Sections::Alerts, 0), L("alert_at"));
            EXPECT_EQ(detail(editor, Sections::Alerts, 1), c.alarms.size() > 1 ? L("alert_Min").arg(15) : L("alert_none"));
        }
        if (c.repeatRows == 2) {
            EXPECT_EQ(detail(editor, Sections::Repeat, 0), L("repeat_Day"));
            EXPECT_EQ(detail(editor, Sections::Repeat, 1), L("repeat_Week"));
        }
        // The delete button stands under the last section, reachable.
        list->setContentOffset(list->maximumContentOffset());
        QPushButton *remove = editor->table().deleteButton();
        EXPECT_EQ(remove != nullptr && remove->isVisible(), c.deleteButton);
        if (c.deleteButton) {
            EXPECT_EQ(list->footerWidget(c.sections - 1), remove->parentWidget());
            EXPECT_EQ(remove->text(), L("Delete_Event"));
        }
        EXPECT_EQ(editor->contactItem() != nullptr, c.contact);
        EXPECT_EQ(editor->bellBtn() != nullptr, c.bell);
        EXPECT_NE(editor->cancelItem(), nullptr);
        EXPECT_NE(editor->doneItem(), nullptr);
        EXPECT_FALSE(editor->flgNowAlarmSet());
        // Each case closes its editor and steps the clock through both transitions before the next
        // one opens.
        editor->tapClose();
        step(kPushedMs + kPresentedMs);
    }
}

TEST_F(EventEditScreenTest, TheRowsShowTheEventsTexts)
{
    // The event lasts 45 minutes in the work calendar, so its end reads 15:15.
    CalendarEvent event = unsaved(QStringLiteral("Dentist"), on(10, 14, 30), 45, work);
    event.setLocation(QStringLiteral("Main Street 5"));
    event.setUrl(QUrl(QStringLiteral("https://example.org/a b")));
    event.setNotes(QStringLiteral("<b>bring the card</b>"));
    EventEditViewController *editor = openNew(event, true);
    auto text = [&](int logical, int r = 0) {
        return qobject_cast<EventEditCellTextView *>(row(editor, logical, r))->inputtext()->toPlainText();
    };
    // Each text row's plain text ends in a line feed after the value.
    EXPECT_EQ(text(Sections::TitleLocation, 0), "Dentist\n");
    EXPECT_EQ(text(Sections::TitleLocation, 1), "Main Street 5\n");
    // The space in the URL shows percent-encoded.
    EXPECT_EQ(text(Sections::Url), "https://example.org/a%20b\n");
    EXPECT_EQ(text(Sections::Notes), "<b>bring the card</b>\n") << "plain text, never markup";
    auto *dates = qobject_cast<EventEditCellDate *>(row(editor, Sections::Dates));
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->lblStartDate()->text(), CommonDateFormTools::formatstringEventStartEnd(on(10, 14, 30), false));
    EXPECT_EQ(dates->lblEndDate()->text(), CommonDateFormTools::formatstringEventStartEnd(on(10, 15, 15), false));
    EXPECT_EQ(detail(editor, Sections::CalendarRow), "Work");
    EXPECT_EQ(detail(editor, Sections::Repeat), L("repeat_none"));
    EXPECT_EQ(detail(editor, Sections::Alerts), L("alert_none"));

    // An empty text shows its placeholder instead.
    CalendarEvent empty = unsaved(QString(), on(11, 9));
    editor->tapClose();
    step(kPresentedMs);
    editor = openNew(empty);
    auto *title = qobject_cast<EventEditCellTextView *>(row(editor, Sections::TitleLocation));
    // With no title, the placeholder shows the localized title text, and the empty location row
    // shows its own placeholder too.
    EXPECT_TRUE(title->placeholder()->isVisible());
    EXPECT_EQ(title->placeholder()->text(), L("Title"));
    EXPECT_FALSE(qobject_cast<EventEditCellTextView *>(row(editor, Sections::TitleLocation, 1))->placeholder()->isHidden());
}

TEST_F(EventEditScreenTest, SwitchingAllDayOffGivesTheNextHourOnTheEventsOwnDay)
{
    // Default length settings: index 4 is 60 minutes, 2 is 30, 7 all-day.
    const struct
    {
        QDateTime now;
        int lengthIndex;
        QDateTime start;
        int minutes;
    } cases[] = {
        {on(9, 14, 20), 4, on(10, 15), 60},
        {on(9, 14, 0, 0), 4, on(10, 15), 60},
        {on(9, 14, 20), 7, on(10, 15), 60},
        {on(9, 14, 20), 2, on(10, 15), 30},
        // Past 23:00 the event stays on its day.
        {on(9, 23, 20), 4, on(10, 0), 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString() + " length " + std::to_string(c.lengthIndex));
        // The stepping clock's time sets the "now" that the next hour is taken from.
        time.setClock(c.now);
        setDefaultLength(c.lengthIndex);
        CalendarEvent event = unsaved(QStringLiteral("Trip"), on(10, 0), 0);
        event.setAllDay(true);
        // The event starts as a whole day from 0:00 to 23:59:59 on the 10th.
        event.setEndDate(on(10, 23, 59, 59));
        EventEditViewController *editor = openNew(event);
        auto *toggle = editor->findChild<UIBlockSwitch *>(QStringLiteral("allDaySwitch"));
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isOn());
        click(toggle);
        EXPECT_FALSE(editor->targetEvent().isAllDay());
        EXPECT_EQ(editor->targetEvent().startDate(), c.start);
        EXPECT_EQ(editor->targetEvent().endDate(), c.start.addSecs(60 * c.minutes));
        // The rows show it at once; the store has nothing yet.
        auto *dates = qobject_cast<EventEditCellDate *>(row(editor, Sections::Dates));
        EXPECT_EQ(dates->lblStartDate()->text(), CommonDateFormTools::formatstringEventStartEnd(c.start, false));
        // Switching writes only the editor's event; the store has nothing until the event is
        // saved.
        EXPECT_TRUE(storedOn(QStringLiteral("Trip"), QDate(2026, 3, 10)).isEmpty());
        // Back on changes nothing but the flag.
        click(editor->findChild<UIBlockSwitch *>(QStringLiteral("allDaySwitch")));
        EXPECT_TRUE(editor->targetEvent().isAllDay());
        EXPECT_EQ(editor->targetEvent().startDate(), c.start);
        editor->tapClose();
        step(kPresentedMs);
    }
}

TEST_F(EventEditScreenTest, TheStarFlipsOnAClickAndAStarTheEventCannotTakeIgnoresClicks)
{
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Call"), QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
    SkinButton *star = editor->table().starButton();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->image().name, "bigstar_off.png");
    click(star);
    EXPECT_TRUE(editor->star());
    EXPECT_EQ(star->image().name, "bigstar_on.png");
    // A click starts an animation on the star's layer.
    EXPECT_FALSE(ViewLayer::of(star)->animationKeys().isEmpty()) << "the star pops";
    click(star);
    EXPECT_FALSE(editor->star());
    editor->tapClose();
    step(kPresentedMs);

    // Longer than a day: no star.
    editor = openNew(unsaved(QStringLiteral("Conference"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)), 60 * 25));
    star = editor->table().starButton();
    EXPECT_FALSE(star->isEnabled());
    EXPECT_EQ(star->image().name, "bigstar_disable.png");
    EXPECT_DOUBLE_EQ(ViewLayer::of(star)->opacity(), 0.5);
    click(star);
    EXPECT_FALSE(editor->star());
}

TEST_F(EventEditScreenTest, TheBellIsOffAtFirstAndFlipsWithItsImage)
{
    settings()->setInteger(1, DayListKeys::USERDEF_VRL_LINK_ON);
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Tea"), QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
    ToolbarItem *bell = editor->bellBtn();
    ASSERT_NE(bell, nullptr);
    EXPECT_FALSE(editor->flgNowAlarmSet());
    const QImage off = bell->image();
    click(bell);
    EXPECT_TRUE(editor->flgNowAlarmSet());
    // The image changes while the bell is set and returns to the very same image once unset.
    EXPECT_NE(bell->image(), off);
    click(bell);
    EXPECT_FALSE(editor->flgNowAlarmSet());
    EXPECT_EQ(bell->image(), off);
}

TEST_F(EventEditScreenTest, WithoutAnyCalendarTheRowShowsDashesAndTheEventGetsTheFirstWritable)
{
    // An event handed over without a calendar takes the first that takes events.
    disk->setCalendarWritable(QStringLiteral("home"), false);
    CalendarEvent loose = unsaved(QStringLiteral("Loose"), on(10, 9));
    loose.setCalendar({});
    EventEditViewController *editor = openNew(loose);
    EXPECT_EQ(editor->targetEvent().calendar().calendarIdentifier(), "work");
    EXPECT_EQ(detail(editor, Sections::CalendarRow), "Work");
    editor->tapClose();
    step(kPresentedMs);

    disk->setCalendarWritable(QStringLiteral("work"), false);
    // The selected list is reset before reopening, after work is made unwritable too.
    manager()->resetSelectedCalList();
    editor = openNew(loose);
    EXPECT_TRUE(editor->targetEvent().calendar().isNull());
    // With no writable calendar the event stays without one, and the row shows three dashes.
    EXPECT_EQ(detail(editor, Sections::CalendarRow), "---");
}

TEST_F(EventEditScreenTest, OnATabletSubScreensComeTheStacksWayAndSheetsHangFromTheMiddle)
{
    StyleInputs::setPadOverride(true);
    EventEditViewController *editor = openExisting(stored(QStringLiteral("Walk"), on(10, 8), {},
                                                          {RecurrenceRule(RecurrenceRule::Daily, 1)}));
    // On a tablet the editor keeps no side slide, so sub-screens go through the stack without a
    // veil.
    EXPECT_EQ(editor->tlSideSlide(), nullptr);
    auto *sub = new QWidget;
    editor->presentSubScreen(sub);
    EXPECT_EQ(stack->findChild<QWidget *>(TLSideSlide::kVeilName), nullptr);
    step(kPresentedMs);
    EXPECT_EQ(stack->presentedScreen(), sub);
    stack->dismiss(false);

    // Done on this repeating event raises one alert. It hangs from a 1×1 rectangle at the editor's
    // centre.
    click(editor->doneItem());
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->last().sourceView, editor);
    EXPECT_EQ(alerts->last().sourceRect, QRect(editor->width() / 2, editor->height() / 2, 1, 1));
}

TEST_F(EventEditScreenTest, OpeningPlaysItsSoundAndTheRowsHaveNoSwipe)
{
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Tea"), on(10, 9)));
    EXPECT_TRUE(played(SOUNDTYPE_OPENVIEW, 0));
    for (ListRow *r : editor->myTableview()->visibleRows())
        EXPECT_FALSE(r->isSwipeEnabled());
}

} // namespace
