#include "core/settings/keyvaluestore.h"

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

KeyValueStore::AppendResult KeyValueStore::appendToList(const QString &key, const QVariant &entry, int maxEntries)
{
    bool full = false;
    const bool ok = modify(key, [&](const QVariant &current) {
        QVariantList list = toArray(current).value_or(QVariantList());
        if (list.size() >= maxEntries) {
            full = true;
            return current;
        }
        list.append(entry);
        return QVariant(list);
    });
    if (!ok)
        return AppendResult::Failed;
    return full ? AppendResult::Full : AppendResult::Appended;
}

bool KeyValueStore::changeValues(QHash<QString, QVariant> *values, const QStringList &keys,
                                 const std::function<QVariantMap(const QVariantMap &)> &change, QString *error)
{
    QVariantMap current;
    for (const QString &key : keys) {
        if (values->contains(key))
            current.insert(key, values->value(key));
    }
    const QVariantMap next = change(current);
    for (const QString &key : keys) {
        const QVariant value = next.value(key);
        if (value.isValid() && !isStorable(value)) {
            *error = QStringLiteral("a value of type %1 cannot be stored under %2")
                         .arg(QString::fromLatin1(value.typeName()), key.left(64));
            return false;
        }
    }
    for (const QString &key : keys) {
        if (next.value(key).isValid())
            values->insert(key, next.value(key));
        else
            values->remove(key);
    }
    return true;
}

std::optional<QVariant> KeyValueStore::take(const QString &key)
{
    QVariant taken;
    const bool ok = modify(key, [&](const QVariant &current) {
        taken = current;
        return QVariant();
    });
    return ok ? std::optional<QVariant>(taken) : std::nullopt;
}

QString KeyValueStore::toText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

qint64 KeyValueStore::toInteger(const QVariant &value)
{
    if (isNumber(value))
        return value.toLongLong();
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

bool KeyValueStore::toBool(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    return toInteger(value) != 0;
}

std::optional<QDateTime> KeyValueStore::toDate(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}

std::optional<QVariantList> KeyValueStore::toArray(const QVariant &value)
{
    const int type = value.metaType().id();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList)
        return std::nullopt;
    return value.toList();
}

std::optional<QVariantMap> KeyValueStore::toDictionary(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<QStringList> KeyValueStore::toStringArray(const QVariant &value)
{
    const std::optional<QVariantList> list = toArray(value);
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

bool KeyValueStore::isNil(const QVariant &value)
{
    return !value.isValid() || (value.metaType().id() == QMetaType::QString && value.toString().isNull());
}

bool KeyValueStore::isStorable(const QVariant &value)
{
    return storable(value, 0);
}
