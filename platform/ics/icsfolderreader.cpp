#include "platform/ics/icsfolderreader.h"

#include "core/foundation/atomicfile.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icsseriescodec.h"

#include <QFile>
#include <QSet>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

IcsOpenFolder::IcsOpenFolder(const QString &path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

IcsOpenFolder::~IcsOpenFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

IcsFolderReader::IcsFolderReader(const IcsFolderStoreOptions &options, const IcsKnownFiles &known)
    : m_options(options), m_known(known)
{
}

IcsFolderListing IcsFolderReader::list(const IcsCalendarFolder &folder, const QString &cachePath,
                                       std::atomic_bool *cacheDamaged, bool firstScan) const
{
    IcsFolderListing listing;
    // At the first scan, the temporaries of a killed process's writes go.
    const bool writable = folder.calendar.allowsContentModifications() && !m_options.onlyReads;
    const QStringList names = IcsFileIo::calendarFiles(
        folder.path,
        firstScan && writable ? std::optional<std::chrono::seconds>(AtomicFile::kStaleTemporaryAge) : std::nullopt,
        firstScan ? &listing.recordsSeen : nullptr);
    if (!cachePath.isEmpty()) {
        bool damaged = false;
        listing.rows = IcsParseCache::rowsIn(cachePath, folder.path, &damaged);
        if (damaged)
            *cacheDamaged = true;
    }
    qsizetype rowsTaken = 0;
    listing.folder = std::make_unique<IcsOpenFolder>(folder.path);
    listing.paths.reserve(names.size());
    listing.reads.reserve(size_t(names.size()));
    // Names and rows come in the order of the names' UTF-8 bytes: one pass
    // over both finds each file's row (a name that is no UTF-8 may miss its
    // row, and that file is read).
    std::vector<IcsParseCache::NamedRow> &rows = listing.rows;
    size_t nextRow = 0;
    for (const QString &name : names) {
        const QString path = folder.path + QLatin1Char('/') + name;
        listing.paths.append(path);
        while (nextRow < rows.size() && IcsFileIo::inNameOrder(rows[nextRow].name, name))
            ++nextRow;
        IcsParseCache::Row *row = nullptr;
        if (nextRow < rows.size() && rows[nextRow].name == name)
            row = &rows[nextRow++].row;
        rowsTaken += row != nullptr;
        if (m_known.isStaged(path))
            continue;
        IcsFileRead read;
        read.path = path;
        read.folder = listing.folder->fd();
        read.calendarIdentifier = folder.calendar.calendarIdentifier();
        if (const std::optional<IcsFileStamp> known = m_known.stampRead(path, read.calendarIdentifier))
            read.known = known;
        else if (row)
            read.cached = row;
        listing.reads.push_back(std::move(read));
    }
    // Rows of files that went while no run was there.
    if (rowsTaken < qsizetype(rows.size())) {
        const QSet<QString> listed(names.cbegin(), names.cend());
        for (const IcsParseCache::NamedRow &named : rows) {
            if (!listed.contains(named.name))
                listing.uncached.append(folder.path + QLatin1Char('/') + named.name);
        }
    }
    return listing;
}

IcsFolderListing IcsFolderReader::listFromCache(const IcsCalendarFolder &folder, const QString &cachePath,
                                                std::atomic_bool *cacheDamaged) const
{
    bool damaged = false;
    std::vector<IcsParseCache::NamedRow> rows = IcsParseCache::rowsIn(cachePath, folder.path, &damaged);
    if (damaged)
        *cacheDamaged = true;
    if (rows.empty())
        return list(folder, cachePath, cacheDamaged, true);
    IcsFolderListing listing;
    listing.fromCache = true;
    listing.rows = std::move(rows);
    listing.paths.reserve(qsizetype(listing.rows.size()));
    listing.reads.reserve(listing.rows.size());
    for (IcsParseCache::NamedRow &named : listing.rows) {
        IcsFileRead &read = listing.reads.emplace_back();
        read.path = folder.path + QLatin1Char('/') + named.name;
        read.calendarIdentifier = folder.calendar.calendarIdentifier();
        read.cached = &named.row;
        read.unchecked = true;
        listing.paths.append(read.path);
    }
    return listing;
}

void IcsFolderReader::readCached(IcsFileRead &read, bool encode) const
{
    read.stamp = read.cached->stamp;
    read.changed = true;
    if (read.stamp.size > m_options.maxFileSize) {
        read.error = QStringLiteral("larger than %1 bytes").arg(m_options.maxFileSize);
        return;
    }
    if (readOutline(read))
        return;
    read.unchecked = false;
    readChanged(read, encode);
}

void IcsFolderReader::readChanged(IcsFileRead &read, bool encode) const
{
    const qint64 maxFileSize = m_options.maxFileSize;
    // On a worker thread: nothing of the store is touched here.
    read.stamp = read.folder >= 0
        ? IcsFileStamp::at(read.folder, QStringView(read.path).mid(read.path.lastIndexOf(QLatin1Char('/')) + 1))
        : IcsFileStamp::of(read.path);
    if (read.known && *read.known == read.stamp)
        return;
    read.changed = true;
    if (read.stamp.size > maxFileSize) {
        read.error = QStringLiteral("larger than %1 bytes").arg(maxFileSize);
        return;
    }
    if (read.cached && read.cached->stamp == read.stamp && readOutline(read))
        return;
    read.parsed = true;
    if (m_options.fileRead)
        m_options.fileRead(read.path);
    IcsCalendarFile file = IcsCalendarFile::read(read.path, maxFileSize);
    file.text.clear();
    // Only a file that is there, as stamped: one that went meanwhile is
    // read again next time.
    if (encode && read.stamp.exists()) {
        read.encoded = IcsSeriesCodec::encode(file);
        read.encodedOutline = IcsFileOutline::of(file).encode();
    }
    read.error = std::move(file.error);
    read.warning = std::move(file.warning);
    read.file = indexedFile(read, prepareSeries(read.path, read.calendarIdentifier, std::move(file.series)));
}

bool IcsFolderReader::readOutline(IcsFileRead &read)
{
    std::shared_ptr<IcsSeriesIndex::File> file = indexedFile(read, {});
    file->cacheRow = read.cached->id;
    // Each key made once, straight from the bytes.
    const bool decoded =
        IcsFileOutline::decode(read.cached->outline, &read.error, &read.warning,
                               [&](QStringView uid, const IcsSeriesSpan &span, double dailyRate) {
                                   file->series.append(
                                       {IcsEventIdentifier::make(read.calendarIdentifier, uid), span, dailyRate, nullptr});
                               });
    // Let go here, on the reading thread, not all at once after the scan.
    read.cached->outline = QByteArray();
    if (!decoded) {
        read.error.clear();
        read.warning.clear();
        return false;
    }
    read.file = std::move(file);
    return true;
}

std::shared_ptr<IcsSeriesIndex::File> IcsFolderReader::indexedFile(const IcsFileRead &read,
                                                                  const QList<std::shared_ptr<IcsStoredSeries>> &series)
{
    auto file = std::make_shared<IcsSeriesIndex::File>();
    file->path = read.path;
    file->calendarIdentifier = read.calendarIdentifier;
    file->stamp = read.stamp;
    file->onDisk = true;
    file->series = IcsSeriesIndex::slotsOf(series);
    return file;
}

QList<std::shared_ptr<IcsStoredSeries>> IcsFolderReader::prepareSeries(const QString &path,
                                                                       const QString &calendarIdentifier,
                                                                       QList<IcsSeriesData> parsed)
{
    QList<std::shared_ptr<IcsStoredSeries>> prepared;
    prepared.reserve(parsed.size());
    for (IcsSeriesData &data : parsed) {
        // One copy of the UID for the series and all its components.
        if (data.master.uid == data.uid)
            data.master.uid = data.uid;
        for (IcsComponentData &override : data.overrides) {
            if (override.uid == data.uid)
                override.uid = data.uid;
        }
        auto series = std::make_shared<IcsStoredSeries>();
        series->key = IcsEventIdentifier::make(calendarIdentifier, data.uid);
        series->calendarIdentifier = calendarIdentifier;
        series->uid = data.uid;
        series->path = path;
        series->cursors.resize(size_t(data.master.ruleTexts.size()));
        const IcsSeriesOutline outline = IcsSeriesOutline::of(data);
        series->span = outline.span;
        series->dailyRate = outline.dailyRate;
        series->data = std::move(data);
        prepared.append(std::move(series));
    }
    return prepared;
}
