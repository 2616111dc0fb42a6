#include "shell/app/appstandins.h"

#include "core/foundation/datapaths.h"
#include "core/interfaces/coreshell.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/startup/desktopenvironment.h"
#include "toolkit/overlays/rnnotificationview.h"

QStringList AppStandIns::calendarRoots(const QString &variableValue)
{
    return DataPaths::ownAndListedFolders(IcsFolderStore::defaultRoot(), variableValue, QStringLiteral("calendar"));
}

CoreStandIns AppStandIns::make(std::shared_ptr<CoreShell> shell, std::function<bool()> backFetchSource,
                               std::function<QWidget *()> bannerWindow)
{
    CoreStandIns standIns = DesktopEnvironment::standIns();
    // The window shows at once, also while a first start reads a big calendar.
    standIns.storeFactory =
        IcsFolderStore::factory(calendarRoots(qEnvironmentVariable(kCalendarFoldersVariable)), true);
    standIns.shell = std::move(shell);
    standIns.backFetchSource = std::move(backFetchSource);
    standIns.above.push_back({[bannerWindow = std::move(bannerWindow)] { RNNotificationView::setWindowSource(bannerWindow); },
                              [] { RNNotificationView::setWindowSource(nullptr); }});
    return standIns;
}
