#include "tests/support/fakeeventstore.h"

#include "core/foundation/mainthread.h"
#include "core/store/eventidentifier.h"
#include "tests/support/newevent.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace {

// Enough for any test; keeps hostile rules from hanging a query.
constexpr int kMaxSteps = 200000;

QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// As the folder store writes a RECURRENCE-ID: the date of an all-day
// occurrence, else its start as wall time in the series' zone (the local zone
// for a series without one).
QString recurrenceIdText(const CalendarEvent &master, const QDateTime &occurrence)
{
    if (master.isAllDay())
        return occurrence.date().toString(QStringLiteral("yyyyMMdd"));
    const QDateTime wall = master.timeZone().isValid() ? occurrence.toTimeZone(master.timeZone())
                                                       : occurrence.toLocalTime();
    return wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

bool sameInstant(const CalendarEvent &master, const QDateTime &a, const QDateTime &b)
{
    return master.isAllDay() ? a.date() == b.date() : a == b;
}

// All-day events are kept as 00:00 of the first day to 23:59:59 of the last.
void normaliseAllDay(CalendarEvent &event)
{
    if (!event.isAllDay())
        return;
    const QDate first = event.startDate().date();
    QDate last = event.endDate().isValid() ? event.endDate().date() : first;
    if (last < first)
        last = first;
    event.setStartDate(first.startOfDay());
    event.setEndDate(QDateTime(last, QTime(23, 59, 59)));
}

void copyFields(CalendarEvent &target, const CalendarEvent &source)
{
    target.setTitle(source.title());
    target.setNotes(source.notes());
    target.setLocation(source.location());
    target.setUrl(source.url());
    target.setStartDate(source.startDate());
    target.setEndDate(source.endDate());
    target.setAllDay(source.isAllDay());
    target.setTimeZone(source.timeZone());
    target.setCalendar(source.calendar());
    target.setAvailability(source.availability());
    target.setAlarms(source.alarms());
    target.setRecurrenceRules(source.recurrenceRules());
}

QDateTime advance(const QDateTime &start, RecurrenceRule::Frequency frequency, qint64 steps, bool *valid)
{
    *valid = true;
    QDateTime next;
    switch (frequency) {
    case RecurrenceRule::Daily: return start.addDays(steps);
    case RecurrenceRule::Weekly: return start.addDays(7 * steps);
    case RecurrenceRule::Monthly: next = start.addMonths(int(steps)); break;
    case RecurrenceRule::Yearly: next = start.addYears(int(steps)); break;
    case RecurrenceRule::Hourly: return start.addSecs(3600 * steps);
    case RecurrenceRule::Minutely: return start.addSecs(60 * steps);
    case RecurrenceRule::Secondly: return start.addSecs(steps);
    }
    // The 31st of a month without one is skipped, not moved.
    *valid = next.date().day() == start.date().day();
    return next;
}

// Starts of the generated instances up to limit (inclusive), in order.
QList<QDateTime> instanceStarts(const CalendarEvent &master, const QDateTime &limit)
{
    const QDateTime start = master.startDate();
    if (!master.hasRecurrenceRules())
        return {start};
    const RecurrenceRule rule = master.recurrenceRules().constFirst();
    const int interval = std::max(1, rule.interval);
    const int count = rule.recurrenceEnd.occurrenceCount();
    QDateTime until = rule.recurrenceEnd.endDate();
    if (until.isValid() && master.isAllDay())
        until = QDateTime(until.date(), QTime(23, 59, 59));

    QList<QDateTime> out;
    for (int step = 0; step < kMaxSteps; ++step) {
        bool valid = true;
        const QDateTime base = advance(start, rule.frequency, qint64(step) * interval, &valid);
        QList<QDateTime> candidates;
        if (rule.frequency == RecurrenceRule::Weekly && !rule.daysOfTheWeek.isEmpty()) {
            const QDate monday = base.date().addDays(1 - base.date().dayOfWeek());
            for (int offset = 0; offset < 7; ++offset) {
                const QDate day = monday.addDays(offset);
                const int weekday = day.dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
                for (const RecurrenceDayOfWeek &wanted : rule.daysOfTheWeek) {
                    if (wanted.dayOfTheWeek == weekday)
                        candidates.append(QDateTime(day, base.time(), base.timeZone()));
                }
            }
        } else if (rule.frequency == RecurrenceRule::Monthly
                   && (!rule.daysOfTheMonth.isEmpty() || !rule.daysOfTheWeek.isEmpty())) {
            // The month of this step, whether or not the start day exists in it.
            const QDate first = QDate(start.date().year(), start.date().month(), 1).addMonths(step * interval);
            QList<QDate> dates;
            for (int day : rule.daysOfTheMonth) {
                // Negative days count from the month's end (-1 the last day).
                const QDate date = day > 0 ? QDate(first.year(), first.month(), day)
                                           : first.addDays(first.daysInMonth() + day);
                if (date.isValid() && date.month() == first.month())
                    dates.append(date);
            }
            for (const RecurrenceDayOfWeek &wanted : rule.daysOfTheWeek) {
                QList<QDate> matching;
                for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
                    if (day.dayOfWeek() % 7 + 1 == wanted.dayOfTheWeek)
                        matching.append(day);
                }
                // Position 0: every such day; n: the n-th; -n: the n-th from the end.
                if (wanted.weekNumber == 0)
                    dates += matching;
                else if (wanted.weekNumber > 0 && wanted.weekNumber <= matching.size())
                    dates.append(matching.at(wanted.weekNumber - 1));
                else if (wanted.weekNumber < 0 && -wanted.weekNumber <= matching.size())
                    dates.append(matching.at(matching.size() + wanted.weekNumber));
            }
            std::sort(dates.begin(), dates.end());
            dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
            for (const QDate &date : std::as_const(dates))
                candidates.append(QDateTime(date, start.time(), start.timeZone()));
        } else if (valid) {
            candidates.append(base);
        }
        for (const QDateTime &candidate : std::as_const(candidates)) {
            if (candidate < start)
                continue;
            if (until.isValid() && candidate > until)
                return out;
            if (candidate > limit)
                return out;
            out.append(candidate);
            if (count > 0 && out.size() >= count)
                return out;
        }
        if (base > limit)
            return out;
    }
    return out;
}

bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &from, const QDateTime &to)
{
    return start <= to && end >= from;
}

} // namespace

// ---- FakeCalendarDisk

void FakeCalendarDisk::addCalendar(const EventCalendar &calendar)
{
    std::lock_guard lock(m_mutex);
    m_calendars.append(calendar);
}

QList<EventCalendar> FakeCalendarDisk::calendars() const
{
    std::lock_guard lock(m_mutex);
    return m_calendars;
}

void FakeCalendarDisk::setCalendarWritable(const QString &calendarIdentifier, bool writable)
{
    std::lock_guard lock(m_mutex);
    for (EventCalendar &calendar : m_calendars) {
        if (calendar.calendarIdentifier() == calendarIdentifier)
            calendar = EventCalendar(calendar.calendarIdentifier(), calendar.title(), writable, calendar.color(),
                                     calendar.sourceTitle(), calendar.type());
    }
}

QMap<QString, FakeSeries> FakeCalendarDisk::series() const
{
    std::lock_guard lock(m_mutex);
    return m_series;
}

void FakeCalendarDisk::writeSeries(FakeSeries series)
{
    std::lock_guard lock(m_mutex);
    series.revision = nextRevision();
    m_series.insert(series.key(), series);
    notifyStores();
}

void FakeCalendarDisk::eraseSeries(const QString &key)
{
    std::lock_guard lock(m_mutex);
    m_series.remove(key);
    notifyStores();
}

void FakeCalendarDisk::notifyStores()
{
    for (FakeEventStore *store : m_stores) {
        store->reloadFromDisk();
        store->scheduleAnnouncement();
    }
}

// ---- FakeEventStore

FakeEventStore::FakeEventStore(std::shared_ptr<FakeCalendarDisk> disk)
    : m_disk(disk ? std::move(disk) : std::make_shared<FakeCalendarDisk>())
{
    std::lock_guard diskLock(m_disk->m_mutex);
    m_disk->m_stores.push_back(this);
    m_view = m_disk->m_series;
}

FakeEventStore::~FakeEventStore()
{
    std::lock_guard diskLock(m_disk->m_mutex);
    auto &stores = m_disk->m_stores;
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

EventStore::Factory FakeEventStore::factory(std::shared_ptr<FakeCalendarDisk> disk)
{
    return [disk = std::move(disk)] { return EventStore::adopt(new FakeEventStore(disk)); };
}

EventCalendar FakeEventStore::addCalendar(const QString &identifier, const QString &title, bool writable,
                                          const QString &color, const QString &sourceTitle)
{
    const EventCalendar calendar(identifier, title, writable, color, sourceTitle);
    m_disk->addCalendar(calendar);
    return calendar;
}

CalendarEvent FakeEventStore::addEvent(const QString &calendarIdentifier, const QString &title,
                                       const QDateTime &start, const QDateTime &end, bool allDay,
                                       const QList<RecurrenceRule> &rules)
{
    CalendarEvent event = newEvent(*this, calendarWithIdentifier(calendarIdentifier), title, start, end, allDay, rules);
    StoreError error;
    if (!saveEvent(event, EventSpan::FutureEvents, true, &error))
        qWarning("FakeEventStore::addEvent failed: %s", qPrintable(error.localizedDescription()));
    return event;
}

bool FakeEventStore::hasStagedChanges() const
{
    std::lock_guard lock(m_mutex);
    return !m_staged.isEmpty();
}

void FakeEventStore::requestAccessToEntityType(EntityType, AccessCompletion completion)
{
    const bool granted = m_accessGranted;
    MainThread::later([completion, granted] {
        if (completion)
            completion(granted, {});
    });
}

QList<EventCalendar> FakeEventStore::calendarsForEntityType(EntityType entityType) const
{
    if (!m_accessGranted || entityType != EntityTypeEvent)
        return {};
    return m_disk->calendars();
}

EventCalendar FakeEventStore::defaultCalendarForNewEvents() const
{
    const QList<EventCalendar> calendars = calendarsForEntityType(EntityTypeEvent);
    for (const EventCalendar &calendar : calendars) {
        if (calendar.calendarIdentifier() == m_defaultCalendar)
            return calendar;
    }
    for (const EventCalendar &calendar : calendars) {
        if (calendar.allowsContentModifications())
            return calendar;
    }
    return {};
}

CalendarEvent FakeEventStore::makeOccurrence(const FakeSeries &series, const CalendarEvent &source,
                                             const QDateTime &occurrence, bool detached) const
{
    CalendarEvent event = source;
    event.setCalendar(calendarWithIdentifier(series.calendarIdentifier));
    if (!detached) {
        if (series.master.isAllDay()) {
            const qint64 days = series.master.startDate().date().daysTo(series.master.endDate().date());
            event.setStartDate(occurrence.date().startOfDay());
            event.setEndDate(QDateTime(occurrence.date().addDays(days), QTime(23, 59, 59)));
        } else {
            const qint64 length = series.master.startDate().msecsTo(series.master.endDate());
            event.setStartDate(occurrence);
            event.setEndDate(occurrence.addMSecs(length));
        }
    }
    if (detached)
        event.setRecurrenceRules(series.master.recurrenceRules());
    CalendarEvent::StoreState state;
    state.storeInstance = instanceId();
    state.calendarItemIdentifier = series.uid;
    state.eventIdentifier = EventIdentifier::make(
        series.calendarIdentifier, series.uid, detached ? recurrenceIdText(series.master, occurrence) : QString());
    state.occurrenceDate = occurrence;
    state.detached = detached;
    state.hasAttendees = series.hasAttendees;
    state.revision = series.revision;
    event.setStoreState(state);
    return event;
}

QList<CalendarEvent> FakeEventStore::occurrences(const FakeSeries &series, const QDateTime &from,
                                                 const QDateTime &to) const
{
    QList<CalendarEvent> out;
    QSet<qint64> usedOverrides;
    const QList<QDateTime> starts = instanceStarts(series.master, to);
    for (const QDateTime &start : starts) {
        const bool excluded = std::any_of(series.exceptionDates.begin(), series.exceptionDates.end(),
                                          [&](const QDateTime &ex) { return sameInstant(series.master, ex, start); });
        if (excluded)
            continue;
        const auto found = series.overrides.constFind(start.toMSecsSinceEpoch());
        CalendarEvent occurrence;
        if (found != series.overrides.constEnd()) {
            usedOverrides.insert(found.key());
            occurrence = makeOccurrence(series, found.value(), start, true);
        } else {
            occurrence = makeOccurrence(series, series.master, start, false);
        }
        if (overlaps(occurrence.startDate(), occurrence.endDate(), from, to))
            out.append(occurrence);
    }
    // An override whose instance the rule no longer makes is still shown.
    for (auto it = series.overrides.constBegin(); it != series.overrides.constEnd(); ++it) {
        if (usedOverrides.contains(it.key()))
            continue;
        const CalendarEvent occurrence =
            makeOccurrence(series, it.value(), QDateTime::fromMSecsSinceEpoch(it.key()), true);
        if (overlaps(occurrence.startDate(), occurrence.endDate(), from, to))
            out.append(occurrence);
    }
    return out;
}

QList<CalendarEvent> FakeEventStore::eventsMatchingPredicate(const EventPredicate &predicate) const
{
    // The disk first, then the store, as commits take them: reading a
    // calendar from the disk under the store's lock alone could deadlock
    // with another store's commit.
    std::lock_guard diskLock(m_disk->m_mutex);
    std::lock_guard lock(m_mutex);
    QList<CalendarEvent> out;
    if (!m_accessGranted)
        return out;
    for (const FakeSeries &series : m_view) {
        if (predicate.includesCalendar(series.calendarIdentifier))
            out += occurrences(series, predicate.startDate, predicate.endDate);
    }
    // In the order of their starts, as the calendar store hands them out:
    // the series' keys hold random identifiers.
    std::stable_sort(out.begin(), out.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        return a.startDate() < b.startDate();
    });
    return out;
}

QList<EventOccurrence> FakeEventStore::occurrencesMatchingPredicate(const EventPredicate &predicate) const
{
    const QList<EventCalendar> calendars = calendarsForEntityType(EntityTypeEvent);
    QList<EventOccurrence> out;
    for (const CalendarEvent &event : eventsMatchingPredicate(predicate))
        out.append(EventOccurrence::of(event, calendars));
    return out;
}

CalendarEvent FakeEventStore::eventWithIdentifier(const QString &identifier) const
{
    std::lock_guard diskLock(m_disk->m_mutex);
    std::lock_guard lock(m_mutex);
    EventIdentifier id;
    if (!EventIdentifier::parse(identifier, &id))
        return {};
    const auto found = m_view.constFind(EventIdentifier::make(id.calendarIdentifier, id.uid));
    if (found == m_view.constEnd())
        return {};
    const FakeSeries &series = found.value();
    if (id.recurrenceId.isEmpty())
        return makeOccurrence(series, series.master, series.master.startDate(), false);
    for (auto it = series.overrides.constBegin(); it != series.overrides.constEnd(); ++it) {
        const QDateTime occurrence = QDateTime::fromMSecsSinceEpoch(it.key());
        if (recurrenceIdText(series.master, occurrence) == id.recurrenceId)
            return makeOccurrence(series, it.value(), occurrence, true);
    }
    return {};
}

bool FakeEventStore::fail(StoreError *out, StoreError::Code code) const
{
    if (out)
        *out = StoreError::make(code);
    return false;
}

QString FakeEventStore::seriesKeyOf(const CalendarEvent &event) const
{
    EventIdentifier id;
    if (!EventIdentifier::parse(event.eventIdentifier(), &id))
        return {};
    return EventIdentifier::make(id.calendarIdentifier, id.uid);
}

bool FakeEventStore::checkBinding(const CalendarEvent &event, StoreError *error) const
{
    if (event.storeState().storeInstance != instanceId())
        return fail(error, StoreError::StaleData);
    if (event.eventIdentifier().isEmpty())
        return true;
    const auto found = m_view.constFind(seriesKeyOf(event));
    if (found == m_view.constEnd())
        return fail(error, StoreError::StaleData);
    const quint64 revision = event.storeState().revision;
    if (found->revision != revision && !m_ownLineage.value(found.key()).contains(revision))
        return fail(error, StoreError::StaleData);
    return true;
}

void FakeEventStore::stage(const FakeSeries &series)
{
    const QString key = series.key();
    if (!m_staged.contains(key)) {
        const auto onDisk = m_view.constFind(key);
        m_baseRevision.insert(key, onDisk == m_view.constEnd() ? 0 : onDisk->revision);
        m_staged.insert(key);
    }
    m_view.insert(key, series);
}

void FakeEventStore::stageErase(const QString &key)
{
    if (!m_staged.contains(key)) {
        const auto onDisk = m_view.constFind(key);
        m_baseRevision.insert(key, onDisk == m_view.constEnd() ? 0 : onDisk->revision);
        m_staged.insert(key);
    }
    m_view.remove(key);
}

bool FakeEventStore::saveSeriesFields(FakeSeries &series, CalendarEvent &event, EventSpan span, StoreError *error)
{
    const QDateTime occurrence = event.occurrenceDate();
    const bool recurring = series.master.hasRecurrenceRules();
    const bool firstOccurrence = !occurrence.isValid() || sameInstant(series.master, occurrence, series.master.startDate());

    if (recurring && span == EventSpan::ThisEvent) {
        // Moving this occurrence onto a day that holds another of the series is refused.
        const auto stored = series.overrides.constFind(occurrence.toMSecsSinceEpoch());
        const QDate currentDay = stored != series.overrides.constEnd() ? stored->startDate().date() : occurrence.date();
        const QDate newDay = event.startDate().date();
        if (newDay != currentDay) {
            const QList<CalendarEvent> sameDay = occurrences(series, newDay.startOfDay(), QDateTime(newDay, QTime(23, 59, 59)));
            for (const CalendarEvent &other : sameDay) {
                if (other.occurrenceDate() != occurrence && other.startDate().date() == newDay)
                    return fail(error, StoreError::OccurrenceCollision);
            }
        }
        CalendarEvent detached;
        copyFields(detached, event);
        detached.setRecurrenceRules({});
        series.overrides.insert(occurrence.toMSecsSinceEpoch(), detached);
        event = makeOccurrence(series, detached, occurrence, true);
        return true;
    }

    if (!recurring || firstOccurrence) {
        const qint64 shift = occurrence.isValid() ? occurrence.msecsTo(event.startDate()) : 0;
        if (shift != 0) {
            for (QDateTime &ex : series.exceptionDates)
                ex = ex.addMSecs(shift);
            QMap<qint64, CalendarEvent> moved;
            for (auto it = series.overrides.constBegin(); it != series.overrides.constEnd(); ++it)
                moved.insert(it.key() + shift, it.value());
            series.overrides = moved;
        }
        copyFields(series.master, event);
        event = makeOccurrence(series, series.master, series.master.startDate(), false);
        return true;
    }

    // A later occurrence with its future: the old series ends before it, the
    // rest becomes a new series.
    const RecurrenceRule oldRule = series.master.recurrenceRules().constFirst();
    const int before = int(instanceStarts(series.master, occurrence.addMSecs(-1)).size());
    RecurrenceRule ending = oldRule;
    if (oldRule.recurrenceEnd.occurrenceCount() > 0)
        ending.recurrenceEnd = RecurrenceEnd::recurrenceEndWithOccurrenceCount(before);
    else
        ending.recurrenceEnd = RecurrenceEnd::recurrenceEndWithEndDate(occurrence.addSecs(-1));

    FakeSeries rest;
    rest.calendarIdentifier = series.calendarIdentifier;
    rest.uid = newUid();
    copyFields(rest.master, event);
    QList<RecurrenceRule> restRules = event.recurrenceRules();
    if (!restRules.isEmpty() && restRules.constFirst() == oldRule && oldRule.recurrenceEnd.occurrenceCount() > 0)
        restRules.first().recurrenceEnd =
            RecurrenceEnd::recurrenceEndWithOccurrenceCount(std::max(1, oldRule.recurrenceEnd.occurrenceCount() - before));
    rest.master.setRecurrenceRules(restRules);
    const qint64 shift = occurrence.msecsTo(event.startDate());
    for (const QDateTime &ex : std::as_const(series.exceptionDates)) {
        if (ex >= occurrence)
            rest.exceptionDates.append(ex.addMSecs(shift));
    }
    series.exceptionDates.erase(std::remove_if(series.exceptionDates.begin(), series.exceptionDates.end(),
                                               [&](const QDateTime &ex) { return ex >= occurrence; }),
                                series.exceptionDates.end());
    for (auto it = series.overrides.begin(); it != series.overrides.end();) {
        if (it.key() >= occurrence.toMSecsSinceEpoch()) {
            rest.overrides.insert(it.key() + shift, it.value());
            it = series.overrides.erase(it);
        } else {
            ++it;
        }
    }
    series.master.setRecurrenceRules({ending});
    rest.revision = 0;
    stage(rest);
    event = makeOccurrence(rest, rest.master, rest.master.startDate(), false);
    return true;
}

bool FakeEventStore::saveEvent(CalendarEvent &event, EventSpan span, bool commitNow, StoreError *error)
{
    ++m_saveCount;
    if (m_nextSaveError.isError() && m_savesBeforeError-- <= 0) {
        if (error)
            *error = m_nextSaveError;
        m_nextSaveError = {};
        return false;
    }
    {
        std::lock_guard diskLock(m_disk->m_mutex);
        std::lock_guard lock(m_mutex);
        if (event.isNull() || !checkBinding(event, error))
            return event.isNull() ? fail(error, StoreError::NoCalendar) : false;

        const EventCalendar target = calendarWithIdentifier(event.calendar().calendarIdentifier());
        if (target.isNull())
            return fail(error, StoreError::NoCalendar);
        if (!target.allowsContentModifications())
            return fail(error, StoreError::CalendarReadOnly);
        normaliseAllDay(event);
        if (!event.startDate().isValid() || !event.endDate().isValid() || event.endDate() < event.startDate())
            return fail(error, StoreError::DatesInverted);
        event.setCalendar(target);

        FakeSeries series;
        if (event.eventIdentifier().isEmpty()) {
            series.calendarIdentifier = target.calendarIdentifier();
            series.uid = newUid();
            copyFields(series.master, event);
            stage(series);
            event = makeOccurrence(series, series.master, series.master.startDate(), false);
        } else {
            const QString key = seriesKeyOf(event);
            series = m_view.value(key);
            if (series.calendarIdentifier != target.calendarIdentifier()) {
                // Moving to another calendar moves the whole series.
                if (!calendarWithIdentifier(series.calendarIdentifier).allowsContentModifications())
                    return fail(error, StoreError::CalendarReadOnly);
                stageErase(key);
                series.calendarIdentifier = target.calendarIdentifier();
            } else if (!target.allowsContentModifications()) {
                return fail(error, StoreError::CalendarReadOnly);
            }
            if (!saveSeriesFields(series, event, span, error))
                return false;
            stage(series);
        }
    }
    return commitNow ? commit(error) : true;
}

bool FakeEventStore::commit(StoreError *error)
{
    ++m_commitCount;
    if (m_nextCommitError.isError()) {
        if (error)
            *error = m_nextCommitError;
        m_nextCommitError = {};
        return false;
    }
    std::lock_guard diskLock(m_disk->m_mutex);
    std::unique_lock lock(m_mutex);
    if (m_staged.isEmpty())
        return true;
    for (const QString &key : std::as_const(m_staged)) {
        const auto onDisk = m_disk->m_series.constFind(key);
        const quint64 current = onDisk == m_disk->m_series.constEnd() ? 0 : onDisk->revision;
        if (current != m_baseRevision.value(key))
            return fail(error, StoreError::StaleData);
    }
    for (const QString &key : std::as_const(m_staged)) {
        const auto staged = m_view.find(key);
        if (staged == m_view.end()) {
            m_disk->m_series.remove(key);
            continue;
        }
        m_ownLineage[key].insert(m_baseRevision.value(key));
        m_ownLineage[key].insert(staged->revision);
        staged->revision = m_disk->nextRevision();
        m_disk->m_series.insert(key, staged.value());
    }
    m_staged.clear();
    m_baseRevision.clear();
    // The others read the disk under its lock alone: one store's lock is never
    // taken inside another's, in either order.
    lock.unlock();
    for (FakeEventStore *store : m_disk->m_stores) {
        if (store != this)
            store->reloadFromDisk();
        store->scheduleAnnouncement();
    }
    return true;
}

void FakeEventStore::reset()
{
    std::lock_guard diskLock(m_disk->m_mutex);
    std::lock_guard lock(m_mutex);
    m_staged.clear();
    m_baseRevision.clear();
    m_view = m_disk->m_series;
}

bool FakeEventStore::removeEvent(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    ++m_removeCount;
    {
        std::lock_guard diskLock(m_disk->m_mutex);
        std::lock_guard lock(m_mutex);
        if (event.isNull() || event.eventIdentifier().isEmpty())
            return fail(error, StoreError::NoCalendar);
        if (!checkBinding(event, error))
            return false;
        const QString key = seriesKeyOf(event);
        FakeSeries series = m_view.value(key);
        if (!calendarWithIdentifier(series.calendarIdentifier).allowsContentModifications())
            return fail(error, StoreError::CalendarReadOnly);
        const QDateTime occurrence = event.occurrenceDate();
        const bool recurring = series.master.hasRecurrenceRules();
        const bool first = sameInstant(series.master, occurrence, series.master.startDate());
        if (!recurring || (span == EventSpan::FutureEvents && first)) {
            stageErase(key);
        } else if (span == EventSpan::ThisEvent) {
            series.overrides.remove(occurrence.toMSecsSinceEpoch());
            series.exceptionDates.append(occurrence);
            stage(series);
        } else {
            RecurrenceRule rule = series.master.recurrenceRules().constFirst();
            rule.recurrenceEnd = RecurrenceEnd::recurrenceEndWithEndDate(occurrence.addSecs(-1));
            series.master.setRecurrenceRules({rule});
            for (auto it = series.overrides.begin(); it != series.overrides.end();)
                it = it.key() >= occurrence.toMSecsSinceEpoch() ? series.overrides.erase(it) : std::next(it);
            stage(series);
        }
    }
    return commit(error);
}

void FakeEventStore::reloadFromDisk()
{
    std::lock_guard lock(m_mutex);
    QMap<QString, FakeSeries> fresh = m_disk->m_series;
    // Staged changes stay on top of what another program wrote.
    for (const QString &key : std::as_const(m_staged)) {
        const auto staged = m_view.constFind(key);
        if (staged == m_view.constEnd())
            fresh.remove(key);
        else
            fresh.insert(key, staged.value());
    }
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it) {
        const auto old = m_view.constFind(it.key());
        if (old == m_view.constEnd() || old->revision != it->revision)
            m_ownLineage.remove(it.key());
    }
    m_view = fresh;
}

void FakeEventStore::refreshSourcesIfNecessary()
{
    reloadFromDisk();
    // On a later turn, as a store that looks behind the call tells it.
    QPointer<FakeEventStore> self(this);
    MainThread::later([self] {
        if (self)
            emit self->sourcesRefreshed();
    });
}

void FakeEventStore::scheduleAnnouncement()
{
    if (m_announcementPending.exchange(true))
        return;
    QPointer<FakeEventStore> self(this);
    MainThread::later([self] {
        if (!self)
            return;
        self->m_announcementPending = false;
        self->announceChange();
    });
}
