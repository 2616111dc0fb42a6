// Pictures of the numbered settings for review, in two skins and in English
// and Japanese, into the build's gallery folder: numberedsettings.png holds
// the reminders' chooser (1), the app badge's (26), the shortcut menu's
// (44), the quick bar's (4) at its top and end, the postpone-menu settings
// with an hour button's chooser, and the skin chooser at its top, at the
// designer's group and at the minimal group; numberedtitles.png the bars of
// the pages with the longest titles (the notifications group, 42, 35, 31).

#include "core/settings/settingskeys.h"
#include "settings/postpone/settingszurasivalviewcont.h"
#include "settings/skins/settingstyleviewcont.h"
#include "tests/settings/numbered/numberedfixture.h"
#include "tests/settings/sheetskins.h"
#include "tests/support/gallerysheet.h"

#include <gtest/gtest.h>

namespace {

using namespace sheetskins;

class NumberedSheet : public NumberedTest
{
protected:
    QImage picture() { return gallery::picture(stack.get()); }

    void scrollTo(QWidget *screen, const IndexPath &path)
    {
        auto *table = qobject_cast<SettingsTableScreen *>(screen);
        ASSERT_NE(table, nullptr);
        table->tableView()->scrollToRow(path, SectionedList::ScrollPosition::Top, false);
        settle();
    }
};

TEST_F(NumberedSheet, RemindersQuickBarPostponeMenuAndSkins)
{
    QList<QImage> panels;
    QStringList captions;
    for (const Skin &skin : kSkins) {
        for (const char *language : kLanguages) {
            const auto add = [&](const QString &what) {
                panels << picture();
                captions << caption(skin, language, what);
            };
            restart();
            apply(skin);
            setLanguage(QString::fromLatin1(language));
            ASSERT_NE(openNumber(1), nullptr);
            add(QStringLiteral("reminders (1)"));
            ASSERT_NE(openNumber(26), nullptr);
            add(QStringLiteral("app badge (26)"));
            ASSERT_NE(openNumber(44), nullptr);
            add(QStringLiteral("shortcut menu (44)"));
            QWidget *quickBar = openNumber(4);
            ASSERT_NE(quickBar, nullptr);
            add(QStringLiteral("quick bar (4)"));
            ASSERT_NO_FATAL_FAILURE(scrollTo(quickBar, {6, 0}));
            add(QStringLiteral("quick bar (4), its bands"));
            store()->setInteger(4, SettingsKeys::USERDEF_ZURASI_ROWS);
            auto *postpone = qobject_cast<SettingsZurasiValViewCont *>(openNumber(6));
            ASSERT_NE(postpone, nullptr);
            add(QStringLiteral("postpone menu, 4 buttons"));
            // An hour button's chooser, pushed with its way back.
            tapIn(postpone, SettingsZurasiValViewCont::Time, 3);
            settle();
            add(QStringLiteral("postpone menu, hour button 4"));
            QWidget *skins = openNumber(24);
            ASSERT_NE(skins, nullptr);
            add(QStringLiteral("skins"));
            ASSERT_NO_FATAL_FAILURE(scrollTo(skins, {2, 4}));
            add(QStringLiteral("skins, designer group"));
            ASSERT_NO_FATAL_FAILURE(scrollTo(skins, {SettingStyleViewCont::Minimal, 0}));
            add(QStringLiteral("skins, minimal group"));
            apply(skin);
        }
    }
    EXPECT_TRUE(gallery::saveSheet(file("numberedsettings.png"), panels, captions, kPhone, 7));
}

TEST_F(NumberedSheet, TheBarsOfTheLongestTitles)
{
    QList<QImage> panels;
    QStringList captions;
    for (const Skin &skin : kSkins) {
        for (const char *language : kLanguages) {
            restart();
            apply(skin);
            setLanguage(QString::fromLatin1(language));
            openSettings();
            tapSettingsRow(0, SettingsViewController::groupRow(int(SettingsGroup::Notif)));
            settle();
            panels << picture();
            captions << caption(skin, language, QStringLiteral("notifications group"));
            for (const int key : {42, 35, 31}) {
                ASSERT_NE(openNumber(key), nullptr);
                panels << picture();
                captions << caption(skin, language, QStringLiteral("setting %1").arg(key));
            }
            apply(skin);
        }
    }
    EXPECT_TRUE(gallery::saveSheet(file("numberedtitles.png"), panels, captions, kPhone, 4));
}

} // namespace
