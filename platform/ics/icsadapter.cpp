#include "platform/ics/icsadapter.h"

#include "platform/ics/icslibical.h"

#include <QDateTime>
#include <QHash>

using namespace IcsLibical;

namespace {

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
    // In UTC as written (a reader shows it in its own zone), so that what a
    // file parses to does not depend on the zone of the process.
    if (icaltime_is_utc(until))
        return QDateTime(date, time, Qt::UTC);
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
            const QDateTime at = icaltime_is_utc(t.time) ? QDateTime(date, time, Qt::UTC) : QDateTime(date, time);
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


QList<RecurrenceRule> IcsAdapter::rulesOf(const QList<QByteArray> &ruleTexts)
{
    prepareLibical();
    QList<RecurrenceRule> rules;
    rules.reserve(ruleTexts.size());
    for (const QByteArray &text : ruleTexts) {
        const icalrecurrencetype r = icalrecurrencetype_from_string(text.constData());
        if (r.freq != ICAL_NO_RECURRENCE)
            rules.append(ruleOf(r));
    }
    icalerror_clear_errno();
    return rules;
}
