#include "info/moreapps/moreappslookup.h"

#include "core/foundation/commonlangtools.h"
#include "core/settings/infoendpoints.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace MoreAppsLookup {

std::optional<QUrl> address(const Query &query, const QString &country)
{
    const QString id = !query.developerId.isEmpty() ? query.developerId : query.appIds.join(QLatin1Char(','));
    if (id.isEmpty())
        return std::nullopt;
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("id"), id);
    items.addQueryItem(QStringLiteral("entity"), QStringLiteral("software"));
    items.addQueryItem(QStringLiteral("country"), country);
    return InfoEndpoints::address(InfoEndpoints::Address::StoreLookup, QStringLiteral("/lookup"), items);
}

QStringList screenshotUrls(const QJsonObject &record, bool tablet)
{
    QStringList urls;
    const QJsonValue list = record.value(tablet ? QLatin1String("ipadScreenshotUrls") : QLatin1String("screenshotUrls"));
    for (const QJsonValue &value : list.toArray())
        if (value.isString())
            urls.append(value.toString());
    return urls;
}

std::optional<QList<QJsonObject>> rowsFromReply(const FetchReply &reply, bool developerLookup, bool tablet,
                                                const QString &ownBundleId)
{
    if (!reply.isSuccess())
        return std::nullopt;
    QList<QJsonObject> rows;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    const QJsonValue results = document.isObject() ? document.object().value(QLatin1String("results")) : QJsonValue();
    if (!results.isArray())
        return rows;
    QJsonArray records = results.toArray();
    if (records.size() < (developerLookup ? 2 : 1))
        return rows;
    if (developerLookup)
        records.removeFirst();
    for (const QJsonValue &value : std::as_const(records)) {
        if (!value.isObject())
            continue;
        const QJsonObject record = value.toObject();
        if (!record.value(QLatin1String("trackId")).isDouble())
            continue;
        if (screenshotUrls(record, tablet).isEmpty())
            continue;
        if (record.value(QLatin1String("bundleId")).toString() == ownBundleId)
            continue;
        rows.append(record);
    }
    return rows;
}

QString userCountry()
{
    const QLocale region = CommonLangTools::regionLocale();
    const QString code = region.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(region.territory());
    return code.isEmpty() ? QStringLiteral("us") : code;
}

} // namespace MoreAppsLookup
