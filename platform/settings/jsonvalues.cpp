#include "platform/settings/jsonvalues.h"

#include "core/foundation/plainasciiprefix.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString kDateTag = QStringLiteral("$date");

QJsonValue encodeValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return QJsonObject{{kDateTag, value.toDateTime().toString(Qt::ISODateWithMs)}};
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &entry : value.toList())
            array.append(encodeValue(entry));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), encodeValue(it.value()));
        return object;
    }
    default:
        return value.toLongLong();
    }
}

// An invalid QVariant for anything that cannot be read back.
QVariant decodeValue(const QJsonValue &json, int depth)
{
    if (depth > JsonValues::kMaxDepth)
        return {};
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Double: {
        const double d = json.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QVariant::fromValue<qint64>(json.toInteger());
        return std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &entry : json.toArray()) {
            const QVariant decoded = decodeValue(entry, depth + 1);
            if (decoded.isValid())
                list.append(decoded);
        }
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (object.size() == 1 && object.contains(kDateTag)) {
            const QDateTime date = QDateTime::fromString(object.value(kDateTag).toString(), Qt::ISODateWithMs);
            return date.isValid() ? QVariant(date.toLocalTime()) : QVariant();
        }
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QVariant decoded = decodeValue(it.value(), depth + 1);
            if (decoded.isValid())
                map.insert(it.key(), decoded);
        }
        return map;
    }
    default:
        return {};
    }
}

// Room for extra more bytes, growing by doubling: a table of thousands of
// keys is written in a few allocations, not one copy of the text per key.
void reserveRoom(QByteArray &out, qsizetype extra)
{
    const qsizetype needed = out.size() + extra;
    if (needed > out.capacity())
        out.reserve(std::max(needed, 2 * out.capacity()));
}

// A JSON string: the text in UTF-8 with quotes, backslashes, control
// characters and unpaired surrogates escaped.
void appendString(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    reserveRoom(out, text.size() + 2);
    out += '"';
    const qsizetype ascii =
        appendPlainAsciiPrefix(out, text, [](char16_t c) { return c < 0x20 || c == u'"' || c == u'\\'; });
    if (ascii == text.size()) {
        out += '"';
        return;
    }
    text = text.sliced(ascii);
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool surrogate = QChar::isSurrogate(c);
        if (surrogate && QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c >= 0x20 && c != u'"' && c != u'\\' && !surrogate)
            continue;
        out += text.sliced(plainFrom, i - plainFrom).toUtf8();
        plainFrom = i + 1;
        switch (c) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            out += "\\u";
            for (int shift : {12, 8, 4, 0})
                out += hex[(c >> shift) & 0xf];
        }
    }
    out += text.sliced(plainFrom).toUtf8();
    out += '"';
}

void appendIndent(QByteArray &out, int depth)
{
    out.append(qsizetype(4) * depth, ' ');
}

void appendValue(QByteArray &out, const QVariant &value, int depth);

// "{\n", one member a line, the closing brace at the object's own depth.
void appendMap(QByteArray &out, const QVariantMap &map, int depth)
{
    out += "{\n";
    for (auto it = map.cbegin(); it != map.cend();) {
        reserveRoom(out, 4 * (depth + 1) + 8);
        appendIndent(out, depth + 1);
        appendString(out, it.key());
        out += ": ";
        appendValue(out, it.value(), depth + 1);
        out += ++it != map.cend() ? ",\n" : "\n";
    }
    appendIndent(out, depth);
    out += '}';
}

void appendValue(QByteArray &out, const QVariant &value, int depth)
{
    // The same cases as encodeValue().
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QMetaType::QString:
        appendString(out, value.toString());
        return;
    case QMetaType::QDateTime:
        appendMap(out, QVariantMap{{kDateTag, value.toDateTime().toString(Qt::ISODateWithMs)}}, depth);
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        out += std::isfinite(d) ? QByteArray::number(d, 'g', QLocale::FloatingPointShortest) : QByteArray("null");
        return;
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        out += "[\n";
        for (qsizetype i = 0; i < list.size(); ++i) {
            appendIndent(out, depth + 1);
            appendValue(out, list[i], depth + 1);
            out += i + 1 < list.size() ? ",\n" : "\n";
        }
        appendIndent(out, depth);
        out += ']';
        return;
    }
    case QMetaType::QVariantMap:
        appendMap(out, value.toMap(), depth);
        return;
    default:
        out += QByteArray::number(value.toLongLong());
    }
}

} // namespace

QByteArray JsonValues::objectText(const QHash<QString, QVariant> &members)
{
    QVariantMap sorted;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        sorted.insert(it.key(), it.value());
    QByteArray out;
    appendMap(out, sorted, 0);
    out += '\n';
    return out;
}

QJsonValue JsonValues::encode(const QVariant &value)
{
    return encodeValue(value);
}

QVariant JsonValues::decode(const QJsonValue &json)
{
    return decodeValue(json, 1);
}
