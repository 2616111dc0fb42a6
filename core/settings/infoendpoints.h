#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

// The addresses of the outside services that the information screens and the
// settings screen reach (the blog, the store, the lists of applications, the
// share link, the support mail). None is built in: each comes from its
// PLOVIK_* environment variable when that is set and not empty, else from its
// setting, read anew at every call.
//
// A web address counts only when it is https, or http to this machine
// (loopback: tests and local mirrors), and carries no user name or password;
// anything else counts as unset. An unset service means offline: the caller
// shows the offline toast (reportOffline()) and opens nothing.
class InfoEndpoints
{
public:
    enum class Address {
        BlogBase,         // the blog: its pages open inside the application
        BlogSettingsPage, // the blog entry that lists recommended settings
        BlogErrorPage,    // the blog host's error page
        StoreWeb,         // the store's web pages: product and review pages
        StoreLookup,      // the store's public lookup service
        RecommendedList,  // the recommended-apps list service
        AdClick,          // the advertising network's click address
        ShareLink,        // the application's short web link, for sharing
        TweetComposer,    // a web page that composes a post of its "text" query value
        StoreSearch,      // the store's software search (query "media", "submit", "term")
        DesignerSite,     // the web site of the firm that drew the designer skins
        VintrelStorePage, // the store's page of the countdown calendar Vintrel
    };

    enum class Text {
        StoreProductId,      // this application's store identifier (digits)
        StoreDeveloperId,    // the maker's store developer identifier (digits)
        RecommendedMemberId, // the maker's member id at the list service
        SupportMail,         // the support mail's recipient
        AffiliateToken,      // handed to the store with a product page
        CampaignToken,       // the same
        DesignerName,        // the designer searched for in the store
        DesignFirmName,      // the name of the designer skins' firm, as a title
    };

    // The service's address; nullopt when unset or not allowed.
    static std::optional<QUrl> address(Address which);
    // The address with path appended to its own path and query as its query;
    // nullopt when the service is unset.
    static std::optional<QUrl> address(Address which, const QString &path, const QUrlQuery &query = {});
    // The value; empty when unset or not well-formed.
    static QString text(Text which);

    // Where each value is set.
    static QString settingKey(Address which);
    static QString settingKey(Text which);
    static QString variableName(Address which);
    static QString variableName(Text which);
    // Every PLOVIK_* variable of the addresses, then of the texts.
    static QStringList variableNames();

    // https, or http to a loopback host; never with user information.
    static bool isServiceUrl(const QUrl &url);
    static bool isLoopbackHost(const QString &host);

    // The toast that says a service has no address.
    static void reportOffline();
};
