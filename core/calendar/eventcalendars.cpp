#include "core/calendar/eventcalendars.h"

#include "core/calendar/calendarselection.h"
#include "core/calendar/eventstoreholder.h"
#include "core/foundation/localizer.h"
#include "core/foundation/postnames.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

namespace {

// The calendar choice arrays come from the settings file, which other
// programs can write too; keep them to a sane size.
constexpr int kMaxChosenCalendars = 1000;
constexpr int kMaxCalendarTextLength = 1024;

QStringList boundedTexts(const std::optional<QStringList> &texts)
{
    QStringList result;
    if (!texts)
        return result;
    for (const QString &text : *texts) {
        if (result.size() >= kMaxChosenCalendars)
            break;
        if (text.size() <= kMaxCalendarTextLength)
            result.append(text);
    }
    return result;
}

} // namespace

EventCalendars::EventCalendars(EventStoreHolder &store) : m_store(store) {}

QList<EventCalendar> EventCalendars::calendars()
{
    const auto store = m_store.eventStore();
    return store ? store->calendarsForEntityType(EventStore::EntityTypeEvent) : QList<EventCalendar>{};
}

EventCalendar EventCalendars::calendarAtCalendarIdentifier(const QString &calendarIdentifier)
{
    if (calendarIdentifier.isEmpty())
        return {};
    for (const EventCalendar &calendar : calendars()) {
        if (calendar.calendarIdentifier() == calendarIdentifier)
            return calendar;
    }
    return {};
}

bool EventCalendars::isAvailableCalendar(const EventCalendar &calendar)
{
    return !calendar.isNull() && calendar.type() != EventCalendar::Birthday
           && calendar.allowsContentModifications();
}

EventCalendar EventCalendars::defaultCalendarForAvailableCals()
{
    const auto store = m_store.eventStore();
    if (!store)
        return {};
    const EventCalendar proposed = store->defaultCalendarForNewEvents();
    if (!proposed.isNull())
        return proposed;
    for (const EventCalendar &calendar : calendars()) {
        if (isAvailableCalendar(calendar))
            return calendar;
    }
    return {};
}

QList<EventCalendar> EventCalendars::getSelectedCalList()
{
    QStringList takenByTitle;
    QStringList missingTitles;
    QList<EventCalendar> result;
    {
        std::lock_guard lock(m_selectionMutex);
        if (m_chaceSelectedCalList)
            return *m_chaceSelectedCalList;
    }
    // Asked without the lock: a worker may wait here for the main thread to
    // make the store, and the main thread may be asking for the list too.
    const QList<EventCalendar> all = calendars();
    if (all.isEmpty())
        return {};
    {
        std::lock_guard lock(m_selectionMutex);
        if (m_chaceSelectedCalList)
            return *m_chaceSelectedCalList;

        auto settings = UserDefManager::sharedManager();
        const auto defaults = settings->userDefault();
        // No choice made yet: every calendar, as the choice list first shows
        // them; not kept, so that calendars that come later show at once.
        if (!defaults->contains(SettingsKeys::choiceCalendarName))
            return all;
        const QStringList ids = boundedTexts(defaults->stringArrayForKey(SettingsKeys::choiceCalendarName));
        const QStringList titles = boundedTexts(defaults->stringArrayForKey(SettingsKeys::choiceCalendarTitle));

        bool recheck = false;
        const QString onceKey = SettingsKeys::ONETIME_CAL_CHECKED;
        if (!settings->boolForKey(onceKey)) {
            settings->setBool(true, onceKey);
            // The saved choice exists exactly while the filter is on.
            recheck = !defaults->contains(SettingsKeys::choiceCalendarBKName);
        }

        QList<CalendarSelection::Calendar> refs;
        refs.reserve(all.size());
        for (const EventCalendar &calendar : all)
            refs.append({calendar.calendarIdentifier(), calendar.title()});
        const CalendarSelection::Result selection = CalendarSelection::select(refs, ids, titles, recheck);
        for (int index : selection.selected)
            result.append(all.at(index));

        if (!selection.takenByTitle.isEmpty() || !selection.missingTitles.isEmpty())
            settings->setBool(true, SettingsKeys::CALENDER_RECHECK_WARNING);
        if (settings->integerForKey(SettingsKeys::USERDEF_SETTINGS_AUTO_RECHECK_CAL) == 0)
            takenByTitle = selection.takenByTitle;
        missingTitles = selection.missingTitles;

        if (!result.isEmpty())
            m_chaceSelectedCalList = result;
    }
    // Toasts go out after the lock: their receiver may wait for the main thread.
    for (const QString &title : std::as_const(takenByTitle))
        PostNames::postToast(L(QStringLiteral("CALENDAR_WARNING1")).arg(title));
    for (const QString &title : std::as_const(missingTitles))
        PostNames::postToast(L(QStringLiteral("CALENDAR_WARNING2")).arg(title));
    return result;
}

void EventCalendars::resetSelectedCalList()
{
    std::lock_guard lock(m_selectionMutex);
    m_chaceSelectedCalList.reset();
}
