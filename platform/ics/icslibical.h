#pragma once

// What the parts of IcsAdapter share in speaking libical: getting it ready
// for use from several threads, and reading times, events and texts out of
// parsed components. Only the IcsAdapter sources include this.

#include "platform/ics/icsadapter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <libical/ical.h>

#include <mutex>

namespace IcsLibical {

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
void prepareLibical();

// Held around every look-up in libical's built-in zone table.
std::mutex &builtinZonesMutex();

// Owns a parsed component tree.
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

QString fromC(const char *text);
// Copies a string libical gave away, and frees it.
QByteArray takeC(char *text);

QString paramTzid(icalproperty *p);
IcsTime timeOf(const icaltimetype &t, const QString &tzid);
IcsTime timeOfProperty(icalproperty *p, icaltimetype t);
// libical looks the TZID of an EXDATE up in its built-in zone table.
icaltimetype exdateOf(const icalproperty *p);
// The VEVENTs of a file, nested calendars included, in file order.
QList<icalcomponent *> collectEvents(icalcomponent *root);
QString uidOf(icalcomponent *event);

} // namespace IcsLibical
