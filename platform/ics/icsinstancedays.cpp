#include "platform/ics/icsinstancedays.h"

#include "platform/ics/icsbytes.h"
#include "platform/ics/icsoccurrenceblocks.h"
#include "platform/ics/icstimerules.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr char kMark[4] = {'P', 'L', 'V', 'D'};
// 2: the days at both ends are whole (those of format 1 missed what ended
// early on the first day or began late on the last, and tell nothing now).
constexpr quint32 kFormat = 2;
constexpr qint64 kDay = 86400;
// The days kept: from this far before now to this far after (the days
// looked at most: the weeks around today, the months ahead).
constexpr qint64 kDaysBefore = 100;
constexpr qint64 kDaysAfter = 700;
// An instance counts on the days an hour around it touches: a change of the
// zone's rules since the days were worked out moves it by no more.
constexpr qint64 kSlack = 3600;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

qint64 localDay(qint64 instant, const QTimeZone &zone)
{
    return floorDiv(IcsTimeRules::wallOf(instant, zone), kDay);
}

} // namespace

QByteArray IcsInstanceDays::of(const QList<std::shared_ptr<IcsStoredSeries>> &series, qint64 now)
{
    const QTimeZone zone = IcsTimeRules::localZone();
    const qint64 firstDay = localDay(now - kDaysBefore * kDay, zone);
    const qint64 count = localDay(now + kDaysAfter * kDay, zone) - firstDay + 1;
    // Every day claimed is worked out whole, from the start of the first to
    // the end of the last, whatever the time of day now; the same for every
    // file of a start, worked out once.
    thread_local struct
    {
        QByteArray zone;
        qint64 firstDay = 0;
        qint64 count = -1;
        qint64 from = 0;
        qint64 to = 0;
    } window;
    if (window.firstDay != firstDay || window.count != count || window.zone != zone.id()) {
        window = {zone.id(), firstDay, count, IcsTimeRules::instantOf(firstDay * kDay, zone) - kSlack,
                  IcsTimeRules::instantOf((firstDay + count) * kDay, zone) + kSlack};
    }
    const qint64 from = window.from;
    const qint64 to = window.to;
    QByteArray bits(qsizetype((count + 7) / 8), '\0');
    std::vector<IcsOccurrence> found;
    IcsOccurrenceBlocks::Allowance file = IcsOccurrenceBlocks::fileAllowance(series.size());
    IcsOccurrenceBlocks::Allowance all = file;
    for (const std::shared_ptr<IcsStoredSeries> &s : series) {
        // Within what a file may spend on a block, all its series together
        // (a hostile file is given up on quickly): what is cut is not
        // known, nor are the days.
        found.clear();
        if (IcsOccurrenceBlocks::expand(*s, from, to, &found, &file, &all) != IcsOccurrenceBlocks::Cut::None)
            return {};
        for (const IcsOccurrence &instance : found) {
            const qint64 first = std::max<qint64>(0, localDay(instance.start - kSlack, zone) - firstDay);
            const qint64 last = std::min(count - 1, localDay(instance.end + kSlack, zone) - firstDay);
            for (qint64 day = first; day <= last; ++day)
                bits[qsizetype(day / 8)] = char(bits[qsizetype(day / 8)] | (1 << (day % 8)));
        }
    }
    IcsBytes::Writer out;
    out.raw(zone.id());
    out.number<qint64>(firstDay);
    out.number<qint64>(count);
    out.raw(bits);
    return IcsBytes::framed(kMark, kFormat, out.bytes);
}

IcsInstanceDays::Asked IcsInstanceDays::asked(qint64 from, qint64 to)
{
    const QTimeZone zone = IcsTimeRules::localZone();
    return {zone.id(), localDay(from, zone), localDay(to, zone)};
}

IcsInstanceDays::Reach IcsInstanceDays::mayReach(QByteArrayView days, const Asked &asked)
{
    const auto framed = IcsBytes::payload(days, kMark, kFormat);
    if (!framed)
        return Reach::Unknown;
    IcsBytes::Reader in(framed->first, framed->second);
    const auto [zone, zoneSize] = in.rawView();
    const qint64 firstDay = in.number<qint64>();
    const qint64 count = in.number<qint64>();
    const auto [bits, bitsSize] = in.rawView();
    if (in.failed() || QByteArrayView(zone, zoneSize) != QByteArrayView(asked.zone) || count < 0
        || count > bitsSize * 8)
        return Reach::Unknown;
    // Days beyond those worked out may hold anything.
    if (asked.firstDay < firstDay || asked.lastDay >= firstDay + count)
        return Reach::Unknown;
    for (qint64 day = asked.firstDay - firstDay; day <= asked.lastDay - firstDay; ++day) {
        if (bits[qsizetype(day / 8)] & (1 << (day % 8)))
            return Reach::Yes;
    }
    return Reach::No;
}
