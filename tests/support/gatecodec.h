#pragma once

#include "core/interfaces/propertylistcodec.h"

#include <condition_variable>
#include <memory>
#include <mutex>

// A codec that holds every encoding until released, to keep a save of the
// tick tables busy; decoding and the encoding itself go to another codec.
class GateCodec : public PropertyListCodec
{
public:
    explicit GateCodec(std::shared_ptr<const PropertyListCodec> inner) : m_inner(std::move(inner)) {}

    QByteArray encodeStringDictionary(const QMap<QString, QString> &dictionary) const override
    {
        std::unique_lock lock(m_mutex);
        ++m_entered;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        lock.unlock();
        return m_inner->encodeStringDictionary(dictionary);
    }
    std::optional<QMap<QString, QString>> decodeStringDictionary(const QByteArray &data) const override
    {
        return m_inner->decodeStringDictionary(data);
    }

    void waitUntilEntered()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered > 0; });
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::shared_ptr<const PropertyListCodec> m_inner;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable int m_entered = 0;
    bool m_open = false;
};
