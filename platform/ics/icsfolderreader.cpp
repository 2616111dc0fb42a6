#include "platform/ics/icsfolderreader.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/clock.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icsinstancedays.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icsseriescodec.h"

#include <QFile>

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
                                       std::atomic_bool *cacheDamaged, bool firstScan, qint64 trusted) const
{
    return list(folder, cachePath, cacheDamaged, firstScan, trusted, nullptr);
}

IcsFolderListing IcsFolderReader::listNamed(const IcsCalendarFolder &folder, const QStringList &names,
                                            const QString &cachePath, std::atomic_bool *cacheDamaged,
                                            qint64 trusted) const
{
    return list(folder, cachePath, cacheDamaged, false, trusted, &names);
}

IcsFolderListing IcsFolderReader::list(const IcsCalendarFolder &folder, const QString &cachePath,
                                       std::atomic_bool *cacheDamaged, bool firstScan, qint64 trusted,
                                       const QStringList *only) const
{
    IcsFolderListing listing;
    listing.path = folder.path;
    listing.calendarIdentifier = folder.calendar.calendarIdentifier();
    // At the first scan, the temporaries of a killed process's writes go.
    const bool writable = folder.calendar.allowsContentModifications() && !m_options.onlyReads;
    listing.names = only ? IcsFileIo::calendarFileNamesAmong(folder.path, *only)
                         : IcsFileIo::calendarFileNames(folder.path,
                                                        firstScan && writable
                                                            ? std::optional<std::chrono::seconds>(AtomicFile::kStaleTemporaryAge)
                                                            : std::nullopt,
                                                        firstScan ? &listing.recordsSeen : nullptr);
    listing.folder = std::make_unique<IcsOpenFolder>(folder.path);
    const IcsFileNames &names = listing.names;
    // A path is made only to ask the store about it.
    const bool knows = m_known.knowsFiles();
    listing.listed.reserve(size_t(names.size()));
    const auto add = [&](qsizetype name, const IcsParseCache::Row *row) {
        using Known = IcsFolderListing::Listed::Known;
        IcsFolderListing::Listed file;
        file.name = name;
        if (knows) {
            const QString path = folder.path + QLatin1Char('/') + names.text(name);
            if (m_known.isStaged(path))
                return;
            if (const std::optional<IcsFileStamp> known = m_known.stampRead(path, listing.calendarIdentifier)) {
                file.known = Known::Stamp;
                file.stamp = *known;
                row = nullptr;
            }
        }
        if (row && !row->always && row->written <= trusted) {
            file.known = Known::Stamp;
            file.stamp = row->stamp;
        } else if (row) {
            file.known = Known::Row;
            file.stamp = row->stamp;
            file.row = row->id;
        }
        listing.listed.push_back(file);
    };
    // Names and rows come in the order of their bytes: one pass over both
    // finds each file's row (a name that is no UTF-8 may miss its row, and
    // that file is read).
    qsizetype next = 0;
    if (!cachePath.isEmpty()) {
        bool damaged = false;
        listing.rowsRead = IcsParseCache::eachRowIn(
            cachePath, folder.path, &listing.snapshot, &damaged, [&](QByteArrayView name, const IcsParseCache::Row &row) {
                while (next < names.size() && names.at(next) < name)
                    add(next++, nullptr);
                if (next < names.size() && names.at(next) == name)
                    add(next++, &row);
                else // a file that went while no run was there
                    listing.uncached.append(folder.path + QLatin1Char('/') + QString::fromUtf8(name));
            }, only);
        if (damaged)
            *cacheDamaged = true;
        if (!listing.rowsRead) {
            listing.listed.clear();
            listing.uncached.clear();
            next = 0;
        }
    }
    while (next < names.size())
        add(next++, nullptr);
    return listing;
}

IcsFolderListing IcsFolderReader::listFromCache(const IcsCalendarFolder &folder, const QString &cachePath,
                                                std::atomic_bool *cacheDamaged) const
{
    bool damaged = false;
    IcsParseCache::FolderRows found = IcsParseCache::rowsIn(cachePath, folder.path, true, &damaged);
    if (damaged)
        *cacheDamaged = true;
    if (!found.read || !found.any)
        return list(folder, cachePath, cacheDamaged, true, -1);
    IcsFolderListing listing;
    listing.path = folder.path;
    listing.calendarIdentifier = folder.calendar.calendarIdentifier();
    listing.fromCache = true;
    listing.rowsRead = true;
    listing.snapshot = found.snapshot;
    listing.reads.reserve(found.rows.size());
    for (IcsParseCache::NamedRow &named : found.rows) {
        IcsFileRead &read = listing.reads.emplace_back();
        read.path = folder.path + QLatin1Char('/') + named.name;
        read.calendarIdentifier = listing.calendarIdentifier;
        read.cached = named.row;
        read.unchecked = true;
    }
    return listing;
}

void IcsFolderReader::toRead(const IcsFolderListing &listing, qsizetype first, qsizetype last,
                             std::vector<IcsFileRead> *reads) const
{
    using Known = IcsFolderListing::Listed::Known;
    const int fd = listing.folder ? listing.folder->fd() : -1;
    for (qsizetype i = first; i < last; ++i) {
        const IcsFolderListing::Listed &file = listing.listed[size_t(i)];
        if (file.known == Known::Stamp && fd >= 0) {
            if (m_options.fileStamped)
                m_options.fileStamped(listing.path + QLatin1Char('/') + listing.names.text(file.name));
            if (IcsFileStamp::at(fd, listing.names.at(file.name).data()) == file.stamp)
                continue;
        }
        IcsFileRead &read = reads->emplace_back();
        read.path = listing.path + QLatin1Char('/') + listing.names.text(file.name);
        read.folder = fd;
        read.calendarIdentifier = listing.calendarIdentifier;
        if (file.known == Known::Stamp)
            read.known = file.stamp;
        else if (file.known == Known::Row)
            read.cached = IcsParseCache::Row{file.stamp, file.row};
    }
}

void IcsFolderReader::readCached(IcsFileRead &read, bool encode) const
{
    IcsParseCache::BytesReader rows(m_options.cachePath);
    readCached(read, rows, encode);
}

void IcsFolderReader::readCached(IcsFileRead &read, IcsParseCache::BytesReader &rows, bool encode) const
{
    read.stamp = read.cached->stamp;
    read.changed = true;
    if (read.stamp.size > m_options.maxFileSize) {
        read.error = QStringLiteral("larger than %1 bytes").arg(m_options.maxFileSize);
        return;
    }
    if (readRow(read, rows))
        return;
    read.unchecked = false;
    read.cached.reset();
    readChanged(read, encode);
}

void IcsFolderReader::readChanged(IcsFileRead &read, bool encode) const
{
    const qint64 maxFileSize = m_options.maxFileSize;
    // On a worker thread: nothing of the store is touched here.
    if (m_options.fileStamped)
        m_options.fileStamped(read.path);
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
    if (read.cached && read.cached->stamp == read.stamp && !m_options.cachePath.isEmpty()) {
        IcsParseCache::BytesReader rows(m_options.cachePath);
        if (readRow(read, rows))
            return;
    }
    read.parsed = true;
    if (m_options.fileRead)
        m_options.fileRead(read.path);
    IcsCalendarFile file = IcsCalendarFile::read(read.path, maxFileSize);
    file.text.clear();
    // Only a file that is there, as stamped: one that went meanwhile is
    // read again next time.
    const bool keep = encode && read.stamp.exists();
    if (keep) {
        read.encoded = IcsSeriesCodec::encode(file);
        read.outline = IcsFileOutline::of(file);
    }
    read.error = std::move(file.error);
    read.warning = std::move(file.warning);
    const QList<std::shared_ptr<IcsStoredSeries>> series =
        prepareSeries(read.path, read.calendarIdentifier, std::move(file.series));
    if (keep) {
        // Derived for the process's zone; the store derives them again for
        // their calendar.
        for (const std::shared_ptr<IcsStoredSeries> &s : series)
            s->derive(-1);
        read.days = IcsInstanceDays::of(series, Clock::nowMSecsSinceEpoch() / 1000);
    }
    read.file = indexedFile(read, series);
}

bool IcsFolderReader::readRow(IcsFileRead &read, IcsParseCache::BytesReader &rows) const
{
    const std::optional<IcsParseCache::BytesReader::View> row =
        rows.row(read.cached->id, QStringView(read.path).mid(read.path.lastIndexOf(QLatin1Char('/')) + 1));
    if (!row || row->stamp != read.stamp)
        return false;
    // Straight from where the database holds the bytes.
    std::optional<IcsCalendarFile> decoded = IcsSeriesCodec::decode(row->bytes);
    if (!decoded)
        return false;
    if (m_options.rowTaken)
        m_options.rowTaken(read.path);
    read.error = std::move(decoded->error);
    read.warning = std::move(decoded->warning);
    read.file = indexedFile(read, prepareSeries(read.path, read.calendarIdentifier, std::move(decoded->series)));
    read.file->cacheRow = read.cached->id;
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
