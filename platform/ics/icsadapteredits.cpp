#include "platform/ics/icsadapter.h"

#include "core/foundation/clock.h"
#include "platform/ics/icslibical.h"
#include "platform/ics/icszonedescription.h"

#include <QDateTime>

#include <algorithm>
#include <climits>

using namespace IcsLibical;

namespace {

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

QString recurrenceIdTextOf(icalcomponent *event)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    return p ? QString::fromUtf8(takeC(icalproperty_get_value_as_string_r(p))) : QString();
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

// The first year a time property names, from each of its values (an
// EXDATE or RDATE may hold several); INT_MAX when none reads.
int firstYearOf(icalproperty *p)
{
    int first = INT_MAX;
    const QByteArray values = takeC(icalproperty_get_value_as_string_r(p));
    for (const QByteArray &value : values.split(',')) {
        bool ok = false;
        const int year = value.left(4).toInt(&ok);
        if (ok && value.size() >= 8)
            first = std::min(first, year);
    }
    return first;
}

// Every TZID that the events of root name gets a VTIMEZONE of that very TZID
// where the file has none, so that any calendar program reads the times as
// they were meant: the system's rules in force from the first year the
// events name in it on (IcsZoneDescription), else libical's zone table. A
// TZID neither knows is left as it stands.
void addZoneDescriptions(icalcomponent *root)
{
    QList<QByteArray> described;
    for (icalcomponent *zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        if (icalproperty *tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY))
            described.append(QByteArray(icalproperty_get_tzid(tzid)));
    }
    QList<QByteArray> wanted;
    QList<int> firstYears;
    for (icalcomponent *event : collectEvents(root)) {
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
            const QByteArray tzid = paramTzid(p).toUtf8();
            if (tzid.isEmpty() || described.contains(tzid))
                continue;
            qsizetype at = wanted.indexOf(tzid);
            if (at < 0) {
                at = wanted.size();
                wanted.append(tzid);
                firstYears.append(INT_MAX);
            }
            firstYears[at] = std::min(firstYears[at], firstYearOf(p));
        }
    }
    if (wanted.isEmpty())
        return;
    QList<icalcomponent *> zones;
    QList<QByteArray> notDescribed;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const QByteArray text = IcsZoneDescription::of(QString::fromUtf8(wanted[i]), firstYears[i]);
        if (icalcomponent *zone = text.isEmpty() ? nullptr : icalcomponent_new_from_string(text.constData()))
            zones.append(zone);
        else
            notDescribed.append(wanted[i]);
        icalerror_clear_errno();
    }
    if (!notDescribed.isEmpty()) {
        std::lock_guard zonesLock(builtinZonesMutex());
        for (const QByteArray &tzid : std::as_const(notDescribed)) {
            icaltimezone *zone = icaltimezone_get_builtin_timezone(tzid.constData());
            icalcomponent *vtimezone = zone ? icaltimezone_get_component(zone) : nullptr;
            if (!vtimezone)
                continue;
            icalcomponent *copy = icalcomponent_new_clone(vtimezone);
            // The table names its zones with a prefix of its own.
            if (icalproperty *name = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY))
                icalproperty_set_tzid(name, tzid.constData());
            zones.append(copy);
        }
        icalerror_clear_errno();
    }
    // The zones go before the events that name them.
    QList<icalcomponent *> rest;
    for (icalcomponent *child = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); child;
         child = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(child) != ICAL_VTIMEZONE_COMPONENT)
            rest.append(child);
    }
    for (icalcomponent *child : std::as_const(rest))
        icalcomponent_remove_component(root, child);
    for (icalcomponent *zone : std::as_const(zones))
        icalcomponent_add_component(root, zone);
    for (icalcomponent *child : std::as_const(rest))
        icalcomponent_add_component(root, child);
}

QByteArray serialise(icalcomponent *root)
{
    addZoneDescriptions(root);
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

} // namespace

bool IcsAdapter::describesZone(const QString &tzid)
{
    prepareLibical();
    const QByteArray name = tzid.toUtf8();
    std::lock_guard zonesLock(builtinZonesMutex());
    icaltimezone *zone = icaltimezone_get_builtin_timezone(name.constData());
    const bool described = zone && icaltimezone_get_component(zone);
    icalerror_clear_errno();
    return described;
}

QByteArray IcsAdapter::createFile(const QString &uid, const IcsChanges &fields)
{
    prepareLibical();
    Component root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(root.c, icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.c, icalproperty_new_prodid("-//Plovik//Plovik//EN"));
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
