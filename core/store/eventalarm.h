#pragma once

#include <QDateTime>

// A reminder of an event: either at a fixed moment or at an offset (seconds,
// negative = before) from the start of each occurrence.
class EventAlarm
{
public:
    EventAlarm() = default;

    static EventAlarm alarmWithAbsoluteDate(const QDateTime &date);
    static EventAlarm alarmWithRelativeOffset(double seconds);

    // Invalid for a relative alarm.
    QDateTime absoluteDate() const { return m_absoluteDate; }
    // 0 for an absolute alarm.
    double relativeOffset() const { return m_relativeOffset; }
    bool isAbsolute() const { return m_absoluteDate.isValid(); }

    bool operator==(const EventAlarm &other) const;
    bool operator!=(const EventAlarm &other) const { return !(*this == other); }

private:
    QDateTime m_absoluteDate;
    double m_relativeOffset = 0;
};
