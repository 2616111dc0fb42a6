#include "platform/ics/icsseriesloader.h"

#include "platform/ics/icsseriescodec.h"
#include "platform/ics/icsworkers.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Files loaded through one connection to the cache: enough that opening it
// costs little beside them, few enough that the threads share the work.
constexpr qsizetype kFewestPerConnection = 16;
constexpr qsizetype kMostPerConnection = 512;

// Whether every key indexed from the file is among the series loaded.
bool holdsEvery(const QList<std::shared_ptr<IcsStoredSeries>> &series, const QStringList &keys)
{
    if (keys.size() == 1 && series.size() == 1)
        return series.constFirst()->key == keys.constFirst();
    QSet<QString> loaded;
    loaded.reserve(series.size());
    for (const std::shared_ptr<IcsStoredSeries> &s : series)
        loaded.insert(s->key);
    return std::all_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return loaded.contains(key); });
}

} // namespace

IcsSeriesLoader::IcsSeriesLoader(const IcsFolderReader &reader, IcsWorkers &workers, const QString &cachePath)
    : m_reader(reader), m_workers(workers), m_cachePath(cachePath)
{
}

std::vector<IcsSeriesLoader::Loaded> IcsSeriesLoader::load(const std::vector<Request> &requests) const
{
    std::vector<Loaded> loaded(requests.size());
    const qsizetype count = qsizetype(requests.size());
    const qsizetype perConnection =
        std::clamp<qsizetype>(count / (4 * std::max(1, IcsWorkers::defaultThreads())), kFewestPerConnection,
                              kMostPerConnection);
    const qsizetype connections = (count + perConnection - 1) / perConnection;
    m_workers.run(connections, [&](qsizetype c) {
        std::optional<IcsParseCache::BytesReader> rows;
        for (qsizetype i = c * perConnection; i < std::min(count, (c + 1) * perConnection); ++i) {
            const Request &request = requests[size_t(i)];
            if (request.cacheRow > 0 && !m_cachePath.isEmpty()) {
                if (!rows)
                    rows.emplace(m_cachePath);
                loaded[size_t(i)] = fromCache(request, *rows);
                if (!loaded[size_t(i)].series.isEmpty() || request.keys.isEmpty())
                    continue;
            }
            loaded[size_t(i)] = fromFile(request);
        }
    });
    return loaded;
}

IcsSeriesLoader::Loaded IcsSeriesLoader::fromCache(const Request &request, IcsParseCache::BytesReader &rows) const
{
    Loaded loaded;
    const std::optional<IcsParseCache::Row> row = rows.row(request.cacheRow, QFileInfo(request.path).fileName());
    if (!row || row->stamp != request.stamp)
        return loaded;
    std::optional<IcsCalendarFile> file = IcsSeriesCodec::decode(row->bytes);
    if (!file)
        return loaded;
    QList<std::shared_ptr<IcsStoredSeries>> series =
        IcsFolderReader::prepareSeries(request.path, request.calendarIdentifier, std::move(file->series));
    if (holdsEvery(series, request.keys))
        loaded.series = std::move(series);
    return loaded;
}

IcsSeriesLoader::Loaded IcsSeriesLoader::fromFile(const Request &request) const
{
    Loaded loaded;
    IcsFileRead read;
    read.path = request.path;
    read.calendarIdentifier = request.calendarIdentifier;
    m_reader.readChanged(read, !m_cachePath.isEmpty());
    if (!read.encoded.isEmpty())
        loaded.row = IcsParseCache::Row{read.stamp, std::move(read.encoded), std::move(read.encodedOutline)};
    if (read.stamp != request.stamp) {
        loaded.changed = std::move(read);
    } else if (read.file) {
        for (const IcsSeriesSlot &slot : std::as_const(read.file->series))
            loaded.series.append(slot.series);
    }
    return loaded;
}
