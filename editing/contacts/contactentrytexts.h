#pragma once

#include "core/interfaces/contactbook.h"

#include <QString>

#include <functional>
#include <optional>

// What a chosen contact entry makes of an event: the title, an action prefix
// immediately followed by the contact's name, and the place, the entry as
// text. Plain texts joined, never a format.
struct ContactEntryTexts
{
    QString title;
    QString place;

    // A localised text by key, nullopt where the text table has none.
    using TextLookup = std::function<std::optional<QString>(const QString &key)>;

    // nullopt for an entry of an unexpected kind (or a value of the wrong
    // shape for its kind). An address takes the Japanese order (state, city,
    // street) for the country "日本", and for no country when preferJa.
    static std::optional<ContactEntryTexts> of(const Contact &contact, const ContactProperty &entry, bool preferJa,
                                               const TextLookup &lookup);
    // The texts of the application's tables.
    static std::optional<QString> tableText(const QString &key);

    // The action prefix's text key and the text where the table has none.
    static QString prefixKey(ContactProperty::Kind kind);
    static QString fallbackPrefix(ContactProperty::Kind kind);
    static QString placeOfAddress(const PostalAddress &address, bool preferJa);
};
