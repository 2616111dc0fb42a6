#pragma once

// The event editor on the navigation stack over a host screen, as the day
// lists open it: presented for a new event, pushed for an existing one. Its
// calls to the application are recorded in order; sounds go to a recording
// player with the basic set. The clock stands at Monday 9 March 2026, 09:00.

#include "core/calendar/eventmanager.h"
#include "editing/editor/eventeditcelldate.h"
#include "editing/editor/eventeditcelltextview.h"
#include "editing/editor/eventeditsections.h"
#include "editing/editor/eventeditviewcontroller.h"
#include "editing/presenting/detailrow.h"
#include "editing/presenting/tlsideslide.h"
#include "tests/editing/editingfixture.h"
#include "tests/support/recordingsoundplayer.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/gestures/inputblocker.h"
#include "toolkit/sound/soundutil.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

class EventEditorTest : public EditingTest
{
protected:
    static constexpr int kPushedMs = NavigationStack::kSlideMs + 50;
    static constexpr int kPresentedMs = NavigationStack::kPresentMs + 50;
    static constexpr int kReloadMs = int(EventEditViewController::kReloadDelaySeconds * 1000);

    void SetUp() override
    {
        EditingTest::SetUp();
        settings()->setInteger(2, QStringLiteral("USERDEF_SOUNDON"));
        SoundUtil::setPlayer(sounds);
        SoundUtil::resetSound();
        manager();
    }

    void TearDown() override
    {
        SoundUtil::setPlayer(nullptr);
        EditingTest::TearDown();
    }

    // What the editor asked of the application, in order.
    EventEditServices services()
    {
        const auto record = [calls = calls](const char *what) {
            return [calls, what] { calls->append(QString::fromLatin1(what)); };
        };
        return {record("reload"), record("goCallBack"), record("goErrorCallBack"), record("cancelCallBack"),
                [this] {
                    calls->append(QStringLiteral("tapVintrel"));
                    handedOver = manager()->selectedEvent();
                },
                [this]() -> CalendarPicker * { return makePicker ? makePicker() : nullptr; }};
    }

    // A new event presented as the add button does it.
    EventEditViewController *openNew(const CalendarEvent &event, bool star = false)
    {
        auto *editor = new EventEditViewController(services());
        editor->setTargetEvent(event);
        editor->setStar(star);
        stack->presentFullScreen(editor, true);
        step(kPresentedMs);
        return editor;
    }

    // An existing event pushed as a click on its row does it.
    EventEditViewController *openExisting(const CalendarEvent &event)
    {
        auto *editor = new EventEditViewController(services());
        editor->setTargetEvent(event);
        editor->setStar(manager()->getStarWithEvent(event));
        stack->push(editor, true);
        step(kPushedMs);
        return editor;
    }

    // An unsaved event of the store at start for minutes, in calendar.
    CalendarEvent unsaved(const QString &title, const QDateTime &start, int minutes = 60, const EventCalendar &calendar = {})
    {
        CalendarEvent event = CalendarEvent::eventWithEventStore(*manager()->eventStore());
        event.setTitle(title);
        event.setStartDate(start);
        event.setEndDate(start.addSecs(60 * minutes));
        event.setCalendar(calendar.isNull() ? home : calendar);
        return event;
    }

    // The events of the store by title on a day, as another reader sees them.
    QList<CalendarEvent> storedOn(const QString &title, const QDate &day)
    {
        FakeEventStore reader(disk);
        QList<CalendarEvent> found;
        for (const CalendarEvent &event : reader.eventsMatchingPredicate(
                 reader.predicateForEventsWithStartDate(day.startOfDay(), day.addDays(1).startOfDay(), std::nullopt))) {
            if (event.title() == title)
                found.append(event);
        }
        return found;
    }

    // A click where the widget is on screen; nothing may cover it.
    void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        const QPoint centre = widget->rect().center();
        QWidget *window = widget->window();
        QWidget *under = window->childAt(widget->mapTo(window, centre));
        ASSERT_TRUE(under == widget || widget->isAncestorOf(under)) << "covered or out of reach";
        mouse.tap(widget, centre);
    }

    // The row of a logical section in view (scrolled to when needed).
    static ListRow *row(EventEditViewController *editor, int logical, int r = 0)
    {
        const int section = EventEditSections::tableSection(logical, editor->targetEvent().isDetached());
        if (section < 0)
            return nullptr;
        editor->myTableview()->scrollToRow({section, r}, SectionedList::ScrollPosition::Nearest, false);
        return editor->myTableview()->rowWidget({section, r});
    }
    static DetailRow *detailRow(EventEditViewController *editor, int logical, int r = 0)
    {
        return qobject_cast<DetailRow *>(row(editor, logical, r));
    }
    static QString detail(EventEditViewController *editor, int logical, int r = 0)
    {
        DetailRow *found = detailRow(editor, logical, r);
        return found ? found->detailText() : QStringLiteral("<no row>");
    }

    // Whether the sound of a kind (in the basic set) was played, at index
    // (counted from the end when negative).
    bool played(int kind, int index = -1) const
    {
        const qsizetype i = index < 0 ? sounds->played.size() + index : index;
        if (i < 0 || i >= sounds->played.size())
            return false;
        return QFileInfo(sounds->played[i]).completeBaseName() == QFileInfo(SoundUtil::fileNameFor(2, kind)).completeBaseName();
    }

    bool presented(EventEditViewController *editor) const { return stack->presentedScreen() == editor; }
    bool pushed(EventEditViewController *editor) const { return stack->topScreen() == editor; }

    std::shared_ptr<QStringList> calls = std::make_shared<QStringList>();
    CalendarEvent handedOver;
    // The application's calendar picker, when a case gives the editor one.
    std::function<CalendarPicker *()> makePicker;
    std::shared_ptr<RecordingSoundPlayer> sounds = std::make_shared<RecordingSoundPlayer>();
};
