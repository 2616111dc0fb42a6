#include "platform/plist/libplistcodec.h"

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

} // namespace

QByteArray LibplistCodec::encodeStringDictionary(const QMap<QString, QString> &dictionary) const
{
    PlistPtr root(plist_new_dict());
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        plist_dict_set_item(root.get(), it.key().toUtf8().constData(),
                            plist_new_string(it.value().toUtf8().constData()));
    }
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    QByteArray result(xml, xml ? qsizetype(length) : 0);
    if (xml)
        plist_to_xml_free(xml);
    return result;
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

