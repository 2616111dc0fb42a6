#include "core/keyvaluestore.h"

namespace {

constexpr int kMaxDepth = 8;

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool storable(const QVariant &value, int depth)
{
    if (depth > kMaxDepth)
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QDateTime:
        return true;
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant &entry : value.toList()) {
            if (!storable(entry, depth + 1))
                return false;
        }
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!storable(it.value(), depth + 1))
                return false;
        }
        return true;
    }
    default:
        return isNumber(value);
    }
}

} // namespace

QString KeyValueStore::stringForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QString)
        return {};
    return v.toString();
}

qint64 KeyValueStore::integerForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (isNumber(v))
        return v.toLongLong();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

bool KeyValueStore::boolForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    return integerForKey(key) != 0;
}

std::optional<QDateTime> KeyValueStore::dateForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QDateTime || !v.toDateTime().isValid())
        return std::nullopt;
    return v.toDateTime();
}

std::optional<QVariantList> KeyValueStore::arrayForKey(const QString &key) const
{
    const QVariant v = value(key);
    const int type = v.metaType().id();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList)
        return std::nullopt;
    return v.toList();
}

std::optional<QVariantMap> KeyValueStore::dictionaryForKey(const QString &key) const
{
    const QVariant v = value(key);
    if (v.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return v.toMap();
}

std::optional<QStringList> KeyValueStore::stringArrayForKey(const QString &key) const
{
    const std::optional<QVariantList> list = arrayForKey(key);
    if (!list)
        return std::nullopt;
    QStringList strings;
    strings.reserve(list->size());
    for (const QVariant &entry : *list) {
        if (entry.metaType().id() != QMetaType::QString)
            return std::nullopt;
        strings.append(entry.toString());
    }
    return strings;
}

bool KeyValueStore::isStorable(const QVariant &value)
{
    return storable(value, 0);
}
