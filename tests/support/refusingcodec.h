#pragma once

#include "core/interfaces/propertylistcodec.h"

#include <atomic>
#include <memory>

// A codec whose encodings fail while refusing is set, so that no table file
// can be written while they can all still be read; otherwise another codec
// does the work.
class RefusingCodec : public PropertyListCodec
{
public:
    explicit RefusingCodec(std::shared_ptr<const PropertyListCodec> inner) : m_inner(std::move(inner)) {}

    QByteArray encodeStringDictionary(const QMap<QString, QString> &dictionary) const override
    {
        return refusing ? QByteArray() : m_inner->encodeStringDictionary(dictionary);
    }
    std::optional<QMap<QString, QString>> decodeStringDictionary(const QByteArray &data) const override
    {
        return m_inner->decodeStringDictionary(data);
    }

    std::atomic_bool refusing{false};

private:
    std::shared_ptr<const PropertyListCodec> m_inner;
};
