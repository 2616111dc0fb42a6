#include "core/moves/commoneventtools.h"

#include "core/dates/commondateformtools.h"
#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"
#include "core/store/eventstore.h"

bool CommonEventTools::isRepeatEvent(const CalendarEvent &event)
{
    return !event.eventIdentifier().isEmpty() && event.hasRecurrenceRules() && !event.isDetached();
}

QString CommonEventTools::memoText(const CalendarEvent &stored)
{
    const QString changed = L(QStringLiteral("CHANGEDATE"));
    if (isRepeatEvent(stored))
        return QStringLiteral("[%1]%2").arg(changed, L(QStringLiteral("Change than repeat schedule")));
    const QString from = stored.isAllDay() ? CommonDateFormTools::formatStringFromDate2s(stored.startDate())
                                           : CommonDateFormTools::formatStringFromDate1s(stored.startDate());
    return (CommonLangTools::isJa() ? QStringLiteral("[%1]%2から") : QStringLiteral("[%1] from %2"))
        .arg(changed, from);
}

void CommonEventTools::determineDateChangeWithEvent(CalendarEvent &event, const EventStore &store)
{
    const auto defaults = UserDefManager::sharedManager()->userDefault();
    if (!defaults || defaults->integerForKey(SettingsKeys::USERDEF_SETTINGS_ENKI_MEMO) == 0)
        return;
    if (event.eventIdentifier().isEmpty())
        return;
    const CalendarEvent stored = store.eventWithIdentifier(event.eventIdentifier());
    if (stored.isNull() || stored.startDate() == event.startDate())
        return;
    const QString notes = event.notes();
    const QString memo = memoText(stored);
    event.setNotes(notes.isEmpty() ? memo : notes + QLatin1Char('\n') + memo);
}
