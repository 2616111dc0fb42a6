#include "settings/tab/sharetweet.h"

#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"

#include <QUrlQuery>

namespace ShareTweet {

QString text(const QUrl &shareLink)
{
    return QStringLiteral("Plovik swipe %1 ").arg(shareLink.toString(QUrl::FullyEncoded));
}

std::optional<QUrl> composerUrl()
{
    std::optional<QUrl> composer = InfoEndpoints::address(InfoEndpoints::Address::TweetComposer);
    const std::optional<QUrl> link = InfoEndpoints::address(InfoEndpoints::Address::ShareLink);
    if (!composer || !link)
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(text(*link))));
    composer->setQuery(query);
    composer->setFragment({});
    return composer;
}

void open()
{
    if (const std::optional<QUrl> composer = composerUrl())
        UrlOpening::open(*composer);
    else
        InfoEndpoints::reportOffline();
}

} // namespace ShareTweet
