#pragma once

#include <QByteArray>
#include <QString>

// The VTIMEZONE a file gets for a TZID its events name, from the system's
// zone rules, as calendar programs write one: the rules in force from the
// first year the events name on, each change that repeats yearly as one
// observance with its rule (and where the rule itself changed, the old one
// until then), not every change of the zone since it was first told.
class IcsZoneDescription
{
public:
    // The VTIMEZONE's text (CRLF lines, TZID as given) describing the zone
    // from firstYear on; empty when the system does not know the zone.
    static QByteArray of(const QString &tzid, int firstYear);
};
