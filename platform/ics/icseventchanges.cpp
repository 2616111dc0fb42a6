#include "platform/ics/icseventchanges.h"

#include "core/foundation/clock.h"
#include "platform/ics/icstimerules.h"

#include <algorithm>

IcsChanges IcsEventChanges::of(const CalendarEvent &event, const CalendarEvent &stored,
                               const IcsComponentData &component, bool full)
{
    IcsChanges changes;
    if (full || event.title() != stored.title())
        changes.summary = event.title();
    if (full || event.notes() != stored.notes())
        changes.description = event.notes();
    if (full || event.location() != stored.location())
        changes.location = event.location();
    if (full || event.url() != stored.url())
        changes.url = event.url().toString();
    const bool zoneChanged = event.timeZone() != stored.timeZone();
    if (full || event.isAllDay() != stored.isAllDay() || event.startDate() != stored.startDate()
        || event.endDate() != stored.endDate() || zoneChanged) {
        if (event.isAllDay()) {
            const QDate first = event.startDate().toLocalTime().date();
            const QDate last = std::max(first, event.endDate().toLocalTime().date());
            changes.start = IcsTime::fromWall(IcsTime::Date, IcsTime::wallOf(first, QTime(0, 0)));
            changes.end = IcsTime::fromWall(IcsTime::Date, IcsTime::wallOf(last.addDays(1), QTime(0, 0)));
        } else {
            IcsTime like = component.start;
            if (!like.isValid() || like.isDate() || (zoneChanged && event.timeZone().isValid()))
                like = writtenZoneOf(event.timeZone().isValid() ? event.timeZone() : IcsTimeRules::localZone());
            changes.start = timeFor(event.startDate(), like);
            changes.end = timeFor(event.endDate(), like);
        }
    }
    if (full || event.availability() != stored.availability())
        changes.transparent = event.availability() == CalendarEvent::Free;
    if (full || event.alarms() != stored.alarms())
        changes.alarms = event.alarms();
    return changes;
}

IcsTime IcsEventChanges::writtenZoneOf(const QTimeZone &zone)
{
    const QString id = QString::fromUtf8(zone.id());
    if (id.isEmpty())
        return IcsTime::fromWall(IcsTime::Floating, 0);
    // UTC under another name (Etc/UTC, GMT...) is written as UTC, and so is a
    // zone no VTIMEZONE can describe: every program reads the same instant.
    const QDateTime now = Clock::now();
    const bool utcByAnotherName = zone.offsetFromUtc(now) == 0 && !zone.hasDaylightTime()
        && !zone.previousTransition(now).atUtc.isValid() && !zone.nextTransition(now).atUtc.isValid();
    if (zone == QTimeZone::utc() || utcByAnotherName || !IcsAdapter::describesZone(id))
        return IcsTime::fromWall(IcsTime::Utc, 0);
    return IcsTime::fromWall(IcsTime::Zoned, 0, id);
}

IcsTime IcsEventChanges::timeFor(const QDateTime &instant, const IcsTime &like)
{
    const qint64 secs = instant.toSecsSinceEpoch();
    switch (like.kind) {
    case IcsTime::Utc:
        return IcsTime::fromWall(IcsTime::Utc, secs);
    case IcsTime::Zoned: {
        const QTimeZone zone = IcsTimeRules::zoneForId(like.tzid);
        if (zone.isValid())
            return IcsTime::fromWall(IcsTime::Zoned, IcsTimeRules::wallOf(secs, zone), like.tzid);
        return IcsTime::fromWall(IcsTime::Floating, IcsTimeRules::wallOf(secs, IcsTimeRules::localZone()));
    }
    case IcsTime::Date:
        return IcsTime::fromWall(IcsTime::Date, IcsTime::wallOf(instant.toLocalTime().date(), QTime(0, 0)));
    default:
        return IcsTime::fromWall(IcsTime::Floating, IcsTimeRules::wallOf(secs, IcsTimeRules::localZone()));
    }
}
