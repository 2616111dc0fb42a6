// The shortcut items in the tray menu and in the desktop entry.
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "shell/commands/shortcutitems.h"
#include "shell/commands/shortcutmenu.h"
#include "tests/shell/commands/manualticks.h"
#include "tests/shell/commands/recordingshortcuthost.h"
#include "tests/support/environmentfixture.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

class ShortcutMenuTest : public EnvironmentTest
{
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        entryPath = dir.path() + "/plovik.desktop";
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Plovik\nExec=/usr/bin/plovik %u\n"
                    "MimeType=x-scheme-handler/plovik3;\nActions=show-today;\n\n"
                    "[Desktop Action show-today]\nName=Show today\nExec=/usr/bin/plovik --activity=brenn.Plovik.showToday\n");
        entry.close();
        menu.setDesktopEntryPath(entryPath);
        menu.setTrayInstaller([this](const QList<QAction *> &items) { installed = items; });
    }

    QString entryText() const
    {
        QFile entry(entryPath);
        return entry.open(QIODevice::ReadOnly) ? QString::fromUtf8(entry.readAll()) : QString();
    }

    QStringList titles() const
    {
        QStringList out;
        for (const QAction *action : installed)
            out.append(action->text());
        return out;
    }

    QTemporaryDir dir;
    QString entryPath;
    std::shared_ptr<ManualTicks> ticks = std::make_shared<ManualTicks>();
    RecordingShortcutHost host;
    ShortcutActions actions{host, ticks};
    ShortcutMenu menu{actions};
    QList<QAction *> installed;
};

TEST_F(ShortcutMenuTest, TrayAndDesktopEntryOfferTheChosenItems)
{
    UserDefManager::sharedManager()->setInteger(3, SettingsKeys::USERDEF_SHORTCUT_SPEECH);
    menu.setup3DTouchMenu();
    EXPECT_EQ(titles(), (QStringList{L("smenu_speech"), L("smenu_addschedule"), L("smenu_All-day")}));
    EXPECT_TRUE(entryText().contains("Actions=speech;add;all-day;show-today;\n"));
    EXPECT_TRUE(entryText().contains("[Desktop Action speech]\nName=Read today aloud\nName[ja]=今日の予定を読み上げ\n"
                                     "Exec=/usr/bin/plovik --shortcut=speech\n"));

    // Choosing an item in the tray acts as the item does.
    installed.first()->trigger();
    EXPECT_EQ(host.log, QStringList{"arm"});
    installed.last()->trigger();
    ticks->advance(ShortcutActions::kDelayMs);
    EXPECT_EQ(host.log, (QStringList{"arm", "open 0", "add all-day"}));

    // Another choice takes effect at the next rebuild; the old items go.
    const QPointer<QAction> old = installed.first();
    UserDefManager::sharedManager()->setInteger(1, SettingsKeys::USERDEF_SHORTCUT_SPEECH);
    menu.setup3DTouchMenu();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(titles(), (QStringList{L("smenu_evening"), L("smenu_afternoon"), L("smenu_morning"), L("smenu_All-day")}));
    EXPECT_TRUE(entryText().contains("Actions=evening;afternoon;morning;all-day;show-today;\n"));
    EXPECT_FALSE(entryText().contains("[Desktop Action speech]"));
}

TEST_F(ShortcutMenuTest, WithoutAnInstalledEntryOnlyTheTrayChanges)
{
    QFile::remove(entryPath);
    menu.setup3DTouchMenu();
    EXPECT_EQ(installed.size(), 4);
    EXPECT_FALSE(QFile::exists(entryPath));
}

} // namespace
