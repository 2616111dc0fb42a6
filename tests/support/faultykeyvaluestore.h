#pragma once

#include "core/settings/memorykeyvaluestore.h"

#include <QStringList>

#include <atomic>
#include <mutex>
#include <utility>

// A key-value store in memory that fails on purpose: writes refused while
// failWrites is set, synchronisation refused while failSync is set (an
// unusable folder), and one fault reported as a damaged file would be. It
// records the keys asked to be written, in order.
class FaultyKeyValueStore : public MemoryKeyValueStore
{
public:
    WriteResult setValue(const QString &key, const QVariant &value) override
    {
        record(key);
        if (failWrites)
            return WriteResult::Failed;
        return MemoryKeyValueStore::setValue(key, value);
    }

    WriteResult remove(const QString &key) override
    {
        if (failWrites)
            return WriteResult::Failed;
        return MemoryKeyValueStore::remove(key);
    }

    bool modify(const QString &key, const std::function<QVariant(const QVariant &)> &change) override
    {
        return !failWrites && MemoryKeyValueStore::modify(key, change);
    }

    bool modifyValues(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change) override
    {
        return !failWrites && MemoryKeyValueStore::modifyValues(keys, change);
    }

    bool synchronize() override { return !failSync && MemoryKeyValueStore::synchronize(); }

    QString lastError() const override
    {
        if (failWrites || failSync)
            return QStringLiteral("disk full");
        return MemoryKeyValueStore::lastError();
    }

    QString takeFault() override
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_fault, QString());
    }

    // Reported once by the next takeFault().
    void setFault(const QString &fault)
    {
        std::lock_guard lock(m_mutex);
        m_fault = fault;
    }

    QStringList writtenKeys() const
    {
        std::lock_guard lock(m_mutex);
        return m_written;
    }

    std::atomic_bool failWrites{false};
    std::atomic_bool failSync{false};

private:
    void record(const QString &key)
    {
        std::lock_guard lock(m_mutex);
        m_written.append(key);
    }

    mutable std::mutex m_mutex;
    QString m_fault;
    QStringList m_written;
};
