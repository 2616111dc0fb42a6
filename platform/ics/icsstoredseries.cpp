/*
 * Works out, from a series' parsed data, what expanding it needs: whether it repeats, its zone,
 * start, exact length or calendar days, a bound on one instance's length, the last instant its
 * rules reach, and the keys of its exception dates and overrides. instanceTimes turns one start
 * instant into start and end instants; derive uses it for each override and for the one instance
 * of an event that does not repeat. derive clears what it fills, and the templates, so it can run
 * again after the data or zone changes.
 */
#include "platform/ics/icsstoredseries.h"

#include "platform/ics/icstimerules.h"

#include <algorithm>

namespace {

constexpr qint64 kDay = 86400;
// Windows of recurring series look back at most this far for long instances.
constexpr qint64 kMaxInstanceLength = 366 * kDay;

} // namespace

std::pair<qint64, qint64> IcsStoredSeries::instanceTimes(bool allDay, const QTimeZone &zone, qint64 instant,
                                                         qint64 length, int nominalDays)
{
    // All-day: from local midnight of the start's day to one second before local midnight
    // nominalDays later, never under one day; nominalDays 0 still gives one whole day.
    if (allDay) {
        const QDate first = QDateTime::fromSecsSinceEpoch(instant).date();
        const qint64 start = IcsTimeRules::instantOf(IcsTime::wallOf(first, QTime(0, 0)), IcsTimeRules::localZone());
        const qint64 next = IcsTimeRules::instantOf(IcsTime::wallOf(first.addDays(std::max(1, nominalDays)), QTime(0, 0)),
                                                    IcsTimeRules::localZone());
        return {start, std::max(start, next - 1)};
    }
    // A day count moves the wall clock in the event's zone, then exact seconds are added: two days
    // and 3600 seconds ends two clock days later plus an hour, even across an offset change.
    if (nominalDays != 0) {
        const qint64 wall = IcsTimeRules::wallOf(instant, zone) + nominalDays * kDay;
        return {instant, std::max(instant, IcsTimeRules::instantOf(wall, zone) + length)};
    }
    return {instant, instant + length};
}

void IcsStoredSeries::derive(int folderAt)
{
    const IcsComponentData &m = data.master;
    folderIndex = folderAt;
    exceptions.clear();
    overrideByOccurrence.clear();
    overrideTimes.clear();
    untilInstant = LLONG_MAX;
    if (data.hasMaster) {
        recurring = !m.ruleTexts.isEmpty() || !m.extraDates.isEmpty();
        allDay = m.start.isDate();
        zone = IcsTimeRules::zoneOf(m.start);
        // All-day rules are walked in the local zone, not the start's.
        const QTimeZone walkedIn = allDay ? IcsTimeRules::localZone() : zone;
        fixedOffset = !walkedIn.hasTransitions() && !walkedIn.hasDaylightTime();
        startInstant = IcsTimeRules::instantOf(m.start);
        length = 0;
        nominalDays = 0;
        if (allDay) {
            // DTEND's date minus DTSTART's, else DURATION's days, else one day; a three-day event
            // gets a bound of five days.
            nominalDays = m.end.isValid() ? int(m.start.date().daysTo(m.end.date()))
                        : m.duration.valid ? m.duration.days : 1;
            nominalDays = std::max(1, nominalDays);
            maxLength = qint64(nominalDays + 2) * kDay;
        } else if (m.end.isValid()) {
            length = std::max<qint64>(0, IcsTimeRules::instantOf(m.end) - startInstant);
            maxLength = length;
        } else if (m.duration.valid) {
            nominalDays = std::max(0, m.duration.days);
            length = std::max<qint64>(0, m.duration.seconds);
            // DURATION P1DT2H gives the bound 86400 + 7200 + 3600 seconds.
            maxLength = nominalDays * kDay + length + 3600;
        }
        maxLength = std::min(maxLength, kMaxInstanceLength);
        // No rule (extra dates only) or any rule without UNTIL leaves the series without an end;
        // otherwise the latest UNTIL over all rules counts.
        bool endless = m.ruleTexts.isEmpty();
        qint64 latest = LLONG_MIN;
        for (qsizetype i = 0; i < m.ruleTexts.size(); ++i) {
            const IcsTime until = i < data.plans.size() ? data.plans[i].until : IcsAdapter::ruleUntil(m.ruleTexts[i]);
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
        untilInstant = endless ? LLONG_MAX : latest;
        for (const IcsTime &ex : m.exceptionDates)
            exceptions.insert(allDay ? ex.date().toJulianDay() : IcsTimeRules::instantOf(ex));
    }
    for (int i = 0; i < data.overrides.size(); ++i) {
        const IcsComponentData &o = data.overrides[i];
        const qint64 rid = IcsTimeRules::instantOf(o.recurrenceId);
        // Keyed like occurrenceKey, so lookups by an instance's start match; the value indexes
        // overrides and overrideTimes alike.
        overrideByOccurrence.insert(o.recurrenceId.isDate() || allDay ? o.recurrenceId.date().toJulianDay() : rid, i);
        const bool overrideAllDay = o.start.isDate();
        const qint64 start = IcsTimeRules::instantOf(o.start);
        qint64 overrideLength = 0;
        int days = 0;
        if (overrideAllDay) {
            // An all-day override takes its length from its dates only, one day without DTEND.
            days = o.end.isValid() ? int(o.start.date().daysTo(o.end.date())) : 1;
        } else if (o.end.isValid()) {
            overrideLength = std::max<qint64>(0, IcsTimeRules::instantOf(o.end) - start);
        } else if (o.duration.valid) {
            days = std::max(0, o.duration.days);
            overrideLength = std::max<qint64>(0, o.duration.seconds);
        }
        overrideTimes.push_back(
            instanceTimes(overrideAllDay, IcsTimeRules::zoneOf(o.start), start, overrideLength, days));
    }
    // The one instance of an event that does not repeat, worked out once.
    singleShown = false;
    if (data.hasMaster && !recurring) {
        const qint64 key = occurrenceKey(startInstant);
        singleShown = !exceptions.contains(key) && !overrideByOccurrence.contains(key);
        singleTimes = instanceTimes(allDay, zone, startInstant, length, nominalDays);
    }
    // Templates are made again from the new data when next handed out.
    templates.clear();
}
