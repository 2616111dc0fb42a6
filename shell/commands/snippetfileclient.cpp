#include "shell/commands/snippetfileclient.h"

#include "core/foundation/outsidetext.h"
#include "core/texts/snippetlibrary.h"

#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcSnippetClient, "plovik.commands.snippets")

namespace {

// The last word of the path, else the host: "scheme://x-callback-url/cancel"
// gives "cancel", "scheme://snippets" "snippets", "scheme:" nothing.
QString wordOf(const QUrl &url)
{
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return (segments.isEmpty() ? url.host() : segments.last()).toLower();
}

} // namespace

SnippetFileClient::SnippetFileClient(LibrarySource library)
    : m_library(library ? std::move(library) : LibrarySource(&SnippetLibrary::sharedLibrary))
{
}

SnippetClient::Result SnippetFileClient::handleGetSnippetsURL(const QUrl &url)
{
    static const QStringList kOwnWords{QString(), QStringLiteral("x-callback-url"), QStringLiteral("snippets"),
                                       QStringLiteral("get-snippets"), QStringLiteral("success"),
                                       QStringLiteral("cancel"), QStringLiteral("error")};
    const QString word = wordOf(url);
    if (!kOwnWords.contains(word))
        return {};
    if (word == QLatin1String("cancel")) {
        qCInfo(lcSnippetClient) << "snippet return: cancelled";
        return {true, true, {}};
    }
    if (word == QLatin1String("error")) {
        const QUrlQuery query(url);
        QString message = query.queryItemValue(QStringLiteral("errorMessage"), QUrl::FullyDecoded).left(200);
        qCInfo(lcSnippetClient).noquote() << "snippet return: an error:" << OutsideText::forLog(message);
        return {true, false, message.isEmpty() ? QStringLiteral("error") : message};
    }
    qCInfo(lcSnippetClient) << "snippet return: reading the snippet file again";
    const QString error = m_library()->reload();
    return {true, false, error};
}

void SnippetFileClient::setExpansionEnabled(bool enabled)
{
    SnippetLibrary::setExpansionSwitch(enabled);
}
