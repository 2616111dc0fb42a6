#include "platform/ics/icsseriesindex.h"

#include "platform/ics/icsfileio.h"

#include "platform/ics/icsworkers.h"

#include <algorithm>
#include <optional>

IcsSeriesIndex::Slots IcsSeriesIndex::slotsOf(const QList<std::shared_ptr<IcsStoredSeries>> &series)
{
    Slots seriesSlots;
    seriesSlots.reserve(series.size());
    for (const std::shared_ptr<IcsStoredSeries> &s : series)
        seriesSlots.append({s->key, s->span, s->dailyRate, s});
    return seriesSlots;
}

IcsSeriesSlot *IcsSeriesIndex::File::slot(const QString &key)
{
    for (IcsSeriesSlot &s : series) {
        if (s.key == key)
            return &s;
    }
    return nullptr;
}

IcsSeriesIndex::File *IcsSeriesIndex::file(const QString &path)
{
    return m_files[shareOf(path)].value(path).get();
}

const IcsSeriesIndex::File *IcsSeriesIndex::file(const QString &path) const
{
    return m_files[shareOf(path)].value(path).get();
}

IcsSeriesIndex::File &IcsSeriesIndex::fileAt(const QString &path)
{
    std::shared_ptr<File> &slot = m_files[shareOf(path)][path];
    if (!slot) {
        slot = std::make_shared<File>();
        m_orderValid = false;
    }
    return *slot;
}

IcsSeriesIndex::File &IcsSeriesIndex::adopt(std::shared_ptr<File> file)
{
    File &adopted = *file;
    m_files[shareOf(adopted.path)].insert(adopted.path, std::move(file));
    m_orderValid = false;
    return adopted;
}

IcsSeriesIndex::Adopted IcsSeriesIndex::adoptAll(std::vector<std::shared_ptr<File>> files, IcsWorkers &workers)
{
    struct Found
    {
        size_t file;
        qsizetype slot;
    };
    // Which paths and keys fall in each share, worked out side by side in
    // parts of the files; then each share on a thread of its own, part by
    // part: a key falls in one share, so its holders are all told there.
    struct Part
    {
        std::array<std::vector<size_t>, kShares> paths;
        std::array<std::vector<Found>, kShares> keys;
    };
    // A key a file known before lets go of, to a file taken in now.
    struct Displaced
    {
        File *holder;
        QString key;
    };
    constexpr size_t kFilesPerPart = 512;
    std::vector<File *> raw(files.size());
    std::vector<Part> parts((files.size() + kFilesPerPart - 1) / kFilesPerPart);
    workers.run(qsizetype(parts.size()), [&](qsizetype part) {
        const size_t end = std::min<size_t>(files.size(), size_t(part + 1) * kFilesPerPart);
        for (size_t i = size_t(part) * kFilesPerPart; i < end; ++i) {
            raw[i] = files[i].get();
            parts[size_t(part)].paths[shareOf(raw[i]->path)].push_back(i);
            for (qsizetype j = 0; j < raw[i]->series.size(); ++j)
                parts[size_t(part)].keys[shareOf(raw[i]->series[j].key)].push_back({i, j});
        }
    });
    std::array<std::vector<Found>, kShares> repeated;
    std::array<std::vector<Displaced>, kShares> displaced;
    workers.run(qsizetype(kShares), [&](qsizetype share) {
        QHash<QString, std::shared_ptr<File>> &byPath = m_files[size_t(share)];
        QHash<QString, File *> &holders = m_holders[size_t(share)];
        byPath.reserve(byPath.size() + qsizetype(files.size() / kShares));
        holders.reserve(holders.size() + qsizetype(files.size() / kShares));
        // The place in files of each file taken in now, once a file comes
        // before the holder of its key (rare: files mostly come in by name).
        std::optional<QHash<const File *, size_t>> places;
        for (const Part &part : parts) {
            for (size_t i : part.paths[size_t(share)])
                byPath.insert(raw[i]->path, std::move(files[i]));
            for (const Found &found : part.keys[size_t(share)]) {
                File *file = raw[found.file];
                File *&holder = holders[file->series[found.slot].key];
                if (holder && !comesBefore(file->path, holder->path)) {
                    repeated[size_t(share)].push_back(found);
                    continue;
                }
                if (holder) {
                    // The holder comes after this file by name: it lets go.
                    if (!places) {
                        places.emplace();
                        places->reserve(qsizetype(raw.size()));
                        for (size_t i = 0; i < raw.size(); ++i)
                            places->insert(raw[i], i);
                    }
                    const auto place = places->constFind(holder);
                    if (place != places->constEnd()) {
                        qsizetype slot = 0;
                        while (holder->series[slot].key != file->series[found.slot].key)
                            ++slot;
                        repeated[size_t(share)].push_back({place.value(), slot});
                    } else {
                        displaced[size_t(share)].push_back({holder, file->series[found.slot].key});
                    }
                }
                holder = file;
            }
        }
    });
    m_orderValid = false;
    std::vector<Found> all;
    for (const std::vector<Found> &found : repeated)
        all.insert(all.end(), found.begin(), found.end());
    std::sort(all.begin(), all.end(),
              [](const Found &a, const Found &b) { return a.file != b.file ? a.file < b.file : a.slot < b.slot; });
    Adopted adopted;
    adopted.repeats.reserve(all.size());
    for (const Found &found : all)
        adopted.repeats.push_back({found.file, raw[found.file]->series[found.slot]});
    // Out of their files, the last first so that the places hold.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        File &file = *raw[it->file];
        keepRepeat(file, file.series[it->slot].key);
        file.series.remove(it->slot);
    }
    for (const std::vector<Displaced> &lost : displaced) {
        for (const Displaced &d : lost)
            adopted.takenOver.push_back({d.holder->path, letGo(*d.holder, d.key)});
    }
    return adopted;
}

void IcsSeriesIndex::removeFile(const QString &path)
{
    QHash<QString, std::shared_ptr<File>> &byPath = m_files[shareOf(path)];
    const auto found = byPath.find(path);
    if (found == byPath.end())
        return;
    release(**found, nullptr);
    byPath.erase(found);
    m_orderValid = false;
}

QStringList IcsSeriesIndex::paths() const
{
    QStringList paths;
    paths.reserve(fileCount());
    for (const auto &byPath : m_files)
        paths += byPath.keys();
    return paths;
}

qsizetype IcsSeriesIndex::fileCount() const
{
    qsizetype count = 0;
    for (const auto &byPath : m_files)
        count += byPath.size();
    return count;
}

void IcsSeriesIndex::reserve(qsizetype files)
{
    for (size_t share = 0; share < kShares; ++share) {
        m_files[share].reserve(files / qsizetype(kShares) + 1);
        m_holders[share].reserve(files / qsizetype(kShares) + 1);
    }
}

IcsSeriesIndex::File *IcsSeriesIndex::holder(const QString &key)
{
    return m_holders[shareOf(key)].value(key);
}

const IcsSeriesIndex::File *IcsSeriesIndex::holder(const QString &key) const
{
    return m_holders[shareOf(key)].value(key);
}

IcsSeriesSlot *IcsSeriesIndex::slot(const QString &key)
{
    File *owner = holder(key);
    return owner ? owner->slot(key) : nullptr;
}

bool IcsSeriesIndex::add(File &file, IcsSeriesSlot slot, TakenOver *takenOver)
{
    File *&holder = m_holders[shareOf(slot.key)][slot.key]; // one look-up; null when new
    if (holder) {
        if (holder == &file || !comesBefore(file.path, holder->path)) {
            keepRepeat(file, slot.key);
            return false;
        }
        IcsSeriesSlot lost = letGo(*holder, slot.key);
        if (takenOver)
            *takenOver = {holder->path, std::move(lost)};
    }
    holder = &file;
    file.series.append(std::move(slot));
    return true;
}

bool IcsSeriesIndex::comesBefore(const QString &path, const QString &other)
{
    const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QStringView otherName = QStringView(other).mid(other.lastIndexOf(QLatin1Char('/')) + 1);
    if (name != otherName)
        return IcsFileIo::inNameOrder(name, otherName);
    return path < other;
}

IcsSeriesSlot IcsSeriesIndex::letGo(File &holder, const QString &key)
{
    IcsSeriesSlot lost;
    for (qsizetype i = 0; i < holder.series.size(); ++i) {
        if (holder.series[i].key == key) {
            lost = std::move(holder.series[i]);
            holder.series.remove(i);
            break;
        }
    }
    keepRepeat(holder, key);
    return lost;
}

void IcsSeriesIndex::keepRepeat(File &file, const QString &key)
{
    // Kept in mind: when the other file lets go, this one takes over.
    m_repeats[key].insert(file.path);
    m_repeated[file.path].append(key);
}

QStringList IcsSeriesIndex::release(File &file, QList<std::shared_ptr<IcsStoredSeries>> *loaded)
{
    QStringList keys;
    keys.reserve(file.series.size());
    for (IcsSeriesSlot &slot : file.series) {
        m_holders[shareOf(slot.key)].remove(slot.key);
        keys.append(std::move(slot.key));
        if (loaded && slot.series)
            loaded->append(std::move(slot.series));
    }
    file.series.clear();
    forgetRepeats(file);
    return keys;
}

QStringList IcsSeriesIndex::repeaters(const QString &key) const
{
    return m_repeats.value(key).values();
}

QList<std::shared_ptr<IcsStoredSeries>> IcsSeriesIndex::loadedSeries() const
{
    QList<std::shared_ptr<IcsStoredSeries>> loaded;
    for (const auto &byPath : m_files) {
        for (const std::shared_ptr<File> &file : byPath) {
            for (const IcsSeriesSlot &slot : file->series) {
                if (slot.series)
                    loaded.append(slot.series);
            }
        }
    }
    return loaded;
}

void IcsSeriesIndex::forgetRepeats(File &file)
{
    if (m_repeated.isEmpty())
        return;
    const QStringList keys = m_repeated.take(file.path);
    for (const QString &key : keys) {
        auto found = m_repeats.find(key);
        if (found == m_repeats.end())
            continue;
        found->remove(file.path);
        if (found->isEmpty())
            m_repeats.erase(found);
    }
}

const std::vector<IcsSeriesIndex::File *> &IcsSeriesIndex::inOrder(const QList<IcsCalendarFolder> &folders) const
{
    if (m_orderValid)
        return m_ordered;
    // By calendar folder, then by file name: the order of a scan.
    QHash<QString, int> folderOrder;
    for (qsizetype i = 0; i < folders.size(); ++i)
        folderOrder.insert(folders[i].calendar.calendarIdentifier(), int(i));
    struct Key
    {
        int folder;
        QStringView name;
        File *file;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(fileCount()));
    for (const auto &byPath : m_files) {
        for (const std::shared_ptr<File> &file : byPath) {
            const QString &path = file->path;
            keys.push_back({folderOrder.value(file->calendarIdentifier, -1),
                            QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1), file.get()});
        }
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.folder != b.folder)
            return a.folder < b.folder;
        if (a.name != b.name)
            return IcsFileIo::inNameOrder(a.name, b.name);
        return a.file->path < b.file->path;
    });
    m_ordered.clear();
    m_ordered.reserve(keys.size());
    for (const Key &key : keys)
        m_ordered.push_back(key.file);
    m_orderValid = true;
    return m_ordered;
}

void IcsSeriesIndex::setOrder(std::vector<File *> files)
{
    if (files.size() != size_t(fileCount()))
        return;
    m_ordered = std::move(files);
    m_orderValid = true;
}
