#include "platform/ics/icsseriesindex.h"

#include <algorithm>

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
    const auto found = m_files.constFind(path);
    return found != m_files.constEnd() ? found->get() : nullptr;
}

const IcsSeriesIndex::File *IcsSeriesIndex::file(const QString &path) const
{
    const auto found = m_files.constFind(path);
    return found != m_files.constEnd() ? found->get() : nullptr;
}

IcsSeriesIndex::File &IcsSeriesIndex::fileAt(const QString &path)
{
    std::shared_ptr<File> &slot = m_files[path];
    if (!slot) {
        slot = std::make_shared<File>();
        m_orderValid = false;
    }
    return *slot;
}

IcsSeriesIndex::File &IcsSeriesIndex::adopt(std::shared_ptr<File> file)
{
    File &adopted = *file;
    m_files.insert(adopted.path, std::move(file));
    m_orderValid = false;
    return adopted;
}

void IcsSeriesIndex::removeFile(const QString &path)
{
    const auto found = m_files.find(path);
    if (found == m_files.end())
        return;
    release(**found, nullptr);
    m_files.erase(found);
    m_orderValid = false;
}

QStringList IcsSeriesIndex::paths() const
{
    return m_files.keys();
}

void IcsSeriesIndex::reserve(qsizetype files)
{
    m_files.reserve(files);
    m_holders.reserve(files);
}

IcsSeriesIndex::File *IcsSeriesIndex::holder(const QString &key)
{
    return m_holders.value(key);
}

const IcsSeriesIndex::File *IcsSeriesIndex::holder(const QString &key) const
{
    return m_holders.value(key);
}

IcsSeriesSlot *IcsSeriesIndex::slot(const QString &key)
{
    File *owner = holder(key);
    return owner ? owner->slot(key) : nullptr;
}

bool IcsSeriesIndex::add(File &file, IcsSeriesSlot slot)
{
    File *&holder = m_holders[slot.key]; // one look-up; null when new
    if (holder) {
        // Kept in mind: when the other file lets go, this one takes over.
        m_repeats[slot.key].insert(file.path);
        m_repeated[file.path].append(slot.key);
        return false;
    }
    holder = &file;
    file.series.append(std::move(slot));
    return true;
}

QStringList IcsSeriesIndex::release(File &file, QList<std::shared_ptr<IcsStoredSeries>> *loaded)
{
    QStringList keys;
    keys.reserve(file.series.size());
    for (IcsSeriesSlot &slot : file.series) {
        m_holders.remove(slot.key);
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
    for (const std::shared_ptr<File> &file : m_files) {
        for (const IcsSeriesSlot &slot : file->series) {
            if (slot.series)
                loaded.append(slot.series);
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
    keys.reserve(size_t(m_files.size()));
    for (const std::shared_ptr<File> &file : m_files) {
        const QString &path = file->path;
        keys.push_back({folderOrder.value(file->calendarIdentifier, -1),
                        QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1), file.get()});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.folder != b.folder)
            return a.folder < b.folder;
        const int names = a.name.compare(b.name);
        return names != 0 ? names < 0 : a.file->path < b.file->path;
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
    if (files.size() != size_t(m_files.size()))
        return;
    m_ordered = std::move(files);
    m_orderValid = true;
}
