#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The local snippet file: abbreviation -> text pairs the user keeps under the
// data folder as one JSON object, for example {"ttyl": "talk to you later"}.
// The texts are plain text and are inserted as they stand: nothing in them
// is evaluated. The file is bounded: beyond a bound it is refused whole; a
// pair that is not text to text, or whose abbreviation is empty, holds a
// blank or is too long, is left out.
class SnippetFile
{
public:
    static constexpr qint64 kMaxFileBytes = 256 * 1024;
    static constexpr int kMaxSnippets = 2000;
    static constexpr qsizetype kMaxAbbreviationLength = 64;
    static constexpr qsizetype kMaxTextLength = 8192;

    struct Result
    {
        // Abbreviation -> text; none when the file was refused.
        std::optional<QHash<QString, QString>> snippets;
        // Why it was refused (for the warning).
        QString error;
    };

    // <data>/snippets.json
    static QString defaultPath();

    static Result read(const QString &path);
    static Result parse(const QByteArray &json);
};
