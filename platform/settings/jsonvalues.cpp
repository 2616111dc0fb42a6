#include "platform/settings/jsonvalues.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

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

} // namespace

QJsonValue JsonValues::encode(const QVariant &value)
{
    return encodeValue(value);
}

QVariant JsonValues::decode(const QJsonValue &json)
{
    return decodeValue(json, 1);
}
