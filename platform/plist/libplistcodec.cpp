#include "platform/plist/libplistcodec.h"

#include "core/foundation/plainasciiprefix.h"
#include "platform/plist/plistbounds.h"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

struct PlistDeleter
{
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistDeleter>;

struct CharsDeleter
{
    void operator()(char *text) const { std::free(text); }
};
using Chars = std::unique_ptr<char, CharsDeleter>;

QByteArray toXml(plist_t root)
{
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    QByteArray result(xml, xml ? qsizetype(length) : 0);
    if (xml)
        plist_to_xml_free(xml);
    return result;
}

QByteArray encodeThroughLibplist(const QMap<QString, QString> &dictionary)
{
    PlistPtr root(plist_new_dict());
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        plist_dict_set_item(root.get(), it.key().toUtf8().constData(),
                            plist_new_string(it.value().toUtf8().constData()));
    }
    return toXml(root.get());
}

// The document around a dictionary as libplist writes it (declaration,
// document type, plist element), taken once from an empty one.
struct Frame
{
    QByteArray head;
    QByteArray tail;
    bool valid = false;
};

const Frame &frame()
{
    static const Frame made = [] {
        const QByteArray empty = toXml(PlistPtr(plist_new_dict()).get());
        const QByteArray dict = "<dict/>";
        const qsizetype at = empty.indexOf(dict);
        if (at < 0 || empty.indexOf(dict, at + 1) >= 0)
            return Frame{};
        return Frame{empty.left(at), empty.mid(at + dict.size()), true};
    }();
    return made;
}

// Text of a key or string element, escaped as libplist escapes it.
void appendEscaped(QByteArray &out, const QString &text)
{
    const qsizetype ascii =
        appendPlainAsciiPrefix(out, text, [](char16_t c) { return c == u'&' || c == u'<' || c == u'>'; });
    if (ascii == text.size())
        return;
    const QByteArray utf8 = QStringView(text).sliced(ascii).toUtf8();
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const char *entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        if (!entity)
            continue;
        out.append(utf8.constData() + plainFrom, i - plainFrom);
        out += entity;
        plainFrom = i + 1;
    }
    out.append(utf8.constData() + plainFrom, utf8.size() - plainFrom);
}

} // namespace

QByteArray LibplistCodec::encodeStringDictionary(const QMap<QString, QString> &dictionary) const
{
    // Written directly: libplist looks every key up as it adds it, which costs
    // more than all the rest of a save of thousands of ticks. The text is the
    // one libplist writes.
    const Frame &document = frame();
    if (!document.valid)
        return encodeThroughLibplist(dictionary);
    // One allocation for the whole text, as long as it is ASCII.
    qsizetype size = document.head.size() + document.tail.size() + 16;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it)
        size += it.key().size() + it.value().size() + 32;
    QByteArray out;
    out.reserve(size);
    out += document.head;
    if (dictionary.isEmpty()) {
        out += "<dict/>";
    } else {
        out += "<dict>\n";
        for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
            out += "\t<key>";
            appendEscaped(out, it.key());
            out += "</key>\n\t<string>";
            appendEscaped(out, it.value());
            out += "</string>\n";
        }
        out += "</dict>";
    }
    out += document.tail;
    return out;
}

std::optional<QMap<QString, QString>>
LibplistCodec::decodeStringDictionary(const QByteArray &data) const
{
    if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max() || !PlistBounds::withinBounds(data))
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;

    QMap<QString, QString> result;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root.get(), &iter);
    if (!iter)
        return result;
    for (;;) {
        char *rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(root.get(), iter, &rawKey, &value);
        Chars key(rawKey);
        if (!key)
            break;
        if (!value || plist_get_node_type(value) != PLIST_STRING)
            continue;
        char *rawText = nullptr;
        plist_get_string_val(value, &rawText);
        Chars text(rawText);
        if (text)
            result.insert(QString::fromUtf8(key.get()), QString::fromUtf8(text.get()));
    }
    std::free(iter);
    return result;
}

