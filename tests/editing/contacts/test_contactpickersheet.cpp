// Draws the contact picker as a person sees it, its contacts and one
// contact's entries, in two skins and in English and Japanese, into the
// build's gallery folder (contactpicker.png).
#include "core/foundation/localizer.h"
#include "editing/contacts/contactpickerdialog.h"
#include "editing/contacts/utilselcontact.h"
#include "platform/contacts/vcardfolderbook.h"
#include "tests/editing/editingfixture.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/listrow.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ContactPickerSheet : public EditingTest
{
protected:
    ContactPickerSheet()
    {
        const QByteArray cards[] = {
            "FN:Alice Smith\r\nTEL;TYPE=CELL:+1 (555) 123-4567\r\nTEL;TYPE=WORK:+1 555 987 6543\r\n"
            "EMAIL;TYPE=WORK:alice.smith@example.com\r\nADR;TYPE=WORK:;;1 Main St;Springfield;IL;62701;United States\r\n"
            "URL:https://example.com/alice\r\nIMPP:xmpp:alice@example.org\r\n",
            "N:山田;太郎;;;\r\nTEL;TYPE=cell:090-1234-5678\r\nADR;TYPE=home:;;丸の内1-1;千代田区;東京都;100-0005;日本\r\n",
            "FN:Bartholomew Featherstonehaugh-Cholmondeley of the Very Long Name\r\nEMAIL:bart@example.com\r\n",
            "FN:佐藤 花子\r\nEMAIL:hanako@example.jp\r\n",
            "TEL:03-1234-5678\r\n",
        };
        int n = 0;
        for (const QByteArray &card : cards) {
            QFile file(folder.filePath(QStringLiteral("c%1.vcf").arg(n++)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCARD\r\nVERSION:3.0\r\n" + card + "END:VCARD\r\n");
        }
        standIns.contactBook = std::make_shared<VCardFolderBook>(QStringList{folder.path()});
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ContactPickerSheet, TwoSkinsInEnglishAndJapanese)
{
    QList<QImage> panels;
    QStringList captions;
    for (const SheetSkin &s : kSheetSkins) {
        applySheetSkin(s);
        for (const char *language : {"en", "ja"}) {
            setLanguage(QString::fromLatin1(language));
            UtilSelContact selContact;
            selContact.setTargetViewController(host);
            if (!selContact.showPicker()) {
                ASSERT_TRUE(alerts->choose(L(QStringLiteral("CONTACTS_ACCESS_ALLOW"))));
                ASSERT_TRUE(selContact.showPicker());
            }
            step(NavigationStack::kPresentMs + 50);
            ContactPickerDialog *picker = selContact.picker();
            ASSERT_NE(picker, nullptr);
            SubScreenToolbar *bar = picker->toolbar();
            // The bar where the setting puts it, every item inside it.
            EXPECT_EQ(bar->geometry().top() == 0, s.toolbarAtBottom == 0);
            for (ToolbarItem *item : bar->findChildren<ToolbarItem *>()) {
                if (item->isVisible()) {
                    EXPECT_TRUE(bar->rect().contains(item->geometry())) << item->text().toStdString();
                }
            }
            panels.append(gallery::picture(stack.get()));
            captions.append(QStringLiteral("skin %1, %2: contacts").arg(s.skin).arg(QString::fromLatin1(language)));

            tapRow(picker->list(), {0, 0});
            ASSERT_TRUE(picker->shownContact().has_value());
            panels.append(gallery::picture(stack.get()));
            captions.append(QStringLiteral("skin %1, %2: entries").arg(s.skin).arg(QString::fromLatin1(language)));
            tapWidget(picker->cancelItem());
            step(NavigationStack::kPresentMs + 50);
        }
    }
    EXPECT_TRUE(gallery::saveSheet(QStringLiteral(PLOVIK_GALLERY_DIR "/contactpicker.png"), panels, captions, kPhone));
}
