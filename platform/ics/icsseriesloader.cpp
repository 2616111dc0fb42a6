#include "platform/ics/icsseriesloader.h"

#include "platform/ics/icsseriescodec.h"
#include "platform/ics/icsworkers.h"

#include <QHash>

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

IcsSeriesLoader::Loaded IcsSeriesLoader::load(const std::vector<File *> &files, const Prepare &prepare) const
{
    const qsizetype count = qsizetype(files.size());
    std::vector<std::optional<IcsParseCache::Row>> rows(files.size());
    std::vector<std::optional<IcsFileRead>> changed(files.size());
    const qsizetype perJob = std::clamp<qsizetype>(count / (4 * std::max(1, IcsWorkers::defaultThreads())),
                                                   kFewestPerJob, kMostPerJob);
    m_workers.run((count + perJob - 1) / perJob, [&](qsizetype job) {
        std::optional<IcsParseCache::BytesReader> cached;
        // In the order of their rows in the cache, which reads them quickest.
        std::vector<qsizetype> order;
        for (qsizetype i = job * perJob; i < std::min(count, (job + 1) * perJob); ++i)
            order.push_back(i);
        std::sort(order.begin(), order.end(),
                  [&](qsizetype a, qsizetype b) { return files[size_t(a)]->cacheRow < files[size_t(b)]->cacheRow; });
        for (const qsizetype i : order) {
            File &file = *files[size_t(i)];
            if (file.cacheRow > 0 && !m_cachePath.isEmpty()) {
                if (!cached)
                    cached.emplace(m_cachePath);
                if (fromCache(file, *cached, prepare))
                    continue;
            }
            IcsFileRead read;
            read.path = file.path;
            read.calendarIdentifier = file.calendarIdentifier;
            m_reader.readChanged(read, !m_cachePath.isEmpty());
            if (!read.encoded.isEmpty())
                rows[size_t(i)] = IcsParseCache::Row{read.stamp, std::move(read.encoded), std::move(read.encodedOutline)};
            if (read.stamp != file.stamp) {
                changed[size_t(i)] = std::move(read);
            } else if (read.file) {
                QList<std::shared_ptr<IcsStoredSeries>> series;
                for (const IcsSeriesSlot &slot : std::as_const(read.file->series))
                    series.append(slot.series);
                attach(file, series, prepare);
            }
        }
    });
    Loaded loaded;
    for (size_t i = 0; i < files.size(); ++i) {
        if (rows[i])
            loaded.rows.append({files[i]->path, std::move(*rows[i])});
        if (changed[i])
            loaded.changed.push_back(std::move(*changed[i]));
    }
    return loaded;
}

bool IcsSeriesLoader::fromCache(File &file, IcsParseCache::BytesReader &rows, const Prepare &prepare) const
{
    const std::optional<IcsParseCache::Row> row =
        rows.row(file.cacheRow, QStringView(file.path).mid(file.path.lastIndexOf(QLatin1Char('/')) + 1));
    if (!row || row->stamp != file.stamp)
        return false;
    std::optional<IcsCalendarFile> decoded = IcsSeriesCodec::decode(row->bytes);
    return decoded
        && attach(file, IcsFolderReader::prepareSeries(file.path, file.calendarIdentifier, std::move(decoded->series)),
                  prepare);
}

bool IcsSeriesLoader::attach(File &file, const QList<std::shared_ptr<IcsStoredSeries>> &series,
                             const Prepare &prepare)
{
    // The series of each empty slot, by its key (a file mostly holds one).
    std::vector<qsizetype> found(size_t(file.series.size()), -1);
    QHash<QString, qsizetype> byKey;
    if (series.size() > 8) {
        for (qsizetype i = 0; i < series.size(); ++i)
            byKey.insert(series[i]->key, i);
    }
    for (qsizetype i = 0; i < file.series.size(); ++i) {
        const IcsSeriesSlot &slot = file.series[i];
        if (slot.series)
            continue;
        if (!byKey.isEmpty()) {
            found[size_t(i)] = byKey.value(slot.key, -1);
        } else {
            for (qsizetype j = 0; j < series.size() && found[size_t(i)] < 0; ++j) {
                if (series[j]->key == slot.key)
                    found[size_t(i)] = j;
            }
        }
        if (found[size_t(i)] < 0)
            return false;
    }
    for (qsizetype i = 0; i < file.series.size(); ++i) {
        if (found[size_t(i)] < 0)
            continue;
        IcsSeriesSlot &slot = file.series[i];
        slot.series = series[found[size_t(i)]];
        slot.series->key = slot.key; // one copy of the text
        slot.series->revision = file.revision;
        prepare(*slot.series);
    }
    return true;
}
