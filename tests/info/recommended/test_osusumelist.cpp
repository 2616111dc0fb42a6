// The recommended-apps list document: entries in the document's order
// without the left-out one, only objects and texts kept, error objects and
// other replies refused; the shuffle, the language choice and the stored copy.

#include "info/recommended/osusumelist.h"

#include "tests/support/environmentfixture.h"

#include <gtest/gtest.h>

namespace {

QStringList keysOf(const QList<OsusumeEntry> &entries)
{
    QStringList keys;
    for (const OsusumeEntry &entry : entries)
        keys << entry.key;
    return keys;
}

TEST(OsusumeList, EntriesKeepTheDocumentsOrderWithoutTheLeftOutOne)
{
    const QByteArray body = R"({"zeta": {"ja": {"name": "Z"}}, "alpha": {"en": {"name": "A"}},
                                "mid": {"fr": {"name": "M"}, "de": {"name": "D"}}})";
    EXPECT_EQ(keysOf(*OsusumeList::parse(body, {})), (QStringList{"zeta", "alpha", "mid"}));
    for (const char *left : {"zeta", "alpha", "mid"}) {
        QStringList expected{"zeta", "alpha", "mid"};
        expected.removeOne(QString::fromLatin1(left));
        EXPECT_EQ(keysOf(*OsusumeList::parse(body, QString::fromLatin1(left))), expected) << left;
    }
    // The languages of an entry stay in their order too.
    const OsusumeEntry mid = OsusumeList::parse(body, {})->at(2);
    ASSERT_EQ(mid.languages.size(), 2);
    EXPECT_EQ(mid.languages[0].first, "fr");
    EXPECT_EQ(mid.languages[1].first, "de");
}

TEST(OsusumeList, OnlyObjectsAndTextsAreKept)
{
    const QByteArray body = R"({"a": 5, "b": ["x"], "c": {"ja": "text", "en": {"name": 7, "desc": "D",
                                "url": null, "icon": ["i"]}}, "d": {"ja": {"name": "N \"q\" \u00e9"}}})";
    const QList<OsusumeEntry> entries = *OsusumeList::parse(body, {});
    ASSERT_EQ(keysOf(entries), (QStringList{"c", "d"}));
    ASSERT_EQ(entries[0].languages.size(), 1);
    EXPECT_EQ(entries[0].languages[0].first, "en");
    EXPECT_EQ(entries[0].languages[0].second, (OsusumeTexts{{}, {}, "D", {}}));
    EXPECT_EQ(entries[1].languages[0].second.name, QString::fromUtf8("N \"q\" é"));
}

TEST(OsusumeList, WhatIsNoListDocument)
{
    const struct
    {
        const char *body;
        bool list;
        int entries;
    } cases[] = {
        {"<html><body>Service down</body></html>", false, 0},
        {"", false, 0},
        {"[{\"ja\": {}}]", false, 0},
        {"\"text\"", false, 0},
        {"{\"error\": \"unknown member\"}", false, 0},
        {"{\"error\": {\"ja\": {}}, \"a\": {\"ja\": {}}}", false, 0},
        {"{\"a\": {\"ja\": {}}", false, 0},
        {"{}", true, 0},
        {"{\"a\": 1}", true, 0},
        {"{\"a\": {}}", true, 1},
    };
    for (const auto &c : cases) {
        const auto parsed = OsusumeList::parse(QByteArray(c.body), {});
        EXPECT_EQ(parsed.has_value(), c.list) << c.body;
        if (parsed) {
            EXPECT_EQ(parsed->size(), c.entries) << c.body;
        }
    }
}

TEST(OsusumeList, TheShuffleExchangesFromTheLastPositionDown)
{
    auto entries = [](const QStringList &keys) {
        QList<OsusumeEntry> list;
        for (const QString &key : keys)
            list.append({key, {}});
        return list;
    };
    const struct
    {
        QStringList before;
        QList<int> picks; // what each call answers, in order
        QStringList after;
        QList<int> bounds; // what each call was asked
    } cases[] = {
        {{}, {}, {}, {}},
        {{"a"}, {}, {"a"}, {}},
        {{"a", "b", "c"}, {0, 0}, {"b", "c", "a"}, {3, 2}},
        {{"a", "b", "c"}, {2, 1}, {"a", "b", "c"}, {3, 2}},
        {{"a", "b", "c", "d"}, {1, 2, 0}, {"d", "a", "c", "b"}, {4, 3, 2}},
    };
    for (const auto &c : cases) {
        QList<OsusumeEntry> list = entries(c.before);
        QList<int> bounds;
        qsizetype call = 0;
        OsusumeList::shuffle(list, [&](int bound) {
            bounds << bound;
            return c.picks.value(call++);
        });
        EXPECT_EQ(keysOf(list), c.after) << c.before.join(',').toStdString();
        EXPECT_EQ(bounds, c.bounds) << c.before.join(',').toStdString();
    }
}

TEST(OsusumeList, TheLanguageIsLowerCaseThenUpperCaseThenTheFirstListed)
{
    auto entry = [](const QStringList &codes) {
        OsusumeEntry e{"k", {}};
        for (const QString &code : codes)
            e.languages.append({code, {{}, code, {}, {}}});
        return e;
    };
    const struct
    {
        const char *device;
        QStringList codes;
        const char *chosen;
    } cases[] = {
        {"ja", {"en", "ja"}, "ja"},  {"ja", {"en", "JA"}, "JA"},   {"ja", {"JA", "ja"}, "ja"},
        {"ja", {"en", "fr"}, "en"},  {"ja", {"fr", "en"}, "fr"},   {"en", {"ja", "EN"}, "EN"},
        {"pt", {"de"}, "de"},         {"ja", {}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OsusumeList::textsFor(entry(c.codes), QString::fromLatin1(c.device)).name, QString::fromLatin1(c.chosen))
            << c.device << " in " << c.codes.join(',').toStdString();
}

class OsusumeLanguage : public EnvironmentTest
{
};

TEST_F(OsusumeLanguage, TheDeviceLanguageIsTheFirstPreferredWithoutItsRegion)
{
    const struct
    {
        QStringList preferred;
        const char *code;
    } cases[] = {{{"ja"}, "ja"}, {{"ja-JP", "en"}, "ja"}, {{"en_GB"}, "en"}, {{"pt-BR", "ja"}, "pt"}};
    for (const auto &c : cases) {
        setPreferredLanguages(c.preferred);
        EXPECT_EQ(OsusumeList::deviceLanguageCode(), QString::fromLatin1(c.code));
    }
}

TEST(OsusumeList, TheStoredCopyComesBackAsItWas)
{
    const QList<OsusumeEntry> entries{
        {"b", {{"ja", {"https://i/b.png", "B", "desc", "https://b"}}, {"en", {{}, "Bee", {}, {}}}}},
        {"a", {}},
    };
    EXPECT_EQ(OsusumeList::fromStored(OsusumeList::toStored(entries)), entries);
    // Whatever is not of the stored shape is left out.
    const QVariantList odd{5, QVariantMap{{"key", "x"}, {"languages", QVariantList{7, QVariantMap{{"code", "ja"}}}}}};
    const QList<OsusumeEntry> read = OsusumeList::fromStored(odd);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].key, "x");
    ASSERT_EQ(read[0].languages.size(), 1);
    EXPECT_EQ(read[0].languages[0].first, "ja");
    EXPECT_TRUE(OsusumeList::fromStored(QVariant("text")).isEmpty());
}

} // namespace
