#include "core/store/calendarevent.h"

#include "core/store/eventstore.h"

struct CalendarEvent::Data : QSharedData
{
    StoreState state;
    QString title;
    QString notes;
    QString location;
    QUrl url;
    QDateTime startDate;
    QDateTime endDate;
    bool allDay = false;
    QTimeZone timeZone;
    EventCalendar calendar;
    Availability availability = Busy;
    QList<EventAlarm> alarms;
    QList<RecurrenceRule> rules;
};

CalendarEvent::CalendarEvent() = default;
CalendarEvent::~CalendarEvent() = default;
CalendarEvent::CalendarEvent(const CalendarEvent &other) = default;
CalendarEvent &CalendarEvent::operator=(const CalendarEvent &other) = default;

CalendarEvent CalendarEvent::eventWithEventStore(const EventStore &store)
{
    CalendarEvent event;
    event.d = new Data;
    event.d->state.storeInstance = store.instanceId();
    return event;
}

bool CalendarEvent::isNull() const
{
    return !d;
}

namespace {
const CalendarEvent::StoreState &emptyState()
{
    static const CalendarEvent::StoreState state;
    return state;
}
} // namespace

// Reading a null event gives empty values; writing to one makes it a detached
// event of no store.
#define PLOVIK_GET(field, fallback) return d ? d->field : fallback
#define PLOVIK_SET(field, value) \
    if (!d)                      \
        d = new Data;            \
    d->field = value

QString CalendarEvent::eventIdentifier() const { PLOVIK_GET(state.eventIdentifier, QString()); }
QString CalendarEvent::calendarItemIdentifier() const { PLOVIK_GET(state.calendarItemIdentifier, QString()); }
QString CalendarEvent::title() const { PLOVIK_GET(title, QString()); }
void CalendarEvent::setTitle(const QString &title) { PLOVIK_SET(title, title); }
QString CalendarEvent::notes() const { PLOVIK_GET(notes, QString()); }
void CalendarEvent::setNotes(const QString &notes) { PLOVIK_SET(notes, notes); }
QString CalendarEvent::location() const { PLOVIK_GET(location, QString()); }
void CalendarEvent::setLocation(const QString &location) { PLOVIK_SET(location, location); }
QUrl CalendarEvent::url() const { PLOVIK_GET(url, QUrl()); }
void CalendarEvent::setUrl(const QUrl &url) { PLOVIK_SET(url, url); }
QDateTime CalendarEvent::startDate() const { PLOVIK_GET(startDate, QDateTime()); }
void CalendarEvent::setStartDate(const QDateTime &date) { PLOVIK_SET(startDate, date); }
QDateTime CalendarEvent::endDate() const { PLOVIK_GET(endDate, QDateTime()); }
void CalendarEvent::setEndDate(const QDateTime &date) { PLOVIK_SET(endDate, date); }
bool CalendarEvent::isAllDay() const { PLOVIK_GET(allDay, false); }
void CalendarEvent::setAllDay(bool allDay) { PLOVIK_SET(allDay, allDay); }
QTimeZone CalendarEvent::timeZone() const { PLOVIK_GET(timeZone, QTimeZone()); }
void CalendarEvent::setTimeZone(const QTimeZone &zone) { PLOVIK_SET(timeZone, zone); }
EventCalendar CalendarEvent::calendar() const { PLOVIK_GET(calendar, EventCalendar()); }
void CalendarEvent::setCalendar(const EventCalendar &calendar) { PLOVIK_SET(calendar, calendar); }
CalendarEvent::Availability CalendarEvent::availability() const { PLOVIK_GET(availability, Busy); }
void CalendarEvent::setAvailability(Availability availability) { PLOVIK_SET(availability, availability); }
QList<EventAlarm> CalendarEvent::alarms() const { PLOVIK_GET(alarms, QList<EventAlarm>()); }
void CalendarEvent::setAlarms(const QList<EventAlarm> &alarms) { PLOVIK_SET(alarms, alarms); }
QList<RecurrenceRule> CalendarEvent::recurrenceRules() const { PLOVIK_GET(rules, QList<RecurrenceRule>()); }
void CalendarEvent::setRecurrenceRules(const QList<RecurrenceRule> &rules) { PLOVIK_SET(rules, rules); }

bool CalendarEvent::hasAlarms() const
{
    return d && !d->alarms.isEmpty();
}

void CalendarEvent::addAlarm(const EventAlarm &alarm)
{
    if (!d)
        d = new Data;
    d->alarms.append(alarm);
}

void CalendarEvent::removeAlarm(const EventAlarm &alarm)
{
    if (d && d->alarms.contains(alarm))
        d->alarms.removeOne(alarm);
}

bool CalendarEvent::hasRecurrenceRules() const
{
    return d && !d->rules.isEmpty();
}

void CalendarEvent::addRecurrenceRule(const RecurrenceRule &rule)
{
    if (!d)
        d = new Data;
    d->rules.append(rule);
}

void CalendarEvent::removeRecurrenceRule(const RecurrenceRule &rule)
{
    if (d && d->rules.contains(rule))
        d->rules.removeOne(rule);
}

bool CalendarEvent::isDetached() const { PLOVIK_GET(state.detached, false); }
bool CalendarEvent::hasAttendees() const { PLOVIK_GET(state.hasAttendees, false); }
QDateTime CalendarEvent::occurrenceDate() const { PLOVIK_GET(state.occurrenceDate, QDateTime()); }

#undef PLOVIK_GET
#undef PLOVIK_SET

int CalendarEvent::compareStartDateWithEvent(const CalendarEvent &other) const
{
    const qint64 mine = startDate().toMSecsSinceEpoch();
    const qint64 theirs = other.startDate().toMSecsSinceEpoch();
    if (mine != theirs)
        return mine < theirs ? -1 : 1;
    if (isAllDay() != other.isAllDay())
        return isAllDay() ? -1 : 1;
    return 0;
}

const CalendarEvent::StoreState &CalendarEvent::storeState() const
{
    return d ? d->state : emptyState();
}

void CalendarEvent::setStoreState(const StoreState &state)
{
    if (!d)
        d = new Data;
    d->state = state;
}
