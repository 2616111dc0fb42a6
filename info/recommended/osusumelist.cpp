#include "info/recommended/osusumelist.h"

#include "core/foundation/commonlangtools.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace {

// The order of the keys at the top of a JSON object and inside the objects
// directly below it. QJsonObject keeps its keys sorted, so the order is read
// from the text itself (already known to be valid JSON).
class KeyOrderScanner
{
public:
    explicit KeyOrderScanner(const QByteArray &json) : m_json(json) {}

    QStringList top;
    QHash<QString, QStringList> inner;

    void scan()
    {
        skipSpace();
        if (peek() != '{')
            return;
        ++m_pos;
        for (;;) {
            skipSpace();
            if (peek() != '"')
                return;
            const QString key = string();
            appendOnce(top, key);
            skipSpace();
            ++m_pos; // ':'
            skipSpace();
            if (peek() == '{')
                innerObject(inner[key]);
            else
                skipValue();
            skipSpace();
            if (peek() != ',')
                return;
            ++m_pos;
        }
    }

private:
    static void appendOnce(QStringList &keys, const QString &key)
    {
        if (!keys.contains(key))
            keys.append(key);
    }

    char peek() const { return m_pos < m_json.size() ? m_json[m_pos] : '\0'; }

    void skipSpace()
    {
        while (m_pos < m_json.size() && QByteArrayView(" \t\r\n").contains(m_json[m_pos]))
            ++m_pos;
    }

    QString string()
    {
        const qsizetype start = m_pos;
        skipString();
        const QByteArray quoted = m_json.mid(start, m_pos - start);
        return QJsonDocument::fromJson("[" + quoted + "]").array().at(0).toString();
    }

    void skipString()
    {
        ++m_pos; // opening quote
        while (m_pos < m_json.size() && m_json[m_pos] != '"')
            m_pos += m_json[m_pos] == '\\' ? 2 : 1;
        ++m_pos; // closing quote
    }

    void innerObject(QStringList &keys)
    {
        ++m_pos; // '{'
        for (;;) {
            skipSpace();
            if (peek() != '"')
                break;
            appendOnce(keys, string());
            skipSpace();
            ++m_pos; // ':'
            skipSpace();
            skipValue();
            skipSpace();
            if (peek() != ',')
                break;
            ++m_pos;
        }
        ++m_pos; // '}'
    }

    // Any value, however deeply nested, without recursion.
    void skipValue()
    {
        int depth = 0;
        while (m_pos < m_json.size()) {
            const char c = m_json[m_pos];
            if (c == '"') {
                skipString();
            } else if (c == '{' || c == '[') {
                ++depth;
                ++m_pos;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return;
                --depth;
                ++m_pos;
            } else if (c == ',' && depth == 0) {
                return;
            } else {
                ++m_pos;
            }
            if (depth == 0 && (c == '"' || c == '}' || c == ']'))
                return;
        }
    }

    const QByteArray &m_json;
    qsizetype m_pos = 0;
};

QString textOf(const QJsonObject &texts, const char *key)
{
    const QJsonValue value = texts.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

OsusumeTexts textsFromJson(const QJsonObject &texts)
{
    return {textOf(texts, "icon"), textOf(texts, "name"), textOf(texts, "desc"), textOf(texts, "url")};
}

QString storedText(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

namespace OsusumeList {

std::optional<QList<OsusumeEntry>> parse(const QByteArray &body, const QString &exlID)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject top = document.object();
    if (top.contains(QLatin1String("error")))
        return std::nullopt;
    KeyOrderScanner order(body);
    order.scan();
    QList<OsusumeEntry> entries;
    for (const QString &key : std::as_const(order.top)) {
        if (!exlID.isNull() && key == exlID)
            continue;
        const QJsonValue value = top.value(key);
        if (!value.isObject())
            continue;
        const QJsonObject languages = value.toObject();
        OsusumeEntry entry{key, {}};
        for (const QString &code : order.inner.value(key)) {
            const QJsonValue texts = languages.value(code);
            if (texts.isObject())
                entry.languages.append({code, textsFromJson(texts.toObject())});
        }
        entries.append(entry);
    }
    return entries;
}

void shuffle(QList<OsusumeEntry> &entries, const std::function<int(int bound)> &randomBelow)
{
    for (qsizetype i = entries.size() - 1; i > 0; --i) {
        const qsizetype other = randomBelow(int(i + 1));
        entries.swapItemsAt(i, other);
    }
}

OsusumeTexts textsFor(const OsusumeEntry &entry, const QString &languageCode)
{
    for (const QString &code : {languageCode.toLower(), languageCode.toUpper()})
        for (const auto &[listed, texts] : entry.languages)
            if (listed == code)
                return texts;
    return entry.languages.isEmpty() ? OsusumeTexts{} : entry.languages.first().second;
}

QString deviceLanguageCode()
{
    const QString first = CommonLangTools::preferredLanguages().value(0);
    return first.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
}

QVariant toStored(const QList<OsusumeEntry> &entries)
{
    QVariantList list;
    for (const OsusumeEntry &entry : entries) {
        QVariantList languages;
        for (const auto &[code, texts] : entry.languages) {
            languages.append(QVariantMap{{QStringLiteral("code"), code},
                                         {QStringLiteral("icon"), texts.icon},
                                         {QStringLiteral("name"), texts.name},
                                         {QStringLiteral("desc"), texts.desc},
                                         {QStringLiteral("url"), texts.url}});
        }
        list.append(QVariantMap{{QStringLiteral("key"), entry.key}, {QStringLiteral("languages"), languages}});
    }
    return list;
}

QList<OsusumeEntry> fromStored(const QVariant &stored)
{
    QList<OsusumeEntry> entries;
    if (stored.typeId() != QMetaType::QVariantList)
        return entries;
    for (const QVariant &item : stored.toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = item.toMap();
        OsusumeEntry entry{storedText(map, "key"), {}};
        for (const QVariant &language : map.value(QStringLiteral("languages")).toList()) {
            if (language.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap texts = language.toMap();
            entry.languages.append({storedText(texts, "code"),
                                    {storedText(texts, "icon"), storedText(texts, "name"), storedText(texts, "desc"),
                                     storedText(texts, "url")}});
        }
        entries.append(entry);
    }
    return entries;
}

} // namespace OsusumeList
