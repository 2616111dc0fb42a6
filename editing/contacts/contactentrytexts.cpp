#include "editing/contacts/contactentrytexts.h"

#include "core/foundation/localizer.h"

QString ContactEntryTexts::prefixKey(ContactProperty::Kind kind)
{
    switch (kind) {
    case ContactProperty::Kind::PhoneNumber: return QStringLiteral("ACTION_ADDRESS_CALL");
    case ContactProperty::Kind::InstantMessageAddress: return QStringLiteral("ACTION_ADDRESS_MES");
    case ContactProperty::Kind::EmailAddress: return QStringLiteral("ACTION_ADDRESS_MAIL");
    case ContactProperty::Kind::UrlAddress: return QStringLiteral("ACTION_ADDRESS_WEB");
    case ContactProperty::Kind::PostalAddress: return QStringLiteral("ACTION_ADDRESS_VISIT");
    case ContactProperty::Kind::Other: break;
    }
    return {};
}

QString ContactEntryTexts::fallbackPrefix(ContactProperty::Kind kind)
{
    switch (kind) {
    case ContactProperty::Kind::PhoneNumber: return QStringLiteral("【連絡】");
    case ContactProperty::Kind::InstantMessageAddress: return QStringLiteral("【メッセージ】");
    case ContactProperty::Kind::EmailAddress: return QStringLiteral("【メール】");
    case ContactProperty::Kind::UrlAddress: return QStringLiteral("【閲覧】");
    case ContactProperty::Kind::PostalAddress: return QStringLiteral("【訪問】");
    case ContactProperty::Kind::Other: break;
    }
    return {};
}

std::optional<QString> ContactEntryTexts::tableText(const QString &key)
{
    if (!Localizer::hasKey(key))
        return std::nullopt;
    return Localizer::text(key);
}

QString ContactEntryTexts::placeOfAddress(const PostalAddress &address, bool preferJa)
{
    const bool japaneseOrder =
        address.country == QStringLiteral("日本") || (address.country.isEmpty() && preferJa);
    return japaneseOrder ? address.state + address.city + address.street
                         : address.street + address.city + address.state;
}

std::optional<ContactEntryTexts> ContactEntryTexts::of(const Contact &contact, const ContactProperty &entry,
                                                       bool preferJa, const TextLookup &lookup)
{
    const ContactProperty::Kind kind = entry.kind;
    if (kind == ContactProperty::Kind::Other)
        return std::nullopt;
    const PostalAddress *address = entry.address();
    if ((kind == ContactProperty::Kind::PostalAddress) != (address != nullptr))
        return std::nullopt;

    QString place;
    if (address)
        place = placeOfAddress(*address, preferJa);
    else if (kind == ContactProperty::Kind::PhoneNumber)
        place = ContactProperty::phoneDigits(entry.text());
    else
        place = entry.text();
    const std::optional<QString> table = lookup ? lookup(prefixKey(kind)) : std::nullopt;
    const QString prefix = table.value_or(fallbackPrefix(kind));
    return ContactEntryTexts{prefix + contact.fullName, place};
}
