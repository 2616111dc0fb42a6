#pragma once

#include "core/interfaces/propertylistcodec.h"

// Property lists through libplist.
class LibplistCodec final : public PropertyListCodec
{
public:
    QByteArray encodeStringDictionary(const QMap<QString, QString> &dictionary) const override;
    std::optional<QMap<QString, QString>>
    decodeStringDictionary(const QByteArray &data) const override;

};
