#pragma once

#include "platform/ics/icsadapter.h"

#include <QTimeZone>

// Turning the wall-clock readings of calendar files into instants and back,
// with the iCalendar rules where a zone is ambiguous: a reading in a
// daylight-saving gap takes the offset before the gap, a reading that occurs
// twice (fall-back) its first occurrence. Floating times and dates read in the
// process's zone (TZ). Thread-safe.
class IcsTimeRules
{
public:
    // The zone of a TZID: IANA names, Windows names, and names that end in an
    // IANA name (as some programs write them); invalid when unknown.
    static QTimeZone zoneForId(const QString &tzid);
    // The process's zone, following TZ.
    static QTimeZone localZone();
    // A text that changes whenever the process's zone does.
    static QByteArray localZoneKey();

    // The zone a time is read in (the local zone for floating times, dates
    // and unknown TZIDs).
    static QTimeZone zoneOf(const IcsTime &t);

    static qint64 instantOf(qint64 wall, const QTimeZone &zone);
    static qint64 instantOf(const IcsTime &t);
    static qint64 wallOf(qint64 instant, const QTimeZone &zone);
    static int offsetAt(qint64 instant, const QTimeZone &zone);
};
