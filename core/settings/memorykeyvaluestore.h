#pragma once

#include "core/settings/keyvaluestore.h"

#include <QHash>

#include <mutex>

// A key-value store that lives in memory only: the stand-in when no files are
// configured (core tests), and the base of test doubles.
class MemoryKeyValueStore : public KeyValueStore
{
public:
    QVariant value(const QString &key) const override;
    QStringList keys() const override;
    WriteResult setValue(const QString &key, const QVariant &value) override;
    WriteResult remove(const QString &key) override;
    bool modify(const QString &key, const std::function<QVariant(const QVariant &)> &change) override;
    bool modifyValues(const QStringList &keys, const std::function<QVariantMap(const QVariantMap &)> &change) override;
    bool synchronize() override;
    QString lastError() const override;

private:
    mutable std::mutex m_mutex;
    QHash<QString, QVariant> m_values;
    QString m_lastError;
};
