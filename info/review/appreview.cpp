#include "info/review/appreview.h"

#include "core/foundation/delayedblock.h"
#include "core/interfaces/urlopening.h"
#include "core/settings/infoendpoints.h"
#include "core/settings/userdefmanager.h"

#include <QUrlQuery>

void AppReview::doReview()
{
    performBlock([] { doReview2(); }, kReviewDelaySeconds);
}

bool AppReview::doReview2()
{
    const std::optional<QUrl> page = reviewPageUrl();
    if (!page) {
        InfoEndpoints::reportOffline();
        return false;
    }
    if (!UrlOpening::open(*page))
        return false;
    // Any fixed text: only its presence counts.
    UserDefManager::sharedManager()->setString(QStringLiteral("reviewed"), QString::fromLatin1(kReviewedKey));
    return true;
}

bool AppReview::isReviewed()
{
    return !UserDefManager::sharedManager()->stringForKey(QString::fromLatin1(kReviewedKey)).isNull();
}

std::optional<QUrl> AppReview::reviewPageUrl()
{
    const QString product = InfoEndpoints::text(InfoEndpoints::Text::StoreProductId);
    if (product.isEmpty())
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("l"), QStringLiteral("ja"));
    query.addQueryItem(QStringLiteral("ls"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("mt"), QStringLiteral("8"));
    return InfoEndpoints::address(InfoEndpoints::Address::StoreWeb, QStringLiteral("/us/app/plovik-derur/id") + product,
                                  query);
}
