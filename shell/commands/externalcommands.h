#pragma once

#include "shell/commands/backgroundfetch.h"
#include "shell/commands/schemecommands.h"
#include "shell/commands/shortcutitems.h"
#include "shell/commands/xcallbackreturn.h"

#include <QObject>

#include <memory>

class NotificationActions;
class ShortcutMenu;
class TickScheduler;
class TodayChanges;
class WatchCompanion;
class WatchSession;

// What the application delegate does for the commands from outside.
class ExternalCommandsHost : public SchemeCommandHost, public ShortcutHost, public BackgroundFetchHost
{
public:
    // The window has the focus.
    virtual bool isApplicationActive() const = 0;
    // The day list in front loads its day again.
    virtual void reloadCurrentList() = 0;
};

// Every way into the application from outside, for the application
// delegate: URLs with their return trips, shortcut items and activities of
// the command line and the tray, reminder actions, the widget's queue, the
// watch companion and the background fetch. The delegate calls the
// lifecycle steps below at its own. Main thread.
class ExternalCommands : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Where return URLs are opened.
        XCallbackReturn::Opener opener;
        // The watch's socket; empty: WatchSession::defaultSocketPath().
        QString watchSocketPath;
    };

    ExternalCommands(ExternalCommandsHost &host, std::shared_ptr<TickScheduler> scheduler, Options options,
                     QObject *parent = nullptr);
    ~ExternalCommands() override;

    // The start: a return trip of an earlier run is forgotten, the watch's
    // socket opened, the tray's shortcut items made.
    void applicationDidFinishLaunching();

    // A URL of the application's schemes; false when it is none.
    bool openURL(const QString &url);
    // --shortcut=NAME and --activity=TYPE; false for names and types not listed.
    bool performShortcutItem(const QString &name);
    bool continueUserActivity(const QString &activityType);
    // A reminder's action.
    void didReceiveNotificationResponse(const QString &requestIdentifier, const QString &actionIdentifier);

    // Lifecycle steps.
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Takes over what other programs left; true when that changed anything
    // (the list in front has been told to reload).
    bool applicationDidBecomeActive();

    XCallbackReturn &callbacks() { return m_callbacks; }
    ShortcutMenu &shortcutMenu() { return *m_menu; }
    WatchSession &watchSession() { return *m_session; }
    WatchCompanion &watch() { return *m_watch; }
    BackgroundFetch &backgroundFetch() { return m_fetch; }
    NotificationActions &notificationActions() { return *m_actions; }

private:
    bool reflectTodayChanged();

    ExternalCommandsHost &m_host;
    XCallbackReturn m_callbacks;
    SchemeCommands m_schemes;
    ShortcutActions m_shortcuts;
    BackgroundFetch m_fetch;
    std::unique_ptr<NotificationActions> m_actions;
    std::unique_ptr<TodayChanges> m_changes;
    std::unique_ptr<WatchSession> m_session;
    std::unique_ptr<WatchCompanion> m_watch;
    std::unique_ptr<ShortcutMenu> m_menu;
};
