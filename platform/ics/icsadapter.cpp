#include "platform/ics/icsadapter.h"

#include "core/foundation/clock.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace {

// What libical 3.0 shares between threads, and how each is kept safe, so that
// files are read on several threads at once, each with parsers of its own:
// - icalerrno and the ring of temporary buffers are one per thread.
// - The table of error states: a parse, and the reading of a TRIGGER or a
//   PERIOD value, each save an entry, set it NONFATAL and put it back. Every
//   entry is set NONFATAL once, before anything else, so that those writes
//   only ever store the value already there (errors are not fatal, so the
//   two states act alike).
// - The built-in zone table: loaded on first use, and the first use writes
//   the UTC zone's name outside libical's own lock; it is loaded once, before
//   anything else. Reading an EXDATE with a TZID looks the zone up there, and
//   a zone file that zone.tab does not list is appended without a lock: those
//   look-ups, and ours, hold builtinZonesMutex(). Zones' cached offsets have a
//   lock of libical's own (and reading files never reaches them).
// - Counters that nothing reads (ids of libical's lists) may lose counts.
// - Rule walks use ICU calendars, and ICU sets up data shared by all of them
//   at the first walk: a first walk is made here.
// Called at the start of every call into libical.
void prepareLibical()
{
    static const bool prepared = [] {
        icalerror_set_errors_are_fatal(0);
        for (icalerrorenum error : {ICAL_BADARG_ERROR, ICAL_NEWFAILED_ERROR, ICAL_ALLOCATION_ERROR,
                                    ICAL_MALFORMEDDATA_ERROR, ICAL_PARSE_ERROR, ICAL_INTERNAL_ERROR, ICAL_FILE_ERROR,
                                    ICAL_USAGE_ERROR, ICAL_UNIMPLEMENTED_ERROR, ICAL_UNKNOWN_ERROR})
            icalerror_set_error_state(error, ICAL_ERROR_NONFATAL);
        icaltimezone_get_utc_timezone();
        const icalrecurrencetype daily = icalrecurrencetype_from_string("FREQ=DAILY;COUNT=2");
        if (icalrecur_iterator *walk = icalrecur_iterator_new(daily, icaltime_from_string("20260101T090000"))) {
            icalrecur_iterator_next(walk);
            icalrecur_iterator_free(walk);
        }
        icalerror_clear_errno();
        return true;
    }();
    Q_UNUSED(prepared);
}

std::mutex &builtinZonesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// libical walks no year after this one (it gives up there).
constexpr int kLastYear = 2583;
// Every kind of year (leap or not, each first weekday) comes within 28 years
// when no century year is among them, as for these.
constexpr int kProbeYear = kLastYear - 29;
// Work units of making an iterator, besides the walk it does.
constexpr qint64 kIteratorCost = 5;

struct Component
{
    explicit Component(icalcomponent *c = nullptr) : c(c) {}
    ~Component()
    {
        if (c)
            icalcomponent_free(c);
    }
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;
    icalcomponent *c;
};

QString fromC(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QByteArray takeC(char *text)
{
    if (!text)
        return {};
    QByteArray copy(text);
    icalmemory_free_buffer(text);
    return copy;
}

QString paramTzid(icalproperty *p)
{
    icalparameter *param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    return param ? fromC(icalparameter_get_tzid(param)) : QString();
}

IcsTime timeOf(const icaltimetype &t, const QString &tzid)
{
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return {};
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid())
        return {};
    if (t.is_date)
        return IcsTime::fromWall(IcsTime::Date, IcsTime::wallOf(date, QTime(0, 0)));
    const QTime time(t.hour, t.minute, qBound(0, t.second, 59));
    if (!time.isValid())
        return {};
    const qint64 wall = IcsTime::wallOf(date, time);
    if (icaltime_is_utc(t) || tzid.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0
        || tzid.compare(QLatin1String("Etc/UTC"), Qt::CaseInsensitive) == 0)
        return IcsTime::fromWall(IcsTime::Utc, wall);
    if (!tzid.isEmpty())
        return IcsTime::fromWall(IcsTime::Zoned, wall, tzid);
    return IcsTime::fromWall(IcsTime::Floating, wall);
}

QByteArray valueText(const IcsTime &t)
{
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(t.wall, Qt::UTC);
    if (t.kind == IcsTime::Date)
        return wall.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    QByteArray text = wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
    if (t.kind == IcsTime::Utc)
        text += 'Z';
    return text;
}

icalproperty *timeProperty(const char *name, const IcsTime &t)
{
    QByteArray line(name);
    if (t.kind == IcsTime::Date)
        line += ";VALUE=DATE";
    if (t.kind == IcsTime::Zoned) {
        QByteArray tzid = t.tzid.toUtf8();
        tzid.replace('"', "");
        if (tzid.contains(':') || tzid.contains(';') || tzid.contains(','))
            tzid = '"' + tzid + '"';
        line += ";TZID=" + tzid;
    }
    line += ':' + valueText(t);
    return icalproperty_new_from_string(line.constData());
}

IcsTime timeOfProperty(icalproperty *p, icaltimetype t)
{
    return timeOf(t, paramTzid(p));
}

// libical looks the TZID of an EXDATE up in its built-in zone table.
icaltimetype exdateOf(const icalproperty *p)
{
    if (!icalproperty_get_first_parameter(const_cast<icalproperty *>(p), ICAL_TZID_PARAMETER))
        return icalproperty_get_exdate(p);
    std::lock_guard lock(builtinZonesMutex());
    return icalproperty_get_exdate(p);
}

// The VEVENTs of a file, nested calendars included, in file order. Walked
// with a stack of its own: the depth of a file is not ours to choose.
QList<icalcomponent *> collectEvents(icalcomponent *root)
{
    QList<icalcomponent *> events;
    if (!root)
        return events;
    const icalcomponent_kind kind = icalcomponent_isa(root);
    if (kind == ICAL_VEVENT_COMPONENT) {
        events.append(root);
        return events;
    }
    if (kind != ICAL_VCALENDAR_COMPONENT && kind != ICAL_XROOT_COMPONENT)
        return events;
    // Depth first, in file order; each component keeps its own cursor, so a
    // parent's walk resumes where it stood.
    QList<icalcomponent *> parents{root};
    icalcomponent *child = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT);
    while (!parents.isEmpty()) {
        if (!child) {
            parents.removeLast();
            if (!parents.isEmpty())
                child = icalcomponent_get_next_component(parents.last(), ICAL_ANY_COMPONENT);
            continue;
        }
        const icalcomponent_kind childKind = icalcomponent_isa(child);
        if (childKind == ICAL_VCALENDAR_COMPONENT) {
            parents.append(child);
            child = icalcomponent_get_first_component(child, ICAL_ANY_COMPONENT);
            continue;
        }
        if (childKind == ICAL_VEVENT_COMPONENT)
            events.append(child);
        child = icalcomponent_get_next_component(parents.last(), ICAL_ANY_COMPONENT);
    }
    return events;
}

QString uidOf(icalcomponent *event)
{
    return fromC(icalcomponent_get_uid(event));
}

QString recurrenceIdTextOf(icalcomponent *event)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    return p ? QString::fromUtf8(takeC(icalproperty_get_value_as_string_r(p))) : QString();
}

int weekdayNumber(icalrecurrencetype_weekday day)
{
    return int(day); // ICAL_SUNDAY_WEEKDAY is 1 ... ICAL_SATURDAY_WEEKDAY 7
}

template <size_t N>
QList<int> shortList(const short (&values)[N])
{
    QList<int> out;
    for (size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.append(values[i]);
    return out;
}

QDateTime untilAsDate(const icaltimetype &until)
{
    if (icaltime_is_null_time(until))
        return {};
    const QDate date(until.year, until.month, until.day);
    if (until.is_date)
        return date.startOfDay();
    const QTime time(until.hour, until.minute, qBound(0, until.second, 59));
    if (icaltime_is_utc(until))
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    return QDateTime(date, time);
}

RecurrenceRule ruleOf(const icalrecurrencetype &r)
{
    RecurrenceRule rule;
    switch (r.freq) {
    case ICAL_SECONDLY_RECURRENCE: rule.frequency = RecurrenceRule::Secondly; break;
    case ICAL_MINUTELY_RECURRENCE: rule.frequency = RecurrenceRule::Minutely; break;
    case ICAL_HOURLY_RECURRENCE: rule.frequency = RecurrenceRule::Hourly; break;
    case ICAL_WEEKLY_RECURRENCE: rule.frequency = RecurrenceRule::Weekly; break;
    case ICAL_MONTHLY_RECURRENCE: rule.frequency = RecurrenceRule::Monthly; break;
    case ICAL_YEARLY_RECURRENCE: rule.frequency = RecurrenceRule::Yearly; break;
    default: rule.frequency = RecurrenceRule::Daily; break;
    }
    rule.interval = r.interval > 0 ? r.interval : 1;
    if (r.count > 0)
        rule.recurrenceEnd = RecurrenceEnd::recurrenceEndWithOccurrenceCount(r.count);
    else if (!icaltime_is_null_time(r.until))
        rule.recurrenceEnd = RecurrenceEnd::recurrenceEndWithEndDate(untilAsDate(r.until));
    rule.firstDayOfTheWeek = r.week_start == ICAL_NO_WEEKDAY ? 0 : weekdayNumber(r.week_start);
    for (int value : shortList(r.by_day)) {
        RecurrenceDayOfWeek day;
        day.dayOfTheWeek = weekdayNumber(icalrecurrencetype_day_day_of_week(short(value)));
        day.weekNumber = icalrecurrencetype_day_position(short(value));
        rule.daysOfTheWeek.append(day);
    }
    rule.daysOfTheMonth = shortList(r.by_month_day);
    rule.daysOfTheYear = shortList(r.by_year_day);
    rule.weeksOfTheYear = shortList(r.by_week_no);
    for (int value : shortList(r.by_month))
        rule.monthsOfTheYear.append(icalrecurrencetype_month_month(short(value)));
    rule.setPositions = shortList(r.by_set_pos);
    return rule;
}

QList<EventAlarm> alarmsOf(icalcomponent *event)
{
    QList<EventAlarm> alarms;
    for (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            continue;
        const icaltriggertype t = icalproperty_get_trigger(trigger);
        if (!icaltime_is_null_time(t.time)) {
            const QDate date(t.time.year, t.time.month, t.time.day);
            const QTime time(t.time.hour, t.time.minute, qBound(0, t.time.second, 59));
            const QDateTime at = icaltime_is_utc(t.time) ? QDateTime(date, time, Qt::UTC).toLocalTime()
                                                         : QDateTime(date, time);
            alarms.append(EventAlarm::alarmWithAbsoluteDate(at));
        } else {
            alarms.append(EventAlarm::alarmWithRelativeOffset(icaldurationtype_as_int(t.duration)));
        }
    }
    return alarms;
}

QString textProperty(icalcomponent *event, icalproperty_kind kind)
{
    icalproperty *p = icalcomponent_get_first_property(event, kind);
    if (!p)
        return {};
    switch (kind) {
    case ICAL_SUMMARY_PROPERTY: return fromC(icalproperty_get_summary(p));
    case ICAL_DESCRIPTION_PROPERTY: return fromC(icalproperty_get_description(p));
    case ICAL_LOCATION_PROPERTY: return fromC(icalproperty_get_location(p));
    case ICAL_URL_PROPERTY: return fromC(icalproperty_get_url(p));
    default: return {};
    }
}

IcsComponentData readComponent(icalcomponent *event)
{
    IcsComponentData data;
    data.uid = uidOf(event);
    data.summary = textProperty(event, ICAL_SUMMARY_PROPERTY);
    data.description = textProperty(event, ICAL_DESCRIPTION_PROPERTY);
    data.location = textProperty(event, ICAL_LOCATION_PROPERTY);
    data.url = textProperty(event, ICAL_URL_PROPERTY);
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY))
        data.start = timeOfProperty(p, icalproperty_get_dtstart(p));
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
        data.end = timeOfProperty(p, icalproperty_get_dtend(p));
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype d = icalproperty_get_duration(p);
        const int sign = d.is_neg ? -1 : 1;
        data.duration.valid = true;
        data.duration.days = sign * int(d.weeks * 7 + d.days);
        data.duration.seconds = sign * (qint64(d.hours) * 3600 + qint64(d.minutes) * 60 + d.seconds);
    }
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_TRANSP_PROPERTY))
        data.transparent = icalproperty_get_transp(p) == ICAL_TRANSP_TRANSPARENT;
    data.hasAttendees = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY) != nullptr;
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        data.recurrenceId = timeOfProperty(p, icalproperty_get_recurrenceid(p));
        data.recurrenceIdText = QString::fromUtf8(takeC(icalproperty_get_value_as_string_r(p)));
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        if (r.freq == ICAL_NO_RECURRENCE)
            continue;
        data.rules.append(ruleOf(r));
        data.ruleTexts.append(takeC(icalproperty_get_value_as_string_r(p)));
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const IcsTime t = timeOfProperty(p, exdateOf(p));
        if (t.isValid())
            data.exceptionDates.append(t);
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        const IcsTime t = timeOfProperty(p, icaltime_is_null_time(value.time) ? value.period.start : value.time);
        if (t.isValid())
            data.extraDates.append(t);
    }
    data.alarms = alarmsOf(event);
    return data;
}

void removeAll(icalcomponent *event, icalproperty_kind kind)
{
    while (icalproperty *p = icalcomponent_get_first_property(event, kind)) {
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
    }
}

void setText(icalcomponent *event, icalproperty_kind kind, const QString &value)
{
    removeAll(event, kind);
    if (value.isEmpty())
        return;
    const QByteArray utf8 = value.toUtf8();
    icalproperty *p = nullptr;
    switch (kind) {
    case ICAL_SUMMARY_PROPERTY: p = icalproperty_new_summary(utf8.constData()); break;
    case ICAL_DESCRIPTION_PROPERTY: p = icalproperty_new_description(utf8.constData()); break;
    case ICAL_LOCATION_PROPERTY: p = icalproperty_new_location(utf8.constData()); break;
    case ICAL_URL_PROPERTY: p = icalproperty_new_url(utf8.constData()); break;
    default: break;
    }
    if (p)
        icalcomponent_add_property(event, p);
}

void replaceTime(icalcomponent *event, icalproperty_kind kind, const char *name, const IcsTime &t)
{
    removeAll(event, kind);
    if (!t.isValid())
        return;
    if (icalproperty *p = timeProperty(name, t))
        icalcomponent_add_property(event, p);
}

QByteArray durationText(int seconds)
{
    return takeC(icaldurationtype_as_ical_string_r(icaldurationtype_from_int(seconds)));
}

void writeAlarms(icalcomponent *event, const QList<EventAlarm> &alarms)
{
    while (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(event, alarm);
        icalcomponent_free(alarm);
    }
    for (const EventAlarm &alarm : alarms) {
        icalcomponent *valarm = icalcomponent_new_valarm();
        icalcomponent_add_property(valarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(valarm, icalproperty_new_description("Reminder"));
        QByteArray trigger;
        if (alarm.isAbsolute()) {
            trigger = "TRIGGER;VALUE=DATE-TIME:"
                + alarm.absoluteDate().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        } else {
            trigger = "TRIGGER:" + durationText(int(alarm.relativeOffset()));
        }
        if (icalproperty *p = icalproperty_new_from_string(trigger.constData()))
            icalcomponent_add_property(valarm, p);
        icalcomponent_add_component(event, valarm);
    }
}

void touch(icalcomponent *event)
{
    const icaltimetype now = icaltime_from_timet_with_zone(Clock::nowMSecsSinceEpoch() / 1000, 0,
                                                           icaltimezone_get_utc_timezone());
    removeAll(event, ICAL_DTSTAMP_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(now));
    removeAll(event, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_lastmodified(now));
    icalproperty *sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY);
    const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 0;
    removeAll(event, ICAL_SEQUENCE_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_sequence(next));
}

void applyChanges(icalcomponent *event, const IcsChanges &changes, IcsTime::Kind startKind)
{
    if (changes.summary)
        setText(event, ICAL_SUMMARY_PROPERTY, *changes.summary);
    if (changes.description)
        setText(event, ICAL_DESCRIPTION_PROPERTY, *changes.description);
    if (changes.location)
        setText(event, ICAL_LOCATION_PROPERTY, *changes.location);
    if (changes.url)
        setText(event, ICAL_URL_PROPERTY, *changes.url);
    if (changes.start) {
        replaceTime(event, ICAL_DTSTART_PROPERTY, "DTSTART", *changes.start);
        startKind = changes.start->kind;
    }
    if (changes.end) {
        removeAll(event, ICAL_DURATION_PROPERTY);
        replaceTime(event, ICAL_DTEND_PROPERTY, "DTEND", *changes.end);
    }
    if (changes.transparent) {
        removeAll(event, ICAL_TRANSP_PROPERTY);
        icalcomponent_add_property(event,
                                   icalproperty_new_transp(*changes.transparent ? ICAL_TRANSP_TRANSPARENT
                                                                                : ICAL_TRANSP_OPAQUE));
    }
    if (changes.alarms)
        writeAlarms(event, *changes.alarms);
    if (changes.rules) {
        removeAll(event, ICAL_RRULE_PROPERTY);
        for (const RecurrenceRule &rule : *changes.rules) {
            const QByteArray line = "RRULE:" + IcsAdapter::ruleText(rule, startKind);
            if (icalproperty *p = icalproperty_new_from_string(line.constData()))
                icalcomponent_add_property(event, p);
        }
    }
    touch(event);
}

IcsTime::Kind startKindOf(icalcomponent *event)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    return p ? timeOfProperty(p, icalproperty_get_dtstart(p)).kind : IcsTime::Floating;
}

// The VEVENTs of one UID in a parsed file.
struct SeriesParts
{
    icalcomponent *master = nullptr;
    QList<icalcomponent *> overrides;
};

SeriesParts findSeries(icalcomponent *root, const QString &uid)
{
    SeriesParts parts;
    for (icalcomponent *event : collectEvents(root)) {
        if (uidOf(event) != uid)
            continue;
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            parts.overrides.append(event);
        else if (!parts.master)
            parts.master = event;
    }
    return parts;
}

void removeComponent(icalcomponent *event)
{
    if (icalcomponent *parent = icalcomponent_get_parent(event)) {
        icalcomponent_remove_component(parent, event);
        icalcomponent_free(event);
    }
}

QByteArray serialise(icalcomponent *root)
{
    return takeC(icalcomponent_as_ical_string_r(root));
}

// Drops the listed overrides, stamps the master and writes the file text.
void finishEdit(icalcomponent *root, const SeriesParts &parts, const QStringList &dropOverrides, QByteArray *text)
{
    for (icalcomponent *override : parts.overrides) {
        if (dropOverrides.contains(recurrenceIdTextOf(override)))
            removeComponent(override);
    }
    touch(parts.master);
    *text = serialise(root);
}

void shiftTimeProperties(icalcomponent *event, icalproperty_kind kind, const char *name, qint64 shift,
                         icaltimetype (*get)(const icalproperty *))
{
    QList<IcsTime> times;
    for (icalproperty *p = icalcomponent_get_first_property(event, kind); p;
         p = icalcomponent_get_next_property(event, kind))
        times.append(timeOfProperty(p, get(p)));
    removeAll(event, kind);
    for (IcsTime t : std::as_const(times)) {
        if (!t.isValid())
            continue;
        t.wall += t.isDate() ? (shift / 86400) * 86400 : shift;
        if (icalproperty *p = timeProperty(name, t))
            icalcomponent_add_property(event, p);
    }
}

QByteArray withEnd(const QByteArray &ruleText, const QByteArray &endPart)
{
    QList<QByteArray> parts = ruleText.split(';');
    parts.removeIf([](const QByteArray &part) {
        const QByteArray upper = part.toUpper();
        return upper.startsWith("COUNT=") || upper.startsWith("UNTIL=") || part.isEmpty();
    });
    if (!endPart.isEmpty())
        parts.append(endPart);
    return parts.join(';');
}

void setRuleEnds(icalcomponent *master, const QByteArray &endPart)
{
    QList<QByteArray> rules;
    for (icalproperty *p = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY))
        rules.append(takeC(icalproperty_get_value_as_string_r(p)));
    removeAll(master, ICAL_RRULE_PROPERTY);
    for (const QByteArray &rule : std::as_const(rules)) {
        const QByteArray line = "RRULE:" + withEnd(rule, endPart);
        if (icalproperty *p = icalproperty_new_from_string(line.constData()))
            icalcomponent_add_property(master, p);
    }
}

icaltimetype wallToIcal(qint64 wall, bool isDate)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(wall, Qt::UTC);
    icaltimetype t = icaltime_null_time();
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    if (isDate) {
        t.is_date = 1;
    } else {
        t.hour = dt.time().hour();
        t.minute = dt.time().minute();
        t.second = dt.time().second();
    }
    return t;
}

qint64 wallOfIcal(const icaltimetype &t)
{
    return IcsTime::wallOf(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, qBound(0, t.second, 59)));
}

bool hasAny(const short *values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

void setSingle(short *values, int value)
{
    values[0] = short(value);
    values[1] = ICAL_RECURRENCE_ARRAY_MAX;
}

// Moves the start of an endless rule close to the window by whole periods, so
// that a query never walks a series from its first occurrence. The pattern
// repeats per period once the parts taken from the start are made explicit.
icaltimetype alignedStart(icalrecurrencetype &r, const QDate &start, const QTime &time, bool isDate,
                          const QDate &from)
{
    const int interval = r.interval > 0 ? r.interval : 1;
    QDate shifted = start;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE: {
        const qint64 k = start.daysTo(from) / interval - 1;
        if (k > 0)
            shifted = start.addDays(k * interval);
        break;
    }
    case ICAL_WEEKLY_RECURRENCE: {
        if (!hasAny(r.by_day))
            setSingle(r.by_day, start.dayOfWeek() % 7 + 1);
        const qint64 k = start.daysTo(from) / (7 * interval) - 1;
        if (k > 0)
            shifted = start.addDays(7 * k * interval);
        break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        if (!hasAny(r.by_day) && !hasAny(r.by_month_day) && !hasAny(r.by_year_day))
            setSingle(r.by_month_day, start.day());
        const int months = (from.year() - start.year()) * 12 + from.month() - start.month();
        const int k = months / interval - 1;
        if (k > 0)
            shifted = QDate(start.year(), start.month(), 1).addMonths(k * interval);
        break;
    }
    case ICAL_YEARLY_RECURRENCE: {
        const bool byDayParts = hasAny(r.by_day) || hasAny(r.by_year_day) || hasAny(r.by_week_no);
        if (!byDayParts && !hasAny(r.by_month))
            setSingle(r.by_month, start.month());
        if (!byDayParts && !hasAny(r.by_month_day))
            setSingle(r.by_month_day, start.day());
        const int k = (from.year() - start.year()) / interval - 1;
        if (k > 0)
            shifted = QDate(start.year() + k * interval, 1, 1);
        break;
    }
    default:
        break;
    }
    return wallToIcal(IcsTime::wallOf(shifted, time), isDate);
}

// Seconds per instance step of a rule below a day; 0 for the others.
qint64 stepUnit(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE: return 1;
    case ICAL_MINUTELY_RECURRENCE: return 60;
    case ICAL_HOURLY_RECURRENCE: return 3600;
    default: return 0;
    }
}

template <size_t N>
qint64 listSize(const short (&values)[N])
{
    qint64 size = 0;
    while (size < qint64(N) && values[size] != ICAL_RECURRENCE_ARRAY_MAX)
        ++size;
    return size;
}

int longestMonth(int month)
{
    switch (month) {
    case 2: return 29;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

// BYMONTHDAY values that none of the BYMONTH months has (30 February).
bool monthDaysNeverMatch(const icalrecurrencetype &r)
{
    if (!hasAny(r.by_month_day) || !hasAny(r.by_month))
        return false;
    for (qint64 i = 0; i < listSize(r.by_month_day); ++i) {
        for (qint64 j = 0; j < listSize(r.by_month); ++j) {
            const int month = icalrecurrencetype_month_month(r.by_month[j]);
            if (std::abs(r.by_month_day[i]) <= longestMonth(month))
                return false;
        }
    }
    return true;
}

// At most how many days one period of the rule can select: the parts that
// add days are counted as if each added its own (however libical combines
// them), so this is never below the real number.
qint64 daysPerPeriod(const icalrecurrencetype &r)
{
    const qint64 months = hasAny(r.by_month) ? listSize(r.by_month) : 12;
    auto weekdays = [&](qint64 perWeekday) {
        qint64 days = 0;
        for (qint64 i = 0; i < listSize(r.by_day); ++i)
            days += icalrecurrencetype_day_position(r.by_day[i]) != 0 ? 1 : perWeekday;
        return days;
    };
    qint64 days = 0;
    switch (r.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        days = std::min<qint64>(7, listSize(r.by_day));
        break;
    case ICAL_MONTHLY_RECURRENCE:
        days = listSize(r.by_month_day) + weekdays(5) + listSize(r.by_year_day);
        break;
    case ICAL_YEARLY_RECURRENCE:
        days = listSize(r.by_year_day) + 7 * listSize(r.by_week_no) + listSize(r.by_month_day) * months
            + (hasAny(r.by_month) ? weekdays(5) * months : weekdays(53));
        if (days == 0 && hasAny(r.by_month))
            days = months;
        break;
    default:
        break;
    }
    return std::clamp<qint64>(days, 1, 366);
}

qint64 timesPerDay(const icalrecurrencetype &r)
{
    return std::max<qint64>(1, listSize(r.by_hour)) * std::max<qint64>(1, listSize(r.by_minute))
        * std::max<qint64>(1, listSize(r.by_second));
}

// libical applies BYSETPOS to monthly and yearly rules; positions beyond any
// period's set select nothing, ever.
bool setPositionsNeverMatch(const icalrecurrencetype &r)
{
    if (!hasAny(r.by_set_pos) || (r.freq != ICAL_MONTHLY_RECURRENCE && r.freq != ICAL_YEARLY_RECURRENCE))
        return false;
    const qint64 largest = daysPerPeriod(r) * timesPerDay(r);
    for (qint64 i = 0; i < listSize(r.by_set_pos); ++i) {
        if (std::abs(r.by_set_pos[i]) <= largest)
            return false;
    }
    return true;
}

qint64 instancesPerPeriod(const icalrecurrencetype &r)
{
    // libical 3.0 picks BYSETPOS among the days and then adds the times of
    // each day; the standard picks among all instances. Either stays within
    // this.
    qint64 days = daysPerPeriod(r);
    if (hasAny(r.by_set_pos) && (r.freq == ICAL_MONTHLY_RECURRENCE || r.freq == ICAL_YEARLY_RECURRENCE))
        days = std::min(days, listSize(r.by_set_pos));
    return std::max<qint64>(1, days * timesPerDay(r));
}

// What libical spends per day it walks, in thousandths of a work unit, as
// measured on libical 3.0: from one instance to the next of a rule that
// matches, and across stretches where nothing matches (dearer: every
// candidate day or month is built and thrown away).
qint64 milliUnitsPerDay(const icalrecurrencetype &r, bool empty)
{
    qint64 base = 2000;
    switch (r.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        base = empty ? 300 : 600;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        base = !empty ? 300 : hasAny(r.by_set_pos) ? 3500 : 1300;
        break;
    case ICAL_YEARLY_RECURRENCE:
        base = empty || hasAny(r.by_day) || hasAny(r.by_week_no) || hasAny(r.by_year_day) || hasAny(r.by_set_pos)
                || hasAny(r.by_month_day)
            ? 600
            : 50;
        break;
    default:
        break;
    }
    return std::max<qint64>(1, base / std::max<qint64>(1, r.interval));
}

// The work of one step of a walk, from one instance to the next; a gap of
// more than a year is an empty stretch.
qint64 walkCost(const icalrecurrencetype &r, qint64 fromWall, qint64 toWall)
{
    const qint64 days = std::max<qint64>(0, toWall - fromWall) / 86400;
    const qint64 usual = std::min<qint64>(days, 366);
    return 1 + (usual * milliUnitsPerDay(r, false) + (days - usual) * milliUnitsPerDay(r, true)) / 1000;
}

// The work of a walk across an empty stretch.
qint64 emptyWalkCost(const icalrecurrencetype &r, qint64 fromWall, qint64 toWall)
{
    return 1 + std::max<qint64>(0, toWall - fromWall) / 86400 * milliUnitsPerDay(r, true) / 1000;
}

// For a rule of days, weeks or months with an interval, a start whole
// intervals after DTSTART and close after the probe year; none when the rule
// has no interval or its periods are longer than a year.
std::optional<qint64> phasedProbeStart(const icalrecurrencetype &r, const IcsTime &start, bool isDate)
{
    const qint64 interval = r.interval > 0 ? r.interval : 1;
    const QDate from = start.date();
    const QDate probe(kProbeYear, 1, 1);
    if (interval == 1 || from >= probe)
        return std::nullopt;
    QDate shifted;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE: {
        const qint64 period = (r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1) * interval;
        if (period > 366)
            return std::nullopt;
        shifted = from.addDays((from.daysTo(probe) + period - 1) / period * period);
        break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        if (interval > 12)
            return std::nullopt;
        const qint64 months = qint64(probe.year() - from.year()) * 12 + probe.month() - from.month();
        shifted = QDate(from.year(), from.month(), 1).addMonths(int((months + interval - 1) / interval * interval));
        break;
    }
    default:
        return std::nullopt;
    }
    return IcsTime::wallOf(shifted, isDate ? QTime(0, 0) : start.time());
}

qint64 lastWalkedWall()
{
    return IcsTime::wallOf(QDate(kLastYear, 1, 1), QTime(0, 0));
}

struct Probe
{
    bool matches = false;
    qint64 cost = 0; // what the look costs, charged each time
};

// Does the rule match from probeStart on? libical looks for a first
// instance up to its last year, which from today takes it a good part of a
// second; 28 years hold every kind of year, so looking from 28 years before
// that last year gives the same answer for a fraction of the work. Answers
// are remembered by rule and start, as many series share them.
Probe probeOnce(const icalrecurrencetype &probe, qint64 probeStart, bool isDate)
{
    static std::mutex answersMutex;
    static QHash<QByteArray, Probe> answers;
    QByteArray key = takeC(icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype *>(&probe)));
    key += ';' + QByteArray::number(probeStart) + (isDate ? ";date" : "");
    {
        std::lock_guard lock(answersMutex);
        if (const auto found = answers.constFind(key); found != answers.constEnd())
            return found.value();
    }
    icalrecur_iterator *it = icalrecur_iterator_new(probe, wallToIcal(probeStart, isDate));
    icaltimetype first = icaltime_null_time();
    if (it) {
        first = icalrecur_iterator_next(it);
        icalrecur_iterator_free(it);
    }
    icalerror_clear_errno();
    Probe answer;
    answer.matches = !icaltime_is_null_time(first);
    answer.cost = emptyWalkCost(probe, probeStart, answer.matches ? wallOfIcal(first) : lastWalkedWall());
    std::lock_guard lock(answersMutex);
    if (answers.size() >= 4096)
        answers.clear();
    answers.insert(key, answer);
    return answer;
}

// At most how many periods of the rule start in [fromWall, toWall].
qint64 periodsBetween(const IcsRulePlan &plan, qint64 fromWall, qint64 toWall)
{
    if (toWall < fromWall)
        return 0;
    const qint64 interval = std::max(1, plan.interval);
    const QDate from = QDateTime::fromSecsSinceEpoch(fromWall, Qt::UTC).date();
    const QDate to = QDateTime::fromSecsSinceEpoch(toWall, Qt::UTC).date();
    const qint64 days = from.daysTo(to) + 1;
    switch (plan.frequency) {
    case ICAL_WEEKLY_RECURRENCE:
        return days / (7 * interval) + 2;
    case ICAL_MONTHLY_RECURRENCE:
        return (qint64(to.year() - from.year()) * 12 + to.month() - from.month()) / interval + 2;
    case ICAL_YEARLY_RECURRENCE:
        return qint64(to.year() - from.year()) / interval + 2;
    default:
        return days / interval + 1;
    }
}

// The latest wall-clock time up to which no stretch from DTSTART can hold
// all of the rule's COUNT instances.
qint64 countSafeUntil(const IcsRulePlan &plan, const IcsTime &start)
{
    auto holdsAll = [&](qint64 wall) {
        return 1 + periodsBetween(plan, start.wall, wall) * plan.perPeriodMax >= plan.count;
    };
    if (!holdsAll(lastWalkedWall()))
        return LLONG_MAX;
    // Periods that surely leave the count short, as a span of days.
    const qint64 periods = (plan.count - 2) / plan.perPeriodMax - 2;
    if (periods <= 0)
        return start.wall - 1;
    const QDate from = start.date();
    const qint64 interval = std::max(1, plan.interval);
    QDate until;
    switch (plan.frequency) {
    case ICAL_WEEKLY_RECURRENCE:
        until = from.addDays(periods * 7 * interval);
        break;
    case ICAL_MONTHLY_RECURRENCE:
        until = from.addMonths(int(std::min<qint64>(periods * interval, 12 * 3000)));
        break;
    case ICAL_YEARLY_RECURRENCE:
        until = from.addYears(int(std::min<qint64>(periods * interval, 3000)));
        break;
    default:
        until = from.addDays(periods * interval);
        break;
    }
    const qint64 wall = IcsTime::wallOf(until, QTime(0, 0));
    return wall > start.wall && !holdsAll(wall) ? wall : start.wall - 1;
}

// Walks a counted rule from DTSTART to its last instance, once, into the
// cursor; a walk that runs out of work keeps how far it got.
void walkCount(const QByteArray &rule, const IcsTime &start, const IcsRulePlan &plan, IcsRuleCursor *cursor,
               IcsWorkBudget *budget)
{
    prepareLibical();
    cursor->countWalked = true;
    icalrecurrencetype counted = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    counted.until = icaltime_null_time();
    icalrecur_iterator *it = icalrecur_iterator_new(counted, wallToIcal(start.wall, start.isDate()));
    qint64 previous = start.wall;
    qint64 instances = 0;
    qint64 last = LLONG_MIN;
    budget->spend(kIteratorCost);
    while (it) {
        if (budget->exhausted()) {
            cursor->countCut = true;
            cursor->countKnownTo = instances > 0 ? last : start.wall - 1;
            cursor->countKnownInstances = instances;
            break;
        }
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) {
            // Short of the count, libical looked on to its last year.
            if (instances < plan.count)
                budget->spend(emptyWalkCost(counted, previous, lastWalkedWall()));
            break;
        }
        const qint64 wall = wallOfIcal(next);
        budget->spend(walkCost(counted, previous, wall));
        previous = wall;
        last = wall;
        ++instances;
    }
    if (it)
        icalrecur_iterator_free(it);
    icalerror_clear_errno();
    if (!cursor->countCut)
        cursor->countEnd = last;
}

} // namespace

QDate IcsTime::date() const
{
    return QDateTime::fromSecsSinceEpoch(wall, Qt::UTC).date();
}

QTime IcsTime::time() const
{
    return QDateTime::fromSecsSinceEpoch(wall, Qt::UTC).time();
}

IcsTime IcsTime::fromWall(Kind kind, qint64 wall, const QString &tzid)
{
    IcsTime t;
    t.kind = kind;
    t.wall = wall;
    t.tzid = tzid;
    return t;
}

qint64 IcsTime::wallOf(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

bool IcsAdapter::parse(const QByteArray &text, QList<IcsSeriesData> *out, QString *error)
{
    prepareLibical();
    out->clear();
    if (!text.startsWith("BEGIN:") && !text.trimmed().startsWith("BEGIN:")) {
        if (error)
            *error = QStringLiteral("not an iCalendar file");
        return false;
    }
    Component root(icalparser_parse_string(text.constData()));
    if (!root.c) {
        if (error)
            *error = QStringLiteral("not an iCalendar file");
        return false;
    }
    QHash<QString, int> byUid;
    for (icalcomponent *event : collectEvents(root.c)) {
        IcsComponentData data = readComponent(event);
        if (data.uid.isEmpty() || !data.start.isValid())
            continue;
        int index = byUid.value(data.uid, -1);
        if (index < 0) {
            index = int(out->size());
            byUid.insert(data.uid, index);
            IcsSeriesData series;
            series.uid = data.uid;
            out->append(series);
        }
        IcsSeriesData &series = (*out)[index];
        if (data.recurrenceId.isValid()) {
            series.overrides.append(data);
        } else if (!series.hasMaster) {
            series.hasMaster = true;
            series.master = data;
        }
    }
    const icalcomponent_kind kind = icalcomponent_isa(root.c);
    if (kind != ICAL_VCALENDAR_COMPONENT && kind != ICAL_XROOT_COMPONENT && kind != ICAL_VEVENT_COMPONENT) {
        if (error)
            *error = QStringLiteral("not an iCalendar file");
        return false;
    }
    // A file of to-dos or journal entries is fine; one with broken events is not.
    if (out->isEmpty() && text.contains("BEGIN:VEVENT")) {
        if (error)
            *error = QStringLiteral("no event with UID and DTSTART");
        return false;
    }
    return true;
}

IcsRulePlan IcsAdapter::planRule(const QByteArray &rule, const IcsTime &start, IcsWorkBudget *budget)
{
    prepareLibical();
    IcsRulePlan plan;
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    if (r.freq == ICAL_NO_RECURRENCE || !start.isValid())
        return plan;
    plan.frequency = int(r.freq);
    plan.interval = r.interval > 0 ? r.interval : 1;
    plan.count = r.count > 0 ? r.count : 0;
    if (const qint64 unit = stepUnit(r.freq)) {
        // Below a day the instances are plain steps; the rule's BY parts are
        // not applied there, so no filter can make a walk run away.
        plan.kind = IcsRulePlan::Stepped;
        plan.step = unit * plan.interval;
        plan.dailyRate = 86400.0 / double(plan.step);
        return plan;
    }
    if (budget->exhausted()) {
        plan.kind = IcsRulePlan::Cut;
        return plan;
    }
    const bool isDate = start.isDate();
    r.until = icaltime_null_time();
    r.count = 0;
    // The parts taken from DTSTART made explicit, as the walks see them.
    alignedStart(r, start.date(), start.time(), isDate, start.date());
    if (monthDaysNeverMatch(r) || setPositionsNeverMatch(r))
        return plan;
    plan.perPeriodMax = instancesPerPeriod(r);

    // Does the rule match at all (see probeOnce)?
    icalrecurrencetype probe = r;
    probe.interval = 1;
    const Probe answer = probeOnce(probe, IcsTime::wallOf(QDate(kProbeYear, 1, 1), start.time()), isDate);
    budget->spend(answer.cost);
    if (!answer.matches)
        return plan;
    // An interval can keep a rule off every day it would match (every
    // seventh day of a rule for Mondays, from a Tuesday): the same look,
    // from a start whole intervals after DTSTART.
    if (const std::optional<qint64> phased = phasedProbeStart(r, start, isDate)) {
        const Probe phasedAnswer = probeOnce(r, *phased, isDate);
        budget->spend(phasedAnswer.cost);
        if (!phasedAnswer.matches)
            return plan;
    }
    plan.kind = IcsRulePlan::Walked;
    const double periodDays = r.freq == ICAL_WEEKLY_RECURRENCE ? 7 : r.freq == ICAL_MONTHLY_RECURRENCE ? 30
                            : r.freq == ICAL_YEARLY_RECURRENCE ? 365 : 1;
    plan.dailyRate = double(plan.perPeriodMax) / (periodDays * plan.interval);
    if (plan.count == 0)
        return plan;

    plan.countSafeUntil = countSafeUntil(plan, start);
    return plan;
}

IcsWalkEnd IcsAdapter::expandRule(const QByteArray &rule, const IcsTime &start, const IcsRulePlan &plan,
                                  IcsRuleCursor *cursor, qint64 fromWall, qint64 toWall, qint64 maxInstances,
                                  IcsWorkBudget *budget, QList<qint64> *walls)
{
    fromWall = std::max(fromWall, start.wall);
    if (toWall < fromWall || (plan.kind != IcsRulePlan::Stepped && plan.kind != IcsRulePlan::Walked))
        return IcsWalkEnd::Complete;

    if (plan.kind == IcsRulePlan::Stepped) {
        qint64 k = (fromWall - start.wall + plan.step - 1) / plan.step;
        qint64 produced = 0;
        for (; start.wall + k * plan.step <= toWall; ++k) {
            if (plan.count > 0 && k >= plan.count)
                break;
            if (produced >= maxInstances)
                return IcsWalkEnd::Capped;
            walls->append(start.wall + k * plan.step);
            ++produced;
        }
        budget->spend(1 + produced / 16);
        return IcsWalkEnd::Complete;
    }

    IcsWalkEnd end = IcsWalkEnd::Complete;
    if (plan.count > 0 && toWall > plan.countSafeUntil) {
        if (!cursor->countWalked) {
            IcsWorkBudget own(kCountWork);
            walkCount(rule, start, plan, cursor, &own);
            budget->spend(kCountWork - own.left());
        }
        if (!cursor->countCut) {
            toWall = std::min(toWall, cursor->countEnd);
        } else if (toWall > cursor->countKnownTo
                   && cursor->countKnownInstances
                           + periodsBetween(plan, cursor->countKnownTo, toWall) * plan.perPeriodMax
                       >= plan.count) {
            // The count may end in here, and how far it reaches is not known.
            toWall = cursor->countKnownTo;
            end = IcsWalkEnd::CountCut;
        }
        if (toWall < fromWall)
            return end;
    }
    // Skip what an earlier walk found empty.
    qint64 walkFrom = fromWall;
    if (cursor->quietFrom <= fromWall && fromWall < cursor->quietTo) {
        if (toWall < cursor->quietTo)
            return end;
        walkFrom = cursor->quietTo;
    }

    prepareLibical();
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    r.until = icaltime_null_time();
    r.count = 0;
    const bool isDate = start.isDate();
    icaltimetype dtstart = wallToIcal(start.wall, isDate);
    if (walkFrom > start.wall) {
        // Close to the window by whole periods, never from the series' start.
        dtstart = alignedStart(r, start.date(), start.time(), isDate,
                               QDateTime::fromSecsSinceEpoch(walkFrom, Qt::UTC).date());
    }
    budget->spend(kIteratorCost);
    icalrecur_iterator *it = icalrecur_iterator_new(r, dtstart);
    qint64 previous = wallOfIcal(dtstart);
    qint64 lastFound = LLONG_MIN;
    qint64 firstBeyond = LLONG_MIN;
    bool exhausted = !it;
    while (it) {
        if (budget->exhausted()) {
            end = IcsWalkEnd::OverBudget;
            break;
        }
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) {
            exhausted = true;
            break;
        }
        const qint64 wall = wallOfIcal(next);
        budget->spend(walkCost(r, previous, wall));
        previous = wall;
        if (wall > toWall) {
            firstBeyond = wall;
            break;
        }
        if (wall < walkFrom)
            continue;
        if (walls->size() >= maxInstances) {
            end = IcsWalkEnd::Capped;
            break;
        }
        walls->append(wall);
        lastFound = wall;
    }
    if (it)
        icalrecur_iterator_free(it);
    icalerror_clear_errno();
    if (exhausted)
        budget->spend(emptyWalkCost(r, previous, lastWalkedWall()));
    if (end == IcsWalkEnd::Complete || end == IcsWalkEnd::CountCut) {
        if (exhausted || firstBeyond != LLONG_MIN) {
            cursor->quietFrom = std::max(walkFrom, lastFound == LLONG_MIN ? walkFrom : lastFound + 1);
            cursor->quietTo = exhausted ? LLONG_MAX : firstBeyond;
        }
    }
    return end;
}

std::optional<qint64> IcsAdapter::instancesBefore(const QByteArray &rule, const IcsTime &start,
                                                  const IcsRulePlan &plan, qint64 wall, IcsWorkBudget *budget)
{
    if (wall <= start.wall || plan.kind == IcsRulePlan::None)
        return 0;
    if (plan.kind == IcsRulePlan::Stepped) {
        const qint64 steps = (wall - start.wall + plan.step - 1) / plan.step;
        return plan.count > 0 ? std::min(steps, plan.count) : steps;
    }
    if (plan.kind != IcsRulePlan::Walked)
        return std::nullopt;
    prepareLibical();
    icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    r.until = icaltime_null_time();
    budget->spend(kIteratorCost);
    icalrecur_iterator *it = icalrecur_iterator_new(r, wallToIcal(start.wall, start.isDate()));
    qint64 previous = start.wall;
    qint64 instances = 0;
    std::optional<qint64> result;
    while (it) {
        if (budget->exhausted())
            break;
        const icaltimetype next = icalrecur_iterator_next(it);
        const qint64 at = icaltime_is_null_time(next) ? LLONG_MAX : wallOfIcal(next);
        if (at >= wall) {
            result = instances;
            break;
        }
        budget->spend(walkCost(r, previous, at));
        previous = at;
        if (at >= start.wall)
            ++instances;
    }
    if (!it)
        result = 0;
    else
        icalrecur_iterator_free(it);
    icalerror_clear_errno();
    return result;
}

IcsTime IcsAdapter::ruleUntil(const QByteArray &rule)
{
    prepareLibical();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    return timeOf(r.until, {});
}

int IcsAdapter::ruleCount(const QByteArray &rule)
{
    prepareLibical();
    const icalrecurrencetype r = icalrecurrencetype_from_string(rule.constData());
    icalerror_clear_errno();
    return r.count > 0 ? r.count : 0;
}

QByteArray IcsAdapter::ruleText(const RecurrenceRule &rule, IcsTime::Kind startKind)
{
    static const char *const frequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY", "HOURLY", "MINUTELY", "SECONDLY"};
    static const char *const days[] = {"", "SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    QByteArray text = QByteArray("FREQ=") + frequencies[qBound(0, int(rule.frequency), 6)];
    if (rule.interval > 1)
        text += ";INTERVAL=" + QByteArray::number(rule.interval);
    if (rule.recurrenceEnd.occurrenceCount() > 0) {
        text += ";COUNT=" + QByteArray::number(rule.recurrenceEnd.occurrenceCount());
    } else if (rule.recurrenceEnd.endDate().isValid()) {
        const QDateTime until = rule.recurrenceEnd.endDate();
        if (startKind == IcsTime::Date)
            text += ";UNTIL=" + until.toLocalTime().date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
        else if (startKind == IcsTime::Floating)
            text += ";UNTIL=" + until.toLocalTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
        else
            text += ";UNTIL=" + until.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    }
    auto numbers = [](const QList<int> &values) {
        QList<QByteArray> parts;
        for (int value : values)
            parts.append(QByteArray::number(value));
        return parts.join(',');
    };
    if (!rule.daysOfTheWeek.isEmpty()) {
        QList<QByteArray> parts;
        for (const RecurrenceDayOfWeek &day : rule.daysOfTheWeek)
            parts.append((day.weekNumber ? QByteArray::number(day.weekNumber) : QByteArray())
                         + days[qBound(1, day.dayOfTheWeek, 7)]);
        text += ";BYDAY=" + parts.join(',');
    }
    if (!rule.daysOfTheMonth.isEmpty())
        text += ";BYMONTHDAY=" + numbers(rule.daysOfTheMonth);
    if (!rule.daysOfTheYear.isEmpty())
        text += ";BYYEARDAY=" + numbers(rule.daysOfTheYear);
    if (!rule.weeksOfTheYear.isEmpty())
        text += ";BYWEEKNO=" + numbers(rule.weeksOfTheYear);
    if (!rule.monthsOfTheYear.isEmpty())
        text += ";BYMONTH=" + numbers(rule.monthsOfTheYear);
    if (!rule.setPositions.isEmpty())
        text += ";BYSETPOS=" + numbers(rule.setPositions);
    if (rule.firstDayOfTheWeek >= 1 && rule.firstDayOfTheWeek <= 7)
        text += QByteArray(";WKST=") + days[rule.firstDayOfTheWeek];
    return text;
}

QByteArray IcsAdapter::createFile(const QString &uid, const IcsChanges &fields)
{
    prepareLibical();
    Component root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(root.c, icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.c, icalproperty_new_prodid("-//Plovik//Plovik//EN"));
    if (fields.start && fields.start->kind == IcsTime::Zoned) {
        const QByteArray location = fields.start->tzid.toUtf8();
        std::lock_guard zonesLock(builtinZonesMutex());
        if (icaltimezone *zone = icaltimezone_get_builtin_timezone(location.constData())) {
            if (icalcomponent *vtimezone = icaltimezone_get_component(zone))
                icalcomponent_add_component(root.c, icalcomponent_new_clone(vtimezone));
        }
        icalerror_clear_errno();
    }
    icalcomponent *event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    applyChanges(event, fields, fields.start ? fields.start->kind : IcsTime::Floating);
    icalcomponent_add_component(root.c, event);
    return serialise(root.c);
}

bool IcsAdapter::updateMaster(QByteArray *text, const QString &uid, const IcsChanges &changes, qint64 shiftSeconds)
{
    prepareLibical();
    Component root(icalparser_parse_string(text->constData()));
    const SeriesParts parts = findSeries(root.c, uid);
    if (!parts.master)
        return false;
    applyChanges(parts.master, changes, startKindOf(parts.master));
    if (shiftSeconds != 0) {
        shiftTimeProperties(parts.master, ICAL_EXDATE_PROPERTY, "EXDATE", shiftSeconds, exdateOf);
        for (icalcomponent *override : parts.overrides)
            shiftTimeProperties(override, ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID", shiftSeconds,
                                icalproperty_get_recurrenceid);
    }
    *text = serialise(root.c);
    return true;
}

bool IcsAdapter::writeOverride(QByteArray *text, const QString &uid, const IcsTime &recurrenceId,
                               const QString &existingRecurrenceIdText, const IcsChanges &changes)
{
    prepareLibical();
    Component root(icalparser_parse_string(text->constData()));
    const SeriesParts parts = findSeries(root.c, uid);
    icalcomponent *target = nullptr;
    for (icalcomponent *override : parts.overrides) {
        if (!existingRecurrenceIdText.isEmpty() && recurrenceIdTextOf(override) == existingRecurrenceIdText)
            target = override;
    }
    if (!target) {
        if (!parts.master)
            return false;
        target = icalcomponent_new_clone(parts.master);
        removeAll(target, ICAL_RRULE_PROPERTY);
        removeAll(target, ICAL_RDATE_PROPERTY);
        removeAll(target, ICAL_EXDATE_PROPERTY);
        replaceTime(target, ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID", recurrenceId);
        icalcomponent *parent = icalcomponent_get_parent(parts.master);
        if (!parent) {
            icalcomponent_free(target);
            return false;
        }
        icalcomponent_add_component(parent, target);
    }
    applyChanges(target, changes, startKindOf(target));
    *text = serialise(root.c);
    return true;
}

bool IcsAdapter::addExceptionDate(QByteArray *text, const QString &uid, const IcsTime &occurrence,
                                  const QStringList &dropOverrides)
{
    prepareLibical();
    Component root(icalparser_parse_string(text->constData()));
    const SeriesParts parts = findSeries(root.c, uid);
    if (!parts.master)
        return false;
    if (icalproperty *p = timeProperty("EXDATE", occurrence))
        icalcomponent_add_property(parts.master, p);
    finishEdit(root.c, parts, dropOverrides, text);
    return true;
}

bool IcsAdapter::endSeries(QByteArray *text, const QString &uid, const IcsTime &until, int count,
                           const QStringList &dropOverrides)
{
    prepareLibical();
    Component root(icalparser_parse_string(text->constData()));
    const SeriesParts parts = findSeries(root.c, uid);
    if (!parts.master)
        return false;
    setRuleEnds(parts.master, count > 0 ? "COUNT=" + QByteArray::number(count) : "UNTIL=" + valueText(until));
    // Extra dates after the end would carry the series on.
    QList<IcsTime> extra;
    for (icalproperty *p = icalcomponent_get_first_property(parts.master, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(parts.master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        extra.append(timeOfProperty(p, icaltime_is_null_time(value.time) ? value.period.start : value.time));
    }
    if (count <= 0 && !extra.isEmpty()) {
        removeAll(parts.master, ICAL_RDATE_PROPERTY);
        for (const IcsTime &t : std::as_const(extra)) {
            if (t.isValid() && t.wall <= until.wall + 86400)
                if (icalproperty *p = timeProperty("RDATE", t))
                    icalcomponent_add_property(parts.master, p);
        }
    }
    finishEdit(root.c, parts, dropOverrides, text);
    return true;
}

QByteArray IcsAdapter::splitOff(const QByteArray &text, const QString &uid, const QString &newUid,
                                const IcsChanges &changes, int count, const QStringList &moveOverrides,
                                qint64 shiftSeconds)
{
    prepareLibical();
    Component root(icalparser_parse_string(extractSeries(text, uid).constData()));
    const SeriesParts parts = findSeries(root.c, uid);
    if (!parts.master)
        return {};
    for (icalcomponent *override : parts.overrides) {
        if (!moveOverrides.contains(recurrenceIdTextOf(override))) {
            removeComponent(override);
            continue;
        }
        if (shiftSeconds != 0)
            shiftTimeProperties(override, ICAL_RECURRENCEID_PROPERTY, "RECURRENCE-ID", shiftSeconds,
                                icalproperty_get_recurrenceid);
        removeAll(override, ICAL_UID_PROPERTY);
        icalcomponent_add_property(override, icalproperty_new_uid(newUid.toUtf8().constData()));
    }
    removeAll(parts.master, ICAL_UID_PROPERTY);
    icalcomponent_add_property(parts.master, icalproperty_new_uid(newUid.toUtf8().constData()));
    removeAll(parts.master, ICAL_SEQUENCE_PROPERTY);
    applyChanges(parts.master, changes, startKindOf(parts.master));
    if (count > 0)
        setRuleEnds(parts.master, "COUNT=" + QByteArray::number(count));
    if (shiftSeconds != 0)
        shiftTimeProperties(parts.master, ICAL_EXDATE_PROPERTY, "EXDATE", shiftSeconds, exdateOf);
    return serialise(root.c);
}

QByteArray IcsAdapter::removeSeries(const QByteArray &text, const QString &uid)
{
    prepareLibical();
    Component root(icalparser_parse_string(text.constData()));
    if (!root.c)
        return {};
    bool othersLeft = false;
    for (icalcomponent *event : collectEvents(root.c)) {
        if (uidOf(event) == uid)
            removeComponent(event);
        else
            othersLeft = true;
    }
    if (!othersLeft) {
        for (icalcomponent *child = icalcomponent_get_first_component(root.c, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(root.c, ICAL_ANY_COMPONENT)) {
            if (icalcomponent_isa(child) != ICAL_VTIMEZONE_COMPONENT)
                othersLeft = true;
        }
    }
    return othersLeft ? serialise(root.c) : QByteArray();
}

QByteArray IcsAdapter::extractSeries(const QByteArray &text, const QString &uid)
{
    prepareLibical();
    Component root(icalparser_parse_string(text.constData()));
    if (!root.c)
        return {};
    QList<icalcomponent *> doomed;
    for (icalcomponent *child = icalcomponent_get_first_component(root.c, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(root.c, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(child);
        if (kind == ICAL_VTIMEZONE_COMPONENT)
            continue;
        if (kind == ICAL_VEVENT_COMPONENT && uidOf(child) == uid)
            continue;
        doomed.append(child);
    }
    for (icalcomponent *child : std::as_const(doomed)) {
        icalcomponent_remove_component(root.c, child);
        icalcomponent_free(child);
    }
    return serialise(root.c);
}
