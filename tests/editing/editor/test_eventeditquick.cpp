// Quick mode and the contact path of the event editor, driven with the
// mouse: title entry at once, Done that saves and closes, Cancel that closes,
// the to-detail and calendar buttons; the dimming under the contact picker
// and what a chosen contact fills in.
#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/store/storeerror.h"
#include "editing/contacts/contactaccess.h"
#include "editing/contacts/contactpickerdialog.h"
#include "editing/contacts/utilselcontact.h"
#include "editing/dates/dateeditviewcontroller.h"
#include "editing/editor/eventeditcontactpath.h"
#include "editing/items/itemselectsubviewcontroller.h"
#include "editing/textentry/textentryoverlays.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "platform/contacts/vcardfolderbook.h"
#include "settings/calendars/calendarrow.h"
#include "settings/calendars/choicecalendarview3.h"
#include "tests/editing/editor/editorfixture.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/style/calendarcolor.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace Sections = EventEditSections;

// A fixed day, and a start at 09:00 on it, so that saved events can be read back by date.
const QDate kDay(2026, 3, 10);
const QDateTime kStart(kDay, QTime(9, 0));
// Time from opening until the to-detail button exists: the caption delay, the caption's fade in
// and out and the detail fade in, converted from seconds to ms, plus 100 ms to spare.
constexpr int kCaptionDoneMs = int((TextViewInputViewController::kCaptionDelaySeconds
                                    + TextEntryOverlays::kCaptionInSeconds + TextEntryOverlays::kCaptionOutSeconds
                                    + TextEntryOverlays::kDetailInSeconds)
                                   * 1000)
                               + 100;
// The contact path's fade, converted to ms, with 50 ms to spare, so the dimming has gone by the
// end of it.
constexpr int kFadeMs = int(EventEditContactPath::kFadeSeconds * 1000) + 50;

class QuickModeTest : public EventEditorTest
{
protected:
    void SetUp() override
    {
        EventEditorTest::SetUp();
        // The fixture builds its calendar picker through makePicker. Here it is the real
        // ChoiceCalendarView3, which one test below casts to.
        makePicker = [] { return new ChoiceCalendarView3; };
    }

    // An untitled new event in quick mode, as an add from the quick bar with
    // quick entry on opens it.
    EventEditViewController *openQuick(const QString &title = {})
    {
        // Quick mode is set before the editor is presented. Right after openQuick returns, the
        // tests find the title entry already on top.
        auto *opened = new EventEditViewController(services());
        opened->setTargetEvent(unsaved(title, kStart));
        opened->setFlgQuickMode(true);
        stack->presentFullScreen(opened, true);
        step(kPresentedMs);
        return opened;
    }

    // Time in frames, so that an animation of several steps runs through them.
    void stepFrames(int ms)
    {
        // Steps in 50 ms frames, rounded up: 120 ms runs 3 frames, 150 ms in all.
        for (int done = 0; done < ms; done += 50)
            step(50);
    }

    TextViewInputViewController *shownEntry() const
    {
        // Null whenever the screen on top is not a text entry.
        return qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
    }
};

// Title entry comes at once, without a slide, captioned for quick mode.
TEST_F(QuickModeTest, AQuickAddOpensTitleEntryAtOnceUnanimatedAndCaptioned)
{
    EventEditViewController *editor = openQuick();
    TextViewInputViewController *entry = shownEntry();
    ASSERT_NE(entry, nullptr) << "on top without a slide of its own";
    EXPECT_EQ(entry->geometry(), editor->geometry()) << "in place at once";
    EXPECT_EQ(entry->opener(), editor);
    // The caption is only checked once its delay has passed, with 20 ms to spare.
    step(int(TextViewInputViewController::kCaptionDelaySeconds * 1000) + 20);
    ASSERT_NE(entry->overlays()->caption(), nullptr);
    EXPECT_EQ(entry->overlays()->caption()->text(), QStringLiteral("【 Quick 】%1").arg(L("Title")));
}

// Done saves without any sheet and closes everything; Cancel closes unsaved
// with the error callback; either closes once.
TEST_F(QuickModeTest, DoneSavesAndClosesAllCancelClosesUnsaved)
{
    enum class Way { Done, DoubleDone, Cancel };
    const struct
    {
        const char *name;
        Way way;
        int stored;
        QStringList calls;
    } cases[] = {
        {"Done", Way::Done, 1, {"goCallBack", "goErrorCallBack", "reload"}},
        {"Done twice", Way::DoubleDone, 1, {"goCallBack", "goErrorCallBack", "reload"}},
        {"Cancel", Way::Cancel, 0, {"goErrorCallBack", "reload"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls->clear();
        const QString title = QStringLiteral("Quick %1").arg(++n);
        // Done or Cancel may delete the editor, so it is held by a guard and checked with "!editor
        // ||".
        QPointer<EventEditViewController> editor = openQuick();
        TextViewInputViewController *entry = shownEntry();
        ASSERT_NE(entry, nullptr);
        // Types the title into the entry's text view, as the keyboard would.
        QTest::keyClicks(entry->textView(), title);
        if (c.way == Way::Cancel) {
            click(entry->cancelItem());
        } else {
            click(entry->doneItem());
            if (c.way == Way::DoubleDone)
                mouse.tap(entry->doneItem(), entry->doneItem()->rect().center());
        }
        // Long enough for the entry to slide out, the editor to close and the reload to come, with
        // 50 ms to spare.
        step(kSideSlideMs + kPresentedMs + kReloadMs + 50);
        EXPECT_TRUE(!editor || editor->isClosed());
        EXPECT_EQ(stack->presentedScreen(), nullptr) << "everything closed";
        EXPECT_EQ(alerts->count(), 0) << "no sheet";
        EXPECT_EQ(storedOn(title, kDay).size(), c.stored);
        EXPECT_EQ(*calls, c.calls);
    }
}

// A quick save the store refuses leaves the editor open in full mode with the title.
TEST_F(QuickModeTest, ARefusedQuickSaveLeavesTheEditorOpenInFullMode)
{
    EventEditViewController *editor = openQuick();
    TextViewInputViewController *entry = shownEntry();
    ASSERT_NE(entry, nullptr);
    auto *store = dynamic_cast<FakeEventStore *>(manager()->eventStore().get());
    ASSERT_NE(store, nullptr);
    // Only the next commit fails, so the title typed below is what the refused save carried.
    store->failNextCommit(StoreError::make(StoreError::IoFailure));
    QTest::keyClicks(entry->textView(), "Refused");
    click(entry->doneItem());
    step(kSideSlideMs + kPresentedMs);
    ASSERT_FALSE(editor->isClosed());
    EXPECT_TRUE(presented(editor));
    // After the refusal the editor has left quick mode and keeps the typed title, without storing
    // it.
    EXPECT_FALSE(editor->flgQuickMode());
    EXPECT_EQ(editor->targetEvent().title(), "Refused");
    EXPECT_TRUE(storedOn("Refused", kDay).isEmpty());
}

// After the caption: "DETAILEDIT" keeps the editor open in full mode; the
// calendar button, in its calendar's colour, changes the calendar by the picker.
TEST_F(QuickModeTest, ToDetailKeepsTheEditorAndTheCalendarButtonChangesTheCalendar)
{
    EventEditViewController *editor = openQuick();
    TextViewInputViewController *entry = shownEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->overlays()->toDetailButton(), nullptr) << "only after the caption";
    // Steps in frames so the caption's several animations each run, until the to-detail button
    // appears.
    stepFrames(kCaptionDoneMs);
    QPushButton *calendar = entry->overlays()->calendarButton();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->text(), "Home");
    EXPECT_EQ(calendar->palette().color(QPalette::Button), CalendarColor::displayColor(home));
    click(calendar);
    step(kSideSlideMs);
    auto *picker = qobject_cast<ChoiceCalendarView3 *>(stack->presentedScreen());
    ASSERT_NE(picker, nullptr) << "the real calendar picker";
    click(picker->rowForCalendar(work.calendarIdentifier()));
    // The picker's slide back, plus 500 ms for the button to be rebuilt with the new calendar.
    step(kSideSlideMs + 500);
    ASSERT_EQ(stack->presentedScreen(), entry);
    EXPECT_EQ(editor->targetEvent().calendar().title(), "Work");
    ASSERT_NE(entry->overlays()->calendarButton(), nullptr);
    EXPECT_EQ(entry->overlays()->calendarButton()->text(), "Work");
    // The rebuilt button shows the new calendar's name and colour.
    EXPECT_EQ(entry->overlays()->calendarButton()->palette().color(QPalette::Button), CalendarColor::displayColor(work));

    QPushButton *toDetail = entry->overlays()->toDetailButton();
    ASSERT_NE(toDetail, nullptr);
    EXPECT_EQ(toDetail->text(), L("DETAILEDIT"));
    QTest::keyClicks(entry->textView(), "Later");
    click(toDetail);
    // Two clicks on the to-detail button still give a single change to full mode, with nothing
    // saved and no calls.
    click(toDetail);
    step(int(TextViewInputViewController::kToDetailDelaySeconds * 1000) + kSideSlideMs + 50);
    EXPECT_TRUE(presented(editor)) << "the editor stays open";
    EXPECT_FALSE(editor->isClosed());
    EXPECT_FALSE(editor->flgQuickMode());
    EXPECT_EQ(editor->targetEvent().title(), "Later");
    EXPECT_TRUE(storedOn("Later", kDay).isEmpty());
    EXPECT_TRUE(calls->isEmpty());
    // Done in full mode then saves the typed title in the calendar chosen before.
    click(editor->doneItem());
    step(kPresentedMs + kReloadMs);
    ASSERT_EQ(storedOn("Later", kDay).size(), 1);
    EXPECT_EQ(storedOn("Later", kDay)[0].calendar().title(), "Work");
}

class ContactPathTest : public QuickModeTest
{
protected:
    // Writes one contact, with a phone number and a work address, into the temporary folder, and
    // points the contact book at that folder. The gtest constructor runs before SetUp.
    ContactPathTest()
    {
        QFile file(folder.filePath("alice.vcf"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Alice Smith\r\nTEL;TYPE=CELL:+1 555 123\r\n"
                   "ADR;TYPE=WORK:;;1 Main St;Springfield;IL;62701;United States\r\nEND:VCARD\r\n");
        file.close();
        standIns.contactBook = std::make_shared<VCardFolderBook>(QStringList{folder.path()});
    }

    // The first use asks; the answer counts from the next use on.
    void answerContacts(EventEditViewController *editor, const char *answer)
    {
        click(editor->contactItem());
        ASSERT_EQ(alerts->count(), 1) << "the question";
        // With no picker up, no dimming is left waiting on it.
        EXPECT_EQ(editor->grayView(), nullptr) << "no picker: the dimming goes at once";
        ASSERT_TRUE(alerts->choose(L(answer)));
    }

    // Looks the dimming up among the editor's children by name, not through grayView(), so the
    // checks after kFadeMs see whether the widget itself has gone.
    QWidget *gray(EventEditViewController *editor) const { return editor->findChild<QWidget *>("grayView"); }

    // Chooses Alice's phone number in the picker on top.
    void chooseAlice()
    {
        auto *picker = qobject_cast<ContactPickerDialog *>(stack->presentedScreen());
        ASSERT_NE(picker, nullptr) << "the contact picker";
        // The first row is tapped twice, once on each of the picker's two steps, which ends on
        // Alice's phone number.
        tapRow(picker->list(), {0, 0});
        tapRow(picker->list(), {0, 0});
    }

    // The contact folder, which lives as long as the fixture.
    QTemporaryDir folder;
};

// The contact item shows for a new event; the entry's contact button only while untitled.
TEST_F(ContactPathTest, TheContactItemForANewEventTheEntrysButtonWhileUntitled)
{
    // An untitled new event opens the title entry by itself, after a side slide.
    EventEditViewController *editor = openNew(unsaved(QString(), kStart));
    step(kSideSlideMs);
    EXPECT_NE(editor->contactItem(), nullptr);
    TextViewInputViewController *entry = shownEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->contactItem(), nullptr);
    click(entry->cancelItem());
    step(kSideSlideMs);
    editor->editedEvent().setTitle("Named");
    // Row 0 of the title section opens the title entry again, now for a titled event, and the
    // contact button is not offered.
    click(row(editor, Sections::TitleLocation, 0));
    step(kSideSlideMs);
    ASSERT_NE(shownEntry(), nullptr);
    EXPECT_EQ(shownEntry()->contactItem(), nullptr);
}

// Consent "no" (or a first question) removes the dimming at once; a chosen
// contact fills title and location and removes it; Cancel leaves the event.
TEST_F(ContactPathTest, AChosenContactFillsTitleAndLocationACancelLeavesTheEvent)
{
    EventEditViewController *editor = openNew(unsaved(QStringLiteral("Call"), kStart));
    // The first use only asks. The denial applies from the next click on.
    answerContacts(editor, "CONTACTS_ACCESS_DENY");
    click(editor->contactItem());
    EXPECT_EQ(editor->grayView(), nullptr) << "no: the dimming goes at once";
    step(kFadeMs);
    EXPECT_EQ(gray(editor), nullptr);
    click(editor->doneItem());
    // Done closes this editor before the next one opens.
    step(kPresentedMs + kReloadMs);

    // Asked anew, as after a new installation.
    settings()->setInteger(0, QStringLiteral("USERDEF_CONTACTS_CONSENT"));
    editor = openNew(unsaved(QStringLiteral("Call"), kStart));
    editor->editedEvent().setLocation("Office");
    answerContacts(editor, "CONTACTS_ACCESS_ALLOW");
    click(editor->contactItem());
    ASSERT_NE(editor->grayView(), nullptr);
    EXPECT_DOUBLE_EQ(ViewLayer::of(editor->grayView())->opacity(), EventEditContactPath::kDimAlpha);
    // The dimming covers the whole editor at the path's dim opacity while the picker is up.
    EXPECT_EQ(editor->grayView()->geometry(), editor->rect());
    step(kPresentedMs);
    auto *picker = qobject_cast<ContactPickerDialog *>(stack->presentedScreen());
    ASSERT_NE(picker, nullptr);
    click(picker->cancelItem());
    step(kPresentedMs + kFadeMs);
    EXPECT_EQ(gray(editor), nullptr);
    EXPECT_EQ(editor->targetEvent().title(), "Call");
    // Cancelling the picker changed neither title nor location.
    EXPECT_EQ(editor->targetEvent().location(), "Office");

    click(editor->contactItem());
    step(kPresentedMs);
    chooseAlice();
    step(kPresentedMs + kFadeMs);
    EXPECT_TRUE(presented(editor));
    EXPECT_FALSE(editor->isClosed());
    EXPECT_EQ(gray(editor), nullptr) << "the dimming removed";
    // The chosen contact replaces the title with the localized call action plus the name, and
    // replaces the location.
    EXPECT_TRUE(editor->targetEvent().title().startsWith(L("ACTION_ADDRESS_CALL"))) << editor->targetEvent().title().toStdString();
    EXPECT_TRUE(editor->targetEvent().title().contains("Alice Smith"));
    EXPECT_NE(editor->targetEvent().location(), "Office");
}

// In quick mode, the entry's contact button leads to the picker and a chosen
// contact saves the event and closes the editor once.
TEST_F(ContactPathTest, InQuickModeAChosenContactSavesAndClosesOnce)
{
    settings()->setInteger(1, QStringLiteral("USERDEF_CONTACTS_CONSENT")); // allowed before
    EventEditViewController *editor = openQuick();
    TextViewInputViewController *entry = shownEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->contactItem(), nullptr);
    click(entry->contactItem());
    step(kPresentedMs + kSideSlideMs);
    ASSERT_NE(editor->grayView(), nullptr);
    chooseAlice();
    // Covers the picker closing, the fade, the save and the reload.
    step(kPresentedMs + kFadeMs + kReloadMs);
    EXPECT_EQ(stack->presentedScreen(), nullptr)
        << "saved and closed: " << (stack->presentedScreen() ? stack->presentedScreen()->metaObject()->className() : "");
    // Waits out the quick-mode close delay as well, so a second close would have added calls.
    step(int(EventEditContactPath::kQuickCloseDelaySeconds * 1000) + 100);
    EXPECT_EQ(*calls, (QStringList{"goCallBack", "goErrorCallBack", "reload"})) << "closed once";
    int saved = 0;
    // A second store over the same disk, which counts what was really committed during the day and
    // finds a single event with the name.
    FakeEventStore reader(disk);
    for (const CalendarEvent &event : reader.eventsMatchingPredicate(
             reader.predicateForEventsWithStartDate(kDay.startOfDay(), kDay.addDays(1).startOfDay(), std::nullopt)))
        saved += event.title().contains("Alice Smith") ? 1 : 0;
    EXPECT_EQ(saved, 1);
}

// Whatever the editor opened, once it has gone the keys go to the table: a
// stray Space changes nothing of the event (the closing screen would hand
// the focus on to the next widget, the all-day switch).
TEST_F(ContactPathTest, AfterASubScreenOrTheContactPickerTheKeysGoToTheTable)
{
    settings()->setInteger(1, QStringLiteral("USERDEF_CONTACTS_CONSENT")); // allowed before
    const struct
    {
        const char *name;
        std::function<void(EventEditViewController *)> openAndClose;
    } ways[] = {
        {"the location entry, typed into and Done",
         [this](EventEditViewController *editor) {
             // Row 1 of the title section is the location. Keys go to the window, and so to the
             // focused entry.
             click(row(editor, Sections::TitleLocation, 1));
             step(kSideSlideMs);
             ASSERT_NE(shownEntry(), nullptr);
             for (const char c : std::string("Main St"))
                 QTest::keyClick(stack->windowHandle(), c);
             EXPECT_EQ(shownEntry()->text(), "Main St") << "typed into the entry";
             click(shownEntry()->doneItem());
             step(kSideSlideMs);
         }},
        {"the date editor, cancelled",
         [this](EventEditViewController *editor) {
             click(row(editor, Sections::Dates));
             step(kSideSlideMs);
             auto *dates = qobject_cast<DateEditViewController *>(stack->presentedScreen());
             ASSERT_NE(dates, nullptr);
             click(dates->cancelItem());
             step(kSideSlideMs);
         }},
        {"the repeat chooser, a choice",
         [this](EventEditViewController *editor) {
             click(row(editor, Sections::Repeat));
             step(kSideSlideMs);
             auto *chooser = qobject_cast<ItemSelectSubViewController *>(stack->presentedScreen());
             ASSERT_NE(chooser, nullptr);
             // Row 1 of the repeat chooser, which closes the chooser by answering.
             tapRow(chooser->myTableview(), {0, 1});
             step(kSideSlideMs);
         }},
        {"the contact picker, cancelled",
         [this](EventEditViewController *editor) {
             click(editor->contactItem());
             step(kPresentedMs);
             auto *picker = qobject_cast<ContactPickerDialog *>(stack->presentedScreen());
             ASSERT_NE(picker, nullptr);
             click(picker->cancelItem());
             step(kPresentedMs + kFadeMs);
         }},
    };
    stack->activateWindow();
    // The window must be active before the focus checks, or no widget holds the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(stack.get()));
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        EventEditViewController *editor = openNew(unsaved(QStringLiteral("Call"), kStart));
        way.openAndClose(editor);
        ASSERT_TRUE(presented(editor)) << "back on the editor";
        EXPECT_EQ(QApplication::focusWidget(), editor->myTableview())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        // Space on the window goes to whatever widget has the focus. On the table it must change
        // neither all-day nor the star.
        QTest::keyClick(stack->windowHandle(), Qt::Key_Space);
        EXPECT_FALSE(editor->targetEvent().isAllDay()) << "a stray Space made it all-day";
        EXPECT_FALSE(editor->star());
        EXPECT_FALSE(editor->isClosed());
        click(editor->cancelItem());
        // Cancels and waits for the close, so each way starts from an empty stack.
        step(kPresentedMs + kReloadMs);
        ASSERT_EQ(stack->presentedScreen(), nullptr);
    }
}

} // namespace
