#pragma once

#include "info/net/infonetwork.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The store lookup for the more-apps list: its address and what its reply
// makes of the rows. Pure functions.
namespace MoreAppsLookup {

// Who is looked up: a developer (whose own record comes first in the
// reply) or a list of applications.
struct Query
{
    QString developerId;
    QStringList appIds;
};

// https://<lookup host>/lookup?id=...&entity=software&country=...; nullopt
// while the lookup service is unset or the query names nobody.
std::optional<QUrl> address(const Query &query, const QString &country);

// The rows a reply leaves, in the store's order; nullopt when the rows stay
// as they were (no reply, or a status that is no success).
//   - a success that is no JSON object with a "results" array empties them;
//   - a developer lookup needs more than one result and drops the first
//     (the developer's own record); an application lookup needs one;
//   - records that are no objects, have no numeric "trackId", no screenshots
//     for the device kind ("ipadScreenshotUrls" on a tablet, else
//     "screenshotUrls") or this application's own "bundleId" are left out.
std::optional<QList<QJsonObject>> rowsFromReply(const FetchReply &reply, bool developerLookup, bool tablet,
                                                const QString &ownBundleId);

// The screenshot addresses of a record for the device kind (texts only).
QStringList screenshotUrls(const QJsonObject &record, bool tablet);

// The country of the user's region as the store names it; "us" when the
// region has none.
QString userCountry();

} // namespace MoreAppsLookup
