#include "platform/ics/icslibical.h"

#include <QDate>
#include <QTime>

namespace IcsLibical {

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

} // namespace IcsLibical
