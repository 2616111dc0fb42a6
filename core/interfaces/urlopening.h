#pragma once

#include <QString>
#include <QUrl>

#include <memory>

// The one route by which every layer opens an outside URL: web pages, maps,
// mail, other applications' schemes. The application installs its router at
// start; until then nothing is opened and the request is only logged.
class UrlOpening
{
public:
    virtual ~UrlOpening() = default;

    // Whether the URL was handed to an application; a refusal has been told
    // to the user already.
    virtual bool openURL(const QUrl &url) = 0;
    // The same, but a refusal is left to the caller to tell (or not).
    virtual bool openURLSilently(const QUrl &url) { return openURL(url); }
    // Whether an application would take the URL, asked before offering an
    // action that needs one; opens nothing and tells the user nothing. A
    // route that cannot tell answers no.
    virtual bool canOpenURL(const QUrl &url) const;

    static void install(std::shared_ptr<UrlOpening> route);
    // Never null: a logging stand-in when none is installed.
    static std::shared_ptr<UrlOpening> current();
    static bool open(const QUrl &url) { return current()->openURL(url); }
    static bool openSilently(const QUrl &url) { return current()->openURLSilently(url); }
    static bool canOpen(const QUrl &url) { return current()->canOpenURL(url); }
    // Hands a URL to another application; a refusal is told naming that
    // application, never the URL (which may carry a whole text).
    static bool openInApplication(const QUrl &url, const QString &applicationName);
    // The "ERROR" alert that what name names could not be opened.
    static void tellNotOpened(const QString &name);
};
