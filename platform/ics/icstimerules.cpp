#include "platform/ics/icstimerules.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <mutex>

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
    std::lock_guard lock(zoneMutex);
    auto found = zoneCache().constFind(tzid);
    if (found != zoneCache().constEnd())
        return found.value();
    const QTimeZone zone = lookUp(tzid);
    if (zoneCache().size() >= kMaxCachedZones)
        zoneCache().clear();
    zoneCache().insert(tzid, zone);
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
    // Offsets change rarely; remember them per zone and hour.
    struct Key
    {
        QByteArray zone;
        qint64 hour;
        bool operator==(const Key &other) const { return hour == other.hour && zone == other.zone; }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const { return qHash(key.zone) ^ std::hash<qint64>()(key.hour); }
    };
    thread_local std::unordered_map<Key, int, KeyHash> cache;
    if (cache.size() > 200000)
        cache.clear();
    const qint64 hour = instant >= 0 ? instant / 3600 : (instant - 3599) / 3600;
    const Key key{zone.id(), hour};
    const auto found = cache.find(key);
    if (found != cache.end()) {
        // An hour bucket is exact unless a change falls inside it.
        return found->second;
    }
    const int offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(hour * 3600, Qt::UTC));
    const int offsetEnd = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(hour * 3600 + 3599, Qt::UTC));
    if (offset != offsetEnd)
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(instant, Qt::UTC));
    cache.emplace(key, offset);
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
