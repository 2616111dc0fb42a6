#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// Reads and writes property lists that hold one dictionary of texts (the tick
// and star files). The format library lives in platform/; the application
// installs its codec at start, tests install it in their fixtures.
class PropertyListCodec
{
public:
    virtual ~PropertyListCodec() = default;

    // An XML property list of one dictionary from key text to value text.
    virtual QByteArray encodeStringDictionary(const QMap<QString, QString> &dictionary) const = 0;

    // The dictionary of an XML or binary property list; entries whose value is
    // not a text are left out. Empty when the data is no dictionary list.
    virtual std::optional<QMap<QString, QString>>
    decodeStringDictionary(const QByteArray &data) const = 0;

    static void install(std::shared_ptr<const PropertyListCodec> codec);
    // Null until one was installed.
    static std::shared_ptr<const PropertyListCodec> installed();
};
