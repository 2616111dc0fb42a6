// What a chosen contact entry makes of an event's title and place.
#include "editing/contacts/contactentrytexts.h"

#include <gtest/gtest.h>

namespace {

using Kind = ContactProperty::Kind;

const ContactEntryTexts::TextLookup kEmptyTable = [](const QString &) { return std::nullopt; };

TEST(ContactEntryTexts, AddressesInTheOrderOfTheirCountry)
{
    const PostalAddress tokyo{"丸の内1-1", "千代田区", "東京都", "100-0005", "日本"};
    const PostalAddress springfield{"1 Main St", "Springfield", "IL", "62701", "United States"};
    PostalAddress noCountry = tokyo;
    noCountry.country.clear();
    const struct
    {
        const char *what;
        PostalAddress address;
        bool preferJa;
        const char *place;
    } cases[] = {
        {"日本", tokyo, false, "東京都千代田区丸の内1-1"},
        {"United States", springfield, true, "1 Main StSpringfieldIL"},
        {"no country, ja", noCountry, true, "東京都千代田区丸の内1-1"},
        {"no country, en", noCountry, false, "丸の内1-1千代田区東京都"},
        {"empty", PostalAddress{}, true, ""},
    };
    const Contact contact{"山田 太郎", {}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto texts = ContactEntryTexts::of(contact, {Kind::PostalAddress, "home", c.address}, c.preferJa, kEmptyTable);
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(texts->place, QString::fromUtf8(c.place));
        EXPECT_EQ(texts->title, "【訪問】山田 太郎");
    }
}

TEST(ContactEntryTexts, EachKindItsPrefixAndPlace)
{
    const struct
    {
        ContactProperty entry;
        const char *title;
        const char *place;
    } cases[] = {
        {{Kind::PhoneNumber, "mobile", QStringLiteral("+81 (90) 1234-5678")}, "【連絡】Alice", "+819012345678"},
        {{Kind::PhoneNumber, "", QStringLiteral("call me")}, "【連絡】Alice", ""},
        {{Kind::InstantMessageAddress, "xmpp", QStringLiteral("alice@example.org")}, "【メッセージ】Alice", "alice@example.org"},
        {{Kind::EmailAddress, "", QStringLiteral("alice@example.com")}, "【メール】Alice", "alice@example.com"},
        {{Kind::UrlAddress, "", QStringLiteral("https://example.com/%1")}, "【閲覧】Alice", "https://example.com/%1"},
    };
    const Contact alice{"Alice", {}};
    for (const auto &c : cases) {
        const auto texts = ContactEntryTexts::of(alice, c.entry, false, kEmptyTable);
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(texts->title, QString::fromUtf8(c.title));
        EXPECT_EQ(texts->place, QString::fromUtf8(c.place));
    }
    // A name that looks like a format stays as it is.
    const auto format = ContactEntryTexts::of({"%1 %@ %n", {}}, cases[3].entry, false, kEmptyTable);
    EXPECT_EQ(format->title, "【メール】%1 %@ %n");
}

TEST(ContactEntryTexts, TheTablesTextWinsOverTheFallback)
{
    const auto table = [](const QString &key) -> std::optional<QString> {
        if (key == "ACTION_ADDRESS_MAIL")
            return QStringLiteral("Mail: ");
        return std::nullopt;
    };
    const Contact bob{"Bob", {}};
    EXPECT_EQ(ContactEntryTexts::of(bob, {Kind::EmailAddress, "", QStringLiteral("b@x")}, false, table)->title, "Mail: Bob");
    EXPECT_EQ(ContactEntryTexts::of(bob, {Kind::UrlAddress, "", QStringLiteral("u")}, false, table)->title, "【閲覧】Bob");
    // No name: the prefix alone.
    EXPECT_EQ(ContactEntryTexts::of({}, {Kind::EmailAddress, "", QStringLiteral("b@x")}, false, table)->title, "Mail: ");
}

TEST(ContactEntryTexts, AnEntryOfAnUnexpectedKindMakesNothing)
{
    const Contact bob{"Bob", {}};
    EXPECT_FALSE(ContactEntryTexts::of(bob, {Kind::Other, "", QStringLiteral("x")}, false, kEmptyTable));
    EXPECT_FALSE(ContactEntryTexts::of(bob, {Kind::PhoneNumber, "", PostalAddress{"s", "", "", "", ""}}, false, kEmptyTable));
    EXPECT_FALSE(ContactEntryTexts::of(bob, {Kind::PostalAddress, "", QStringLiteral("a street")}, false, kEmptyTable));
}

} // namespace
