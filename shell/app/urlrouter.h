#pragma once

#include "core/interfaces/urlopening.h"
#include "core/settings/settingskeys.h"

#include <QString>

#include <functional>
#include <memory>

class SchemeHandlerLookup;

// The desktop's own open of a URL, once the router has decided to open it.
class DesktopUrlOpener
{
public:
    virtual ~DesktopUrlOpener() = default;

    virtual bool openUrl(const QUrl &url) = 0;

    // QDesktopServices (main thread).
    static std::shared_ptr<DesktopUrlOpener> desktopServices();
};

// The one route for outside URLs. Map links go to the external map
// application when the map setting asks for it; the schemes file, data and
// javascript are never opened; a scheme other than http(s) is opened only
// when an application on the desktop takes it, since the desktop's open
// would report success either way. A URL of the application's own schemes
// goes to the application itself. A failed open shows the "ERROR" alert
// (through CoreShell) naming what could not be opened, unless the caller
// opened it silently. Main thread only.
class UrlRouter : public UrlOpening
{
public:
    static inline const QString kMapAppUrlFormat = QStringLiteral("comgooglemaps://maps?q=%1");
    static inline const QString kMapAppName = QStringLiteral("GoogleMaps");
    // Links to this web map service count as map links.
    static inline const QString kWebMapPrefix = QStringLiteral("https://www.openstreetmap.org/");
    static inline const QString &kMapAppSettingKey = SettingsKeys::USERDEF_SETTINGS_MAPAPP;

    using OwnUrlHandler = std::function<bool(const QUrl &url)>;

    UrlRouter(std::shared_ptr<DesktopUrlOpener> opener, std::shared_ptr<const SchemeHandlerLookup> handlers);

    bool openURL(const QUrl &url) override;
    bool openURLSilently(const QUrl &url) override;
    // The application's own schemes, the web, and schemes a desktop
    // application takes; never file, data or javascript.
    bool canOpenURL(const QUrl &url) const override;

    // Where URLs of the application's own schemes go; without one they are
    // opened like any other.
    void setOwnUrlHandler(OwnUrlHandler handler) { m_ownUrlHandler = std::move(handler); }

    // The map application's URL for a map link; nullopt when u is no map
    // link or carries no query value.
    static std::optional<QUrl> mapAppUrl(const QUrl &u);

private:
    bool route(const QUrl &url, bool tellFailure);
    bool open(const QUrl &url);

    std::shared_ptr<DesktopUrlOpener> m_opener;
    std::shared_ptr<const SchemeHandlerLookup> m_handlers;
    OwnUrlHandler m_ownUrlHandler;
};
