#include "platform/startup/desktopenvironment.h"

#include "platform/contacts/vcardfolderbook.h"
#include "platform/ics/icsfolderstore.h"
#include "platform/notifications/desktopnotificationcenter.h"
#include "platform/plist/libplistcodec.h"
#include "platform/settings/filesettingsstorage.h"

CoreStandIns DesktopEnvironment::standIns()
{
    CoreStandIns standIns;
    standIns.settingsStorage = std::make_shared<FileSettingsStorage>();
    standIns.propertyListCodec = std::make_shared<LibplistCodec>();
    standIns.storeFactory = IcsFolderStore::factory();
    standIns.notificationCenter = std::make_shared<DesktopNotificationCenter>();
    standIns.contactBook = std::make_shared<VCardFolderBook>(
        VCardFolderBook::roots(qEnvironmentVariable(VCardFolderBook::kFoldersVariable)));
    return standIns;
}
