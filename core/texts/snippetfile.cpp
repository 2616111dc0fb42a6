#include "core/texts/snippetfile.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

QString SnippetFile::defaultPath()
{
    return DataPaths::dataDir() + QStringLiteral("/snippets.json");
}

SnippetFile::Result SnippetFile::read(const QString &path)
{
    QByteArray data;
    QString error;
    if (!AtomicFile::read(path, &data, kMaxFileBytes, &error))
        return {std::nullopt, error};
    return parse(data);
}

SnippetFile::Result SnippetFile::parse(const QByteArray &json)
{
    if (json.size() > kMaxFileBytes)
        return {std::nullopt, QStringLiteral("the snippets are larger than %1 bytes").arg(kMaxFileBytes)};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("not JSON: %1").arg(parseError.errorString())};
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("not an object of abbreviations and texts")};
    const QJsonObject object = document.object();
    if (object.size() > kMaxSnippets)
        return {std::nullopt, QStringLiteral("more than %1 snippets").arg(kMaxSnippets)};

    QHash<QString, QString> snippets;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString &abbreviation = it.key();
        const bool usable = !abbreviation.isEmpty() && abbreviation.size() <= kMaxAbbreviationLength
                            && std::none_of(abbreviation.begin(), abbreviation.end(), [](QChar c) { return c.isSpace(); })
                            && it.value().isString() && it.value().toString().size() <= kMaxTextLength;
        if (usable)
            snippets.insert(abbreviation, it.value().toString());
    }
    return {snippets, {}};
}
