// Pictures of the settings tab for review, in two skins (a light one, and a
// dark one with dark bars) and in English and Japanese, into the build's
// gallery folder: settingstab.png holds the tab with its "new" markers, the
// basic settings' list with its one-time notice, the pull-gesture chooser
// and a sectioned chooser with a text, a switch and a button section.

#include "settings/choosers/settingselectbaseviewcontroller2.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/tab/settingstabfixture.h"
#include "tests/settings/sheetskins.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/style/stylemanager.h"

#include <gtest/gtest.h>

namespace {

using namespace sheetskins;

class SettingsSheet : public SettingsTabTest
{
protected:
    // Each look starts as a fresh install: every group's notice unread.
    void useSkin(const Skin &skin, const char *language)
    {
        restart();
        apply(skin);
        setLanguage(QString::fromLatin1(language));
        for (const char *key : {"UP_SETTINGS_G_BASIC_TAG", "UP_SETTINGS_G_SCHEDULE_TAG", "UP_SETTINGS_G_OPE_TAG",
                                "UP_SETTINGS_G_DISPLAY_TAG", "UP_SETTINGS_G_NOTIF_TAG", "UP_1_0_20_A_0413"})
            store()->removeObjectForKey(QString::fromLatin1(key));
        SettingViewAlertManager::dropManager();
    }

    QImage picture() { return gallery::picture(stack.get()); }

    // A chooser of each kind of section, in the application's own words.
    void pushSectioned()
    {
        using Chooser2 = SettingSelectBaseViewController2;
        auto *chooser = new Chooser2(host);
        chooser->setWindowTitle(L("SETTINGS_LISTNOTE"));
        chooser->setHeadMessages({L("SETTINGS_PULLTO_SETTING_MESSAGE"), L("SETTINGS_LISTNOTE"), L("SEND SUPPORT MAIL")});
        QStringList pulls;
        for (int i = 1; i <= 5; ++i)
            pulls << L(QStringLiteral("SETTINGS_PULLTO_SETTING_menu%1").arg(i));
        chooser->setArDataSources({pulls, {L("SETTINGS_LISTNOTE")}, {L("SEND SUPPORT MAIL")}});
        chooser->setArDataSourceTypes(
            {Chooser2::AR_DATASOURCE_TYPE_TEXT, Chooser2::AR_DATASOURCE_TYPE_SWITCH, Chooser2::AR_DATASOURCE_TYPE_BUTTON});
        chooser->setArDataSourceImgs({{"", "st_add.png", "st_cal2.png", "st_defcheckdisp.png", ""},
                                      {"st_cal.png"},
                                      {"st_mail.png"}});
        chooser->setArButtonActions({nullptr, nullptr, [] {}});
        store()->setInteger(1, "USERDEF_SETTINGS_LISTNOTE");
        chooser->setStUserDefKeys({SettingsKeys::USERDEF_SETTINGS_PULLTO_SETTING, "USERDEF_SETTINGS_LISTNOTE", {}});
        push(chooser);
    }
};

TEST_F(SettingsSheet, TheTabAGroupListAndBothChoosers)
{
    QList<QImage> panels;
    QStringList captions;
    for (const Skin &skin : kSkins) {
        for (const char *language : kLanguages) {
            useSkin(skin, language);
            openSettings();
            // Two notices read: their markers gone, the others still shown.
            tapSettingsRow(0, SettingsViewController::GroupDisplay);
            stack->pop(false);
            settle();
            panels << picture();
            captions << caption(skin, language, QStringLiteral("tab with markers"));

            tapSettingsRow(0, SettingsViewController::GroupBasic);
            settle();
            panels << picture();
            captions << caption(skin, language, QStringLiteral("basic settings"));
            stack->pop(false);
            settle();

            tapSettingsRow(0, SettingsViewController::PullTo);
            settle();
            panels << picture();
            captions << caption(skin, language, QStringLiteral("single chooser"));
            stack->pop(false);
            settle();

            pushSectioned();
            panels << picture();
            captions << caption(skin, language, QStringLiteral("sectioned chooser"));
        }
    }
    EXPECT_TRUE(gallery::saveSheet(file("settingstab.png"), panels, captions, kPhone, 4));
}

} // namespace
