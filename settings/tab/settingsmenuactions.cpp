#include "settings/tab/settingsmenuactions.h"

#include "settings/calendars/choicecalendarview.h"
#include "settings/calendars/choicecalendarview2.h"
#include "settings/common/celltextlabel.h"
#include "settings/common/settingscell.h"
#include "settings/host/settingsappdelegate.h"
#include "settings/numbered/settingsmenucontext.h"
#include "settings/tab/settingsmenucatalogue.h"

#include "core/calendar/calfilterutil.h"
#include "core/calendar/eventmanager.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

namespace {

QString rowText(const SettingsMenuEntry &entry)
{
    return L(entry.textKey);
}

void openCalendarPicker(SettingsMenuContext &screen, const SettingsMenuEntry &entry, const QString &key,
                        const char *message)
{
    auto *picker = new choicecalendarView2;
    picker->setUserdefKey(key);
    picker->setSectionMessage(L(QString::fromLatin1(message)));
    picker->setWindowTitle(rowText(entry));
    screen.pushScreen(picker);
}

// The calendar choice list, after the filter has ended.
choicecalendarView *calendarChoiceAfterFilter(SettingsMenuContext &screen, const SettingsMenuEntry &entry)
{
    CalFilterUtil::cancelFilter();
    screen.host().resetSiboriBadge();
    auto *list = new choicecalendarView(screen.host());
    list->setWindowTitle(rowText(entry));
    return list;
}

} // namespace

namespace SettingsMenuActions {

void fillAutoDeleteCalendar(const SettingsMenuEntry &entry, SettingsCell &cell)
{
    const QString id = UserDefManager::sharedManager()->userDefault()->stringForKey(
        SettingsKeys::USERDEF_SETTINGS_AUTODEL_CALENDAR);
    const EventCalendar calendar = id.isEmpty() ? EventCalendar()
                                                : EventManager::sharedManager()->calendarAtCalendarIdentifier(id);
    const QString suffix = calendar.isNull() ? QString() : QStringLiteral("：%1").arg(calendar.title());
    cell.textLabel()->setText(QStringLiteral("%1 %2").arg(rowText(entry), suffix));
}

void fillWidgetCalendarRadio(const SettingsMenuEntry &entry, SettingsCell &cell)
{
    const qint64 value = entry.key == 46 ? 1 : 0;
    const bool chosen = UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SELECT_CAL_Today_Enable) == value;
    cell.setAccessoryType(chosen ? SettingsCell::AccessoryType::Checkmark : SettingsCell::AccessoryType::None);
}

void openCalendarChoice(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    screen.pushScreen(calendarChoiceAfterFilter(screen, entry));
}

void openDefaultCalendar(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    openCalendarPicker(screen, entry, SettingsKeys::USERDEF_SETTINGS_DEF_CALENDAR, "SETTINGS_DEFAULT_CAL_MESSAGE");
}

void openAfterReadCalendar(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    openCalendarPicker(screen, entry, SettingsKeys::USERDEF_SETTINGS_AFTERREAD_CALENDAR,
                       "SETTINGS_AFTERREAD_CAL_MESSAGE");
}

void useAppCalendarsForWidget(const SettingsMenuEntry &, SettingsMenuContext &)
{
    UserDefManager::sharedManager()->setInteger(0, SettingsKeys::USERDEF_SELECT_CAL_Today_Enable);
}

void openWidgetCalendarChoice(const SettingsMenuEntry &entry, SettingsMenuContext &screen)
{
    UserDefManager::sharedManager()->setInteger(1, SettingsKeys::USERDEF_SELECT_CAL_Today_Enable);
    choicecalendarView *list = calendarChoiceAfterFilter(screen, entry);
    list->setSaveKeyCalTitle(SettingsKeys::choiceCalendarTitleWg);
    list->setSaveKeyCalName(SettingsKeys::choiceCalendarNameWg);
    screen.pushScreen(list);
}

} // namespace SettingsMenuActions
