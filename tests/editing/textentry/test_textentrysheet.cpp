// Draws the text entry (the notes entry with its history button, and title
// entry in quick mode after its caption, with the calendar and to-detail
// buttons) and the editor under the contact dimming, in two skins and in
// English and Japanese, and the Japanese one-time swipe hint, into the
// build's gallery folder (textentry.png).
#include "core/calendar/eventmanager.h"
#include "daylist/host/daylistkeys.h"
#include "editing/contacts/contactpickerdialog.h"
#include "editing/editor/eventeditcontactpath.h"
#include "editing/textentry/textentryoverlays.h"
#include "editing/textentry/textviewinputviewcontroller.h"
#include "platform/contacts/vcardfolderbook.h"
#include "tests/editing/editor/editorfixture.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/overlays/toastpresenter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Contacts from a folder with one card.
class TextEntrySheetTest : public EventEditorTest
{
protected:
    TextEntrySheetTest()
    {
        QFile card(folder.filePath("alice.vcf"));
        EXPECT_TRUE(card.open(QIODevice::WriteOnly));
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Alice Smith\r\nTEL:+1 555 123\r\nEND:VCARD\r\n");
        card.close();
        standIns.contactBook = std::make_shared<VCardFolderBook>(QStringList{folder.path()});
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(TextEntrySheetTest, TextEntrySheetInTwoSkinsInEnglishAndJapanese)
{
    const QDateTime start(QDate(2026, 12, 15), QTime(14, 30));
    const struct
    {
        const char *language;
        QString title;
        QString notes;
        QString typed;
    } languages[] = {
        {"en", "Dentist: check-up", "Ask about the bill from last time.\nBring the insurance card.", "Call the bakery about the cake"},
        {"ja", "歯医者：定期検診", "前回の請求について聞く。\n保険証を忘れずに。", "ケーキのことでパン屋に電話する"},
    };
    settings()->setInteger(1, DayListKeys::USERDEF_VRL_LINK_ON);
    // Shown already: the hint would cover the Japanese panels.
    settings()->setInteger(1, QStringLiteral("TEXTINPUTVIEW_UP_20130518"));
    manager()->saveHistoryNotesFromArray({"Bring the insurance card."});
    settings()->setInteger(1, QStringLiteral("USERDEF_CONTACTS_CONSENT"));
    const int captionDoneMs = int((TextViewInputViewController::kCaptionDelaySeconds + TextEntryOverlays::kCaptionInSeconds
                                   + TextEntryOverlays::kCaptionOutSeconds + TextEntryOverlays::kDetailInSeconds)
                                  * 1000)
                              + 100;
    QList<QImage> panels;
    QStringList captions;
    for (const SheetSkin &s : kSheetSkins) {
        applySheetSkin(s);
        for (const auto &l : languages) {
            useLanguage(l.language);
            const QString where = QStringLiteral("skin %1, %2, ").arg(s.skin).arg(QString::fromLatin1(l.language));

            // The notes entry, its caption fading in.
            CalendarEvent event = unsaved(l.title, start);
            event.setNotes(l.notes);
            EventEditViewController *editor = openNew(event);
            step(kSideSlideMs);
            click(row(editor, EventEditSections::Notes));
            step(kSideSlideMs + 1000);
            panels.append(gallery::picture(stack.get()));
            captions.append(where + QStringLiteral("notes entry"));
            editor->tapClose();
            step(kSideSlideMs + kPresentedMs + kReloadMs);

            // Quick mode after the caption.
            editor = new EventEditViewController(services());
            editor->setTargetEvent(unsaved(QString(), start));
            editor->setFlgQuickMode(true);
            stack->presentFullScreen(editor, true);
            step(kPresentedMs);
            auto *entry = qobject_cast<TextViewInputViewController *>(stack->presentedScreen());
            ASSERT_NE(entry, nullptr);
            entry->textView()->insertPlainText(l.typed);
            for (int done = 0; done < captionDoneMs; done += 50)
                step(50);
            ASSERT_NE(entry->overlays()->toDetailButton(), nullptr);
            panels.append(gallery::picture(stack.get()));
            captions.append(where + QStringLiteral("quick mode"));
            editor->tapClose();
            step(kSideSlideMs + kPresentedMs + kReloadMs);

            // The editor under the dimming, as the contact picker comes over it.
            editor = openNew(unsaved(l.title, start));
            click(editor->contactItem());
            ASSERT_NE(editor->grayView(), nullptr);
            panels.append(gallery::picture(editor));
            captions.append(where + QStringLiteral("contact dimming"));
            step(kPresentedMs);
            auto *picker = qobject_cast<ContactPickerDialog *>(stack->presentedScreen());
            ASSERT_NE(picker, nullptr);
            click(picker->cancelItem());
            step(kPresentedMs + int(EventEditContactPath::kFadeSeconds * 1000) + 50);
            EXPECT_EQ(editor->grayView(), nullptr);
            editor->tapClose();
            step(kPresentedMs + kReloadMs);
        }

        // The one-time swipe hint (Japanese only), once the entry has slid in.
        useLanguage("ja");
        settings()->setInteger(0, QStringLiteral("TEXTINPUTVIEW_UP_20130518"));
        ToastPresenter toasts;
        toasts.setDefaultHostSource([this] { return stack->presentedScreen(); });
        toasts.observeToastCalls();
        CalendarEvent event = unsaved(languages[1].title, start);
        event.setLocation(QStringLiteral("駅前クリニック"));
        EventEditViewController *editor = openNew(event);
        click(row(editor, EventEditSections::TitleLocation, 1));
        step(kSideSlideMs + 1000);
        EXPECT_EQ(toasts.bubbles().size(), 1);
        panels.append(gallery::picture(stack.get()));
        captions.append(QStringLiteral("skin %1, ja, swipe hint").arg(s.skin));
        editor->tapClose();
        step(kSideSlideMs + kPresentedMs + kReloadMs);
        settings()->setInteger(1, QStringLiteral("TEXTINPUTVIEW_UP_20130518"));
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/textentry.png"), panels, captions, kPhone, 7));
}
