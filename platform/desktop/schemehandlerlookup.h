#pragma once

#include <QString>
#include <QStringList>

// Whether the desktop has an application for a URL scheme. The desktop's
// own open call reports success as soon as it hands a URL on, even when
// nothing can take it; asking first lets a refused open be told to the user.
class SchemeHandlerLookup
{
public:
    virtual ~SchemeHandlerLookup() = default;

    virtual bool hasHandler(const QString &scheme) const = 0;
};

// The lookup by the freedesktop rules for default applications, read from
// the files themselves (what "xdg-mime query default x-scheme-handler/<scheme>"
// reads): the mimeapps.list files' defaults and added associations, then the
// desktop files that declare the type (their mimeinfo.cache, or the files
// themselves where no cache was made). An application counts only while its
// desktop file exists, is not hidden, and was not removed for the type.
class XdgSchemeHandlerLookup : public SchemeHandlerLookup
{
public:
    struct Folders
    {
        // Where mimeapps.list files live, most important first.
        QStringList configDirs;
        // Data folders, most important first; desktop files are in their
        // "applications" sub-folders.
        QStringList dataDirs;
    };

    // From XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME and XDG_DATA_DIRS
    // with their standard defaults.
    static Folders systemFolders();

    explicit XdgSchemeHandlerLookup(Folders folders = systemFolders());

    bool hasHandler(const QString &scheme) const override;
    // The desktop-file id ("org.example.App.desktop") that would open the
    // scheme; empty when there is none or the scheme is malformed.
    QString handlerFor(const QString &scheme) const;

    // A scheme as RFC 3986 allows it: a letter, then letters, digits, "+",
    // "-" or ".", at most 64 characters.
    static bool isWellFormedScheme(const QString &scheme);

private:
    QString desktopFilePath(const QString &desktopId) const;
    bool isUsable(const QString &desktopId) const;
    QStringList declaredHandlers(const QString &mimeType) const;

    Folders m_folders;
};
