#include "platform/ics/icsfolderstoreprivate.h"

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icstimerules.h"

#include <algorithm>

namespace {

using namespace IcsStore;

bool isUtc(const QDateTime &time)
{
    return time.isValid() && time.timeSpec() == Qt::UTC;
}

// Times parsed in UTC, as the application shows them: in the local zone.
QList<EventAlarm> localAlarms(const QList<EventAlarm> &parsed)
{
    if (std::none_of(parsed.cbegin(), parsed.cend(), [](const EventAlarm &a) { return isUtc(a.absoluteDate()); }))
        return parsed;
    QList<EventAlarm> alarms;
    for (const EventAlarm &alarm : parsed)
        alarms.append(isUtc(alarm.absoluteDate()) ? EventAlarm::alarmWithAbsoluteDate(alarm.absoluteDate().toLocalTime())
                                                  : alarm);
    return alarms;
}

QList<RecurrenceRule> localRules(const QList<RecurrenceRule> &parsed)
{
    auto utcEnd = [](const RecurrenceRule &rule) { return isUtc(rule.recurrenceEnd.endDate()); };
    if (std::none_of(parsed.cbegin(), parsed.cend(), utcEnd))
        return parsed;
    QList<RecurrenceRule> rules = parsed;
    for (RecurrenceRule &rule : rules) {
        if (utcEnd(rule))
            rule.recurrenceEnd = RecurrenceEnd::recurrenceEndWithEndDate(rule.recurrenceEnd.endDate().toLocalTime());
    }
    return rules;
}

} // namespace

void IcsFolderStore::Private::ensureZoneCurrent() const
{
    const QByteArray key = IcsTimeRules::localZoneKey();
    if (key != zoneKey) {
        zoneKey = key;
        blocks.clear();
        localTimes.clear();
        underived = index.loadedSeries();
    }
    deriveLoaded();
}

void IcsFolderStore::Private::deriveLoaded() const
{
    if (underived.isEmpty())
        return;
    // Each series on its own: side by side on the reading threads.
    workers().run(underived.size(), [this](qsizetype i) { deriveSeries(*underived.at(i)); }, kSeriesPerThread);
    underived.clear();
}

void IcsFolderStore::Private::deriveSeries(Series &s) const
{
    s.derive(folderIndex(s.calendarIdentifier));
}

CalendarEvent IcsFolderStore::Private::makeTemplate(const Series &series, int overrideIndex) const
{
    const IcsComponentData &c = overrideIndex < 0 ? series.data.master : series.data.overrides[overrideIndex];
    CalendarEvent event;
    event.setTitle(c.summary);
    event.setNotes(c.description);
    event.setLocation(c.location);
    if (!c.url.isEmpty())
        event.setUrl(QUrl(c.url));
    event.setAllDay(c.start.isDate());
    if (c.start.kind == IcsTime::Utc)
        event.setTimeZone(QTimeZone::utc());
    else if (c.start.kind == IcsTime::Zoned)
        event.setTimeZone(IcsTimeRules::zoneOf(c.start));
    if (const Folder *owner = folder(series.calendarIdentifier))
        event.setCalendar(owner->calendar);
    event.setAvailability(c.transparent ? CalendarEvent::Free : CalendarEvent::Busy);
    event.setAlarms(localAlarms(c.alarms));
    if (!series.data.master.ruleTexts.isEmpty())
        event.setRecurrenceRules(localRules(IcsAdapter::rulesOf(series.data.master.ruleTexts)));
    CalendarEvent::StoreState state;
    state.storeInstance = q->instanceId();
    state.calendarItemIdentifier = series.uid;
    state.eventIdentifier = IcsEventIdentifier::make(series.calendarIdentifier, series.uid,
                                                  overrideIndex < 0 ? QString() : c.recurrenceIdText);
    state.detached = overrideIndex >= 0;
    state.hasAttendees = c.hasAttendees;
    state.revision = series.revision;
    event.setStoreState(state);
    return event;
}

CalendarEvent IcsFolderStore::Private::makeEvent(const Series &series, int overrideIndex, qint64 occurrence,
                                                 qint64 start, qint64 end) const
{
    if (series.templates.empty()) {
        series.templates.reserve(size_t(series.data.overrides.size()) + 1);
        series.templates.push_back(makeTemplate(series, -1));
        for (int i = 0; i < series.data.overrides.size(); ++i)
            series.templates.push_back(makeTemplate(series, i));
    }
    CalendarEvent event = series.templates[size_t(overrideIndex + 1)];
    event.setStartDate(localDateTime(start));
    event.setEndDate(localDateTime(end));
    CalendarEvent::StoreState state = event.storeState();
    state.occurrenceDate = localDateTime(occurrence);
    event.setStoreState(state);
    return event;
}

QDateTime IcsFolderStore::Private::localDateTime(qint64 secs) const
{
    // Local times are dear (the C library may read the zone file for each),
    // and the same starts come back query after query.
    const auto found = localTimes.constFind(secs);
    if (found != localTimes.constEnd())
        return found.value();
    if (localTimes.size() > 200000)
        localTimes.clear();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
    localTimes.insert(secs, local);
    return local;
}

CalendarEvent IcsFolderStore::Private::occurrenceEvent(const Series &series, qint64 occurrence) const
{
    const int override = series.overrideByOccurrence.value(series.occurrenceKey(occurrence), -1);
    if (override >= 0) {
        const auto &[start, end] = series.overrideTimes[size_t(override)];
        return makeEvent(series, override, occurrence, start, end);
    }
    if (!series.data.hasMaster) {
        if (series.data.overrides.isEmpty())
            return {};
        const auto &[start, end] = series.overrideTimes.front();
        return makeEvent(series, 0, IcsTimeRules::instantOf(series.data.overrides[0].recurrenceId), start, end);
    }
    const auto [start, end] =
        IcsStoredSeries::instanceTimes(series.allDay, series.zone, occurrence, series.length, series.nominalDays);
    return makeEvent(series, -1, occurrence, start, end);
}

void IcsFolderStore::Private::walkOccurrencesLocked(const QDateTime &fromDate, const QDateTime &toDate,
                                                   const std::optional<QList<EventCalendar>> &calendars,
                                                   const std::function<void(const Occurrence &)> &visit)
{
    ensureZoneCurrent();
    QSet<QString> wanted;
    if (calendars) {
        for (const EventCalendar &calendar : *calendars)
            wanted.insert(calendar.calendarIdentifier());
    }
    // The calendars asked for, by where they stand in folders: a look-up
    // per occurrence must be cheap.
    std::vector<char> wantedFolders(size_t(folders.size()));
    for (qsizetype i = 0; i < folders.size(); ++i)
        wantedFolders[size_t(i)] = wanted.contains(folders[i].calendar.calendarIdentifier());
    auto isWanted = [&](const Series &series) {
        return series.folderIndex >= 0 ? bool(wantedFolders[size_t(series.folderIndex)])
                                       : wanted.contains(series.calendarIdentifier);
    };
    blocks.walk(fromDate, toDate, options.workPerQuery, calendars ? std::function(isWanted) : nullptr, visit);
}

QList<CalendarEvent> IcsFolderStore::Private::occurrencesLocked(const QDateTime &fromDate, const QDateTime &toDate,
                                                                const std::optional<QList<EventCalendar>> &calendars)
{
    QList<CalendarEvent> out;
    walkOccurrencesLocked(fromDate, toDate, calendars, [&](const Occurrence &item) {
        out.append(makeEvent(*item.series, item.overrideIndex, item.occurrence, item.start, item.end));
    });
    return out;
}

QList<EventOccurrence> IcsFolderStore::Private::leanOccurrencesLocked(
    const QDateTime &fromDate, const QDateTime &toDate, const std::optional<QList<EventCalendar>> &calendars)
{
    QList<EventOccurrence> out;
    walkOccurrencesLocked(fromDate, toDate, calendars, [&](const Occurrence &item) {
        const Series &series = *item.series;
        const IcsComponentData &c = item.overrideIndex < 0 ? series.data.master : series.data.overrides[item.overrideIndex];
        out.append({identifierOf(series, item.overrideIndex), localDateTime(item.start), localDateTime(item.end),
                    c.start.isDate(), series.folderIndex});
    });
    return out;
}

QString IcsFolderStore::Private::identifierOf(const Series &series, int overrideIndex) const
{
    // A series' key is its own event's identifier.
    if (overrideIndex < 0)
        return series.key;
    if (!series.templates.empty())
        return series.templates[size_t(overrideIndex + 1)].eventIdentifier();
    return IcsEventIdentifier::make(series.calendarIdentifier, series.uid,
                                    series.data.overrides[overrideIndex].recurrenceIdText);
}

CalendarEvent IcsFolderStore::Private::eventWithIdentifier(const QString &identifier)
{
    EventIdentifier id;
    if (!IcsEventIdentifier::parse(identifier, &id))
        return {};
    const std::shared_ptr<Series> found = seriesFor(IcsEventIdentifier::make(id.calendarIdentifier, id.uid));
    if (!found)
        return {};
    const Series &series = *found;
    if (id.recurrenceId.isEmpty()) {
        if (!series.data.hasMaster)
            return occurrenceEvent(series, 0);
        const auto [start, end] = IcsStoredSeries::instanceTimes(series.allDay, series.zone, series.startInstant,
                                                                 series.length, series.nominalDays);
        return makeEvent(series, -1, series.startInstant, start, end);
    }
    for (int i = 0; i < series.data.overrides.size(); ++i) {
        const IcsComponentData &o = series.data.overrides[i];
        if (o.recurrenceIdText == id.recurrenceId) {
            const auto &[start, end] = series.overrideTimes[size_t(i)];
            return makeEvent(series, i, IcsTimeRules::instantOf(o.recurrenceId), start, end);
        }
    }
    return {};
}
