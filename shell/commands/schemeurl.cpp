#include "shell/commands/schemeurl.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString SchemeUrl::commandScheme()
{
    // "plovik3://" without its "://".
    return getMyScheme().chopped(3);
}

QString SchemeUrl::xCallbackScheme()
{
    return getMyScheme_XCallback_getsn();
}

QString SchemeUrl::snippetReturnScheme()
{
    return getMyScheme_TE_getsn();
}

bool SchemeUrl::isOwnScheme(const QString &scheme)
{
    const QString lower = scheme.toLower();
    return lower == commandScheme() || lower == xCallbackScheme() || lower == snippetReturnScheme();
}

bool SchemeUrl::isRefusedScheme(const QString &scheme)
{
    const QString lower = scheme.toLower();
    return lower.isEmpty() || lower == QStringLiteral("file") || lower == QStringLiteral("data")
           || lower == QStringLiteral("javascript");
}

QString SchemeUrl::schemeOf(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

QString SchemeUrl::rebuiltText(const QString &text)
{
    QString rebuilt = text;
    rebuilt.replace(QStringLiteral("%3F"), QStringLiteral("?"), Qt::CaseInsensitive);
    return rebuilt;
}

std::optional<SchemeRequest> SchemeUrl::parse(const QString &text)
{
    if (text.size() > kMaxUrlLength)
        return std::nullopt;
    const QString rebuilt = rebuiltText(text);
    const QUrl url(rebuilt, QUrl::TolerantMode);
    if (!url.isValid() || !isOwnScheme(url.scheme()))
        return std::nullopt;

    SchemeRequest request;
    request.xCallback = url.scheme().toLower() == xCallbackScheme();
    // The command word comes from before the query only, so that a return
    // URL among the parameters cannot name another command.
    const QString beforeQuery = rebuilt.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    request.command = beforeQuery.section(QLatin1Char('/'), -1);

    // The query as it came: QUrl would encode every "%" of a query that holds
    // one malformed escape.
    const qsizetype mark = rebuilt.indexOf(QLatin1Char('?'));
    const QString query = mark < 0 ? QString() : rebuilt.mid(mark + 1).section(QLatin1Char('#'), 0, 0);
    if (query.isEmpty())
        return request;
    const QStringList pieces = query.split(separator(request.xCallback));
    for (const QString &piece : pieces.mid(0, kMaxPieces))
        request.parameters.append(decodeUrlStr(piece).value_or(piece));
    return request;
}

std::optional<QString> SchemeUrl::decodeUrlStr(const QString &text)
{
    const QByteArray in = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            bytes.append(in[i]);
            continue;
        }
        if (i + 2 >= in.size())
            return std::nullopt;
        const int high = hexValue(in[i + 1]);
        const int low = hexValue(in[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return out;
}
