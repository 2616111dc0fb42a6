#include "shell/app/appstandins.h"

#include "core/interfaces/coreshell.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/startup/desktopenvironment.h"
#include "toolkit/overlays/rnnotificationview.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStandIns, "plovik.environment")

QStringList AppStandIns::calendarRoots(const QString &variableValue)
{
    QStringList roots{IcsFolderStore::defaultRoot()};
    for (const QString &folder : variableValue.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo info(folder);
        if (!info.isAbsolute() || !info.isDir()) {
            qCWarning(lcStandIns) << "not a calendar folder, left out:" << folder;
            continue;
        }
        const QString clean = QDir::cleanPath(info.absoluteFilePath());
        if (!roots.contains(clean))
            roots.append(clean);
    }
    return roots;
}

CoreStandIns AppStandIns::make(std::shared_ptr<CoreShell> shell, std::function<bool()> backFetchSource,
                               std::function<QWidget *()> bannerWindow)
{
    CoreStandIns standIns = DesktopEnvironment::standIns();
    standIns.storeFactory = IcsFolderStore::factory(calendarRoots(qEnvironmentVariable(kCalendarFoldersVariable)));
    standIns.shell = std::move(shell);
    standIns.backFetchSource = std::move(backFetchSource);
    standIns.above.push_back({[bannerWindow = std::move(bannerWindow)] { RNNotificationView::setWindowSource(bannerWindow); },
                              [] { RNNotificationView::setWindowSource(nullptr); }});
    return standIns;
}
