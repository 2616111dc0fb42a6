#include "platform/ics/icsfolderstore.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/datapaths.h"
#include "core/foundation/mainthread.h"
#include "core/store/eventidentifier.h"
#include "platform/ics/icstimerules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kDay = 86400;
// Occurrences are indexed in blocks of UTC time, built when first asked for.
constexpr qint64 kBlockSeconds = 28 * kDay;
// Hostile rules (every second, no end) give at most this many instances per block.
constexpr int kMaxInstancesPerWindow = 2000;
// Windows of recurring series look back at most this far for long instances.
constexpr qint64 kMaxInstanceLength = 366 * kDay;
constexpr qint64 kSmallFileLimit = 4096;

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

QString readSmallText(const QString &path)
{
    QByteArray content;
    if (!AtomicFile::read(path, &content, kSmallFileLimit))
        return {};
    return QString::fromUtf8(content).section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

struct IcsFolderStore::Series
{
    QString key;
    QString calendarIdentifier;
    QString uid;
    QString path;
    IcsSeriesData data;
    quint64 revision = 0;

    // Derived for the process's current zone.
    bool recurring = false;
    bool allDay = false;
    QTimeZone zone;
    qint64 startInstant = 0;
    qint64 length = 0;       // exact seconds (timed)
    int nominalDays = 0;     // calendar days (DURATION, all-day length)
    qint64 maxLength = 0;    // bound on one instance's length
    qint64 untilInstant = LLONG_MAX;
    QSet<qint64> exceptions;                 // instants, or julian days for all-day
    QHash<qint64, int> overrideByOccurrence; // same keys
    std::vector<std::pair<qint64, qint64>> overrideTimes;
    std::vector<CalendarEvent> templates; // the series', then each override's

    qint64 occurrenceKey(qint64 instant) const
    {
        return allDay ? QDateTime::fromSecsSinceEpoch(instant).date().toJulianDay() : instant;
    }
};

struct IcsFolderStore::Block
{
    std::vector<Occurrence> items; // by start
    qint64 maxLength = 0;
};

namespace {

// Start and end instants of one instance starting at instant.
std::pair<qint64, qint64> instanceTimes(const IcsComponentData &c, bool allDay, const QTimeZone &zone,
                                        qint64 instant, qint64 length, int nominalDays)
{
    if (allDay) {
        const QDate first = QDateTime::fromSecsSinceEpoch(instant).date();
        const qint64 start = IcsTimeRules::instantOf(IcsTime::wallOf(first, QTime(0, 0)), IcsTimeRules::localZone());
        const qint64 next = IcsTimeRules::instantOf(IcsTime::wallOf(first.addDays(std::max(1, nominalDays)), QTime(0, 0)),
                                                    IcsTimeRules::localZone());
        return {start, std::max(start, next - 1)};
    }
    Q_UNUSED(c);
    if (nominalDays != 0) {
        const qint64 wall = IcsTimeRules::wallOf(instant, zone) + nominalDays * kDay;
        return {instant, std::max(instant, IcsTimeRules::instantOf(wall, zone) + length)};
    }
    return {instant, instant + length};
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up and scanning

QString IcsFolderStore::defaultRoot()
{
    return DataPaths::dataSubDir(QStringLiteral("calendars"));
}

IcsFolderStore::IcsFolderStore(const QStringList &roots, const Options &options, QObject *parent)
    : EventStore(parent), m_roots(roots), m_options(options)
{
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(100);
    connect(&m_announceTimer, &QTimer::timeout, this, [this] { announceChange(); });
    m_rescanTimer.setSingleShot(true);
    m_rescanTimer.setInterval(100);
    connect(&m_rescanTimer, &QTimer::timeout, this, [this] { scan(true); });
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!m_rescanTimer.isActive())
            m_rescanTimer.start();
    });
    if (m_options.createMissing) {
        for (const QString &root : std::as_const(m_roots))
            DataPaths::ensureUserOnlyDir(root);
    }
    scan(false);
    if (m_options.createMissing && ensureDefaultCalendar())
        scan(false);
}

IcsFolderStore::~IcsFolderStore() = default;

EventStore::Factory IcsFolderStore::factory(const QStringList &roots)
{
    return [roots] { return EventStore::adopt(new IcsFolderStore(roots)); };
}

void IcsFolderStore::setDefaultCalendarIdentifier(const QString &identifier)
{
    std::lock_guard lock(m_mutex);
    m_defaultCalendar = identifier;
}

void IcsFolderStore::setAnnounceDelay(int ms)
{
    m_announceTimer.setInterval(ms);
    m_rescanTimer.setInterval(ms);
}

QStringList IcsFolderStore::skippedFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_skipped;
}

bool IcsFolderStore::ensureDefaultCalendar()
{
    if (!m_folders.isEmpty() || m_roots.isEmpty())
        return false;
    // A first start without any calendar gets one local calendar, so that the
    // application works at once.
    const QString path = m_roots.constFirst() + QStringLiteral("/calendar");
    if (!DataPaths::ensureUserOnlyDir(path))
        return false;
    AtomicFile::write(path + QStringLiteral("/displayname"), "Calendar\n");
    return true;
}

IcsFolderStore::Stamp IcsFolderStore::stampOf(const QString &path)
{
    struct stat info;
    Stamp stamp;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.size = info.st_size;
    stamp.inode = info.st_ino;
    return stamp;
}

void IcsFolderStore::scan(bool announceChanges)
{
    std::lock_guard lock(m_mutex);
    bool changed = false;
    QList<Folder> folders;
    QStringList watched;
    bool readEverySource = true;
    for (const QString &rootPath : std::as_const(m_roots)) {
        const QString root = QFileInfo(rootPath).canonicalFilePath();
        if (root.isEmpty() || !QFileInfo(root).isReadable() || !QFileInfo(root).isExecutable()) {
            readEverySource = false;
            continue;
        }
        watched.append(root);
        QString sourceTitle = readSmallText(root + QStringLiteral("/displayname"));
        if (sourceTitle.isEmpty())
            sourceTitle = QFileInfo(root).fileName();
        const QFileInfoList dirs =
            QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &dir : dirs) {
            const QString path = dir.canonicalFilePath();
            if (path.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
                continue;
            const QString name = dir.fileName();
            QString readable = name;
            readable.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
            const QByteArray hash =
                QCryptographicHash::hash((root + QLatin1Char('/') + name).toUtf8(), QCryptographicHash::Sha1).toHex();
            const QString id = readable.left(40) + QLatin1Char('-') + QString::fromLatin1(hash.left(10));
            QString title = readSmallText(path + QStringLiteral("/displayname"));
            if (title.isEmpty())
                title = name;
            QString color = readSmallText(path + QStringLiteral("/color"));
            if (!QRegularExpression(QStringLiteral("^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$")).match(color).hasMatch())
                color.clear();
            Folder folder;
            const QFileInfo info(path);
            // Permission bits too: root may write anywhere, yet a read-only folder means read-only.
            const bool writable = info.isWritable()
                && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
            folder.calendar = EventCalendar(id, title, writable, color, sourceTitle);
            folder.path = path;
            folder.root = root;
            folders.append(folder);
            watched.append(path);
        }
    }
    if (folders.size() != m_folders.size())
        changed = true;
    for (qsizetype i = 0; !changed && i < folders.size(); ++i)
        changed = !(folders[i].calendar == m_folders[i].calendar) || folders[i].path != m_folders[i].path;
    m_folders = folders;
    if (changed)
        m_zoneKey.clear(); // calendar fields on every event

    QSet<QString> seen;
    for (const Folder &folder : std::as_const(m_folders)) {
        const QFileInfoList files = QDir(folder.path).entryInfoList({QStringLiteral("*.ics")},
                                                                    QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &file : files) {
            const QString path = folder.path + QLatin1Char('/') + file.fileName();
            seen.insert(path);
            if (m_staged.contains(path))
                continue;
            const Stamp stamp = stampOf(path);
            const auto known = m_files.constFind(path);
            if (known != m_files.constEnd() && known->onDisk && known->stamp == stamp
                && known->calendarIdentifier == folder.calendar.calendarIdentifier())
                continue;
            loadFile(path, folder.calendar.calendarIdentifier(), stamp);
            changed = true;
        }
    }
    m_readEverySource = readEverySource;
    const QStringList known = m_files.keys();
    for (const QString &path : known) {
        if (!seen.contains(path) && !m_staged.contains(path)) {
            dropFile(path);
            changed = true;
        }
    }
    const QStringList current = m_watcher->directories();
    QStringList added;
    for (const QString &path : std::as_const(watched)) {
        if (!current.contains(path))
            added.append(path);
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
    if (changed) {
        invalidateBlocksLocked();
        if (announceChanges)
            scheduleAnnouncement();
    }
}

void IcsFolderStore::loadFile(const QString &path, const QString &calendarIdentifier, const Stamp &stamp)
{
    FileEntry &entry = m_files[path];
    entry.path = path;
    entry.calendarIdentifier = calendarIdentifier;
    entry.stamp = stamp;
    entry.onDisk = true;
    entry.revision = m_nextRevision++;
    entry.text.clear();
    m_skipped.removeAll(path);
    QByteArray text;
    QString error;
    if (stamp.size > m_options.maxFileSize) {
        error = QStringLiteral("larger than %1 bytes").arg(m_options.maxFileSize);
    } else if (!AtomicFile::read(path, &text, m_options.maxFileSize, &error)) {
        text.clear();
    }
    QList<IcsSeriesData> parsed;
    if (error.isEmpty() && IcsAdapter::parse(text, &parsed, &error))
        entry.text = text;
    indexText(entry, &parsed);
    if (!error.isEmpty()) {
        qWarning("Skipping calendar file %s: %s", qPrintable(path), qPrintable(error));
        m_skipped.append(path);
    }
}

void IcsFolderStore::indexText(FileEntry &entry, const QList<IcsSeriesData> *alreadyParsed)
{
    // Kept alive until the occurrence blocks no longer point at them.
    QList<std::shared_ptr<Series>> removed;
    for (const QString &key : std::as_const(entry.seriesKeys))
        removed.append(m_series.take(key));
    entry.seriesKeys.clear();
    QList<IcsSeriesData> parsed;
    if (alreadyParsed)
        parsed = *alreadyParsed;
    else if (!entry.text.isEmpty() && !IcsAdapter::parse(entry.text, &parsed, nullptr))
        parsed.clear();
    for (const IcsSeriesData &data : std::as_const(parsed)) {
        const QString key = EventIdentifier::make(entry.calendarIdentifier, data.uid);
        if (m_series.contains(key)) {
            qWarning("Calendar file %s repeats the event %s of another file; ignored", qPrintable(entry.path),
                     qPrintable(data.uid));
            continue;
        }
        auto series = std::make_shared<Series>();
        series->key = key;
        series->calendarIdentifier = entry.calendarIdentifier;
        series->uid = data.uid;
        series->path = entry.path;
        series->data = data;
        series->revision = entry.revision;
        m_series.insert(key, series);
        entry.seriesKeys.append(key);
    }
    QList<std::shared_ptr<Series>> added;
    for (const QString &key : std::as_const(entry.seriesKeys))
        added.append(m_series.value(key));
    updateBlocks(removed, added);
}

void IcsFolderStore::updateBlocks(const QList<std::shared_ptr<Series>> &removed,
                                  const QList<std::shared_ptr<Series>> &added)
{
    if (m_blocks.isEmpty() || IcsTimeRules::localZoneKey() != m_zoneKey) {
        m_blocks.clear();
        m_underived += added;
        return;
    }
    // One file changed: its occurrences are swapped in the blocks already built.
    for (const std::shared_ptr<Series> &series : added)
        deriveSeries(*series);
    QSet<const Series *> gone;
    for (const std::shared_ptr<Series> &series : removed)
        gone.insert(series.get());
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        Block &b = *it.value();
        const qint64 from = it.key() * kBlockSeconds;
        b.items.erase(std::remove_if(b.items.begin(), b.items.end(),
                                     [&](const Occurrence &item) { return gone.contains(item.series); }),
                      b.items.end());
        for (const std::shared_ptr<Series> &series : added)
            expandSeries(*series, from, from + kBlockSeconds - 1, &b.items);
        std::sort(b.items.begin(), b.items.end(),
                  [](const Occurrence &a, const Occurrence &c) { return a.start < c.start; });
        b.maxLength = 0;
        for (const Occurrence &item : b.items)
            b.maxLength = std::max(b.maxLength, item.end - item.start);
    }
}

void IcsFolderStore::dropFile(const QString &path)
{
    const auto found = m_files.find(path);
    if (found == m_files.end())
        return;
    QList<std::shared_ptr<Series>> removed;
    for (const QString &key : std::as_const(found->seriesKeys))
        removed.append(m_series.take(key));
    m_files.erase(found);
    updateBlocks(removed, {});
    m_skipped.removeAll(path);
}

bool IcsFolderStore::isInsideRoot(const QString &path, const QString &calendarIdentifier) const
{
    const Folder *owner = folder(calendarIdentifier);
    if (!owner)
        return false;
    const QFileInfo info(path);
    const QString dir = QFileInfo(info.path()).canonicalFilePath();
    return dir == owner->path && owner->path.startsWith(owner->root + QLatin1Char('/'))
        && !info.fileName().startsWith(QLatin1Char('.')) && !info.isSymLink();
}

const IcsFolderStore::Folder *IcsFolderStore::folder(const QString &calendarIdentifier) const
{
    for (const Folder &folder : m_folders) {
        if (folder.calendar.calendarIdentifier() == calendarIdentifier)
            return &folder;
    }
    return nullptr;
}

void IcsFolderStore::refreshSourcesIfNecessary()
{
    scan(true);
}

void IcsFolderStore::scheduleAnnouncement()
{
    if (!MainThread::isCurrent()) {
        QMetaObject::invokeMethod(this, [this] { scheduleAnnouncement(); }, Qt::QueuedConnection);
        return;
    }
    if (!m_announceTimer.isActive())
        m_announceTimer.start();
}

void IcsFolderStore::invalidateBlocksLocked()
{
    m_blocks.clear();
}

// ---------------------------------------------------------------------------
// Access and calendars

void IcsFolderStore::requestAccessToEntityType(EntityType, AccessCompletion completion)
{
    const bool granted = !m_roots.isEmpty() && QFileInfo(m_roots.constFirst()).isReadable();
    MainThread::later([completion, granted] {
        if (completion)
            completion(granted, {});
    });
}

QList<EventCalendar> IcsFolderStore::calendarsForEntityType(EntityType entityType) const
{
    if (entityType != EntityTypeEvent)
        return {};
    std::lock_guard lock(m_mutex);
    QList<EventCalendar> calendars;
    for (const Folder &folder : m_folders)
        calendars.append(folder.calendar);
    return calendars;
}

EventCalendar IcsFolderStore::defaultCalendarForNewEvents() const
{
    std::lock_guard lock(m_mutex);
    if (const Folder *configured = folder(m_defaultCalendar)) {
        if (configured->calendar.allowsContentModifications())
            return configured->calendar;
    }
    for (const Folder &folder : m_folders) {
        if (folder.calendar.allowsContentModifications())
            return folder.calendar;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Queries

void IcsFolderStore::ensureZoneCurrent() const
{
    const QByteArray key = IcsTimeRules::localZoneKey();
    if (key != m_zoneKey) {
        m_zoneKey = key;
        m_blocks.clear();
        m_localTimes.clear();
        m_underived = m_series.values();
    }
    for (const std::shared_ptr<Series> &series : std::as_const(m_underived))
        deriveSeries(*series);
    m_underived.clear();
}

void IcsFolderStore::deriveSeries(Series &s) const
{
    const IcsComponentData &m = s.data.master;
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
        s.overrideTimes.push_back(instanceTimes(o, allDay, IcsTimeRules::zoneOf(o.start), start, length, days));
    }
    s.templates.clear();
    s.templates.push_back(makeTemplate(s, -1));
    for (int i = 0; i < s.data.overrides.size(); ++i)
        s.templates.push_back(makeTemplate(s, i));
}

void IcsFolderStore::expandSeries(const Series &s, qint64 from, qint64 to, std::vector<Occurrence> *out) const
{
    const IcsComponentData &m = s.data.master;
    auto overlaps = [&](qint64 start, qint64 end) { return start <= to && end >= from; };
    if (s.data.hasMaster) {
        QList<qint64> instants;
        if (s.recurring) {
            const QTimeZone &zone = s.allDay ? IcsTimeRules::localZone() : s.zone;
            const qint64 fromWall = IcsTimeRules::wallOf(from - s.maxLength, zone) - 2 * kDay;
            const qint64 toWall = IcsTimeRules::wallOf(to, zone) + 2 * kDay;
            QList<qint64> walls;
            if (m.start.wall >= fromWall && m.start.wall <= toWall)
                walls.append(m.start.wall); // the start is always the first instance
            for (const QByteArray &rule : m.ruleTexts)
                walls += IcsAdapter::expandRule(rule, m.start, fromWall, toWall, kMaxInstancesPerWindow);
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
            const auto [start, end] = instanceTimes(m, s.allDay, s.zone, instant, s.length, s.nominalDays);
            if (overlaps(start, end))
                out->push_back({start, end, &s, -1, instant});
        }
    }
    // Every override shows at its own time, whether or not the rule still
    // makes the instance it replaces.
    for (int i = 0; i < s.data.overrides.size(); ++i) {
        const auto &[start, end] = s.overrideTimes[size_t(i)];
        if (overlaps(start, end))
            out->push_back({start, end, &s, i, IcsTimeRules::instantOf(s.data.overrides[i].recurrenceId)});
    }
}

const IcsFolderStore::Block &IcsFolderStore::block(qint64 index) const
{
    auto found = m_blocks.constFind(index);
    if (found != m_blocks.constEnd())
        return *found.value();
    auto built = std::make_shared<Block>();
    const qint64 from = index * kBlockSeconds;
    const qint64 to = from + kBlockSeconds - 1;
    for (const std::shared_ptr<Series> &series : m_series)
        expandSeries(*series, from, to, &built->items);
    std::sort(built->items.begin(), built->items.end(),
              [](const Occurrence &a, const Occurrence &b) { return a.start < b.start; });
    for (const Occurrence &item : built->items)
        built->maxLength = std::max(built->maxLength, item.end - item.start);
    m_blocks.insert(index, built);
    return *built;
}

CalendarEvent IcsFolderStore::makeTemplate(const Series &series, int overrideIndex) const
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
    state.storeInstance = instanceId();
    state.calendarItemIdentifier = series.uid;
    state.eventIdentifier = EventIdentifier::make(series.calendarIdentifier, series.uid,
                                                  overrideIndex < 0 ? QString() : c.recurrenceIdText);
    state.detached = overrideIndex >= 0;
    state.hasAttendees = c.hasAttendees;
    state.revision = series.revision;
    event.setStoreState(state);
    return event;
}

CalendarEvent IcsFolderStore::makeEvent(const Series &series, int overrideIndex, qint64 occurrence, qint64 start,
                                        qint64 end) const
{
    CalendarEvent event = series.templates[size_t(overrideIndex + 1)];
    event.setStartDate(localDateTime(start));
    event.setEndDate(localDateTime(end));
    CalendarEvent::StoreState state = event.storeState();
    state.occurrenceDate = localDateTime(occurrence);
    event.setStoreState(state);
    return event;
}

QDateTime IcsFolderStore::localDateTime(qint64 secs) const
{
    // Local times are dear (the C library may read the zone file for each),
    // and the same starts come back query after query.
    const auto found = m_localTimes.constFind(secs);
    if (found != m_localTimes.constEnd())
        return found.value();
    if (m_localTimes.size() > 200000)
        m_localTimes.clear();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
    m_localTimes.insert(secs, local);
    return local;
}

CalendarEvent IcsFolderStore::occurrenceEvent(const Series &series, qint64 occurrence) const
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
    const auto [start, end] =
        instanceTimes(series.data.master, series.allDay, series.zone, occurrence, series.length, series.nominalDays);
    return makeEvent(series, -1, occurrence, start, end);
}

QList<CalendarEvent> IcsFolderStore::occurrencesLocked(const QDateTime &fromDate, const QDateTime &toDate,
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
    const qint64 firstBlock = floorDiv(from, kBlockSeconds);
    const qint64 lastBlock = floorDiv(to, kBlockSeconds);
    for (qint64 index = firstBlock; index <= lastBlock; ++index) {
        const Block &b = block(index);
        auto it = std::lower_bound(b.items.begin(), b.items.end(), from - b.maxLength,
                                   [](const Occurrence &item, qint64 value) { return item.start < value; });
        for (; it != b.items.end() && it->start <= to; ++it) {
            if (it->end < from)
                continue;
            // An occurrence in several blocks is taken from the first one asked.
            if (std::max(floorDiv(it->start, kBlockSeconds), firstBlock) != index)
                continue;
            if (calendars && !wanted.contains(it->series->calendarIdentifier))
                continue;
            out.append(makeEvent(*it->series, it->overrideIndex, it->occurrence, it->start, it->end));
        }
    }
    return out;
}

QList<CalendarEvent> IcsFolderStore::eventsMatchingPredicate(const EventPredicate &predicate) const
{
    std::lock_guard lock(m_mutex);
    return occurrencesLocked(predicate.startDate, predicate.endDate, predicate.calendars);
}

CalendarEvent IcsFolderStore::eventWithIdentifier(const QString &identifier) const
{
    std::lock_guard lock(m_mutex);
    ensureZoneCurrent();
    EventIdentifier id;
    if (!EventIdentifier::parse(identifier, &id))
        return {};
    const auto found = m_series.constFind(EventIdentifier::make(id.calendarIdentifier, id.uid));
    if (found == m_series.constEnd())
        return {};
    const Series &series = *found.value();
    if (id.recurrenceId.isEmpty()) {
        if (!series.data.hasMaster)
            return occurrenceEvent(series, 0);
        const auto [start, end] = instanceTimes(series.data.master, series.allDay, series.zone, series.startInstant,
                                                series.length, series.nominalDays);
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

// ---------------------------------------------------------------------------
// Saving

bool IcsFolderStore::fail(StoreError *error, StoreError::Code code, const QString &detail) const
{
    if (error)
        *error = StoreError::make(code, detail);
    return false;
}

bool IcsFolderStore::checkBinding(const CalendarEvent &event, StoreError *error) const
{
    // Events of an earlier store instance, or read before another program
    // changed their file, are stale.
    if (event.storeState().storeInstance != instanceId())
        return fail(error, StoreError::StaleData);
    if (event.eventIdentifier().isEmpty())
        return true;
    EventIdentifier id;
    if (!EventIdentifier::parse(event.eventIdentifier(), &id))
        return fail(error, StoreError::StaleData);
    const auto found = m_series.constFind(EventIdentifier::make(id.calendarIdentifier, id.uid));
    if (found == m_series.constEnd())
        return fail(error, StoreError::StaleData);
    const quint64 revision = event.storeState().revision;
    const Series &series = *found.value();
    if (series.revision != revision && !m_lineage.value(series.path).contains(revision))
        return fail(error, StoreError::StaleData);
    return true;
}

QString IcsFolderStore::newFilePath(const QString &calendarIdentifier) const
{
    const Folder *owner = folder(calendarIdentifier);
    if (!owner)
        return {};
    // Names are ours, never taken from the event.
    for (;;) {
        const QString path = owner->path + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
            + QStringLiteral(".ics");
        if (!m_files.contains(path) && !QFileInfo::exists(path))
            return path;
    }
}

void IcsFolderStore::stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text)
{
    if (!m_staged.contains(path)) {
        Staged staged;
        const auto known = m_files.constFind(path);
        staged.existed = known != m_files.constEnd() && known->onDisk;
        staged.base = staged.existed ? known->stamp : Stamp();
        staged.calendarIdentifier = calendarIdentifier;
        m_staged.insert(path, staged);
    }
    m_staged[path].text = text;
    FileEntry &entry = m_files[path];
    if (entry.path.isEmpty()) {
        entry.path = path;
        entry.revision = m_nextRevision++;
    }
    entry.calendarIdentifier = calendarIdentifier;
    entry.text = text;
    indexText(entry);
    ensureZoneCurrent();
}

IcsTime IcsFolderStore::timeFor(const QDateTime &instant, const IcsTime &like) const
{
    const qint64 secs = instant.toSecsSinceEpoch();
    switch (like.kind) {
    case IcsTime::Utc:
        return IcsTime::fromWall(IcsTime::Utc, secs);
    case IcsTime::Zoned: {
        const QTimeZone zone = IcsTimeRules::zoneForId(like.tzid);
        if (zone.isValid())
            return IcsTime::fromWall(IcsTime::Zoned, IcsTimeRules::wallOf(secs, zone), like.tzid);
        return IcsTime::fromWall(IcsTime::Floating, IcsTimeRules::wallOf(secs, IcsTimeRules::localZone()));
    }
    case IcsTime::Date:
        return IcsTime::fromWall(IcsTime::Date, IcsTime::wallOf(instant.toLocalTime().date(), QTime(0, 0)));
    default:
        return IcsTime::fromWall(IcsTime::Floating, IcsTimeRules::wallOf(secs, IcsTimeRules::localZone()));
    }
}

IcsTime IcsFolderStore::recurrenceIdFor(const Series &series, qint64 occurrence) const
{
    return timeFor(QDateTime::fromSecsSinceEpoch(occurrence), series.data.master.start);
}

IcsChanges IcsFolderStore::changesFor(const CalendarEvent &event, const CalendarEvent &stored,
                                      const IcsComponentData &component, bool full) const
{
    IcsChanges changes;
    if (full || event.title() != stored.title())
        changes.summary = event.title();
    if (full || event.notes() != stored.notes())
        changes.description = event.notes();
    if (full || event.location() != stored.location())
        changes.location = event.location();
    if (full || event.url() != stored.url())
        changes.url = event.url().toString();
    const bool zoneChanged = event.timeZone() != stored.timeZone();
    if (full || event.isAllDay() != stored.isAllDay() || event.startDate() != stored.startDate()
        || event.endDate() != stored.endDate() || zoneChanged) {
        if (event.isAllDay()) {
            const QDate first = event.startDate().toLocalTime().date();
            const QDate last = std::max(first, event.endDate().toLocalTime().date());
            changes.start = IcsTime::fromWall(IcsTime::Date, IcsTime::wallOf(first, QTime(0, 0)));
            changes.end = IcsTime::fromWall(IcsTime::Date, IcsTime::wallOf(last.addDays(1), QTime(0, 0)));
        } else {
            IcsTime like = component.start;
            if (!like.isValid() || like.isDate() || (zoneChanged && event.timeZone().isValid())) {
                const QTimeZone zone = event.timeZone().isValid() ? event.timeZone() : QTimeZone::systemTimeZone();
                const QString id = QString::fromUtf8(zone.id());
                if (zone == QTimeZone::utc() || id == QLatin1String("UTC"))
                    like = IcsTime::fromWall(IcsTime::Utc, 0);
                else if (id.isEmpty())
                    like = IcsTime::fromWall(IcsTime::Floating, 0);
                else
                    like = IcsTime::fromWall(IcsTime::Zoned, 0, id);
            }
            changes.start = timeFor(event.startDate(), like);
            changes.end = timeFor(event.endDate(), like);
        }
    }
    if (full || event.availability() != stored.availability())
        changes.transparent = event.availability() == CalendarEvent::Free;
    if (full || event.alarms() != stored.alarms())
        changes.alarms = event.alarms();
    return changes;
}

IcsTime IcsFolderStore::untilBefore(const Series &series, qint64 occurrence) const
{
    // The last moment before the occurrence, in the form UNTIL takes for the
    // series' start: a date, a floating time, or UTC.
    const IcsTime at = recurrenceIdFor(series, occurrence);
    if (at.isDate())
        return IcsTime::fromWall(IcsTime::Date, at.wall - kDay);
    if (at.kind == IcsTime::Floating)
        return IcsTime::fromWall(IcsTime::Floating, at.wall - 1);
    return IcsTime::fromWall(IcsTime::Utc, occurrence - 1);
}

int IcsFolderStore::instancesBefore(const Series &series, qint64 occurrence) const
{
    const IcsComponentData &m = series.data.master;
    if (m.ruleTexts.isEmpty())
        return 0;
    const qint64 wall = IcsTimeRules::wallOf(occurrence, series.allDay ? IcsTimeRules::localZone() : series.zone);
    return int(IcsAdapter::expandRule(m.ruleTexts.constFirst(), m.start, m.start.wall, wall - 1, 1000000).size());
}

QStringList IcsFolderStore::overridesFrom(const Series &series, qint64 occurrence) const
{
    QStringList texts;
    for (const IcsComponentData &o : series.data.overrides) {
        if (IcsTimeRules::instantOf(o.recurrenceId) >= occurrence)
            texts.append(o.recurrenceIdText);
    }
    return texts;
}

namespace {

void normaliseAllDay(CalendarEvent &event)
{
    if (!event.isAllDay() || !event.startDate().isValid())
        return;
    const QDate first = event.startDate().toLocalTime().date();
    QDate last = event.endDate().isValid() ? event.endDate().toLocalTime().date() : first;
    if (last < first)
        last = first;
    event.setStartDate(first.startOfDay());
    event.setEndDate(QDateTime(last, QTime(23, 59, 59)));
}

} // namespace

bool IcsFolderStore::saveEvent(CalendarEvent &event, EventSpan span, bool commitNow, StoreError *error)
{
    {
        std::lock_guard lock(m_mutex);
        ensureZoneCurrent();
        if (!saveLocked(event, span, error))
            return false;
    }
    return commitNow ? commit(error) : true;
}

bool IcsFolderStore::saveLocked(CalendarEvent &event, EventSpan span, StoreError *error)
{
    if (event.isNull())
        return fail(error, StoreError::NoCalendar);
    if (!checkBinding(event, error))
        return false;
    const Folder *target = folder(event.calendar().calendarIdentifier());
    if (!target)
        return fail(error, StoreError::NoCalendar);
    if (!target->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    normaliseAllDay(event);
    if (!event.startDate().isValid() || !event.endDate().isValid() || event.endDate() < event.startDate())
        return fail(error, StoreError::DatesInverted);
    const QString targetId = target->calendar.calendarIdentifier();

    if (event.eventIdentifier().isEmpty()) {
        const QString uid = newUid();
        IcsChanges fields = changesFor(event, CalendarEvent(), IcsComponentData(), true);
        if (event.hasRecurrenceRules())
            fields.rules = event.recurrenceRules();
        const QString path = newFilePath(targetId);
        stage(path, targetId, IcsAdapter::createFile(uid, fields));
        const auto created = m_series.constFind(EventIdentifier::make(targetId, uid));
        if (created == m_series.constEnd())
            return fail(error, StoreError::IoFailure, QStringLiteral("the new event could not be written"));
        event = occurrenceEvent(**created, (*created)->startInstant);
        return true;
    }

    EventIdentifier id;
    EventIdentifier::parse(event.eventIdentifier(), &id);
    std::shared_ptr<Series> series = m_series.value(EventIdentifier::make(id.calendarIdentifier, id.uid));
    const Folder *origin = folder(series->calendarIdentifier);
    if (!origin || !origin->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    const qint64 occurrence = event.occurrenceDate().isValid() ? event.occurrenceDate().toSecsSinceEpoch()
                                                               : series->startInstant;
    const CalendarEvent stored = event.isDetached()
        ? eventWithIdentifier(event.eventIdentifier())
        : occurrenceEvent(*series, occurrence);
    const QString uid = series->uid;
    QString path = series->path;
    QByteArray text = m_files.value(path).text;

    if (series->calendarIdentifier != targetId) {
        // Moving to another calendar moves the whole file of the series.
        // A file of this series alone moves whole; a shared one gives up its part.
        const bool alone = m_files.value(path).seriesKeys.size() == 1;
        const QByteArray moved = alone ? text : IcsAdapter::extractSeries(text, uid);
        const QString newPath = newFilePath(targetId);
        stage(path, series->calendarIdentifier, alone ? QByteArray() : IcsAdapter::removeSeries(text, uid));
        stage(newPath, targetId, moved);
        series = m_series.value(EventIdentifier::make(targetId, uid));
        if (!series)
            return fail(error, StoreError::IoFailure, QStringLiteral("the event could not be moved"));
        path = newPath;
        text = moved;
    }

    const IcsComponentData &master = series->data.master;
    const bool rulesChanged = event.recurrenceRules() != stored.recurrenceRules();
    bool ok = false;
    qint64 resultOccurrence = occurrence;
    QString resultKey = series->key;
    QString resultRid;

    if (!series->recurring || !series->data.hasMaster) {
        if (event.isDetached()) {
            const CalendarEvent current = eventWithIdentifier(event.eventIdentifier());
            const auto index = series->overrideByOccurrence.value(series->occurrenceKey(occurrence), -1);
            const IcsComponentData component = index >= 0 ? series->data.overrides[index] : master;
            ok = IcsAdapter::writeOverride(&text, uid, recurrenceIdFor(*series, occurrence),
                                           component.recurrenceIdText, changesFor(event, current, component, false));
            resultRid = component.recurrenceIdText;
        } else {
            IcsChanges changes = changesFor(event, stored, master, false);
            if (rulesChanged)
                changes.rules = event.recurrenceRules();
            ok = IcsAdapter::updateMaster(&text, uid, changes, 0);
            resultOccurrence = event.startDate().toSecsSinceEpoch();
        }
        if (ok)
            stage(path, series->calendarIdentifier, text);
    } else if (span == EventSpan::ThisEvent) {
        const QDate newDay = event.startDate().toLocalTime().date();
        if (newDay != stored.startDate().toLocalTime().date()) {
            // Onto the day of another occurrence of the same series: refused.
            std::vector<Occurrence> sameDay;
            expandSeries(*series, newDay.startOfDay().toSecsSinceEpoch(),
                         QDateTime(newDay, QTime(23, 59, 59)).toSecsSinceEpoch(), &sameDay);
            for (const Occurrence &other : sameDay) {
                if (other.occurrence != occurrence
                    && QDateTime::fromSecsSinceEpoch(other.start).date() == newDay)
                    return fail(error, StoreError::OccurrenceCollision);
            }
        }
        const int index = series->overrideByOccurrence.value(series->occurrenceKey(occurrence), -1);
        const IcsComponentData component = index >= 0 ? series->data.overrides[index] : master;
        const IcsTime rid = index >= 0 ? component.recurrenceId : recurrenceIdFor(*series, occurrence);
        ok = IcsAdapter::writeOverride(&text, uid, rid, index >= 0 ? component.recurrenceIdText : QString(),
                                       changesFor(event, stored, component, index < 0));
        if (ok) {
            stage(path, series->calendarIdentifier, text);
            const std::shared_ptr<Series> fresh = m_series.value(series->key);
            const int now = fresh ? fresh->overrideByOccurrence.value(fresh->occurrenceKey(occurrence), -1) : -1;
            if (now >= 0)
                resultRid = fresh->data.overrides[now].recurrenceIdText;
        }
    } else if (occurrence == series->startInstant) {
        IcsChanges changes = changesFor(event, stored, master, false);
        if (rulesChanged)
            changes.rules = event.recurrenceRules();
        const qint64 shift = stored.startDate().secsTo(event.startDate());
        ok = IcsAdapter::updateMaster(&text, uid, changes, shift);
        resultOccurrence = event.startDate().toSecsSinceEpoch();
        if (ok)
            stage(path, series->calendarIdentifier, text);
    } else {
        // This and the following occurrences: the old series ends before this
        // one, the rest becomes a series of its own.
        const bool counted = !master.ruleTexts.isEmpty() && IcsAdapter::ruleCount(master.ruleTexts.constFirst()) > 0;
        const int before = counted ? instancesBefore(*series, occurrence) : 0;
        const int total = counted ? IcsAdapter::ruleCount(master.ruleTexts.constFirst()) : 0;
        const IcsTime until = untilBefore(*series, occurrence);
        const QStringList later = overridesFrom(*series, occurrence);
        QByteArray old = text;
        ok = IcsAdapter::endSeries(&old, uid, until, counted ? std::max(1, before) : 0, later);
        IcsChanges changes = changesFor(event, stored, master, true);
        if (rulesChanged)
            changes.rules = event.recurrenceRules();
        const QString restUid = newUid();
        const QByteArray rest = IcsAdapter::splitOff(text, uid, restUid, changes,
                                                     counted && !rulesChanged ? std::max(1, total - before) : 0, later,
                                                     stored.startDate().secsTo(event.startDate()));
        if (ok && !rest.isEmpty()) {
            stage(path, series->calendarIdentifier, old);
            const QString restPath = newFilePath(series->calendarIdentifier);
            stage(restPath, series->calendarIdentifier, rest);
            resultKey = EventIdentifier::make(series->calendarIdentifier, restUid);
            resultOccurrence = -1;
        } else {
            ok = false;
        }
    }
    if (!ok)
        return fail(error, StoreError::IoFailure, QStringLiteral("the calendar file could not be changed"));

    const std::shared_ptr<Series> result = m_series.value(resultKey);
    if (!result)
        return true;
    if (!resultRid.isEmpty())
        event = eventWithIdentifier(EventIdentifier::make(result->calendarIdentifier, result->uid, resultRid));
    else
        event = occurrenceEvent(*result, resultOccurrence < 0 ? result->startInstant : resultOccurrence);
    return true;
}

bool IcsFolderStore::removeEvent(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    {
        std::lock_guard lock(m_mutex);
        ensureZoneCurrent();
        if (!removeLocked(event, span, error))
            return false;
    }
    return commit(error);
}

bool IcsFolderStore::removeLocked(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    if (event.isNull() || event.eventIdentifier().isEmpty())
        return fail(error, StoreError::NoCalendar);
    if (!checkBinding(event, error))
        return false;
    EventIdentifier id;
    EventIdentifier::parse(event.eventIdentifier(), &id);
    const std::shared_ptr<Series> series = m_series.value(EventIdentifier::make(id.calendarIdentifier, id.uid));
    const Folder *owner = folder(series->calendarIdentifier);
    if (!owner || !owner->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    const qint64 occurrence = event.occurrenceDate().isValid() ? event.occurrenceDate().toSecsSinceEpoch()
                                                               : series->startInstant;
    QByteArray text = m_files.value(series->path).text;
    bool ok = true;
    if (!series->recurring || !series->data.hasMaster
        || (span == EventSpan::FutureEvents && occurrence <= series->startInstant)) {
        text = IcsAdapter::removeSeries(text, series->uid);
    } else if (span == EventSpan::ThisEvent) {
        QStringList drop;
        const int index = series->overrideByOccurrence.value(series->occurrenceKey(occurrence), -1);
        if (index >= 0)
            drop.append(series->data.overrides[index].recurrenceIdText);
        ok = IcsAdapter::addExceptionDate(&text, series->uid, recurrenceIdFor(*series, occurrence), drop);
    } else {
        const IcsTime until = untilBefore(*series, occurrence);
        ok = IcsAdapter::endSeries(&text, series->uid, until, 0, overridesFrom(*series, occurrence));
    }
    if (!ok)
        return fail(error, StoreError::IoFailure, QStringLiteral("the calendar file could not be changed"));
    stage(series->path, series->calendarIdentifier, text);
    return true;
}

bool IcsFolderStore::writeFile(const QString &path, const Staged &staged, QString *error)
{
    if (!isInsideRoot(path, staged.calendarIdentifier)) {
        *error = QStringLiteral("%1 is outside the calendar folders").arg(path);
        return false;
    }
    if (staged.text.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            *error = QStringLiteral("cannot remove %1").arg(path);
            return false;
        }
        return true;
    }
    if (staged.existed)
        return AtomicFile::write(path, staged.text, error);
    // A new file: written beside, flushed to disk, then linked under its name,
    // which fails rather than replace a file that appeared meanwhile.
    const QString temporary = QFileInfo(path).path() + QStringLiteral("/.plovik-")
        + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = file.write(staged.text) == staged.text.size() && file.flush() && ::fsync(file.handle()) == 0;
    const QString writeError = file.errorString();
    file.close();
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    const bool linked = written && ::link(from.constData(), to.constData()) == 0;
    const int linkErrno = errno;
    ::unlink(from.constData());
    if (!written) {
        *error = writeError;
        return false;
    }
    if (!linked) {
        *error = QString::fromLocal8Bit(strerror(linkErrno));
        return false;
    }
    return true;
}

bool IcsFolderStore::commit(StoreError *error)
{
    std::lock_guard lock(m_mutex);
    if (m_staged.isEmpty())
        return true;
    for (auto it = m_staged.constBegin(); it != m_staged.constEnd(); ++it) {
        const Stamp now = stampOf(it.key());
        const bool changedOnDisk = it->existed ? !(now == it->base) : now.size >= 0;
        if (changedOnDisk)
            return fail(error, StoreError::StaleData);
    }
    const QStringList paths = m_staged.keys();
    for (const QString &path : paths) {
        const Staged staged = m_staged.value(path);
        QString reason;
        if (!writeFile(path, staged, &reason)) {
            qWarning("Cannot write calendar file %s: %s", qPrintable(path), qPrintable(reason));
            return fail(error, StoreError::IoFailure, reason);
        }
        m_staged.remove(path);
        if (staged.text.isEmpty()) {
            dropFile(path);
            m_lineage.remove(path);
            continue;
        }
        FileEntry &entry = m_files[path];
        m_lineage[path].append(entry.revision);
        entry.revision = m_nextRevision++;
        entry.stamp = stampOf(path);
        entry.onDisk = true;
        for (const QString &key : std::as_const(entry.seriesKeys)) {
            if (const std::shared_ptr<Series> series = m_series.value(key)) {
                series->revision = entry.revision;
                m_underived.append(series);
            }
        }
    }
    scheduleAnnouncement();
    return true;
}

void IcsFolderStore::reset()
{
    std::lock_guard lock(m_mutex);
    const QHash<QString, Staged> staged = m_staged;
    m_staged.clear();
    for (auto it = staged.constBegin(); it != staged.constEnd(); ++it) {
        dropFile(it.key());
        if (it->existed)
            loadFile(it.key(), it->calendarIdentifier, stampOf(it.key()));
    }
    invalidateBlocksLocked();
}
