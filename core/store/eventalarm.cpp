#include "core/store/eventalarm.h"

EventAlarm EventAlarm::alarmWithAbsoluteDate(const QDateTime &date)
{
    EventAlarm alarm;
    alarm.m_absoluteDate = date;
    return alarm;
}

EventAlarm EventAlarm::alarmWithRelativeOffset(double seconds)
{
    EventAlarm alarm;
    alarm.m_relativeOffset = seconds;
    return alarm;
}

bool EventAlarm::operator==(const EventAlarm &other) const
{
    if (isAbsolute() != other.isAbsolute())
        return false;
    return isAbsolute() ? m_absoluteDate == other.m_absoluteDate : m_relativeOffset == other.m_relativeOffset;
}
