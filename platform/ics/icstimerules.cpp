#include "platform/ics/icstimerules.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::mutex zoneMutex;

QHash<QString, QTimeZone> &zoneCache()
{
    static QHash<QString, QTimeZone> cache;
    return cache;
}

// TZIDs are other programs' text: a long one is no zone, and only the last
// three parts are tried as a zone name (no IANA name has more).
constexpr qsizetype kMaxTzidLength = 256;
constexpr qsizetype kMaxNameParts = 3;
// Distinct TZIDs remembered before the cache starts afresh.
constexpr qsizetype kMaxCachedZones = 1024;
// Zones each thread remembers besides the shared cache.
constexpr size_t kRecentZonesPerThread = 8;
// Offsets remembered per thread: zones, and stretches between transitions
// of one zone.
constexpr size_t kMaxStretchZones = 64;
constexpr size_t kMaxStretchesPerZone = 4096;

QTimeZone lookUp(const QString &tzid)
{
    if (tzid.isEmpty() || tzid.size() > kMaxTzidLength)
        return {};
    const QByteArray id = tzid.toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone(id);
    const QByteArray windows = QTimeZone::windowsIdToDefaultIanaId(id);
    if (!windows.isEmpty())
        return QTimeZone(windows);
    // "/example.org/20240101_1/Europe/Berlin" and the like: the longest
    // suffix that names a zone.
    const QList<QByteArray> parts = id.split('/');
    for (qsizetype count = std::min(kMaxNameParts, parts.size() - 1); count >= 1; --count) {
        const QByteArray candidate = parts.mid(parts.size() - count).join('/');
        if (!candidate.isEmpty() && QTimeZone::isTimeZoneIdAvailable(candidate))
            return QTimeZone(candidate);
    }
    return {};
}

struct LocalZone
{
    QByteArray key;
    QTimeZone zone;
};

} // namespace

QTimeZone IcsTimeRules::zoneForId(const QString &tzid)
{
    // Each thread remembers the zones it asked for last, so that threads
    // working side by side seldom wait for the shared cache's lock.
    thread_local std::vector<std::pair<QString, QTimeZone>> recent;
    for (const auto &[id, zone] : recent) {
        if (id == tzid)
            return zone;
    }
    QTimeZone zone;
    {
        std::lock_guard lock(zoneMutex);
        auto found = zoneCache().constFind(tzid);
        if (found != zoneCache().constEnd()) {
            zone = found.value();
        } else {
            zone = lookUp(tzid);
            if (zoneCache().size() >= kMaxCachedZones)
                zoneCache().clear();
            zoneCache().insert(tzid, zone);
        }
    }
    if (recent.size() >= kRecentZonesPerThread)
        recent.erase(recent.begin());
    recent.emplace_back(tzid, zone);
    return zone;
}

QByteArray IcsTimeRules::localZoneKey()
{
    const char *tz = std::getenv("TZ");
    return tz ? QByteArray(tz) : QByteArray("<system>");
}

QTimeZone IcsTimeRules::localZone()
{
    thread_local LocalZone cached;
    const char *tz = std::getenv("TZ");
    const bool same = cached.zone.isValid()
        && (tz ? cached.key == QByteArrayView(tz) : cached.key == QByteArrayView("<system>"));
    if (!same) {
        cached.key = localZoneKey();
        // Zones are made under the lock of the zone cache: Qt keeps the zone
        // data it has read in a cache of its own, guarded where a race
        // checker cannot see it.
        std::lock_guard lock(zoneMutex);
        cached.zone = QTimeZone::systemTimeZone();
        if (!cached.zone.isValid())
            cached.zone = QTimeZone::utc();
    }
    return cached.zone;
}

QTimeZone IcsTimeRules::zoneOf(const IcsTime &t)
{
    switch (t.kind) {
    case IcsTime::Utc:
        return QTimeZone::utc();
    case IcsTime::Zoned: {
        const QTimeZone zone = zoneForId(t.tzid);
        return zone.isValid() ? zone : localZone();
    }
    default:
        return localZone();
    }
}

int IcsTimeRules::offsetAt(qint64 instant, const QTimeZone &zone)
{
    // A zone's offset holds from one of its transitions to the next: each
    // thread remembers the stretches it has met, per zone, so that asking
    // costs a search among a few stretches.
    struct Stretch
    {
        qint64 from; // first second
        qint64 to;   // first second after
        int offset;
    };
    struct ZoneStretches
    {
        QByteArray id;
        std::vector<Stretch> stretches; // by from, not overlapping
    };
    thread_local std::vector<ZoneStretches> cache;
    const QByteArray id = zone.id();
    auto known = std::find_if(cache.begin(), cache.end(), [&](const ZoneStretches &entry) { return entry.id == id; });
    if (known == cache.end()) {
        if (cache.size() >= kMaxStretchZones)
            cache.clear();
        cache.push_back({id, {}});
        known = cache.end() - 1;
    }
    std::vector<Stretch> &stretches = known->stretches;
    auto after = std::upper_bound(stretches.begin(), stretches.end(), instant,
                                  [](qint64 value, const Stretch &stretch) { return value < stretch.from; });
    if (after != stretches.begin() && instant < (after - 1)->to)
        return (after - 1)->offset;

    const QDateTime at = QDateTime::fromSecsSinceEpoch(instant, Qt::UTC);
    const int offset = zone.offsetFromUtc(at);
    Stretch stretch{LLONG_MIN, LLONG_MAX, offset};
    if (zone.hasTransitions()) {
        const QTimeZone::OffsetData previous = zone.previousTransition(at.addSecs(1));
        const QTimeZone::OffsetData next = zone.nextTransition(at);
        if (previous.atUtc.isValid())
            stretch.from = previous.atUtc.toSecsSinceEpoch();
        if (next.atUtc.isValid())
            stretch.to = next.atUtc.toSecsSinceEpoch();
    } else if (zone.hasDaylightTime()) {
        return offset; // changes, but does not say when
    }
    // Kept only when the zone agrees at both ends of the stretch.
    const auto offsetAtSecond = [&](qint64 second) {
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(second, Qt::UTC));
    };
    if (stretch.from > instant || stretch.to <= instant
        || (stretch.from != LLONG_MIN && offsetAtSecond(stretch.from) != offset)
        || (stretch.to != LLONG_MAX && offsetAtSecond(stretch.to - 1) != offset))
        return offset;
    if (stretches.size() >= kMaxStretchesPerZone) {
        stretches.clear();
        after = stretches.end();
    }
    stretches.insert(after, stretch);
    return offset;
}

qint64 IcsTimeRules::instantOf(qint64 wall, const QTimeZone &zone)
{
    const int before = offsetAt(wall - 86400, zone);
    const int after = offsetAt(wall + 86400, zone);
    if (before == after)
        return wall - before;
    const qint64 first = wall - before;
    const qint64 second = wall - after;
    const bool firstValid = offsetAt(first, zone) == before;
    const bool secondValid = offsetAt(second, zone) == after;
    if (firstValid && secondValid)
        return std::min(first, second); // twice on the clock: the first
    if (secondValid && !firstValid)
        return second;
    return first; // valid, or in a gap: the offset before it
}

qint64 IcsTimeRules::instantOf(const IcsTime &t)
{
    if (t.kind == IcsTime::Utc)
        return t.wall;
    return instantOf(t.wall, zoneOf(t));
}

qint64 IcsTimeRules::wallOf(qint64 instant, const QTimeZone &zone)
{
    return instant + offsetAt(instant, zone);
}
