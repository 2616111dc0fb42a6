// The text entry as the event editor opens it, driven with the mouse on the
// stepping clock: the caption, the cursor swipe, the keyboard's space, Done
// with a history of its own, the history button, the bell, the restart
// notice, snippet expansion and the one-time swipe hint.
#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/texts/snippetfile.h"
#include "core/texts/snippetlibrary.h"
#include "daylist/host/daylistkeys.h"
#include "editing/history/titlehistoryviewcontroller.h"
#include "editing/presenting/editlook.h"
#include "editing/textentry/cursorswipe.h"
#include "editing/textentry/textentryhistory.h"
#include "editing/textentry/textentryoverlays.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "tests/editing/editor/editorfixture.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/controls/restartnotice.h"
#include "toolkit/images/imagestore.h"
#include "toolkit/navigation/subscreen.h"
#include "toolkit/overlays/toastpresenter.h"

#include <QFile>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

namespace Sections = EventEditSections;

const QDateTime kStart(QDate(2026, 3, 10), QTime(9, 0));

class TextEntryTest : public EventEditorTest
{
protected:
    // The editor over an untitled (or titled) new event, and the title entry it opens.
    TextViewInputViewController *openTitleEntry(const QString &title = {})
    {
        CalendarEvent event = unsaved(title, kStart);
        editor = openNew(event);
        step(kSideSlideMs);
        if (!title.isEmpty()) {
            click(row(editor, Sections::TitleLocation, 0));
            step(kSideSlideMs);
        }
        return shownEntry();
    }

    // The location entry of a titled event.
    TextViewInputViewController *openLocationEntry()
    {
        editor = openNew(unsaved(QStringLiteral("Dentist"), kStart));
        step(kSideSlideMs);
        click(row(editor, Sections::TitleLocation, 1));
        step(kSideSlideMs);
        return shownEntry();
    }

    TextViewInputViewController *shownEntry() const
    {
        return qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
    }

    // The point of a character in the entry's text view.
    static QPoint pointOf(TextViewInputViewController *entry, int position)
    {
        QTextCursor cursor(entry->textView()->document());
        cursor.setPosition(position);
        return entry->textView()->cursorRect(cursor).center();
    }

    int cursorAt(TextViewInputViewController *entry) const { return entry->textView()->textCursor().position(); }

    EventEditViewController *editor = nullptr;
};

// The caption names the field: it fades in after half a second and out two
// seconds later, and then it is gone; outside quick mode no buttons follow.
TEST_F(TextEntryTest, TheCaptionFadesInAndOutAndGoes)
{
    editor = openNew(unsaved(QStringLiteral("Dentist"), kStart));
    step(kSideSlideMs);
    click(row(editor, Sections::TitleLocation, 1));
    step(int(TextViewInputViewController::kCaptionDelaySeconds * 1000) - 100);
    TextViewInputViewController *entry = shownEntry();
    ASSERT_NE(entry, nullptr);
    TextEntryOverlays *overlays = entry->overlays();
    EXPECT_EQ(overlays->caption(), nullptr) << "not before half a second";
    step(150);
    ASSERT_NE(overlays->caption(), nullptr);
    EXPECT_EQ(overlays->caption()->text(), L("Location"));
    step(int(TextEntryOverlays::kCaptionInSeconds * 1000));
    EXPECT_NEAR(ViewLayer::of(overlays->caption())->opacity(), 1.0, 0.05) << "faded in";
    step(int(TextEntryOverlays::kCaptionOutSeconds * 1000) + 50);
    EXPECT_EQ(overlays->caption(), nullptr) << "faded out and removed";
    EXPECT_EQ(overlays->toDetailButton(), nullptr);
    EXPECT_EQ(overlays->calendarButton(), nullptr);
}

// Where a swipe puts the cursor: 15 points a character, truncated, from the
// start; never before 0 nor past the end; an emoji is passed whole.
TEST_F(TextEntryTest, TheCursorSwipeTable)
{
    const QString emoji = QStringLiteral("a\U0001F600b");
    const struct
    {
        const char *name;
        QString text;
        int start;
        qreal x;
        int location;
    } cases[] = {
        {"no movement stays", "abcdef", 2, 0, 2},
        {"29 points: one character", "abcdef", 2, 29, 3},
        {"30 points: two characters", "abcdef", 2, 30, 4},
        {"to the left", "abcdef", 4, -31, 2},
        {"the start stops", "abcdef", 2, -100, 0},
        {"the end stops", "abcdef", 2, 400, 6},
        {"an emoji whole to the right", emoji, 1, 15, 3},
        {"an emoji whole to the left", emoji, 3, -15, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CursorSwipe::locationFor(c.text, c.start, c.x), c.location);
    }
    EXPECT_FALSE(CursorSwipe::beginsHorizontally({0, 12})) << "a vertical start is no swipe";
    EXPECT_FALSE(CursorSwipe::beginsHorizontally({10, 10}));
    EXPECT_TRUE(CursorSwipe::beginsHorizontally({11, 10}));

    // With the mouse on the entry: a sideways drag moves the cursor from where it stood.
    TextViewInputViewController *entry = openLocationEntry();
    ASSERT_NE(entry, nullptr);
    entry->setText(QStringLiteral("abcdefghij"));
    QTextCursor cursor = entry->textView()->textCursor();
    cursor.setPosition(2);
    entry->textView()->setTextCursor(cursor);
    QWidget *viewport = entry->textView()->viewport();
    const QPoint from = pointOf(entry, 8) + QPoint(0, 0);
    mouse.drag(viewport, from, from + QPoint(46, 0), 4);
    EXPECT_EQ(cursorAt(entry), 5) << "46 points: three characters from 2";
    mouse.drag(viewport, from, from - QPoint(200, 0), 4);
    EXPECT_EQ(cursorAt(entry), 0);
    // A click places the cursor as usual.
    mouse.tap(viewport, pointOf(entry, 7));
    EXPECT_EQ(cursorAt(entry), 7);
}

// The keyboard's space: its smaller side when docked at the bottom; a
// floating or split one, or none, counts as zero.
TEST_F(TextEntryTest, AFloatingKeyboardCountsAsZero)
{
    const struct
    {
        const char *name;
        QRectF frame;
        int size;
    } cases[] = {
        {"none", QRectF(), 0},
        {"docked", QRectF(0, 367, 375, 300), 300},
        {"docked, wide", QRectF(0, 467, 1000, 200), 200},
        {"floating", QRectF(40, 200, 300, 250), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextViewInputViewController::dockedKeyboardSize(c.frame, 667), c.size);
    }
    TextViewInputViewController *entry = openLocationEntry();
    ASSERT_NE(entry, nullptr);
    const int textHeight = entry->textView()->height();
    entry->resizeTopBarWithKeybordsize(QSize(375, 300));
    step(int(TextViewInputViewController::kToolbarMoveSeconds * 1000) + 50);
    EXPECT_EQ(entry->keyboardSpace(), 300);
    EXPECT_EQ(entry->textView()->height(), textHeight - 300) << "the text stands above the keyboard";
    entry->keyboardWasHidden();
    step(int(TextViewInputViewController::kToolbarMoveSeconds * 1000) + 50);
    EXPECT_EQ(entry->keyboardSpace(), 0);
    EXPECT_EQ(entry->textView()->height(), textHeight);
}

// An entry without its opener's completion shows the restart notice and closes itself.
TEST_F(TextEntryTest, WithoutACompletionTheRestartNoticeAndItCloses)
{
    QPointer<TextViewInputViewController> entry = new TextViewInputViewController;
    SubScreen::present(host, entry);
    entry->tapCancel();
    EXPECT_EQ(toastTexts(), QStringList{RestartNotice::text});
    step(kSideSlideMs + kPresentedMs);
    EXPECT_EQ(stack->presentedScreen(), nullptr);
}

// Done with a history key of its own: empty and ticked texts are not
// recorded; at most 50, the new one first; a known text moves first.
TEST_F(TextEntryTest, DoneRecordsTheTextInItsOwnHistory)
{
    settings()->setInteger(1, QStringLiteral("USERDEF_C2A_TITLE"));
    const QString check = EventManager::checkmark();
    ASSERT_FALSE(check.isEmpty());
    QStringList fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append(QStringLiteral("old %1").arg(i));
    const struct
    {
        const char *name;
        QString text;
        QStringList history;
        std::optional<QStringList> recorded;
    } cases[] = {
        {"empty", "", {"a"}, std::nullopt},
        {"ticked", check + "Milk", {"a"}, std::nullopt},
        {"first", "Milk", {}, QStringList{"Milk"}},
        {"known moves first", "b", {"a", "b", "c"}, QStringList{"b", "a", "c"}},
        {"fifty and one keep fifty", "new", fifty, QStringList{"new"} + fifty.mid(0, 49)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextEntryHistory::recorded(c.text, c.history, check), c.recorded);
    }

    // On the screen: typed, Done, stored under the key; the completion gets the text.
    UserDefManager::sharedManager()->setMutableArray(QStringList{"Gym", "Tea"}, QStringLiteral("TEST_OWN_HISTORY"));
    auto *entry = new TextViewInputViewController;
    entry->setSaveHistoryKey(QStringLiteral("TEST_OWN_HISTORY"));
    QStringList results;
    QPointer<TextViewInputViewController> guard(entry);
    entry->setCompletionBlock([&results, guard](const TextEntryResult &result) {
        results.append(result.text);
        SubScreen::close(guard);
    });
    SubScreen::present(host, entry);
    step(kSideSlideMs + kPresentedMs);
    ASSERT_NE(entry->historyItem(), nullptr) << "the stored history shows the button";
    QTest::keyClicks(entry->textView(), "Tea");
    click(entry->doneItem());
    click(entry->doneItem());
    EXPECT_EQ(results, QStringList{"Tea"}) << "one result";
    EXPECT_EQ(UserDefManager::sharedManager()->mutablearrayForKey(QStringLiteral("TEST_OWN_HISTORY")),
              std::optional(QStringList{"Tea", "Gym"}));
}

// The history button shows only with a history and opens the picker; a title
// deleted there is gone from the stored history once the entry closes.
TEST_F(TextEntryTest, TheHistoryButtonOpensThePickerAndADeletionReachesTheStore)
{
    TextViewInputViewController *plain = openTitleEntry();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->historyItem(), nullptr) << "no history, no button";
    click(plain->cancelItem());
    step(kSideSlideMs);
    click(editor->cancelItem());
    step(kPresentedMs + kReloadMs);

    manager()->saveHistoryTitleFromArray({"Gym", "Yoga"});
    TextViewInputViewController *entry = openTitleEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->historyItem(), nullptr);
    click(entry->historyItem());
    step(kSideSlideMs);
    auto *picker = qobject_cast<TitleHistoryViewController *>(stack->presentedScreen());
    ASSERT_NE(picker, nullptr) << "the history picker slid in";
    EXPECT_EQ(picker->saveFaovKey(), "FAVKEY_EVENT_TITLE");
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    QTest::keyClick(picker, Qt::Key_Delete);
    step(SectionedList::kDeleteSlideMs + 50);
    EXPECT_EQ(picker->arData(), QStringList{"Yoga"});
    click(picker->closeItem());
    step(kSideSlideMs);
    ASSERT_EQ(stack->presentedScreen(), entry);
    EXPECT_EQ(entry->arHistory(), QStringList{"Yoga"});
    QTest::keyClicks(entry->textView(), "Swim");
    click(entry->doneItem());
    step(kSideSlideMs);
    EXPECT_EQ(editor->targetEvent().title(), "Swim");
    EXPECT_EQ(manager()->getHistoryTitle(), QStringList{"Yoga"});
}

// The bell, with a linked application: it toggles the editor's hand-over and its image.
TEST_F(TextEntryTest, TheBellTogglesTheHandOverAndItsImage)
{
    settings()->setInteger(2, DayListKeys::USERDEF_VRL_LINK_ON);
    TextViewInputViewController *entry = openTitleEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->bellItem(), nullptr);
    const QImage off = ImageStore::sharedInstance().imageNamed(EditLook::kBellOffImage);
    const QImage on = ImageStore::sharedInstance().imageNamed(EditLook::kBellOnImage);
    EXPECT_EQ(entry->bellItem()->image(), off);
    click(entry->bellItem());
    EXPECT_TRUE(editor->flgNowAlarmSet());
    EXPECT_EQ(entry->bellItem()->image(), on);
    click(entry->bellItem());
    EXPECT_FALSE(editor->flgNowAlarmSet());
    EXPECT_EQ(entry->bellItem()->image(), off);
}

// With snippet expansion on, an abbreviation typed in the entry expands.
TEST_F(TextEntryTest, WithSnippetsOnAnAbbreviationExpands)
{
    QFile file(SnippetFile::defaultPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"ttyl": "talk to you later"})");
    file.close();
    SnippetLibrary::dropLibrary();
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        settings()->setInteger(on, SettingsKeys::USERDEF_TE_0523);
        TextViewInputViewController *entry = openLocationEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->textExpander() != nullptr, on == 1);
        QTest::keyClicks(entry->textView(), "ttyl ");
        EXPECT_EQ(entry->text(), on ? "talk to you later " : "ttyl ");
        click(entry->cancelItem());
        step(kSideSlideMs);
        click(editor->cancelItem());
        step(kPresentedMs + kReloadMs);
    }
    SnippetLibrary::dropLibrary();
}

// The swipe hint: once, in the middle of the screen, on a Japanese setup only.
TEST_F(TextEntryTest, TheSwipeHintShowsOnceOnAJapaneseSetupOnly)
{
    const QString hint = QStringLiteral("テキスト付近を左右にスワイプすると、カーソルを移動できます。");
    const struct
    {
        const char *language;
        bool shown;
    } cases[] = {{"en", false}, {"ja", true}, {"ja", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        posts.clear();
        TextViewInputViewController *entry = openLocationEntry();
        ASSERT_NE(entry, nullptr);
        const QList<QVariantMap> toasts = postsNamed(PostNames::NOTIFICATION_TOAST_CALL);
        if (c.shown) {
            ASSERT_EQ(toasts.size(), 1);
            EXPECT_EQ(toasts[0].value(PostNames::toastMessage).toString(), hint);
            EXPECT_EQ(toasts[0].value(PostNames::toastPosition).toInt(), 1) << "in the middle";
        } else {
            EXPECT_TRUE(toasts.isEmpty());
        }
        EXPECT_EQ(settings()->integerForKey("TEXTINPUTVIEW_UP_20130518"), QByteArray(c.language) == "ja" ? 1 : 0);
        click(entry->cancelItem());
        step(kSideSlideMs);
        click(editor->cancelItem());
        step(kPresentedMs + kReloadMs);
    }
}

// The swipe hint waits until the entry has slid in and stands in the middle
// of the entry; its once-only mark is used only when it is shown there.
TEST_F(TextEntryTest, TheSwipeHintStandsInsideTheEntryOnceItHasSlidIn)
{
    useLanguage("ja");
    ToastPresenter toasts;
    toasts.setDefaultHostSource([this] { return stack->presentedScreen(); });
    toasts.observeToastCalls();
    editor = openNew(unsaved(QStringLiteral("Dentist"), kStart));
    click(row(editor, Sections::TitleLocation, 1));
    step(kSideSlideMs / 2);
    TextViewInputViewController *entry = shownEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_GT(entry->x(), 0) << "half way in";
    EXPECT_TRUE(toasts.bubbles().isEmpty()) << "not while the entry slides in";
    EXPECT_EQ(settings()->integerForKey(TextViewInputViewController::kSwipeHintShownKey), 0);

    step(kSideSlideMs / 2);
    ASSERT_EQ(toasts.bubbles().size(), 1);
    EXPECT_EQ(settings()->integerForKey(TextViewInputViewController::kSwipeHintShownKey), 1);
    step(1000); // the bubble's own entrance
    QWidget *bubble = toasts.bubbles().constFirst();
    EXPECT_EQ(bubble->parentWidget(), entry);
    const QRect window = stack->rect();
    const QRect entryArea(entry->mapTo(stack.get(), QPoint()), entry->size());
    const QRect bubbleArea(bubble->mapTo(stack.get(), QPoint()), bubble->size());
    EXPECT_EQ(entryArea, window) << "the entry stands where it stays";
    EXPECT_TRUE(entryArea.contains(bubbleArea)) << "bubble " << bubbleArea.x() << "," << bubbleArea.y() << " "
                                                << bubbleArea.width() << "x" << bubbleArea.height();
    EXPECT_NEAR(bubbleArea.center().x(), entryArea.center().x(), 1) << "in the middle";
    EXPECT_TRUE(bubble->isVisible());
}

} // namespace
