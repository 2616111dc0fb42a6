#include "shell/commands/externalcommands.h"

#include "platform/watch/watchsession.h"
#include "shell/commands/todaychanges.h"
#include "shell/commands/notificationactions.h"
#include "shell/commands/shortcutmenu.h"
#include "shell/commands/snippetfileclient.h"
#include "shell/commands/watchcompanion.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcExternalCommands, "plovik.commands")

ExternalCommands::ExternalCommands(ExternalCommandsHost &host, std::shared_ptr<TickScheduler> scheduler,
                                   Options options, QObject *parent)
    : QObject(parent), m_host(host), m_callbacks(std::move(options.opener)),
      m_schemes(host, scheduler), m_shortcuts(host, scheduler), m_fetch(host, scheduler),
      m_actions(std::make_unique<NotificationActions>()),
      m_session(std::make_unique<WatchSession>(
          options.watchSocketPath.isEmpty() ? WatchSession::defaultSocketPath() : options.watchSocketPath))
{
    m_schemes.setSnippetClient(std::make_shared<SnippetFileClient>());
    // A move from the queue runs after the pass that took it.
    m_changes = std::make_unique<TodayChanges>(
        [this](const QString &key, const QDateTime &from) { m_actions->doMoveEventKey(key, from); },
        [this](std::function<void()> work) { QTimer::singleShot(0, this, std::move(work)); });
    // A tick from a reminder waits for the next activation; while the window
    // has the focus that is now.
    m_actions->setOnCheckRecorded([this] {
        if (m_host.isApplicationActive())
            reflectTodayChanged();
    });
    m_watch = std::make_unique<WatchCompanion>(*m_session);
    m_menu = std::make_unique<ShortcutMenu>(m_shortcuts);
}

ExternalCommands::~ExternalCommands() = default;

void ExternalCommands::applicationDidFinishLaunching()
{
    XCallbackReturn::cancelCallBack();
    if (!m_session->activate())
        qCWarning(lcExternalCommands).noquote() << "no watch companion:" << m_session->errorString();
    m_menu->setup3DTouchMenu();
}

bool ExternalCommands::openURL(const QString &url)
{
    return m_schemes.openURL(url);
}

bool ExternalCommands::performShortcutItem(const QString &name)
{
    return m_shortcuts.performActionForShortcutItem(name);
}

bool ExternalCommands::continueUserActivity(const QString &activityType)
{
    return m_shortcuts.continueUserActivity(activityType);
}

void ExternalCommands::didReceiveNotificationResponse(const QString &requestIdentifier,
                                                      const QString &actionIdentifier)
{
    m_actions->didReceiveNotificationResponse(requestIdentifier, actionIdentifier);
}

void ExternalCommands::applicationWillResignActive()
{
    m_watch->sendAppContext();
}

void ExternalCommands::applicationDidEnterBackground()
{
    m_menu->setup3DTouchMenu();
    m_fetch.applicationDidEnterBackground();
}

void ExternalCommands::applicationWillEnterForeground()
{
    m_fetch.applicationWillEnterForeground();
}

bool ExternalCommands::applicationDidBecomeActive()
{
    return reflectTodayChanged();
}

bool ExternalCommands::reflectTodayChanged()
{
    if (!m_changes->reflectTodayChanged())
        return false;
    m_host.reloadCurrentList();
    return true;
}
