#include "shell/app/urlrouter.h"

#include "core/foundation/mainthread.h"
#include "core/settings/userdefmanager.h"
#include "platform/desktop/schemehandlerlookup.h"
#include "shell/commands/schemeurl.h"

#include <QDesktopServices>

namespace {

class DesktopServicesOpener final : public DesktopUrlOpener
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

std::shared_ptr<DesktopUrlOpener> DesktopUrlOpener::desktopServices()
{
    return std::make_shared<DesktopServicesOpener>();
}

UrlRouter::UrlRouter(std::shared_ptr<DesktopUrlOpener> opener, std::shared_ptr<const SchemeHandlerLookup> handlers)
    : m_opener(std::move(opener)), m_handlers(std::move(handlers))
{
}

std::optional<QUrl> UrlRouter::mapAppUrl(const QUrl &u)
{
    const QString text = u.toString(QUrl::FullyEncoded);
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.constFirst() != QStringLiteral("maps") && !text.contains(kWebMapPrefix))
        return std::nullopt;
    if (parts.size() < 2)
        return std::nullopt;
    const QStringList pieces = parts.at(1).split(QLatin1Char('='));
    if (pieces.size() < 2)
        return std::nullopt;
    // Decoded first, so that a value that arrives encoded is not encoded twice.
    const QString q = QUrl::fromPercentEncoding(pieces.at(1).toUtf8());
    return QUrl(kMapAppUrlFormat.arg(QString::fromLatin1(QUrl::toPercentEncoding(q))), QUrl::StrictMode);
}

bool UrlRouter::openURL(const QUrl &url)
{
    return route(url, true);
}

bool UrlRouter::openURLSilently(const QUrl &url)
{
    return route(url, false);
}

bool UrlRouter::route(const QUrl &url, bool tellFailure)
{
    if (!MainThread::isCurrent()) {
        bool opened = false;
        MainThread::runBlocking([&] { opened = route(url, tellFailure); });
        return opened;
    }
    if (url.isEmpty())
        return false;

    QUrl target = url;
    bool rewritten = false;
    if (UserDefManager::sharedManager()->integerForKey(kMapAppSettingKey) == 1) {
        if (const auto mapUrl = mapAppUrl(url)) {
            target = *mapUrl;
            rewritten = true;
        }
    }
    const bool opened = target.isValid() && open(target);
    if (!opened && tellFailure)
        UrlOpening::tellNotOpened(rewritten ? kMapAppName : url.toString(QUrl::FullyEncoded));
    return opened;
}

bool UrlRouter::canOpenURL(const QUrl &url) const
{
    if (!url.isValid() || url.isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (SchemeUrl::isOwnScheme(scheme) && m_ownUrlHandler)
        return true;
    if (SchemeUrl::isRefusedScheme(scheme))
        return false;
    const bool web = scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
    return web || m_handlers->hasHandler(scheme);
}

bool UrlRouter::open(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (SchemeUrl::isOwnScheme(scheme) && m_ownUrlHandler)
        return m_ownUrlHandler(url);
    if (!canOpenURL(url))
        return false;
    return m_opener->openUrl(url);
}

