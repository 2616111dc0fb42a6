#include "core/calendar/calfilterutil.h"

#include "core/calendar/eventmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QStringList>

namespace {

const QString &kChoice = SettingsKeys::choiceCalendarName;
const QString &kBackup = SettingsKeys::choiceCalendarBKName;

std::shared_ptr<KeyValueStore> defaults()
{
    return UserDefManager::sharedManager()->userDefault();
}

} // namespace

bool CalFilterUtil::isFilterd()
{
    return defaults()->contains(kBackup);
}

QString CalFilterUtil::filterdCalId()
{
    if (!isFilterd())
        return {};
    const QStringList choice = defaults()->stringArrayForKey(kChoice).value_or(QStringList{});
    return choice.isEmpty() ? QString() : choice.first();
}

void CalFilterUtil::setFilterWithCalId(const QString &calendarIdentifier)
{
    if (calendarIdentifier.isNull())
        return;
    EventManager::sharedManager()->resetSelectedCalList();
    const auto store = defaults();
    if (!store->contains(kBackup)) {
        // An absent choice is saved as an empty one, so that the filter still
        // counts as on and cancelling it gives "nothing chosen" back.
        store->setValue(kBackup, store->stringArrayForKey(kChoice).value_or(QStringList{}));
    }
    store->setValue(kChoice, QStringList{calendarIdentifier});
}

void CalFilterUtil::cancelFilter()
{
    const auto store = defaults();
    if (!store->contains(kBackup))
        return;
    EventManager::sharedManager()->resetSelectedCalList();
    store->setValue(kChoice, store->value(kBackup));
    store->remove(kBackup);
}
