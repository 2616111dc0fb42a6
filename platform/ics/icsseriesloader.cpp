#include "platform/ics/icsseriesloader.h"

#include "core/foundation/clock.h"
#include "platform/ics/icsinstancedays.h"
#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <optional>

namespace {

// Files loaded by one job: enough that opening a connection to the cache
// costs little beside them, few enough that the threads share the work.
constexpr qsizetype kFewestPerJob = 16;
constexpr qsizetype kMostPerJob = 512;

} // namespace

IcsSeriesLoader::IcsSeriesLoader(const IcsFolderReader &reader, IcsWorkers &workers, const QString &cachePath)
    : m_reader(reader), m_workers(workers), m_cachePath(cachePath)
{
}

void IcsSeriesLoader::load(std::vector<IcsFileRead> &reads, const Prepare &prepare) const
{
    const qsizetype count = qsizetype(reads.size());
    const qsizetype perJob = std::clamp<qsizetype>(count / (4 * std::max(1, IcsWorkers::defaultThreads())),
                                                   kFewestPerJob, kMostPerJob);
    const qint64 now = Clock::nowMSecsSinceEpoch() / 1000;
    m_workers.run((count + perJob - 1) / perJob, [&](qsizetype job) {
        std::optional<IcsParseCache::BytesReader> rows;
        // In the order of their rows in the cache, which reads them quickest.
        std::vector<qsizetype> order;
        for (qsizetype i = job * perJob; i < std::min(count, (job + 1) * perJob); ++i)
            order.push_back(i);
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return reads[size_t(a)].cached->id < reads[size_t(b)].cached->id;
        });
        for (const qsizetype i : order) {
            IcsFileRead &read = reads[size_t(i)];
            if (m_cachePath.isEmpty()) {
                read.cached.reset();
                m_reader.readChanged(read);
            } else if (read.stampFirst) {
                m_reader.readChanged(read, true);
            } else {
                if (!rows)
                    rows.emplace(m_cachePath);
                m_reader.readCached(read, *rows, true);
            }
            if (!read.file)
                continue;
            QList<std::shared_ptr<IcsStoredSeries>> series;
            for (const IcsSeriesSlot &slot : std::as_const(read.file->series)) {
                prepare(*slot.series);
                series.append(slot.series);
            }
            if (read.renewDays && read.file->cacheRow > 0)
                read.days = IcsInstanceDays::of(series, now);
        }
    });
}
