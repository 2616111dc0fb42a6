#include "core/settings/valueshape.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

namespace {

bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString && value.toString().size() <= kMaxOutsideTextLength;
}

bool isList(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}

QVariant textMap(const QVariant &value, bool datesAsValues)
{
    if (value.metaType().id() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = value.toMap();
    if (map.size() > kMaxOutsideEntries)
        return {};
    QVariantMap kept;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key().size() > kMaxOutsideTextLength)
            continue;
        const bool fits = datesAsValues
            ? it.value().metaType().id() == QMetaType::QDateTime && it.value().toDateTime().isValid()
            : isText(it.value());
        if (fits)
            kept.insert(it.key(), it.value());
    }
    return kept;
}

} // namespace

QVariant conformToShape(const QVariant &value, ValueShape shape)
{
    switch (shape) {
    case ValueShape::Integer: {
        const int id = value.metaType().id();
        if (id == QMetaType::Bool)
            return value.toBool() ? 1LL : 0LL;
        if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double)
            return value.toLongLong();
        return {};
    }
    case ValueShape::Text:
        return isText(value) ? value : QVariant();
    case ValueShape::TextList: {
        if (!isList(value))
            return {};
        const QVariantList list = value.toList();
        if (list.size() > kMaxOutsideEntries)
            return {};
        QStringList kept;
        for (const QVariant &entry : list) {
            if (isText(entry))
                kept.append(entry.toString());
        }
        return kept;
    }
    case ValueShape::TextMap:
        return textMap(value, false);
    case ValueShape::DateMap:
        return textMap(value, true);
    case ValueShape::CommandList: {
        if (!isList(value))
            return {};
        const QVariantList list = value.toList();
        if (list.size() > kMaxOutsideEntries)
            return {};
        QVariantList kept;
        for (const QVariant &entry : list) {
            const QVariant command = textMap(entry, false);
            if (command.isValid() && !command.toMap().isEmpty())
                kept.append(command);
        }
        return kept;
    }
    }
    return {};
}

QVariant conformToShapes(const QHash<QString, ValueShape> &shapes, const QString &key, const QVariant &value)
{
    const auto it = shapes.constFind(key);
    if (it == shapes.cend() || !value.isValid())
        return value;
    return conformToShape(value, it.value());
}
