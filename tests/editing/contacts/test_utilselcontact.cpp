// The contact picker over a host screen, on a fixture folder of vCard files:
// the one-time consent, the picker driven with the mouse, and the posts an
// observer records.
#include "core/foundation/localizer.h"
#include "core/settings/userdefmanager.h"
#include "editing/contacts/contactaccess.h"
#include "editing/contacts/contactpickerdialog.h"
#include "editing/contacts/utilselcontact.h"
#include "platform/contacts/vcardfolderbook.h"
#include "tests/editing/editingfixture.h"
#include "toolkit/controls/subscreentoolbar.h"
#include "toolkit/list/listrow.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The folder book, counting how often it was read.
class CountingBook final : public ContactBook
{
public:
    explicit CountingBook(QStringList roots) : m_book(std::move(roots)) {}
    bool isReadable() const override { return m_book.isReadable(); }
    QList<Contact> contacts() override
    {
        ++reads;
        return m_book.contacts();
    }
    int reads = 0;

private:
    VCardFolderBook m_book;
};

// The question's buttons in the language of the moment.
QString allow()
{
    return L(QStringLiteral("CONTACTS_ACCESS_ALLOW"));
}
QString deny()
{
    return L(QStringLiteral("CONTACTS_ACCESS_DENY"));
}

class UtilSelContactTest : public EditingTest
{
protected:
    UtilSelContactTest()
    {
        write("alice.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Alice Smith\r\nTEL;TYPE=CELL:+1 (555) 123-4567\r\n"
                           "EMAIL;TYPE=WORK:alice@example.com\r\nIMPP:xmpp:alice@example.org\r\n"
                           "URL:https://example.com/alice\r\n"
                           "ADR;TYPE=WORK:;;1 Main St;Springfield;IL;62701;United States\r\nEND:VCARD\r\n");
        write("taro.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:山田;太郎;;;\r\n"
                          "ADR;TYPE=home:;;丸の内1-1;千代田区;東京都;100-0005;日本\r\n"
                          "ADR;TYPE=work:;;丸の内1-1;千代田区;東京都;;\r\nEND:VCARD\r\n");
        write("nameless.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:03-1234-5678\r\nEND:VCARD\r\n");
        standIns.contactBook = book;
    }

    void SetUp() override
    {
        EditingTest::SetUp();
        selContact = std::make_unique<UtilSelContact>();
        selContact->setTargetViewController(host);
    }

    void TearDown() override
    {
        selContact.reset();
        EditingTest::TearDown();
    }

    void write(const QString &name, const QByteArray &data)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // The first use: the question, answered.
    void consent(const QString &answer)
    {
        ASSERT_FALSE(selContact->showPicker());
        ASSERT_EQ(alerts->count(), 1);
        ASSERT_TRUE(alerts->choose(answer));
    }

    // Shows the picker and lets it slide in.
    ContactPickerDialog *show()
    {
        EXPECT_TRUE(selContact->showPicker());
        step(NavigationStack::kPresentMs + 50);
        ContactPickerDialog *picker = selContact->picker();
        EXPECT_NE(picker, nullptr);
        EXPECT_EQ(stack->presentedScreen(), picker);
        return picker;
    }

    static QString rowText(ContactPickerDialog *picker, int row)
    {
        ListRow *widget = picker->list()->rowWidget({0, row});
        const auto labels = widget ? widget->findChildren<QLabel *>() : QList<QLabel *>();
        return labels.isEmpty() ? QString() : labels.last()->text();
    }

    // Taps the contact shown as name, then its entry with that caption.
    void choose(ContactPickerDialog *picker, const QString &name, const QString &caption)
    {
        int contact = -1;
        for (int row = 0; row < picker->list()->numberOfRows(0); ++row) {
            if (rowText(picker, row) == name)
                contact = row;
        }
        ASSERT_GE(contact, 0) << name.toStdString();
        tapRow(picker->list(), {0, contact});
        ASSERT_EQ(picker->shownContact(), contact);
        const QList<ContactProperty> entries =
            ContactPickerDialog::offeredEntries(VCardFolderBook({folder.path()}).contacts().value(contact));
        for (int row = 0; row < entries.size(); ++row) {
            if (ContactPickerDialog::captionOf(entries.at(row)) == caption) {
                tapRow(picker->list(), {0, row});
                return;
            }
        }
        FAIL() << "no entry " << caption.toStdString();
    }

    QList<QVariantMap> done() const { return postsNamed(PostNames::Notif_SelContact_Done); }
    QList<QVariantMap> cancels() const { return postsNamed(PostNames::Notif_SelContact_Cancel); }

    QTemporaryDir folder;
    std::shared_ptr<CountingBook> book = std::make_shared<CountingBook>(QStringList{folder.path()});
    std::unique_ptr<UtilSelContact> selContact;
};

TEST_F(UtilSelContactTest, TheFirstUseAsksOnceAndShowsNothingThenYesShowsThePicker)
{
    EXPECT_EQ(ContactAccess::authorizationStatus(), ContactAccess::Status::NotDetermined);
    EXPECT_FALSE(selContact->showPicker());
    ASSERT_EQ(alerts->count(), 1);
    EXPECT_EQ(alerts->titles(), (QStringList{"Don't Allow", "Allow"}));
    EXPECT_EQ(alerts->last().title, "Access to your contacts");
    // Asked again while the question is up: no second question.
    EXPECT_FALSE(selContact->showPicker());
    EXPECT_EQ(alerts->count(), 1);
    EXPECT_EQ(selContact->picker(), nullptr);
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    EXPECT_EQ(book->reads, 0);
    EXPECT_TRUE(posts.isEmpty());

    // Yes: nothing more happens now; the next use shows the picker.
    ASSERT_TRUE(alerts->choose(allow()));
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    ContactPickerDialog *picker = show();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(book->reads, 1);
    EXPECT_EQ(alerts->count(), 0);
    EXPECT_EQ(picker->list()->numberOfRows(0), 3);
    EXPECT_EQ(rowText(picker, 0), "Alice Smith");
    EXPECT_EQ(rowText(picker, 1), "山田 太郎");
    EXPECT_EQ(rowText(picker, 2), "No name");

    // The answer is kept for the next start.
    relaunch();
    EXPECT_EQ(ContactAccess::authorizationStatus(), ContactAccess::Status::Authorized);
}

TEST_F(UtilSelContactTest, NoIsRespectedNothingIsShownAndNoFileRead)
{
    consent(deny());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(selContact->showPicker());
        EXPECT_EQ(alerts->count(), 0) << "asked once only";
        EXPECT_EQ(stack->presentedScreen(), nullptr);
    }
    EXPECT_EQ(book->reads, 0);
    EXPECT_TRUE(posts.isEmpty());
    relaunch();
    EXPECT_EQ(ContactAccess::authorizationStatus(), ContactAccess::Status::Denied);
}

TEST_F(UtilSelContactTest, AnUnreadableFolderIsRestrictedAndAMissingTargetShowsNothing)
{
    consent(allow());
    ASSERT_TRUE(folder.remove());
    EXPECT_EQ(ContactAccess::authorizationStatus(), ContactAccess::Status::Restricted);
    EXPECT_FALSE(selContact->showPicker());
    EXPECT_EQ(alerts->count(), 0);
    EXPECT_EQ(book->reads, 0);

    UtilSelContact alone;
    EXPECT_EQ(alone.targetViewController(), nullptr);
    EXPECT_FALSE(alone.showPicker());
    EXPECT_EQ(stack->presentedScreen(), nullptr);
}

TEST_F(UtilSelContactTest, APhoneEntryPostsThePrefixAndNameWithTheDigitsAsPlace)
{
    setLanguage("ja");
    consent(allow());
    ContactPickerDialog *picker = show();
    ASSERT_NE(picker, nullptr);
    choose(picker, "Alice Smith", "電話 · cell");
    ASSERT_EQ(done().size(), 1);
    const QVariantMap info = done().first();
    EXPECT_EQ(info.value("title").toString(), "【連絡】Alice Smith");
    EXPECT_FALSE(info.value("title").toString().contains("ACTION_ADDRESS_CALL"));
    EXPECT_EQ(info.value("place").toString(), "+15551234567");
    EXPECT_EQ(info.value("url"), info.value("place"));
    EXPECT_TRUE(cancels().isEmpty());

    // Its buttons are off after the first result; it slides away by itself.
    EXPECT_TRUE(picker->hasResult());
    EXPECT_FALSE(picker->cancelItem()->isEnabled());
    QPointer<ContactPickerDialog> gone = picker;
    step(NavigationStack::kPresentMs + 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    EXPECT_EQ(done().size(), 1);
}

TEST_F(UtilSelContactTest, EveryKindOfEntryInThePartsOrder)
{
    consent(allow());
    const struct
    {
        const char *language;
        const char *name;
        const char *caption;
        const char *title;
        const char *place;
    } cases[] = {
        {"en", "Alice Smith", "e-mail · work", "[Mail] Alice Smith", "alice@example.com"},
        {"en", "Alice Smith", "message · xmpp", "[Message] Alice Smith", "alice@example.org"},
        {"en", "Alice Smith", "web", "[Web] Alice Smith", "https://example.com/alice"},
        // The address table: street, city, state except for 日本, and
        // without a country by the first language.
        {"en", "Alice Smith", "address · work", "[Visit] Alice Smith", "1 Main StSpringfieldIL"},
        {"ja", "Alice Smith", "住所 · work", "【訪問】Alice Smith", "1 Main StSpringfieldIL"},
        {"en", "山田 太郎", "address · home", "[Visit] 山田 太郎", "東京都千代田区丸の内1-1"},
        {"ja", "山田 太郎", "住所 · work", "【訪問】山田 太郎", "東京都千代田区丸の内1-1"},
        {"en", "山田 太郎", "address · work", "[Visit] 山田 太郎", "丸の内1-1千代田区東京都"},
        // No name: the prefix alone.
        {"ja", "名前なし", "電話", "【連絡】", "0312345678"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.caption);
        setLanguage(QString::fromLatin1(c.language));
        posts.clear();
        ContactPickerDialog *picker = show();
        ASSERT_NE(picker, nullptr);
        choose(picker, QString::fromUtf8(c.name), QString::fromUtf8(c.caption));
        ASSERT_EQ(done().size(), 1);
        EXPECT_EQ(done().first().value("title").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(done().first().value("place").toString(), QString::fromUtf8(c.place));
        EXPECT_EQ(done().first().value("url"), done().first().value("place"));
        step(NavigationStack::kPresentMs + 50);
    }
}

TEST_F(UtilSelContactTest, CancelPostsTheCancelWithoutDetailsOnce)
{
    consent(allow());
    ContactPickerDialog *picker = show();
    ASSERT_NE(picker, nullptr);
    tapRow(picker->list(), {0, 0});
    ASSERT_TRUE(picker->shownContact().has_value());
    // Back to the contacts, then Cancel.
    ASSERT_TRUE(picker->backItem()->isVisible());
    tapWidget(picker->backItem());
    EXPECT_FALSE(picker->shownContact().has_value());
    tapWidget(picker->cancelItem());
    ASSERT_EQ(cancels().size(), 1);
    EXPECT_TRUE(cancels().first().isEmpty());
    EXPECT_TRUE(done().isEmpty());
    // A second click while it slides away does nothing.
    tapWidget(picker->cancelItem());
    EXPECT_EQ(cancels().size(), 1);
    step(NavigationStack::kPresentMs + 50);
    EXPECT_EQ(stack->presentedScreen(), nullptr);
}

TEST_F(UtilSelContactTest, EscapeCancelsAndAnEntryOfAnUnexpectedKindKeepsWhatWasTyped)
{
    consent(allow());
    ContactPickerDialog *picker = show();
    ASSERT_NE(picker, nullptr);
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(cancels().size(), 1);

    // Nothing the event could take: the cancel, not empty texts.
    posts.clear();
    selContact->contactPickerDidSelectContactProperty({"Bob", {}}, {ContactProperty::Kind::Other, "", QStringLiteral("x")});
    EXPECT_EQ(cancels().size(), 1);
    EXPECT_TRUE(done().isEmpty());
}

TEST_F(UtilSelContactTest, PreferredJapaneseIsTheFirstLanguageExactly)
{
    const std::pair<QStringList, bool> cases[] = {
        {{"ja"}, true}, {{"ja-JP"}, true}, {{"ja-JP", "en"}, true}, {{"en", "ja"}, false},
        {{"ja_JP"}, false}, {{"ja-Kana"}, false}, {{}, false},
    };
    for (const auto &[languages, ja] : cases) {
        setPreferredLanguages(languages);
        EXPECT_EQ(selContact->isPreferredJa(), ja) << languages.join(',').toStdString();
    }
}

} // namespace
