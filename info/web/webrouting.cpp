#include "info/web/webrouting.h"

#include "core/settings/infoendpoints.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Action = WebDecision::Action;

const QString kOwnSchemes[] = {QStringLiteral("plovik://"), QStringLiteral("plovik3://")};

bool containsOwnScheme(const QString &text)
{
    for (const QString &scheme : kOwnSchemes)
        if (text.contains(scheme, Qt::CaseInsensitive))
            return true;
    return false;
}

bool isOwnScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("plovik") || scheme == QLatin1String("plovik3");
}

bool isWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

bool isBlankPage(const QUrl &url)
{
    return url == QUrl(QStringLiteral("about:blank"));
}

// The standardised text of an address.
QString textOf(const QUrl &url)
{
    return url.adjusted(QUrl::NormalizePathSegments).toString();
}

// host[:port][/path] of an address, without a trailing slash.
QString authorityAndPath(const QUrl &url)
{
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return url.authority() + path;
}

// The same scheme, host and port as base, and a path at or below base's.
bool isBelow(const QUrl &url, const QUrl &base)
{
    QString basePath = base.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    const int defaultPort = base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           url.port(defaultPort) == base.port(defaultPort) &&
           (url.path() + QLatin1Char('/')).startsWith(basePath + QLatin1Char('/'));
}

WebDecision decision(Action action, int rule, const QUrl &url = {})
{
    return {action, rule, url};
}

} // namespace

namespace HelpRouting {

QUrl packagedPage()
{
    return QUrl(QStringLiteral("qrc:/help/derur_index.html"));
}

bool isPackagedContent(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") && url.path().startsWith(QLatin1String("/help/"));
}

WebDecision decide(const WebNavigation &navigation, bool fromPackagedPage)
{
    const QUrl &url = navigation.url;
    if (containsOwnScheme(textOf(url))) {
        if (navigation.mainFrame && (navigation.linkClick || fromPackagedPage))
            return decision(Action::OpenOutside, 0, url);
        return decision(Action::Refuse, 0);
    }
    if (isPackagedContent(url) || isWebPage(url) || isBlankPage(url))
        return decision(Action::Load, 0);
    return decision(Action::Refuse, 0);
}

} // namespace HelpRouting

namespace BlogRouting {

Addresses Addresses::current()
{
    using A = InfoEndpoints::Address;
    return {InfoEndpoints::address(A::BlogBase), InfoEndpoints::address(A::BlogErrorPage),
            InfoEndpoints::address(A::StoreWeb), InfoEndpoints::address(A::AdClick)};
}

WebDecision decide(const WebNavigation &navigation, const Addresses &addresses, int fromRule)
{
    const QUrl &url = navigation.url;
    const QString text = textOf(url);
    const bool clicked = navigation.linkClick && navigation.mainFrame;
    const QString store = addresses.store ? authorityAndPath(*addresses.store) + QStringLiteral("/jp/app/") : QString();

    if (isBlankPage(url) && !navigation.linkClick)
        return decision(Action::Load, 0);

    if (fromRule <= 1 && clicked) {
        const bool storeLink = text.startsWith(QLatin1String("itms-apps://")) ||
                               (!store.isEmpty() && text.startsWith(QStringLiteral("http://") + store));
        const bool adLink = addresses.adClick && text.startsWith(addresses.adClick->scheme() + QStringLiteral("://") +
                                                                 authorityAndPath(*addresses.adClick) +
                                                                 QStringLiteral("/sp/click_sticky_ad?"));
        if (storeLink || adLink)
            return decision(Action::OpenOutside, 1, url);
    }
    if (fromRule <= 2 && addresses.errorPage && text.contains(textOf(*addresses.errorPage)))
        return decision(Action::ErrorPageToast, 2);
    if (fromRule <= 3 && text.contains(QLatin1String("?pc")))
        return decision(Action::Refuse, 3);
    if (fromRule <= 4 && isOwnScheme(url))
        return clicked ? decision(Action::OpenOutside, 4, url) : decision(Action::Refuse, 4);
    if (fromRule <= 5 && clicked && !store.isEmpty() && text.startsWith(QStringLiteral("https://") + store))
        return decision(Action::OpenOutside, 5, url);
    if (fromRule <= 6 && addresses.blog && isBelow(url, *addresses.blog))
        return navigation.linkClick ? decision(Action::PushBlog, 6, url) : decision(Action::Load, 6);
    return decision(Action::Refuse, 7);
}

} // namespace BlogRouting

namespace HidingScripts {

QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."] without its brackets; the line separators JSON lets through are escaped for older script engines.
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
    literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return literal;
}

QStringList scriptsFor(const QString &name)
{
    const QString literal = jsString(name);
    return {
        QStringLiteral("setTimeout(function(){var elements = document.getElementsByClassName(%1);if (elements) {for "
                       "(var i = 0; i < elements.length; i++) { elements[i].style.display = \"none\";}} }, 0);")
            .arg(literal),
        QStringLiteral("setTimeout(function(){var elements = document.getElementById(%1);if (elements) "
                       "{elements.style.display = \"none\";} }, 0);")
            .arg(literal),
        QStringLiteral("setTimeout(function(){var elements = document.getElementsByName(%1);if (elements) {for (var "
                       "i = 0; i < elements.length; i++) { elements[i].style.display = \"none\";}} }, 0);")
            .arg(literal),
    };
}

QList<Batch> batches(const QString &footerId)
{
    return {
        {0,
         {QStringLiteral("header_menu"), QStringLiteral("header"), QStringLiteral("entry_title"), footerId,
          QStringLiteral("contents_footer"), QStringLiteral("tb_url"), QStringLiteral("pager"),
          QStringLiteral("page_top"), QStringLiteral("yjAdWrapper")}},
        {100,
         {QStringLiteral("mopo_ad_appImage"), QStringLiteral("yads"), QStringLiteral("powered"), QStringLiteral("ad"),
          QStringLiteral("copyright"), QStringLiteral("ad02")}},
        {200,
         {QStringLiteral("adfunnel_sp"), QStringLiteral("footer_contents"), QStringLiteral("footer_menu"),
          QStringLiteral("address"), QStringLiteral("ad_footer")}},
    };
}

QString footerIdFor(const QUrl &blog)
{
    return blog.host().section(QLatin1Char('.'), 0, 0) + QStringLiteral("_footer");
}

} // namespace HidingScripts
