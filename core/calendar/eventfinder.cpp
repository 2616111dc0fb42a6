#include "core/calendar/eventfinder.h"

#include "core/calendar/eventstoreholder.h"
#include "core/checks/keyutil.h"
#include "core/dates/dateutil.h"
#include "core/settings/settingskeys.h"
#include "core/settings/userdefmanager.h"

EventFinder::EventFinder(EventStoreHolder &store) : m_store(store) {}

QString EventFinder::getEventKeyWithStrDate(const QString &strDate, const QString &identifier) const
{
    const bool cut = UserDefManager::sharedManager()->integerForKey(SettingsKeys::USERDEF_SETTINGS_ICLOUD_USE) == 1;
    const QString part = cut ? KeyUtil::identifierPart(identifier) : identifier;
    if (strDate.isEmpty() || KeyUtil::isEmptyIdentifierPart(part))
        return {};
    return strDate + u' ' + part;
}

QList<CalendarEvent> EventFinder::cachedDay(const QString &dateText, const QDateTime &from, const QDateTime &to)
{
    {
        std::lock_guard lock(m_cacheMutex);
        const auto it = m_eventCashe.constFind(dateText);
        if (it != m_eventCashe.constEnd())
            return it.value();
    }
    const auto store = m_store.eventStore();
    if (!store)
        return {};
    const QList<CalendarEvent> events =
        store->eventsMatchingPredicate(store->predicateForEventsWithStartDate(from, to, std::nullopt));
    std::lock_guard lock(m_cacheMutex);
    m_eventCashe.insert(dateText, events);
    return events;
}

CalendarEvent EventFinder::eventWithEventkey(const QString &eventKey)
{
    if (eventKey.size() < KeyUtil::kDatePartLength + 1 || eventKey.size() > KeyUtil::kMaxKeyLength)
        return {};
    const QString dateText = KeyUtil::datePart(eventKey);
    const QString part = KeyUtil::keyIdentifierPart(eventKey);
    if (KeyUtil::isEmptyIdentifierPart(part))
        return {};
    const QDateTime from = KeyUtil::parseDatePart(dateText);
    if (!from.isValid())
        return {};
    const QDateTime to = DateUtil().dateByAddingMinute(DateUtil().dateByAddingDay(from, 1), -1);
    for (const CalendarEvent &event : cachedDay(dateText, from, to)) {
        // Equality, not a substring: one UID may be the prefix of another.
        if (!event.eventIdentifier().isEmpty() && KeyUtil::identifierPart(event.eventIdentifier()) == part)
            return event;
    }
    return {};
}

CalendarEvent EventFinder::eventWithOldEventkey(const QString &oldEventKey)
{
    if (oldEventKey.size() < KeyUtil::kOldDatePartLength + 1 || oldEventKey.size() > KeyUtil::kMaxKeyLength)
        return {};
    const QString dateText = oldEventKey.left(KeyUtil::kOldDatePartLength);
    const QString identifier = oldEventKey.mid(KeyUtil::kOldDatePartLength + 1);
    if (KeyUtil::isEmptyIdentifierPart(identifier))
        return {};
    const QDate day = KeyUtil::parseOldDatePart(dateText);
    if (!day.isValid())
        return {};
    const QDateTime from = day.startOfDay();
    const QDateTime to = QDateTime(day, QTime(23, 59));
    for (const CalendarEvent &event : cachedDay(dateText, from, to)) {
        if (event.eventIdentifier().contains(identifier))
            return event;
    }
    return {};
}

void EventFinder::clearEventCashe()
{
    std::lock_guard lock(m_cacheMutex);
    m_eventCashe = {};
}

CalendarEvent EventFinder::searchSameEvent(const CalendarEvent &event)
{
    const auto store = m_store.eventStore();
    if (!store || event.isNull())
        return {};
    const auto predicate = store->predicateForEventsWithStartDate(
        event.startDate(), event.endDate(), QList<EventCalendar>{event.calendar()});
    CalendarEvent found;
    int matches = 0;
    for (const CalendarEvent &candidate : store->eventsMatchingPredicate(predicate)) {
        if (candidate.title() == event.title() && candidate.location() == event.location()
            && candidate.startDate() == event.startDate() && candidate.endDate() == event.endDate()
            && candidate.isAllDay() == event.isAllDay() && candidate.url() == event.url()
            && candidate.notes() == event.notes()) {
            found = candidate;
            ++matches;
        }
    }
    return matches == 1 ? found : CalendarEvent();
}
