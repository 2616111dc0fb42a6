#include "core/calendar/calfilterutil.h"

#include "core/calendar/eventmanager.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

#include <QStringList>

namespace {

const QString &kChoice = SettingsKeys::choiceCalendarName;
const QString &kBackup = SettingsKeys::choiceCalendarBKName;
// The backup of a choice never made (no calendar identifier is empty).
const QString kNoChoiceMade = QStringLiteral("");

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
        // An absent choice (every calendar) is kept as the marker below, so
        // that the filter still counts as on and cancelling it gives the
        // absence back.
        store->setValue(kBackup, store->contains(kChoice) ? store->value(kChoice) : QVariant(kNoChoiceMade));
    }
    store->setValue(kChoice, QStringList{calendarIdentifier});
}

void CalFilterUtil::cancelFilter()
{
    const auto store = defaults();
    if (!store->contains(kBackup))
        return;
    EventManager::sharedManager()->resetSelectedCalList();
    const QVariant backup = store->value(kBackup);
    if (backup == QVariant(kNoChoiceMade))
        store->remove(kChoice);
    else
        store->setValue(kChoice, backup);
    store->remove(kBackup);
}
