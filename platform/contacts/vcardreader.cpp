#include "platform/contacts/vcardreader.h"

#include <QStringList>

namespace {

// A property line taken apart: its name without a group, its parameters
// (upper-case names; a bare parameter of vCard 2.1 counts as a TYPE) and
// its raw value.
struct PropertyLine
{
    QString name;
    QList<std::pair<QString, QString>> parameters;
    QString value;

    QStringList parameter(const QString &wanted) const
    {
        QStringList values;
        for (const auto &[name, value] : parameters) {
            if (name == wanted)
                values += value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        return values;
    }
};

// Splits at every sep outside double quotes.
QStringList splitOutsideQuotes(const QString &text, QChar sep)
{
    QStringList parts;
    QString part;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == sep && !quoted) {
            parts.append(part);
            part.clear();
            continue;
        }
        part.append(c);
    }
    parts.append(part);
    return parts;
}

std::optional<PropertyLine> parseLine(const QString &line)
{
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return std::nullopt;
    const QStringList head = splitOutsideQuotes(line.left(colon), QLatin1Char(';'));
    PropertyLine property;
    property.name = head.first().section(QLatin1Char('.'), -1).trimmed().toUpper();
    if (property.name.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString &parameter = head.at(i);
        const qsizetype equals = parameter.indexOf(QLatin1Char('='));
        QString value = equals < 0 ? parameter : parameter.mid(equals + 1);
        value.remove(QLatin1Char('"'));
        property.parameters.append({equals < 0 ? QStringLiteral("TYPE") : parameter.left(equals).trimmed().toUpper(),
                                    value.trimmed()});
    }
    property.value = line.mid(colon + 1);
    return property;
}

// "\n" and "\N" become a line break, any other escaped character itself.
QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        out.append(next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next);
    }
    return out;
}

// The components of a structured value (N, ADR), each unescaped.
QStringList components(const QString &value)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            part.append(c).append(value.at(++i));
            continue;
        }
        if (c == QLatin1Char(';')) {
            parts.append(unescaped(part).trimmed());
            part.clear();
            continue;
        }
        part.append(c);
    }
    parts.append(unescaped(part).trimmed());
    return parts;
}

QString cut(const QString &text)
{
    return text.left(VCardReader::kMaxValueLength);
}

// Pictures, sounds and keys, and values of other files or in binary form,
// are never read.
bool isSkipped(const PropertyLine &property)
{
    static const QStringList kBinaryNames{QStringLiteral("PHOTO"), QStringLiteral("LOGO"), QStringLiteral("SOUND"),
                                          QStringLiteral("KEY"), QStringLiteral("AGENT")};
    if (kBinaryNames.contains(property.name))
        return true;
    for (const QString &encoding : property.parameter(QStringLiteral("ENCODING"))) {
        const QString e = encoding.toUpper();
        if (e != QLatin1String("8BIT") && e != QLatin1String("7BIT"))
            return true;
    }
    for (const QString &type : property.parameter(QStringLiteral("VALUE"))) {
        if (type.compare(QLatin1String("binary"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return property.value.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// The entry's label: its first type that says more than how it is used.
QString labelOf(const PropertyLine &property)
{
    static const QStringList kPlain{QStringLiteral("pref"), QStringLiteral("internet"), QStringLiteral("voice"),
                                    QStringLiteral("x400")};
    for (const QString &type : property.parameter(QStringLiteral("TYPE"))) {
        const QString lower = type.trimmed().toLower();
        if (!lower.isEmpty() && !kPlain.contains(lower))
            return cut(lower);
    }
    return {};
}

// An instant-message handle: the address without its scheme; the service
// (named, or the scheme) becomes the label.
ContactProperty instantMessage(const PropertyLine &property, const QString &service)
{
    const QString address = unescaped(property.value).trimmed();
    QString handle = address;
    QString scheme;
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon > 0 && !address.left(colon).contains(QLatin1Char('@'))) {
        scheme = address.left(colon).toLower();
        handle = address.mid(colon + 1);
        // "skype:alice?call": the handle alone.
        handle = handle.section(QLatin1Char('?'), 0, 0);
    }
    const QStringList named = property.parameter(QStringLiteral("X-SERVICE-TYPE"));
    QString label = !service.isEmpty() ? service : !named.isEmpty() ? named.first().toLower() : scheme;
    return {ContactProperty::Kind::InstantMessageAddress, cut(label), cut(handle)};
}

bool hasHanOrKana(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Script script = c.script();
        if (script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana
            || script == QChar::Script_Hangul)
            return true;
    }
    return false;
}

// The full name from the N components (family; given; additional; prefix;
// suffix): family first for names in Chinese characters or kana.
QString nameFromComponents(const QStringList &n)
{
    const QString family = n.value(0), given = n.value(1), additional = n.value(2), prefix = n.value(3),
                  suffix = n.value(4);
    QStringList parts;
    if (hasHanOrKana(family + given))
        parts = {prefix, family, given, additional, suffix};
    else
        parts = {prefix, given, additional, family, suffix};
    for (QString &part : parts)
        part.replace(QLatin1Char(','), QLatin1Char(' '));
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' ')).simplified();
}

const QHash<QString, QString> &legacyMessengers()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("X-JABBER"), QStringLiteral("jabber")}, {QStringLiteral("X-SKYPE"), QStringLiteral("skype")},
        {QStringLiteral("X-SKYPE-USERNAME"), QStringLiteral("skype")}, {QStringLiteral("X-AIM"), QStringLiteral("aim")},
        {QStringLiteral("X-ICQ"), QStringLiteral("icq")}, {QStringLiteral("X-MSN"), QStringLiteral("msn")},
        {QStringLiteral("X-YAHOO"), QStringLiteral("yahoo")}, {QStringLiteral("X-QQ"), QStringLiteral("qq")},
        {QStringLiteral("X-GOOGLE-TALK"), QStringLiteral("googletalk")}};
    return names;
}

// The logical lines of the text: folded lines (a break followed by a blank
// or tab) joined again. Lines beyond the bound are dropped.
QStringList unfoldedLines(const QString &text)
{
    QStringList lines;
    bool overlong = false;
    for (QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const bool continuation =
            !raw.isEmpty() && (raw.front() == QLatin1Char(' ') || raw.front() == QLatin1Char('\t'));
        if (continuation && !lines.isEmpty()) {
            if (!overlong)
                lines.last().append(raw.mid(1));
        } else {
            lines.append(raw.toString());
            overlong = false;
        }
        if (!overlong && lines.last().size() > VCardReader::kMaxLineLength) {
            lines.last().clear();
            overlong = true;
        }
    }
    return lines;
}

} // namespace

VCardReader::Result VCardReader::read(const QByteArray &data)
{
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QStringList lines = unfoldedLines(QString::fromUtf8(bytes));

    bool begun = false;
    bool ended = false;
    int count = 0;
    QString formattedName;
    QStringList nameComponents;
    Contact contact;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<PropertyLine> property = parseLine(line);
        if (!property) {
            if (begun)
                return {std::nullopt, QStringLiteral("a line without a property name")};
            continue;
        }
        const QString value = property->value.trimmed();
        const bool isCard = value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        if (property->name == QLatin1String("BEGIN")) {
            if (begun)
                return {std::nullopt, QStringLiteral("a card inside a card")};
            begun = isCard;
            continue;
        }
        if (!begun)
            continue;
        if (property->name == QLatin1String("END")) {
            if (!isCard)
                return {std::nullopt, QStringLiteral("an END that closes no card")};
            ended = true;
            break;
        }
        if (++count > kMaxProperties)
            return {std::nullopt, QStringLiteral("more than %1 properties").arg(kMaxProperties)};
        if (isSkipped(*property))
            continue;

        const QString &name = property->name;
        if (name == QLatin1String("FN")) {
            formattedName = cut(unescaped(property->value).simplified());
        } else if (name == QLatin1String("N")) {
            nameComponents = components(property->value);
        } else if (name == QLatin1String("TEL")) {
            QString number = unescaped(property->value).trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            contact.properties.append({ContactProperty::Kind::PhoneNumber, labelOf(*property), cut(number)});
        } else if (name == QLatin1String("EMAIL")) {
            contact.properties.append(
                {ContactProperty::Kind::EmailAddress, labelOf(*property), cut(unescaped(property->value).trimmed())});
        } else if (name == QLatin1String("URL")) {
            contact.properties.append(
                {ContactProperty::Kind::UrlAddress, labelOf(*property), cut(unescaped(property->value).trimmed())});
        } else if (name == QLatin1String("ADR")) {
            // PO box; extended address; street; city; region; postal code; country.
            const QStringList parts = components(property->value);
            PostalAddress address{cut(parts.value(2)), cut(parts.value(3)), cut(parts.value(4)), cut(parts.value(5)),
                                  cut(parts.value(6))};
            contact.properties.append({ContactProperty::Kind::PostalAddress, labelOf(*property), address});
        } else if (name == QLatin1String("IMPP")) {
            ContactProperty im = instantMessage(*property, {});
            if (im.label.isEmpty())
                im.label = labelOf(*property);
            contact.properties.append(im);
        } else if (legacyMessengers().contains(name)) {
            contact.properties.append(instantMessage(*property, legacyMessengers().value(name)));
        }
    }
    if (!begun)
        return {std::nullopt, QStringLiteral("no BEGIN:VCARD")};
    if (!ended)
        return {std::nullopt, QStringLiteral("the card has no END:VCARD")};
    contact.fullName = !formattedName.isEmpty() ? formattedName : cut(nameFromComponents(nameComponents));
    return {contact, {}};
}
