#include "platform/plist/libplistcodec.h"
#include "platform/plist/plistbounds.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray bigEndian(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// Binary property lists made by hand: objects already encoded, references of
// four bytes. A dictionary's references are its keys, then its values.
QByteArray container(int type, const std::vector<quint32> &refs)
{
    const std::size_t entries = type == 0xD ? refs.size() / 2 : refs.size();
    QByteArray object;
    if (entries < 15) {
        object += char((type << 4) | int(entries));
    } else {
        object += char((type << 4) | 0x0F);
        object += char(0x12);
        object += bigEndian(entries, 4);
    }
    for (const quint32 ref : refs)
        object += bigEndian(ref, 4);
    return object;
}

QByteArray ascii(const QByteArray &text)
{
    return char(0x50 | text.size()) + text;
}

QByteArray binaryPlist(const std::vector<QByteArray> &objects)
{
    QByteArray data = "bplist00";
    std::vector<quint32> offsets;
    for (const QByteArray &object : objects) {
        offsets.push_back(quint32(data.size()));
        data += object;
    }
    const quint64 table = quint64(data.size());
    for (const quint32 offset : offsets)
        data += bigEndian(offset, 4);
    data += QByteArray(6, '\0');
    data += char(4);
    data += char(4);
    data += bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(table, 8);
    return data;
}

// A dictionary whose entry "k" holds arrays nested depth deep; entry "a" is
// a plain text.
QByteArray nestedXml(int depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>a</key><string>*</string><key>k</key>"
           + QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth) + "</dict></plist>\n";
}

QByteArray nestedBinary(int depth)
{
    std::vector<QByteArray> objects = {container(0xD, {1, 2, 3, 4}), ascii("a"), ascii("k"), ascii("*")};
    for (int level = 0; level < depth; ++level) {
        const quint32 next = quint32(objects.size() + 1);
        objects.push_back(level + 1 < depth ? container(0xA, {next}) : container(0xA, {}));
    }
    return binaryPlist(objects);
}

// The dictionary as libplist itself writes it.
QByteArray libplistXml(const QMap<QString, QString> &dictionary)
{
    plist_t root = plist_new_dict();
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it)
        plist_dict_set_item(root, it.key().toUtf8().constData(), plist_new_string(it.value().toUtf8().constData()));
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    QByteArray text(xml, qsizetype(length));
    plist_to_xml_free(xml);
    plist_free(root);
    return text;
}

} // namespace

TEST(LibplistCodec, AStringDictionaryIsWrittenAsLibplistWritesItAndReadsBack)
{
    QMap<QString, QString> many;
    for (int i = 0; i < 700; ++i)
        many.insert(QStringLiteral("20260304_09:%1:00 cal:uid-%2").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i),
                    QString::number(i % 3));
    const QMap<QString, QString> cases[] = {
        {},
        {{QStringLiteral("20240315_14:30:00 :A&<B>"), QStringLiteral("*")}},
        {{QString(), QString()}, {QStringLiteral("a&amp;\"'\t]]>"), QStringLiteral("<![CDATA[x]]>")}},
        {{QStringLiteral("20240315 cal:Ä チェック \U0001F600"), QStringLiteral("12")}},
        many,
    };
    const LibplistCodec codec;
    for (const QMap<QString, QString> &dictionary : cases) {
        SCOPED_TRACE(dictionary.size());
        const QByteArray written = codec.encodeStringDictionary(dictionary);
        EXPECT_EQ(written, libplistXml(dictionary));
        EXPECT_EQ(codec.decodeStringDictionary(written), dictionary);
    }
}

TEST(LibplistCodec, BinaryListsWithSharedObjectsAreRead)
{
    // As common writers make them: one object for the value every entry shares.
    const QByteArray data = binaryPlist({container(0xD, {1, 2, 3, 3}), ascii("20240315 c:A"), ascii("20240315 c:B"),
                                         ascii("*")});
    const auto table = LibplistCodec().decodeStringDictionary(data);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(*table, (QMap<QString, QString>{{"20240315 c:A", "*"}, {"20240315 c:B", "*"}}));
}

TEST(LibplistCodec, NestingWithinTheBoundIsReadAndDeeperIsRefusedWithoutACrash)
{
    // 200,000 levels crash libplist itself (its parse and free recurse).
    const struct
    {
        const char *name;
        QByteArray data;
        bool read;
    } cases[] = {
        {"xml, 20 levels", nestedXml(20), true},
        {"xml, 200,000 levels", nestedXml(200000), false},
        {"xml, 200,000 levels behind comments", "<!-- </array> -->" + nestedXml(200000), false},
        {"binary, 20 levels", nestedBinary(20), true},
        {"binary, 200,000 levels", nestedBinary(200000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = LibplistCodec().decodeStringDictionary(c.data);
        EXPECT_EQ(table.has_value(), c.read);
        if (table) {
            EXPECT_EQ(*table, (QMap<QString, QString>{{"a", "*"}}));
        }
    }
}

TEST(PlistBounds, BinaryListsThatWouldMultiplyOrLoopAreRefused)
{
    // Each array holds the next one twice: 40 levels are 2^40 nodes once
    // every reference is copied out.
    std::vector<QByteArray> shared = {container(0xD, {1, 2}), ascii("k")};
    for (int level = 0; level < 40; ++level)
        shared.push_back(container(0xA, {quint32(shared.size() + 1), quint32(shared.size() + 1)}));
    shared.push_back(ascii("*"));
    EXPECT_FALSE(PlistBounds::withinBounds(binaryPlist(shared)));

    const QByteArray loop = binaryPlist({container(0xD, {1, 2}), ascii("k"), container(0xA, {3}),
                                         container(0xA, {2})});
    EXPECT_FALSE(PlistBounds::withinBounds(loop));
    EXPECT_FALSE(LibplistCodec().decodeStringDictionary(loop).has_value());

    const QByteArray outOfRange = binaryPlist({container(0xD, {1, 7}), ascii("k")});
    EXPECT_FALSE(PlistBounds::withinBounds(outOfRange));
    EXPECT_FALSE(PlistBounds::withinBounds(QByteArray("bplist00") + QByteArray(10, '\xff')));
}
