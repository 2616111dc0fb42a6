#include "platform/ics/icsfolderstoreprivate.h"

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icstimerules.h"

#include <algorithm>

namespace {

using namespace IcsStore;
// Windows of recurring series look back at most this far for long instances.
constexpr qint64 kMaxInstanceLength = 366 * kDay;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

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

std::pair<qint64, qint64> IcsFolderStore::Private::instanceTimes(bool allDay, const QTimeZone &zone, qint64 instant,
                                                                 qint64 length, int nominalDays)
{
    if (allDay) {
        const QDate first = QDateTime::fromSecsSinceEpoch(instant).date();
        const qint64 start = IcsTimeRules::instantOf(IcsTime::wallOf(first, QTime(0, 0)), IcsTimeRules::localZone());
        const qint64 next = IcsTimeRules::instantOf(IcsTime::wallOf(first.addDays(std::max(1, nominalDays)), QTime(0, 0)),
                                                    IcsTimeRules::localZone());
        return {start, std::max(start, next - 1)};
    }
    if (nominalDays != 0) {
        const qint64 wall = IcsTimeRules::wallOf(instant, zone) + nominalDays * kDay;
        return {instant, std::max(instant, IcsTimeRules::instantOf(wall, zone) + length)};
    }
    return {instant, instant + length};
}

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
    const IcsComponentData &m = s.data.master;
    s.folderIndex = folderIndex(s.calendarIdentifier);
    s.exceptions.clear();
    s.overrideByOccurrence.clear();
    s.overrideTimes.clear();
    s.untilInstant = LLONG_MAX;
    if (s.data.hasMaster) {
        s.recurring = !m.ruleTexts.isEmpty() || !m.extraDates.isEmpty();
        s.allDay = m.start.isDate();
        s.zone = IcsTimeRules::zoneOf(m.start);
        const QTimeZone walkedIn = s.allDay ? IcsTimeRules::localZone() : s.zone;
        s.fixedOffset = !walkedIn.hasTransitions() && !walkedIn.hasDaylightTime();
        s.startInstant = IcsTimeRules::instantOf(m.start);
        s.length = 0;
        s.nominalDays = 0;
        if (s.allDay) {
            s.nominalDays = m.end.isValid() ? int(m.start.date().daysTo(m.end.date()))
                          : m.duration.valid ? m.duration.days : 1;
            s.nominalDays = std::max(1, s.nominalDays);
            s.maxLength = qint64(s.nominalDays + 2) * kDay;
        } else if (m.end.isValid()) {
            s.length = std::max<qint64>(0, IcsTimeRules::instantOf(m.end) - s.startInstant);
            s.maxLength = s.length;
        } else if (m.duration.valid) {
            s.nominalDays = std::max(0, m.duration.days);
            s.length = std::max<qint64>(0, m.duration.seconds);
            s.maxLength = s.nominalDays * kDay + s.length + 3600;
        }
        s.maxLength = std::min(s.maxLength, kMaxInstanceLength);
        bool endless = m.ruleTexts.isEmpty();
        qint64 latest = LLONG_MIN;
        for (qsizetype i = 0; i < m.ruleTexts.size(); ++i) {
            const IcsTime until = i < s.data.plans.size() ? s.data.plans[i].until : IcsAdapter::ruleUntil(m.ruleTexts[i]);
            if (!until.isValid()) {
                endless = true;
                continue;
            }
            // UNTIL is inclusive; a date counts to the end of its day in the
            // series' own zone, a local time is read there too.
            const IcsTime::Kind startKind = m.start.isDate() ? IcsTime::Floating : m.start.kind;
            const IcsTime read = until.kind == IcsTime::Utc ? until
                : IcsTime::fromWall(startKind, until.isDate() ? until.wall + kDay - 1 : until.wall, m.start.tzid);
            latest = std::max(latest, IcsTimeRules::instantOf(read));
        }
        s.untilInstant = endless ? LLONG_MAX : latest;
        for (const IcsTime &ex : m.exceptionDates)
            s.exceptions.insert(s.allDay ? ex.date().toJulianDay() : IcsTimeRules::instantOf(ex));
    }
    for (int i = 0; i < s.data.overrides.size(); ++i) {
        const IcsComponentData &o = s.data.overrides[i];
        const qint64 rid = IcsTimeRules::instantOf(o.recurrenceId);
        s.overrideByOccurrence.insert(o.recurrenceId.isDate() || s.allDay ? o.recurrenceId.date().toJulianDay() : rid,
                                      i);
        const bool allDay = o.start.isDate();
        const qint64 start = IcsTimeRules::instantOf(o.start);
        qint64 length = 0;
        int days = 0;
        if (allDay) {
            days = o.end.isValid() ? int(o.start.date().daysTo(o.end.date())) : 1;
        } else if (o.end.isValid()) {
            length = std::max<qint64>(0, IcsTimeRules::instantOf(o.end) - start);
        } else if (o.duration.valid) {
            days = std::max(0, o.duration.days);
            length = std::max<qint64>(0, o.duration.seconds);
        }
        s.overrideTimes.push_back(instanceTimes(allDay, IcsTimeRules::zoneOf(o.start), start, length, days));
    }
    // The one instance of an event that does not repeat, worked out once.
    s.singleShown = false;
    if (s.data.hasMaster && !s.recurring) {
        const qint64 key = s.occurrenceKey(s.startInstant);
        s.singleShown = !s.exceptions.contains(key) && !s.overrideByOccurrence.contains(key);
        s.singleTimes = instanceTimes(s.allDay, s.zone, s.startInstant, s.length, s.nominalDays);
    }
    s.templates.clear();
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
    const auto [start, end] = instanceTimes(series.allDay, series.zone, occurrence, series.length, series.nominalDays);
    return makeEvent(series, -1, occurrence, start, end);
}

void IcsFolderStore::Private::walkOccurrencesLocked(const QDateTime &fromDate, const QDateTime &toDate,
                                                   const std::optional<QList<EventCalendar>> &calendars,
                                                   const std::function<void(const Occurrence &)> &visit)
{
    ensureZoneCurrent();
    if (!fromDate.isValid() || !toDate.isValid())
        return;
    const qint64 from = fromDate.toSecsSinceEpoch();
    const qint64 to = toDate.toSecsSinceEpoch();
    if (to < from)
        return;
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
    const qint64 firstBlock = floorDiv(from, kBlockSeconds);
    const qint64 lastBlock = floorDiv(to, kBlockSeconds);
    // What the query may hand out: more for more days, within a ceiling.
    const qint64 days = (to - from) / kDay + 1;
    const qint64 mostOccurrences =
        std::clamp(days * kOccurrencesPerQueryDay, kOccurrencesPerQuery, kOccurrencesPerQueryMax);
    Allowance query{options.workPerQuery > 0 ? options.workPerQuery : kWorkPerQuery, mostOccurrences};
    auto warnQueryCut = [&](const QStringList &cutCalendars) {
        if (!warnedQueryCut) {
            warnedQueryCut = true;
            qWarning("Calendar store: a query from %s to %s holds more work or occurrences than a query may take; "
                     "%s",
                     qPrintable(fromDate.toString(Qt::ISODate)), qPrintable(toDate.toString(Qt::ISODate)),
                     qPrintable(cutCalendars.isEmpty() ? QStringLiteral("the rest is cut")
                                                       : QStringLiteral("cut to their share: ")
                                                           + calendarNames(cutCalendars)));
        }
        if (cutCalendars.isEmpty())
            noteCut();
        for (const QString &calendar : cutCalendars)
            noteCut(calendar);
    };
    // The blocks are held until the occurrences are handed out.
    std::vector<std::shared_ptr<const Block>> held;
    std::vector<const Occurrence *> found;
    bool outOfWork = false;
    for (qint64 index = firstBlock; index <= lastBlock; ++index) {
        std::shared_ptr<const Block> b = block(index, &query);
        if (!b) {
            outOfWork = true;
            break;
        }
        auto it = std::lower_bound(b->items.begin(), b->items.end(), from - b->maxLength,
                                   [](const Occurrence &item, qint64 value) { return item.start < value; });
        for (; it != b->items.end() && it->start <= to; ++it) {
            if (it->end < from)
                continue;
            // An occurrence in several blocks is taken from the first one asked.
            if (std::max(floorDiv(it->start, kBlockSeconds), firstBlock) != index)
                continue;
            if (calendars && !isWanted(*it->series))
                continue;
            found.push_back(&*it);
        }
        held.push_back(std::move(b));
    }
    // Over the query's cap, each calendar and file gets its share.
    if (qint64(found.size()) > query.occurrences) {
        QStringList cutCalendars;
        found = shareOutOccurrences(found, query.occurrences, &cutCalendars);
        warnQueryCut(cutCalendars);
    }
    for (const Occurrence *item : found)
        visit(*item);
    if (outOfWork)
        warnQueryCut({});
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

CalendarEvent IcsFolderStore::Private::eventWithIdentifierLocked(const QString &identifier)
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
        const auto [start, end] =
            instanceTimes(series.allDay, series.zone, series.startInstant, series.length, series.nominalDays);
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
