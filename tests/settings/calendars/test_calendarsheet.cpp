// Pictures of the calendar screens for review, in two skins (a light one,
// and a dark one with dark bars) and in English and Japanese, into the
// build's gallery folder: calendarpicker.png (the picker presented, its
// toolbar at the bottom and at the top), calendarchoice.png (the choice
// list) and calendarcolor.png (the colour screen after a pick).

#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/calendars/choicecalendarview3.h"
#include "settings/colors/colopickerviewcontroller.h"
#include "settings/colors/settingcalcolorviewcontroller.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "tests/settings/calendarscreensfixture.h"
#include "tests/settings/sheetskins.h"
#include "tests/support/gallerysheet.h"
#include "toolkit/style/stylemanager.h"

#include <gtest/gtest.h>

namespace {

using namespace sheetskins;

// Adds one calendar under the home root with a Japanese title and a long English one under icloud,
// so the panels show both scripts and a long row title.
class CalendarSheet : public IcsCalendarScreens
{
protected:
    CalendarSheet()
    {
        // Titles in both scripts, and a long one.
        addCalendar(QStringLiteral("home"), QStringLiteral("kazoku"), QStringLiteral("家族の予定"), "#e0507a");
        addCalendar(QStringLiteral("icloud"), QStringLiteral("long"),
                    QStringLiteral("Football club training and match days of the season"), "#5070e0");
    }

    // Applies the skin and language before the stack is shown for the next panel.
    void useSkin(const Skin &skin, const char *language)
    {
        apply(skin);
        setLanguage(QString::fromLatin1(language));
        showStack();
    }

    QImage picture() { return gallery::picture(stack.get()); }
};

TEST_F(CalendarSheet, Picker)
{
    QList<QImage> panels;
    QStringList captions;
    for (const Skin &skin : kSkins) {
        for (const char *language : kLanguages) {
            // Every skin and language pair yields two panels: 1 puts the toolbar at the bottom and
            // 0 puts it at the top.
            for (const qint64 bottom : {qint64(1), qint64(0)}) {
                useSkin(skin, language);
                // The toolbar position is written before the picker is created and presented.
                StyleInputs::setIntegerSetting("USERDEF_TOOLBAR_2_BOTM", bottom);
                auto *picker = new ChoiceCalendarView3;
                // The completion block ignores the result; only the picture matters here.
                picker->setCompletionBlock([](const std::optional<QString> &) {});
                // The display filter's picker at the bottom, the quick-bar add's at the top.
                if (bottom == 1) {
                    picker->setUseNoAvailableCalendar(true);
                    picker->setSelectedCalId(idOf(QStringLiteral("Family")));
                    picker->setCancelBtnText(CommonLangTools::isJa() ? QStringLiteral("解除")
                                                                     : QStringLiteral("release the filter"));
                }
                present(picker);
                // Clicks row 1 of section 0, so the panel shows the picker after a pick.
                clickRow(picker, {0, 1});
                panels << picture();
                captions << caption(skin, language, bottom == 1 ? QStringLiteral("filter, bar below")
                                                                 : QStringLiteral("add, bar above"));
            }
        }
    }
    // Only whether the sheet was saved is checked; the pictures themselves are for looking at.
    EXPECT_TRUE(gallery::saveSheet(file("calendarpicker.png"), panels, captions, kPhone, 4));
}

TEST_F(CalendarSheet, ChoiceListAndStoringPicker)
{
    QList<QImage> panels;
    QStringList captions;
    for (const Skin &skin : kSkins) {
        for (const char *language : kLanguages) {
            useSkin(skin, language);
            // Family and Projects are stored as chosen before the list opens, so the panel shows
            // them ticked.
            defaults()->setValue(SettingsKeys::choiceCalendarName,
                                 QStringList{idOf(QStringLiteral("Family")), idOf(QStringLiteral("Projects"))});
            auto *list = new choicecalendarView(host);
            list->setWindowTitle(CommonLangTools::isJa() ? QStringLiteral("カレンダー選択")
                                                         : QStringLiteral("Select calendars"));
            push(list);
            panels << picture();
            captions << caption(skin, language, QStringLiteral("choice list"));

            auto *picker = new choicecalendarView2;
            picker->setUserdefKey(SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR);
            picker->setSectionMessage(L(QStringLiteral("SETTINGS_DEFAULT_CAL_MESSAGE")));
            picker->setWindowTitle(CommonLangTools::isJa() ? QStringLiteral("追加先のカレンダー")
                                                           : QStringLiteral("Calendar for new events"));
            // Errands is stored as the calendar for new events before the picker is pushed, so the
            // picker opens with it as the current value.
            UserDefManager::sharedManager()->setString(idOf(QStringLiteral("Errands")),
                                                       SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR);
            push(picker);
            panels << picture();
            captions << caption(skin, language, QStringLiteral("calendar for new events"));
        }
    }
    EXPECT_TRUE(gallery::saveSheet(file("calendarchoice.png"), panels, captions, kPhone, 4));
}

TEST_F(CalendarSheet, ColourScreen)
{
    QList<QImage> panels;
    QStringList captions;
    for (const Skin &skin : kSkins) {
        for (const char *language : kLanguages) {
            useSkin(skin, language);
            // The choice list underneath gives the colour screen a screen to go back to.
            push(new choicecalendarView(host));
            auto *screen = new SettingCalColorViewController;
            screen->setCal(EventManager::sharedManager()->calendarAtCalendarIdentifier(idOf(QStringLiteral("Family"))));
            screen->setWindowTitle(L(QStringLiteral("Change_Cal_Color")));
            push(screen);
            ColoPickerViewController *field = screen->colorPickerController();
            // Taps three quarters across and a third down the colour field, for example at (300,
            // 100) on a 400 by 300 field, so the panel shows a picked colour.
            mouse.tap(field, {field->width() * 3 / 4, field->height() / 3});
            panels << picture();
            captions << caption(skin, language, QStringLiteral("colour after a pick"));
        }
    }
    EXPECT_TRUE(gallery::saveSheet(file("calendarcolor.png"), panels, captions, kPhone, 4));
}

} // namespace
