#include "core/settings/infoendpoints.h"

#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/settings/userdefmanager.h"

#include <QRegularExpression>

namespace {

struct Source
{
    const char *setting;
    const char *variable;
};

Source sourceOf(InfoEndpoints::Address which)
{
    using A = InfoEndpoints::Address;
    switch (which) {
    case A::BlogBase: return {"INFO_BLOG_BASE_URL", "PLOVIK_BLOG_BASE_URL"};
    case A::BlogSettingsPage: return {"INFO_BLOG_SETTINGS_PAGE_URL", "PLOVIK_BLOG_SETTINGS_PAGE_URL"};
    case A::BlogErrorPage: return {"INFO_BLOG_ERROR_PAGE_URL", "PLOVIK_BLOG_ERROR_PAGE_URL"};
    case A::StoreWeb: return {"INFO_STORE_WEB_URL", "PLOVIK_STORE_WEB_URL"};
    case A::StoreLookup: return {"INFO_STORE_LOOKUP_URL", "PLOVIK_STORE_LOOKUP_URL"};
    case A::RecommendedList: return {"INFO_RECOMMENDED_LIST_URL", "PLOVIK_RECOMMENDED_LIST_URL"};
    case A::AdClick: return {"INFO_AD_CLICK_URL", "PLOVIK_AD_CLICK_URL"};
    case A::ShareLink: return {"INFO_SHARE_LINK_URL", "PLOVIK_SHARE_LINK_URL"};
    case A::TweetComposer: return {"INFO_TWEET_COMPOSER_URL", "PLOVIK_TWEET_COMPOSER_URL"};
    case A::StoreSearch: return {"INFO_STORE_SEARCH_URL", "PLOVIK_STORE_SEARCH_URL"};
    case A::DesignerSite: return {"INFO_DESIGNER_SITE_URL", "PLOVIK_DESIGNER_SITE_URL"};
    case A::VintrelStorePage: return {"INFO_VINTREL_STORE_URL", "PLOVIK_VINTREL_STORE_URL"};
    }
    return {"", ""};
}

Source sourceOf(InfoEndpoints::Text which)
{
    using T = InfoEndpoints::Text;
    switch (which) {
    case T::StoreProductId: return {"INFO_STORE_PRODUCT_ID", "PLOVIK_STORE_PRODUCT_ID"};
    case T::StoreDeveloperId: return {"INFO_STORE_DEVELOPER_ID", "PLOVIK_STORE_DEVELOPER_ID"};
    case T::RecommendedMemberId: return {"INFO_RECOMMENDED_MEMBER_ID", "PLOVIK_RECOMMENDED_MEMBER_ID"};
    case T::SupportMail: return {"INFO_SUPPORT_MAIL", "PLOVIK_SUPPORT_MAIL"};
    case T::AffiliateToken: return {"INFO_STORE_AFFILIATE_TOKEN", "PLOVIK_STORE_AFFILIATE_TOKEN"};
    case T::CampaignToken: return {"INFO_STORE_CAMPAIGN_TOKEN", "PLOVIK_STORE_CAMPAIGN_TOKEN"};
    case T::DesignerName: return {"INFO_DESIGNER_NAME", "PLOVIK_DESIGNER_NAME"};
    case T::DesignFirmName: return {"INFO_DESIGN_FIRM_NAME", "PLOVIK_DESIGN_FIRM_NAME"};
    }
    return {"", ""};
}

// The tokens the store is given with a product page: not secrets, only
// defaults that a setting can change.
QString defaultOf(InfoEndpoints::Text which)
{
    switch (which) {
    case InfoEndpoints::Text::AffiliateToken: return QStringLiteral("8pQm2d");
    case InfoEndpoints::Text::CampaignToken: return QStringLiteral("More Apps Screen");
    case InfoEndpoints::Text::DesignerName: return QStringLiteral("Qodo");
    case InfoEndpoints::Text::DesignFirmName: return QStringLiteral("Qodo Design");
    default: return {};
    }
}

// What a value must look like to be put into a path, a query or a mail address.
const QRegularExpression &shapeOf(InfoEndpoints::Text which)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    static const QRegularExpression mail(QStringLiteral("^[A-Za-z0-9._%+-]{1,64}@[A-Za-z0-9.-]{1,253}$"));
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9 ._-]{1,64}$"));
    // A name is only shown or put into a query as an encoded value.
    static const QRegularExpression name(QStringLiteral("^[^\\x00-\\x1F\\x7F]{1,64}$"));
    switch (which) {
    case InfoEndpoints::Text::StoreProductId:
    case InfoEndpoints::Text::StoreDeveloperId: return digits;
    case InfoEndpoints::Text::RecommendedMemberId: return word;
    case InfoEndpoints::Text::SupportMail: return mail;
    case InfoEndpoints::Text::AffiliateToken:
    case InfoEndpoints::Text::CampaignToken: return token;
    case InfoEndpoints::Text::DesignerName:
    case InfoEndpoints::Text::DesignFirmName: return name;
    }
    return word;
}

QString rawValue(const Source &source)
{
    const QString fromEnvironment = qEnvironmentVariable(source.variable).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (auto settings = UserDefManager::sharedManager())
        return settings->stringForKey(QString::fromLatin1(source.setting)).trimmed();
    return {};
}

bool isIpv4Loopback(const QString &host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255 || part.isEmpty() || part.size() > 3)
            return false;
    }
    return parts.first() == QLatin1String("127");
}

} // namespace

bool InfoEndpoints::isLoopbackHost(const QString &host)
{
    const QString h = host.toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("::1") || isIpv4Loopback(h);
}

bool InfoEndpoints::isServiceUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

std::optional<QUrl> InfoEndpoints::address(Address which)
{
    const QString raw = rawValue(sourceOf(which));
    if (raw.isEmpty())
        return std::nullopt;
    const QUrl url(raw, QUrl::StrictMode);
    if (!isServiceUrl(url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> InfoEndpoints::address(Address which, const QString &path, const QUrlQuery &query)
{
    std::optional<QUrl> base = address(which);
    if (!base)
        return std::nullopt;
    QString joined = base->path();
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    joined += path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    base->setPath(joined);
    base->setQuery(query);
    base->setFragment({});
    return base;
}

QString InfoEndpoints::text(Text which)
{
    QString value = rawValue(sourceOf(which));
    if (value.isEmpty())
        value = defaultOf(which);
    return shapeOf(which).match(value).hasMatch() ? value : QString();
}

QString InfoEndpoints::settingKey(Address which)
{
    return QString::fromLatin1(sourceOf(which).setting);
}

QString InfoEndpoints::settingKey(Text which)
{
    return QString::fromLatin1(sourceOf(which).setting);
}

QString InfoEndpoints::variableName(Address which)
{
    return QString::fromLatin1(sourceOf(which).variable);
}

QString InfoEndpoints::variableName(Text which)
{
    return QString::fromLatin1(sourceOf(which).variable);
}

QStringList InfoEndpoints::variableNames()
{
    using A = Address;
    using T = Text;
    QStringList names;
    for (const A which : {A::BlogBase, A::BlogSettingsPage, A::BlogErrorPage, A::StoreWeb, A::StoreLookup,
                          A::RecommendedList, A::AdClick, A::ShareLink, A::TweetComposer, A::StoreSearch,
                          A::DesignerSite, A::VintrelStorePage})
        names << variableName(which);
    for (const T which : {T::StoreProductId, T::StoreDeveloperId, T::RecommendedMemberId, T::SupportMail,
                          T::AffiliateToken, T::CampaignToken, T::DesignerName, T::DesignFirmName})
        names << variableName(which);
    return names;
}

void InfoEndpoints::reportOffline()
{
    PostNames::postToast(L(QStringLiteral("INFO_OFFLINE")));
}
