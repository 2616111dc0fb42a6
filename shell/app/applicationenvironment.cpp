#include "shell/app/applicationenvironment.h"

#include "core/calendar/eventmanager.h"
#include "core/foundation/mainthread.h"
#include "core/interfaces/coreshell.h"
#include "core/interfaces/propertylistcodec.h"
#include "core/interfaces/settingsstorage.h"
#include "core/interfaces/usernotificationcenter.h"
#include "core/reminders/interlactivenotificationmanager.h"
#include "core/settings/gudmanager.h"
#include "core/settings/userdefmanager.h"
#include "core/store/eventstore.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "platform/plist/libplistcodec.h"
#include "platform/settings/filesettingsstorage.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEnvironment, "plovik.environment")

QStringList ApplicationEnvironment::calendarRoots(const QString &variableValue)
{
    QStringList roots{IcsFolderStore::defaultRoot()};
    for (const QString &folder : variableValue.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo info(folder);
        if (!info.isAbsolute() || !info.isDir()) {
            qCWarning(lcEnvironment) << "not a calendar folder, left out:" << folder;
            continue;
        }
        const QString clean = QDir::cleanPath(info.absoluteFilePath());
        if (!roots.contains(clean))
            roots.append(clean);
    }
    return roots;
}

ApplicationEnvironment::ApplicationEnvironment(std::shared_ptr<CoreShell> shell,
                                               std::function<bool()> backFetchSource)
{
    if (!MainThread::isCurrent())
        qFatal("the application's stand-ins are installed on the main thread only");

    FileSettingsStorage::install();
    LibplistCodec::installAsDefault();
    EventStore::setFactory(IcsFolderStore::factory(calendarRoots(qEnvironmentVariable(kCalendarFoldersVariable))));
    m_notificationCenter = std::make_shared<DesktopNotificationCenter>();
    UserNotificationCenter::install(m_notificationCenter);
    CoreShell::install(std::move(shell));
    UserDefManager::setBackFetchSource(std::move(backFetchSource));

    // In the order they use each other: the settings' first-run values fill
    // the app-group store, the wrapper reads the settings.
    GudManager::sharedManager();
    UserDefManager::sharedManager();
    EventManager::sharedManager()->dummycall();
    InterlactiveNotificationManager::sharedInstance()->initialize();
}

ApplicationEnvironment::~ApplicationEnvironment()
{
    EventManager::dropManager();
    UserDefManager::dropManager();
    GudManager::dropManager();
    UserDefManager::setBackFetchSource(nullptr);
    CoreShell::install(nullptr);
    UserNotificationCenter::install(nullptr);
    m_notificationCenter->flush();
    EventStore::setFactory(nullptr);
    PropertyListCodec::install(nullptr);
    SettingsStorage::install(nullptr);
}
