#include "core/settings/memorykeyvaluestore.h"

QVariant MemoryKeyValueStore::value(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

QStringList MemoryKeyValueStore::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_values.keys();
}

KeyValueStore::WriteResult MemoryKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid())
        return remove(key);
    std::lock_guard lock(m_mutex);
    if (!isStorable(value)) {
        m_lastError = QStringLiteral("value of type %1 cannot be stored").arg(QString::fromLatin1(value.typeName()));
        return false;
    }
    m_values.insert(key, value);
    return true;
}

KeyValueStore::WriteResult MemoryKeyValueStore::remove(const QString &key)
{
    std::lock_guard lock(m_mutex);
    m_values.remove(key);
    return true;
}

bool MemoryKeyValueStore::modify(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    std::lock_guard lock(m_mutex);
    const QVariant next = change(m_values.value(key));
    if (!next.isValid()) {
        m_values.remove(key);
        return true;
    }
    if (!isStorable(next)) {
        m_lastError = QStringLiteral("value of type %1 cannot be stored").arg(QString::fromLatin1(next.typeName()));
        return false;
    }
    m_values.insert(key, next);
    return true;
}

bool MemoryKeyValueStore::modifyValues(const QStringList &keys,
                                       const std::function<QVariantMap(const QVariantMap &)> &change)
{
    std::lock_guard lock(m_mutex);
    return changeValues(&m_values, keys, change, &m_lastError);
}

bool MemoryKeyValueStore::synchronize()
{
    return true;
}

QString MemoryKeyValueStore::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}
