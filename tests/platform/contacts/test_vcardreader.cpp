// vCard files as outside input: the reader on a table of cards, and the
// folder book on a fixture folder with files it must skip.
#include "platform/contacts/vcardfolderbook.h"
#include "platform/contacts/vcardreader.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Kind = ContactProperty::Kind;

QByteArray card(const char *body)
{
    return QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\n") + body + "END:VCARD\r\n";
}

// Kind, label and text of each entry, "|"-separated; an address as its parts.
QStringList entries(const Contact &contact)
{
    QStringList out;
    for (const ContactProperty &p : contact.properties) {
        QString value = p.text();
        if (const PostalAddress *a = p.address())
            value = QStringList{a->street, a->city, a->state, a->postalCode, a->country}.join(QLatin1Char('/'));
        out << QStringLiteral("%1|%2|%3").arg(int(p.kind)).arg(p.label, value);
    }
    return out;
}

TEST(VCardReader, ReadsNamesAndEntries)
{
    const struct
    {
        const char *what;
        QByteArray data;
        QString name;
        QStringList entries;
    } cases[] = {
        {"plain 3.0", card("FN:Alice Smith\r\nTEL;TYPE=CELL:+1 (555) 123-4567\r\nEMAIL;TYPE=INTERNET,WORK:a@example.com\r\n"),
         "Alice Smith", {"0|cell|+1 (555) 123-4567", "1|work|a@example.com"}},
        {"folded lines, CRLF and LF, blank or tab",
         "BEGIN:VCARD\nVERSION:4.0\r\nFN:Alice\r\n  Smith\r\nNOTE:x\nURL:https://exa\r\n\tmple.com/a\r\nEND:VCARD\r\n",
         "Alice Smith", {"3||https://example.com/a"}},
        {"escapes", card("FN:Smith\\, Alice\\; Jr.\\nsecond\\\\line\r\n"), "Smith, Alice; Jr. second\\line", {}},
        {"no FN: the name from N", card("N:Smith;Alice;B.;Dr.;\r\n"), "Dr. Alice B. Smith", {}},
        {"no FN, Japanese N: family name first", card("N:山田;太郎;;;\r\n"), "山田 太郎", {}},
        {"neither FN nor N", card("TEL:03-1234-5678\r\n"), "", {"0||03-1234-5678"}},
        {"address parts, escaped commas kept",
         card("ADR;TYPE=HOME:;;丸の内1-1;千代田区;東京都;100-0005;日本\r\nADR:;;1 Main St\\, Apt 2;Springfield;IL;62701;United States\r\n"),
         "", {"2|home|丸の内1-1/千代田区/東京都/100-0005/日本", "2||1 Main St, Apt 2/Springfield/IL/62701/United States"}},
        {"4.0 phone and instant messages without their schemes",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob\r\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+44-20-7946-0958\r\n"
         "IMPP;PREF=1:xmpp:bob@example.org\r\nIMPP;X-SERVICE-TYPE=Skype:skype:bob.b?call\r\nX-JABBER:bob@jabber.org\r\nEND:VCARD\r\n",
         "Bob", {"0|home|+44-20-7946-0958", "4|xmpp|bob@example.org", "4|skype|bob.b", "4|jabber|bob@jabber.org"}},
        {"groups and parameters with quotes and colons",
         card("item1.EMAIL;TYPE=\"a:b;c\":x@example.com\r\nitem1.X-ABLabel:_$!<Other>!$_\r\nFN:X\r\n"), "X",
         {"1|a:b;c|x@example.com"}},
        {"pictures, binary and embedded values skipped unread",
         card("FN:P\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n AAAQABAAD\r\nLOGO;VALUE=uri:https://example.com/l.png\r\n"
              "URL:data:text/html,<b>x</b>\r\nEMAIL;ENCODING=QUOTED-PRINTABLE:=41@example.com\r\nSOUND:x\r\nKEY:y\r\n"),
         "P", {}},
        {"a byte-order mark and lines before the card", "\xEF\xBB\xBFjunk line\r\n" + card("FN:M\r\n"), "M", {}},
        {"only the first card", card("FN:First\r\n") + card("FN:Second\r\n"), "First", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const VCardReader::Result read = VCardReader::read(c.data);
        ASSERT_TRUE(read.contact.has_value()) << read.error.toStdString();
        EXPECT_EQ(read.contact->fullName, c.name);
        EXPECT_EQ(entries(*read.contact), c.entries);
    }
}

TEST(VCardReader, RefusesMalformedCards)
{
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", ""},
        {"no card", "FN:Alice\r\nTEL:1\r\n"},
        {"no end", "BEGIN:VCARD\r\nFN:Alice\r\n"},
        {"a card inside a card", "BEGIN:VCARD\r\nBEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nEND:VCARD\r\n"},
        {"a line without a name inside", "BEGIN:VCARD\r\nFN:A\r\nno colon here\r\nEND:VCARD\r\n"},
        {"an END of something else", "BEGIN:VCARD\r\nFN:A\r\nEND:VCALENDAR\r\n"},
        {"binary garbage", QByteArray("\x00\x01\xff\xfe:\x00", 6)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const VCardReader::Result read = VCardReader::read(c.data);
        EXPECT_FALSE(read.contact.has_value());
        EXPECT_FALSE(read.error.isEmpty());
    }
}

TEST(VCardReader, BoundsLinesPropertiesAndValues)
{
    // Too many properties: refused.
    QByteArray many;
    for (int i = 0; i <= VCardReader::kMaxProperties; ++i)
        many += "NOTE:x\r\n";
    EXPECT_FALSE(VCardReader::read(card(many)).contact.has_value());

    // An overlong line (however folded) is dropped; the rest is read.
    QByteArray folded = "NOTE:";
    for (int i = 0; i < 2000; ++i)
        folded += QByteArray(60, 'x') + "\r\n ";
    folded += "end\r\nFN:Kept\r\n";
    const VCardReader::Result read = VCardReader::read(card(folded));
    ASSERT_TRUE(read.contact.has_value());
    EXPECT_EQ(read.contact->fullName, "Kept");

    // A long value is cut.
    const VCardReader::Result cut = VCardReader::read(card("EMAIL:" + QByteArray(5000, 'a') + "\r\n"));
    ASSERT_TRUE(cut.contact.has_value());
    EXPECT_EQ(cut.contact->properties.value(0).text().size(), VCardReader::kMaxValueLength);
}

TEST(ContactProperty, PhoneDigitsAreTheNumberAsDialled)
{
    const std::pair<const char *, const char *> cases[] = {
        {"+1 (555) 123-4567", "+15551234567"}, {"03-1234-5678", "0312345678"}, {"tel:+81-3-1234-5678;ext=9", "+81312345678"},
        {"０９０－１２３４", "0901234"}, {"*67 555#", "*67555#"}, {"1+2", "12"}, {"", ""}, {"phone", ""},
    };
    for (const auto &[number, digits] : cases)
        EXPECT_EQ(ContactProperty::phoneDigits(QString::fromUtf8(number)), QString::fromUtf8(digits)) << number;
}

class VCardFolderBookTest : public ::testing::Test
{
protected:
    void write(const QString &relative, const QByteArray &data)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QStringList names(const QList<Contact> &contacts)
    {
        QStringList out;
        for (const Contact &c : contacts)
            out << c.fullName;
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(VCardFolderBookTest, ReadsEveryBookAndSkipsBadFilesWithOneWarningEach)
{
    write("zoe.vcf", card("FN:Zoe\r\n"));
    write("work/bob.vcf", card("FN:bob\r\n"));
    write("work/anna.VCF", card("FN:Anna\r\n"));
    write("work/noname.vcf", card("TEL:1\r\n"));
    write("work/notes.txt", card("FN:Not a contact file\r\n"));
    write("work/broken.vcf", "BEGIN:VCARD\r\nFN:Broken\r\n");
    write("huge.vcf", card("FN:Huge\r\nNOTE:" + QByteArray(VCardFolderBook::kMaxFileBytes, 'x') + "\r\n"));
    write("deep/deeper/carl.vcf", card("FN:Carl\r\n"));
    ASSERT_TRUE(QFile::link(dir.filePath("zoe.vcf"), dir.filePath("link.vcf")));

    VCardFolderBook book({dir.path()});
    EXPECT_TRUE(book.isReadable());
    LogCapture log;
    const QList<Contact> contacts = book.contacts();
    // Sorted by name whatever the case, nameless last; one book level deep.
    EXPECT_EQ(names(contacts), (QStringList{"Anna", "bob", "Zoe", ""}));
    const QStringList warnings = log.messages();
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.filter("broken.vcf").size() == 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.filter("huge.vcf").size() == 1) << warnings.join('\n').toStdString();
}

TEST_F(VCardFolderBookTest, AnUnreadableOwnFolderIsRestricted)
{
    VCardFolderBook missing({dir.filePath("gone")});
    EXPECT_FALSE(missing.isReadable());
    EXPECT_TRUE(missing.contacts().isEmpty());
    EXPECT_FALSE(VCardFolderBook({}).isReadable());

    write("own/a.vcf", card("FN:A\r\n"));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("own"), QFileDevice::WriteOwner));
    VCardFolderBook locked({dir.filePath("own")});
    const bool root = ::geteuid() == 0;
    if (!root) {
        EXPECT_FALSE(locked.isReadable());
        EXPECT_TRUE(locked.contacts().isEmpty());
    }
    QFile::setPermissions(dir.filePath("own"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(VCardFolderBookRoots, TheOwnFolderFirstThenAbsoluteExistingFolders)
{
    QTemporaryDir other;
    const QStringList roots = VCardFolderBook::roots(other.path() + ":relative/path:/no/such/folder:" + other.path());
    ASSERT_EQ(roots.size(), 2);
    EXPECT_TRUE(roots.first().endsWith("/contacts"));
    EXPECT_EQ(roots.last(), QDir::cleanPath(other.path()));
}

} // namespace
