#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <variant>

// A postal address of a contact; absent parts are empty.
struct PostalAddress
{
    QString street;
    QString city;
    QString state;
    QString postalCode;
    QString country;

    bool operator==(const PostalAddress &) const = default;
};

// One entry of a contact: a phone number, an e-mail address, a postal
// address, a web address or an instant-message address. Every value is plain
// text except a postal address.
struct ContactProperty
{
    enum class Kind { PhoneNumber, EmailAddress, PostalAddress, UrlAddress, InstantMessageAddress, Other };

    Kind kind = Kind::Other;
    // The entry's own label ("work", "mobile"), for the picker's rows only.
    QString label;
    std::variant<QString, PostalAddress> value;

    // The text value, or empty for a postal address.
    QString text() const;
    // A phone number as dialled, without its formatting: digits, a leading
    // "+", "*" and "#"; a "tel:" address loses its scheme and parameters.
    static QString phoneDigits(const QString &number);
    const PostalAddress *address() const { return std::get_if<PostalAddress>(&value); }
};

// A contact as the picker shows it: its formatted full name (empty when it
// has none) and its entries in the order of the contact's file.
struct Contact
{
    QString fullName;
    QList<ContactProperty> properties;
};

// The user's address books, read only. The desktop keeps them as folders of
// vCard files; the application installs its book at start, tests install a
// fixture. Main thread only.
class ContactBook
{
public:
    virtual ~ContactBook() = default;

    // Whether the books can be read at all; false: access is restricted.
    virtual bool isReadable() const = 0;
    // Every contact that could be read, sorted by name; a file that cannot be
    // read is left out with a warning.
    virtual QList<Contact> contacts() = 0;

    static void install(std::shared_ptr<ContactBook> book);
    // Never null: an unreadable book without contacts when none is installed.
    static std::shared_ptr<ContactBook> current();
};
