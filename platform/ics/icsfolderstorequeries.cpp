#include "platform/ics/icsfolderstoreprivate.h"

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icstimerules.h"

#include <algorithm>

namespace {

using namespace IcsStore;
// Walks of rules below a day start this far before the window in wall-clock
// time, for the offsets of the zone; libical walks start two days before.
constexpr qint64 kSteppedMargin = 3 * 3600;
constexpr qint64 kWalkedMargin = 2 * kDay;
// Windows of recurring series look back at most this far for long instances.
constexpr qint64 kMaxInstanceLength = 366 * kDay;
// Fewer series than this are not worth a thread of their own.
constexpr qsizetype kSeriesPerThread = 64;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Start and end instants of one instance starting at instant.
std::pair<qint64, qint64> instanceTimes(bool allDay, const QTimeZone &zone, qint64 instant, qint64 length,
                                        int nominalDays)
{
    if (allDay) {
        const QDate first = QDateTime::fromSecsSinceEpoch(instant).date();
        const qint64 start = IcsTimeRules::instantOf(IcsTime::wallOf(first, QTime(0, 0)), IcsTimeRules::localZone());
        const qint64 next = IcsTimeRules::instantOf(IcsTime::wallOf(first.addDays(std::max(1, nominalDays)), QTime(0, 0)),
                                                    IcsTimeRules::localZone());
        return {start, std::max(start, next - 1)};
    }
    if (nominalDays != 0) {
        const qint64 wall = IcsTimeRules::wallOf(instant, zone) + nominalDays * kDay;
        return {instant, std::max(instant, IcsTimeRules::instantOf(wall, zone) + length)};
    }
    return {instant, instant + length};
}

} // namespace

void IcsFolderStore::Private::ensureZoneCurrent() const
{
    const QByteArray key = IcsTimeRules::localZoneKey();
    if (key != zoneKey) {
        zoneKey = key;
        blocks.clear();
        localTimes.clear();
        underived = seriesByKey.values();
    }
    if (underived.isEmpty())
        return;
    // Each series on its own: side by side on the reading threads.
    workers().run(underived.size(), [this](qsizetype i) { deriveSeries(*underived.at(i)); }, kSeriesPerThread);
    underived.clear();
}

void IcsFolderStore::Private::deriveSeries(Series &s) const
{
    const IcsComponentData &m = s.data.master;
    s.folderIndex = folderIndex(s.calendarIdentifier);
    s.exceptions.clear();
    s.overrideByOccurrence.clear();
    s.overrideTimes.clear();
    s.untilInstant = LLONG_MAX;
    if (s.data.hasMaster) {
        s.recurring = !m.ruleTexts.isEmpty() || !m.extraDates.isEmpty();
        s.allDay = m.start.isDate();
        s.zone = IcsTimeRules::zoneOf(m.start);
        s.startInstant = IcsTimeRules::instantOf(m.start);
        s.length = 0;
        s.nominalDays = 0;
        if (s.allDay) {
            s.nominalDays = m.end.isValid() ? int(m.start.date().daysTo(m.end.date()))
                          : m.duration.valid ? m.duration.days : 1;
            s.nominalDays = std::max(1, s.nominalDays);
            s.maxLength = qint64(s.nominalDays + 2) * kDay;
        } else if (m.end.isValid()) {
            s.length = std::max<qint64>(0, IcsTimeRules::instantOf(m.end) - s.startInstant);
            s.maxLength = s.length;
        } else if (m.duration.valid) {
            s.nominalDays = std::max(0, m.duration.days);
            s.length = std::max<qint64>(0, m.duration.seconds);
            s.maxLength = s.nominalDays * kDay + s.length + 3600;
        }
        s.maxLength = std::min(s.maxLength, kMaxInstanceLength);
        bool endless = m.ruleTexts.isEmpty();
        qint64 latest = LLONG_MIN;
        for (const QByteArray &rule : m.ruleTexts) {
            const IcsTime until = IcsAdapter::ruleUntil(rule);
            if (!until.isValid()) {
                endless = true;
                continue;
            }
            // UNTIL is inclusive; a date counts to the end of its day.
            const IcsTime read = until.isDate() ? IcsTime::fromWall(IcsTime::Floating, until.wall + kDay - 1)
                               : until.kind == IcsTime::Utc ? until
                                                            : IcsTime::fromWall(m.start.kind, until.wall, m.start.tzid);
            latest = std::max(latest, IcsTimeRules::instantOf(read));
        }
        s.untilInstant = endless ? LLONG_MAX : latest;
        for (const IcsTime &ex : m.exceptionDates)
            s.exceptions.insert(s.allDay ? ex.date().toJulianDay() : IcsTimeRules::instantOf(ex));
    }
    for (int i = 0; i < s.data.overrides.size(); ++i) {
        const IcsComponentData &o = s.data.overrides[i];
        const qint64 rid = IcsTimeRules::instantOf(o.recurrenceId);
        s.overrideByOccurrence.insert(o.recurrenceId.isDate() || s.allDay ? o.recurrenceId.date().toJulianDay() : rid,
                                      i);
        const bool allDay = o.start.isDate();
        const qint64 start = IcsTimeRules::instantOf(o.start);
        qint64 length = 0;
        int days = 0;
        if (allDay) {
            days = o.end.isValid() ? int(o.start.date().daysTo(o.end.date())) : 1;
        } else if (o.end.isValid()) {
            length = std::max<qint64>(0, IcsTimeRules::instantOf(o.end) - start);
        } else if (o.duration.valid) {
            days = std::max(0, o.duration.days);
            length = std::max<qint64>(0, o.duration.seconds);
        }
        s.overrideTimes.push_back(instanceTimes(allDay, IcsTimeRules::zoneOf(o.start), start, length, days));
    }
    s.templates.clear();
    s.templates.push_back(makeTemplate(s, -1));
    for (int i = 0; i < s.data.overrides.size(); ++i)
        s.templates.push_back(makeTemplate(s, i));
}

IcsFolderStore::Private::Cut IcsFolderStore::Private::expandSeries(const Series &s, qint64 from, qint64 to,
                                                                   std::vector<Occurrence> *out, Allowance *file,
                                                                   Allowance *all) const
{
    const IcsComponentData &m = s.data.master;
    Cut cut = Cut::None;
    auto overlaps = [&](qint64 start, qint64 end) { return start <= to && end >= from; };
    auto take = [&](qint64 start, qint64 end, int overrideIndex, qint64 occurrence) {
        if (file->occurrences <= 0 || all->occurrences <= 0) {
            cut = Cut::FileOccurrences;
            return false;
        }
        out->push_back({start, end, &s, overrideIndex, occurrence});
        --file->occurrences;
        --all->occurrences;
        return true;
    };
    if (file->occurrences <= 0 || all->occurrences <= 0)
        return Cut::FileOccurrences;
    if (s.data.hasMaster) {
        QList<qint64> instants;
        if (s.recurring) {
            const QTimeZone &zone = s.allDay ? IcsTimeRules::localZone() : s.zone;
            const qint64 firstWall = IcsTimeRules::wallOf(from - s.maxLength, zone);
            const qint64 lastWall = IcsTimeRules::wallOf(to, zone);
            if (m.start.wall >= firstWall - kWalkedMargin && m.start.wall <= lastWall + kWalkedMargin)
                instants.append(s.startInstant); // the start is always the first instance
            // Up to one instance a minute for the time asked; more is cut.
            const qint64 allowed = (to - from + s.maxLength) / 60 + 2;
            QList<qint64> walls;
            for (qsizetype i = 0; i < m.ruleTexts.size() && cut == Cut::None; ++i) {
                const IcsRulePlan plan = s.data.plans.value(i);
                if (plan.kind == IcsRulePlan::Cut) {
                    cut = Cut::Rules;
                    break;
                }
                if (file->work <= 0 || all->work <= 0) {
                    cut = Cut::FileWork;
                    break;
                }
                const qint64 margin = plan.kind == IcsRulePlan::Stepped ? kSteppedMargin : kWalkedMargin;
                IcsWorkBudget budget(std::min(file->work, all->work));
                const qint64 before = budget.left();
                const IcsWalkEnd end = IcsAdapter::expandRule(m.ruleTexts[i], m.start, plan, &s.cursors[size_t(i)],
                                                              firstWall - margin, lastWall + margin,
                                                              allowed - walls.size(), &budget, &walls);
                file->work -= before - budget.left();
                all->work -= before - budget.left();
                if (end == IcsWalkEnd::Capped)
                    cut = Cut::TooFrequent;
                else if (end == IcsWalkEnd::OverBudget)
                    cut = Cut::FileWork;
                else if (end == IcsWalkEnd::CountCut)
                    cut = Cut::Rules;
            }
            for (qint64 wall : std::as_const(walls))
                instants.append(IcsTimeRules::instantOf(wall, zone));
            for (const IcsTime &extra : m.extraDates) {
                const qint64 instant = extra.isDate()
                    ? IcsTimeRules::instantOf(IcsTime::wallOf(extra.date(), s.allDay ? QTime(0, 0) : m.start.time()), zone)
                    : IcsTimeRules::instantOf(extra);
                if (instant >= from - s.maxLength - kDay && instant <= to + kDay)
                    instants.append(instant);
            }
            std::sort(instants.begin(), instants.end());
            instants.erase(std::unique(instants.begin(), instants.end()), instants.end());
        } else {
            instants.append(s.startInstant);
        }
        for (qint64 instant : std::as_const(instants)) {
            if (s.recurring && instant != s.startInstant && instant > s.untilInstant)
                continue;
            const qint64 key = s.occurrenceKey(instant);
            if (s.exceptions.contains(key) || s.overrideByOccurrence.contains(key))
                continue;
            const auto [start, end] = instanceTimes(s.allDay, s.zone, instant, s.length, s.nominalDays);
            if (overlaps(start, end) && !take(start, end, -1, instant))
                return cut;
        }
    }
    // Every override shows at its own time, whether or not the rule still
    // makes the instance it replaces.
    for (int i = 0; i < s.data.overrides.size(); ++i) {
        const auto &[start, end] = s.overrideTimes[size_t(i)];
        if (overlaps(start, end) && !take(start, end, i, IcsTimeRules::instantOf(s.data.overrides[i].recurrenceId)))
            return cut;
    }
    return cut;
}

const QStringList &IcsFolderStore::Private::pathsInOrder() const
{
    if (!orderedPathsValid) {
        orderedPaths = files.keys();
        orderedPaths.sort();
        orderedPathsValid = true;
    }
    return orderedPaths;
}

QList<const IcsFolderStore::Private::Series *> IcsFolderStore::Private::seriesInOrder(const QStringList &paths) const
{
    QList<const Series *> ordered;
    ordered.reserve(seriesByKey.size());
    for (const QString &path : paths) {
        const auto file = files.constFind(path);
        if (file == files.constEnd())
            continue;
        const qsizetype first = ordered.size();
        for (const QString &key : file->seriesKeys) {
            if (const auto found = seriesByKey.constFind(key); found != seriesByKey.constEnd())
                ordered.append(found.value().get());
        }
        if (ordered.size() - first > 1)
            std::stable_sort(ordered.begin() + first, ordered.end(),
                             [](const Series *a, const Series *b) { return a->dailyRate < b->dailyRate; });
    }
    return ordered;
}

void IcsFolderStore::Private::fillBlock(Block &b, qint64 from, qint64 to, const QList<const Series *> &series) const
{
    if (!fillBlockSideBySide(b, from, to, series))
        fillBlockInTurn(b, from, to, series);
    std::stable_sort(b.items.begin(), b.items.end(),
                     [](const Occurrence &a, const Occurrence &c) { return a.start < c.start; });
    b.maxLength = 0;
    for (const Occurrence &item : b.items)
        b.maxLength = std::max(b.maxLength, item.end - item.start);
}

void IcsFolderStore::Private::fillBlockInTurn(Block &b, qint64 from, qint64 to,
                                              const QList<const Series *> &series) const
{
    // Files in the order of their paths and series in file order, so that
    // what a budget cuts does not depend on the order of a hash.
    Allowance all{kWorkPerBlock, kOccurrencesPerBlock};
    Allowance file{0, 0};
    QString currentPath;
    for (const Series *s : series) {
        if (all.spent()) {
            qWarning("Calendar store: the four weeks from %s hold more work or occurrences than a query may take; "
                     "the rest is cut",
                     qPrintable(QDateTime::fromSecsSinceEpoch(from, Qt::UTC).toString(Qt::ISODate)));
            break;
        }
        if (s->path != currentPath) {
            currentPath = s->path;
            file = {kFileWorkPerBlock, kFileOccurrencesPerBlock};
        }
        const Cut cut = expandSeries(*s, from, to, &b.items, &file, &all);
        if (cut != Cut::None)
            warnCut(*s, cut);
    }
}

bool IcsFolderStore::Private::fillBlockSideBySide(Block &b, qint64 from, qint64 to,
                                                  const QList<const Series *> &series) const
{
    const int threads = readThreads();
    if (threads < 2 || series.size() < 2 * kSeriesPerThread)
        return false;
    // Runs of whole files, a few per thread, each expanded with its files'
    // own budgets alone. When all of them together stay so far within the
    // budget of the block that it never could have cut anything, the result
    // is the one of expanding them in turn; otherwise they are expanded in
    // turn after all, from the same rule cursors.
    std::vector<std::pair<qsizetype, qsizetype>> runs; // [first, last)
    const qsizetype runLength = std::max<qsizetype>(kSeriesPerThread / 4, series.size() / (4 * threads));
    for (qsizetype first = 0; first < series.size();) {
        qsizetype last = std::min(series.size(), first + runLength);
        while (last < series.size() && series[last]->path == series[last - 1]->path)
            ++last;
        runs.emplace_back(first, last);
        first = last;
    }
    std::vector<std::vector<IcsRuleCursor>> cursors(size_t(series.size()));
    for (qsizetype i = 0; i < series.size(); ++i)
        cursors[size_t(i)] = series[i]->cursors;
    struct RunResult
    {
        std::vector<Occurrence> items;
        std::vector<std::pair<const Series *, Cut>> cuts;
        qint64 work = 0;
        qint64 occurrences = 0;
    };
    std::vector<RunResult> results(runs.size());
    workers().run(qsizetype(runs.size()), [&](qsizetype r) {
        RunResult &result = results[size_t(r)];
        const qint64 unbounded = LLONG_MAX / 4;
        Allowance all{unbounded, unbounded};
        Allowance file{0, 0};
        const Series *previous = nullptr;
        for (qsizetype i = runs[size_t(r)].first; i < runs[size_t(r)].second; ++i) {
            const Series *s = series[i];
            if (!previous || s->path != previous->path)
                file = {kFileWorkPerBlock, kFileOccurrencesPerBlock};
            previous = s;
            const Cut cut = expandSeries(*s, from, to, &result.items, &file, &all);
            if (cut != Cut::None)
                result.cuts.emplace_back(s, cut);
        }
        result.work = unbounded - all.work;
        result.occurrences = unbounded - all.occurrences;
    });
    qint64 work = 0;
    qint64 occurrences = 0;
    for (const RunResult &result : results) {
        work += result.work;
        occurrences += result.occurrences;
    }
    if (work + kFileWorkPerBlock > kWorkPerBlock || occurrences + kFileOccurrencesPerBlock > kOccurrencesPerBlock) {
        for (qsizetype i = 0; i < series.size(); ++i)
            series[i]->cursors = std::move(cursors[size_t(i)]);
        return false;
    }
    for (RunResult &result : results) {
        b.items.insert(b.items.end(), result.items.begin(), result.items.end());
        for (const auto &[s, cut] : result.cuts)
            warnCut(*s, cut);
    }
    return true;
}

void IcsFolderStore::Private::keepBlock(qint64 index, const std::shared_ptr<Block> &built) const
{
    built->lastUse = ++blockUses;
    blocks.insert(index, built);
    // Built blocks are kept within a bound, the least recently used going first.
    qint64 kept = 0;
    for (const std::shared_ptr<Block> &b : std::as_const(blocks))
        kept += qint64(b->items.size());
    while (kept > kCachedOccurrences && blocks.size() > 1) {
        auto oldest = blocks.begin();
        for (auto it = blocks.begin(); it != blocks.end(); ++it) {
            if (it.value()->lastUse < oldest.value()->lastUse)
                oldest = it;
        }
        kept -= qint64(oldest.value()->items.size());
        blocks.erase(oldest);
    }
}

std::shared_ptr<const IcsFolderStore::Private::Block> IcsFolderStore::Private::block(qint64 index) const
{
    auto found = blocks.constFind(index);
    if (found != blocks.constEnd()) {
        found.value()->lastUse = ++blockUses;
        return found.value();
    }
    auto built = std::make_shared<Block>();
    const qint64 from = index * kBlockSeconds;
    fillBlock(*built, from, from + kBlockSeconds - 1, seriesInOrder(pathsInOrder()));
    keepBlock(index, built);
    return built;
}

void IcsFolderStore::Private::warnCut(const Series &series, Cut cut) const
{
    QString text;
    switch (cut) {
    case Cut::TooFrequent:
        text = QStringLiteral("the event %1 occurs more often than once a minute; its occurrences are cut")
                   .arg(series.uid);
        break;
    case Cut::FileOccurrences:
        text = QStringLiteral("more than %1 occurrences in four weeks; the rest are cut").arg(kFileOccurrencesPerBlock);
        break;
    case Cut::FileWork:
        text = QStringLiteral("its rules take more work than a query may spend on one file; the rest are cut");
        break;
    case Cut::Rules:
        text = IcsCalendarFile::cutRuleWarning(series.uid);
        break;
    case Cut::None:
        return;
    }
    warnOnce(series.path, text);
}

void IcsFolderStore::Private::warnOnce(const QString &path, const QString &text) const
{
    // One warning per file as it stands; a new version of it may warn again.
    const quint64 revision = files.value(path).revision;
    const auto found = warned.constFind(path);
    if (found != warned.constEnd() && found.value() == revision)
        return;
    warned.insert(path, revision);
    qWarning("Calendar file %s: %s", qPrintable(path), qPrintable(text));
}

CalendarEvent IcsFolderStore::Private::makeTemplate(const Series &series, int overrideIndex) const
{
    const IcsComponentData &c = overrideIndex < 0 ? series.data.master : series.data.overrides[overrideIndex];
    CalendarEvent event;
    event.setTitle(c.summary);
    event.setNotes(c.description);
    event.setLocation(c.location);
    event.setUrl(QUrl(c.url));
    event.setAllDay(c.start.isDate());
    if (c.start.kind == IcsTime::Utc)
        event.setTimeZone(QTimeZone::utc());
    else if (c.start.kind == IcsTime::Zoned)
        event.setTimeZone(IcsTimeRules::zoneOf(c.start));
    if (const Folder *owner = folder(series.calendarIdentifier))
        event.setCalendar(owner->calendar);
    event.setAvailability(c.transparent ? CalendarEvent::Free : CalendarEvent::Busy);
    event.setAlarms(c.alarms);
    event.setRecurrenceRules(series.data.master.rules);
    CalendarEvent::StoreState state;
    state.storeInstance = q->instanceId();
    state.calendarItemIdentifier = series.uid;
    state.eventIdentifier = IcsEventIdentifier::make(series.calendarIdentifier, series.uid,
                                                  overrideIndex < 0 ? QString() : c.recurrenceIdText);
    state.detached = overrideIndex >= 0;
    state.hasAttendees = c.hasAttendees;
    state.revision = series.revision;
    event.setStoreState(state);
    return event;
}

CalendarEvent IcsFolderStore::Private::makeEvent(const Series &series, int overrideIndex, qint64 occurrence,
                                                 qint64 start, qint64 end) const
{
    CalendarEvent event = series.templates[size_t(overrideIndex + 1)];
    event.setStartDate(localDateTime(start));
    event.setEndDate(localDateTime(end));
    CalendarEvent::StoreState state = event.storeState();
    state.occurrenceDate = localDateTime(occurrence);
    event.setStoreState(state);
    return event;
}

QDateTime IcsFolderStore::Private::localDateTime(qint64 secs) const
{
    // Local times are dear (the C library may read the zone file for each),
    // and the same starts come back query after query.
    const auto found = localTimes.constFind(secs);
    if (found != localTimes.constEnd())
        return found.value();
    if (localTimes.size() > 200000)
        localTimes.clear();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
    localTimes.insert(secs, local);
    return local;
}

CalendarEvent IcsFolderStore::Private::occurrenceEvent(const Series &series, qint64 occurrence) const
{
    const auto found = series.overrideByOccurrence.constFind(series.occurrenceKey(occurrence));
    if (found != series.overrideByOccurrence.constEnd()) {
        const auto &[start, end] = series.overrideTimes[size_t(found.value())];
        return makeEvent(series, found.value(), occurrence, start, end);
    }
    if (!series.data.hasMaster) {
        if (series.data.overrides.isEmpty())
            return {};
        const auto &[start, end] = series.overrideTimes.front();
        return makeEvent(series, 0, IcsTimeRules::instantOf(series.data.overrides[0].recurrenceId), start, end);
    }
    const auto [start, end] = instanceTimes(series.allDay, series.zone, occurrence, series.length, series.nominalDays);
    return makeEvent(series, -1, occurrence, start, end);
}

QList<CalendarEvent> IcsFolderStore::Private::occurrencesLocked(const QDateTime &fromDate, const QDateTime &toDate,
                                                                const std::optional<QList<EventCalendar>> &calendars) const
{
    ensureZoneCurrent();
    QList<CalendarEvent> out;
    if (!fromDate.isValid() || !toDate.isValid())
        return out;
    const qint64 from = fromDate.toSecsSinceEpoch();
    const qint64 to = toDate.toSecsSinceEpoch();
    if (to < from)
        return out;
    QSet<QString> wanted;
    if (calendars) {
        for (const EventCalendar &calendar : *calendars)
            wanted.insert(calendar.calendarIdentifier());
    }
    // The calendars asked for, by where they stand in folders: a look-up
    // per occurrence must be cheap.
    std::vector<char> wantedFolders(size_t(folders.size()));
    for (qsizetype i = 0; i < folders.size(); ++i)
        wantedFolders[size_t(i)] = wanted.contains(folders[i].calendar.calendarIdentifier());
    auto isWanted = [&](const Series &series) {
        return series.folderIndex >= 0 ? bool(wantedFolders[size_t(series.folderIndex)])
                                       : wanted.contains(series.calendarIdentifier);
    };
    const qint64 firstBlock = floorDiv(from, kBlockSeconds);
    const qint64 lastBlock = floorDiv(to, kBlockSeconds);
    for (qint64 index = firstBlock; index <= lastBlock; ++index) {
        const std::shared_ptr<const Block> b = block(index);
        auto it = std::lower_bound(b->items.begin(), b->items.end(), from - b->maxLength,
                                   [](const Occurrence &item, qint64 value) { return item.start < value; });
        for (; it != b->items.end() && it->start <= to; ++it) {
            if (it->end < from)
                continue;
            // An occurrence in several blocks is taken from the first one asked.
            if (std::max(floorDiv(it->start, kBlockSeconds), firstBlock) != index)
                continue;
            if (calendars && !isWanted(*it->series))
                continue;
            if (out.size() >= kOccurrencesPerQuery) {
                if (!warnedQueryCut) {
                    warnedQueryCut = true;
                    qWarning("Calendar store: a query from %s to %s holds more than %lld occurrences; the rest are "
                             "cut",
                             qPrintable(fromDate.toString(Qt::ISODate)), qPrintable(toDate.toString(Qt::ISODate)),
                             kOccurrencesPerQuery);
                }
                return out;
            }
            out.append(makeEvent(*it->series, it->overrideIndex, it->occurrence, it->start, it->end));
        }
    }
    return out;
}

CalendarEvent IcsFolderStore::Private::eventWithIdentifierLocked(const QString &identifier) const
{
    EventIdentifier id;
    if (!IcsEventIdentifier::parse(identifier, &id))
        return {};
    const auto found = seriesByKey.constFind(IcsEventIdentifier::make(id.calendarIdentifier, id.uid));
    if (found == seriesByKey.constEnd())
        return {};
    const Series &series = *found.value();
    if (id.recurrenceId.isEmpty()) {
        if (!series.data.hasMaster)
            return occurrenceEvent(series, 0);
        const auto [start, end] =
            instanceTimes(series.allDay, series.zone, series.startInstant, series.length, series.nominalDays);
        return makeEvent(series, -1, series.startInstant, start, end);
    }
    for (int i = 0; i < series.data.overrides.size(); ++i) {
        const IcsComponentData &o = series.data.overrides[i];
        if (o.recurrenceIdText == id.recurrenceId) {
            const auto &[start, end] = series.overrideTimes[size_t(i)];
            return makeEvent(series, i, IcsTimeRules::instantOf(o.recurrenceId), start, end);
        }
    }
    return {};
}
