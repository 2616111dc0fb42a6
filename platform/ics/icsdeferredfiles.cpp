#include "platform/ics/icsdeferredfiles.h"

#include "platform/ics/icsfileio.h"
#include "platform/ics/icsinstancedays.h"
#include "platform/ics/icsseriesspan.h"

#include <algorithm>

std::optional<qint64> IcsDeferredFiles::trusted(const QString &path, const QString &calendarIdentifier) const
{
    for (const Folder &folder : m_folders) {
        if (folder.path == path && folder.calendarIdentifier == calendarIdentifier)
            return folder.trusted;
    }
    return std::nullopt;
}

bool IcsDeferredFiles::defer(const QString &path, const QString &calendarIdentifier,
                             const IcsParseCache::Snapshot &snapshot)
{
    bool same = true;
    if (snapshot.generation != m_generation) {
        same = m_folders.empty() && m_taken.empty();
        // The rows of the other folders may be gone or renumbered: none
        // stands for its file until their folder is compared again, and
        // the days are asked anew.
        for (Folder &folder : m_folders)
            folder.trusted = -1;
        m_taken.clear();
        m_generation = snapshot.generation;
    }
    for (Folder &folder : m_folders) {
        if (folder.path == path && folder.calendarIdentifier == calendarIdentifier) {
            folder.trusted = snapshot.writes;
            return same;
        }
    }
    m_folders.push_back({path, calendarIdentifier, snapshot.writes});
    return same;
}

void IcsDeferredFiles::keepOnly(const QList<IcsCalendarFolder> &folders)
{
    m_folders.erase(std::remove_if(m_folders.begin(), m_folders.end(),
                                   [&](const Folder &deferred) {
                                       return std::none_of(folders.cbegin(), folders.cend(),
                                                           [&](const IcsCalendarFolder &folder) {
                                                               return folder.path == deferred.path
                                                                   && folder.calendar.calendarIdentifier()
                                                                   == deferred.calendarIdentifier;
                                                           });
                                   }),
                    m_folders.end());
}

void IcsDeferredFiles::clear()
{
    m_folders.clear();
    m_taken.clear();
    m_generation.clear();
}

QStringList IcsDeferredFiles::paths() const
{
    QStringList paths;
    for (const Folder &folder : m_folders)
        paths.append(folder.path);
    return paths;
}

IcsDeferredFiles::Taken IcsDeferredFiles::reaching(IcsParseCache &cache, qint64 from, qint64 to, const Held &held)
{
    if (m_folders.empty())
        return {};
    const IcsInstanceDays::Asked asked = IcsInstanceDays::asked(from, to);
    if (asked.zone != m_takenZone) {
        m_taken.clear();
        m_takenZone = asked.zone;
    }
    if (wasTaken(from, to))
        return {};
    const auto [firstDay, lastDay] = IcsSeriesSpan::daysReaching(from, to);
    const IcsParseCache::FoundRows found = cache.reaching(paths(), firstDay, lastDay, [&](QByteArrayView days) {
        switch (IcsInstanceDays::mayReach(days, asked)) {
        case IcsInstanceDays::Reach::No:
            return IcsParseCache::DaysSay::No;
        case IcsInstanceDays::Reach::Yes:
            return IcsParseCache::DaysSay::Yes;
        case IcsInstanceDays::Reach::Unknown:
            break;
        }
        return IcsParseCache::DaysSay::Unknown;
    });
    Taken taken = take(found, held);
    if (taken.complete && !taken.lost)
        noteTaken(from, to);
    return taken;
}

IcsDeferredFiles::Taken IcsDeferredFiles::holding(IcsParseCache &cache, const QString &calendarIdentifier,
                                                  const QStringList &uids, const Held &held)
{
    for (size_t i = 0; i < m_folders.size(); ++i) {
        if (m_folders[i].calendarIdentifier == calendarIdentifier)
            return take(cache.holding(paths(), int(i), uids), held);
    }
    return {};
}

IcsDeferredFiles::Taken IcsDeferredFiles::take(const IcsParseCache::FoundRows &found, const Held &held) const
{
    Taken taken;
    if (!found.read) {
        taken.complete = false;
        return taken;
    }
    if (found.snapshot.generation != m_generation) {
        taken.lost = true;
        return taken;
    }
    struct Order
    {
        int folder;
        QStringView name;
        size_t at;
    };
    std::vector<Order> order;
    std::vector<Wanted> wanted;
    for (const IcsParseCache::Found &row : found.rows) {
        const Folder &folder = m_folders[size_t(row.folder)];
        QString path = folder.path + QLatin1Char('/') + row.name;
        if (held(path))
            continue;
        const bool renewed = row.row.always || row.row.written > folder.trusted;
        wanted.push_back({std::move(path), folder.calendarIdentifier, row.row, renewed, row.daysUnknown});
        order.push_back({row.folder, row.name, wanted.size() - 1});
    }
    // The order of work: what holds an event does not depend on the order
    // the database found the rows in.
    std::sort(order.begin(), order.end(), [](const Order &a, const Order &b) {
        return a.folder != b.folder ? a.folder < b.folder : IcsFileIo::inNameOrder(a.name, b.name);
    });
    taken.files.reserve(wanted.size());
    for (const Order &o : order)
        taken.files.push_back(std::move(wanted[o.at]));
    return taken;
}

bool IcsDeferredFiles::wasTaken(qint64 from, qint64 to) const
{
    return std::any_of(m_taken.cbegin(), m_taken.cend(), [&](const std::pair<qint64, qint64> &instants) {
        return instants.first <= from && instants.second >= to;
    });
}

void IcsDeferredFiles::noteTaken(qint64 from, qint64 to)
{
    // Instants that meet or touch the new ones become one run with them.
    std::vector<std::pair<qint64, qint64>> merged;
    for (const auto &instants : m_taken) {
        if (instants.second + 1 < from || instants.first > to + 1) {
            merged.push_back(instants);
        } else {
            from = std::min(from, instants.first);
            to = std::max(to, instants.second);
        }
    }
    merged.emplace_back(from, to);
    std::sort(merged.begin(), merged.end());
    m_taken = std::move(merged);
}
