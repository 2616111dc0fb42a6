#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// A command URL of the application's own schemes, taken apart:
//   plovik3://COMMAND?piece,piece,...
//   plovik-x-callback://x-callback-url/COMMAND?piece&piece&...
// The command word is the last "/"-separated part before the query; an
// encoded question mark ("%3F") separates command and query as "?" does.
struct SchemeRequest
{
    QString command;
    // The query split at the scheme's separator, each piece decoded on its
    // own (an encoded separator stays inside its piece); empty without query.
    QStringList parameters;
    bool xCallback = false;

    bool operator==(const SchemeRequest &) const = default;
};

class SchemeUrl
{
public:
    static constexpr int kMaxUrlLength = 8192;
    static constexpr int kMaxPieces = 64;

    // The scheme texts as other programs are given them.
    static QString getMyScheme() { return QStringLiteral("plovik3://"); }
    static QString getMyScheme_TE_getsn() { return QStringLiteral("plovik3-get-snippets-xc"); }
    static QString getMyScheme_XCallback_getsn() { return QStringLiteral("plovik-x-callback"); }

    // The three schemes, without "://".
    static QString commandScheme();
    static QString xCallbackScheme();
    static QString snippetReturnScheme();
    static bool isOwnScheme(const QString &scheme);
    // Never opened from a URL of outside: file, data, javascript, and no
    // scheme at all (it would be taken as a local path).
    static bool isRefusedScheme(const QString &scheme);

    // The scheme of a URL text in lower case; empty when it has none.
    static QString schemeOf(const QString &text);

    // The text with every encoded question mark turned into "?".
    static QString rebuiltText(const QString &text);

    // nullopt when the text is too long, is no URL once rebuilt, or is not of
    // the application's schemes (a snippet return that its client did not
    // take runs as a plain command).
    static std::optional<SchemeRequest> parse(const QString &text);

    // The text with its percent escapes decoded as UTF-8; nullopt when an
    // escape is malformed or the bytes are no UTF-8.
    static std::optional<QString> decodeUrlStr(const QString &text);

    static QChar separator(bool xCallback) { return xCallback ? QLatin1Char('&') : QLatin1Char(','); }
};
