#include "platform/ics/icsfolderstoreprivate.h"

#include "core/foundation/atomicfile.h"
#include "core/foundation/clock.h"
#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icsfileio.h"
#include "platform/ics/icstimerules.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <climits>

#include <cerrno>
#include <cstring>

namespace {

using namespace IcsStore;

QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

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

// What a save of a stored event works on, and what it gives back.
struct IcsFolderStore::Private::SaveTarget
{
    SaveTarget(CalendarEvent &event, std::shared_ptr<Series> series) : event(event), series(std::move(series)) {}

    CalendarEvent &event;
    std::shared_ptr<Series> series;
    qint64 occurrence = 0;
    CalendarEvent stored; // the occurrence as the store has it
    QString path;
    QByteArray text;

    // The event handed back: this series and occurrence (-1: its first), or
    // the detached occurrence of this RECURRENCE-ID text.
    QString resultKey;
    qint64 resultOccurrence = 0;
    QString resultRid;

    bool rulesChanged() const { return event.recurrenceRules() != stored.recurrenceRules(); }
};

bool IcsFolderStore::Private::fail(StoreError *error, StoreError::Code code, const QString &detail) const
{
    if (error)
        *error = StoreError::make(code, detail);
    return false;
}

bool IcsFolderStore::Private::checkBinding(const CalendarEvent &event, StoreError *error) const
{
    // Events of an earlier store instance, or read before another program
    // changed their file, are stale.
    if (event.storeState().storeInstance != q->instanceId())
        return fail(error, StoreError::StaleData);
    if (event.eventIdentifier().isEmpty())
        return true;
    EventIdentifier id;
    if (!IcsEventIdentifier::parse(event.eventIdentifier(), &id))
        return fail(error, StoreError::StaleData);
    const auto found = seriesByKey.constFind(IcsEventIdentifier::make(id.calendarIdentifier, id.uid));
    if (found == seriesByKey.constEnd())
        return fail(error, StoreError::StaleData);
    const quint64 revision = event.storeState().revision;
    const Series &series = *found.value();
    if (series.revision != revision && !lineage.value(series.path).contains(revision))
        return fail(error, StoreError::StaleData);
    return true;
}

QString IcsFolderStore::Private::newFilePath(const QString &calendarIdentifier) const
{
    const Folder *owner = folder(calendarIdentifier);
    if (!owner)
        return {};
    // Names are ours, never taken from the event.
    for (;;) {
        const QString path = owner->path + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
            + QStringLiteral(".ics");
        if (!files.contains(path) && !QFileInfo::exists(path))
            return path;
    }
}

void IcsFolderStore::Private::stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text)
{
    if (!pending.contains(path)) {
        Staged staged;
        const auto known = files.constFind(path);
        staged.existed = known != files.constEnd() && known->onDisk;
        staged.base = staged.existed ? known->stamp : Stamp();
        staged.calendarIdentifier = calendarIdentifier;
        pending.insert(path, staged);
    }
    pending[path].text = text;
    FileEntry &entry = files[path];
    if (entry.path.isEmpty()) {
        entry.path = path;
        entry.revision = nextRevision++;
        orderedPathsValid = false;
    }
    entry.calendarIdentifier = calendarIdentifier;
    indexText(entry);
    ensureZoneCurrent();
}

IcsTime IcsFolderStore::Private::writtenZoneOf(const QTimeZone &zone)
{
    const QString id = QString::fromUtf8(zone.id());
    if (id.isEmpty())
        return IcsTime::fromWall(IcsTime::Floating, 0);
    // UTC under another name (Etc/UTC, GMT...) is written as UTC, and so is a
    // zone no VTIMEZONE can describe: every program reads the same instant.
    const QDateTime now = Clock::now();
    const bool utcByAnotherName = zone.offsetFromUtc(now) == 0 && !zone.hasDaylightTime()
        && !zone.previousTransition(now).atUtc.isValid() && !zone.nextTransition(now).atUtc.isValid();
    if (zone == QTimeZone::utc() || utcByAnotherName || !IcsAdapter::describesZone(id))
        return IcsTime::fromWall(IcsTime::Utc, 0);
    return IcsTime::fromWall(IcsTime::Zoned, 0, id);
}

IcsTime IcsFolderStore::Private::timeFor(const QDateTime &instant, const IcsTime &like) const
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

IcsTime IcsFolderStore::Private::recurrenceIdFor(const Series &series, qint64 occurrence) const
{
    return timeFor(QDateTime::fromSecsSinceEpoch(occurrence), series.data.master.start);
}

IcsChanges IcsFolderStore::Private::changesFor(const CalendarEvent &event, const CalendarEvent &stored,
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
            if (!like.isValid() || like.isDate() || (zoneChanged && event.timeZone().isValid()))
                like = writtenZoneOf(event.timeZone().isValid() ? event.timeZone() : IcsTimeRules::localZone());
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

IcsTime IcsFolderStore::Private::untilBefore(const Series &series, qint64 occurrence) const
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

std::optional<qint64> IcsFolderStore::Private::instancesBefore(const Series &series, qint64 occurrence) const
{
    const IcsComponentData &m = series.data.master;
    if (m.ruleTexts.isEmpty())
        return 0;
    const qint64 wall = IcsTimeRules::wallOf(occurrence, series.allDay ? IcsTimeRules::localZone() : series.zone);
    IcsWorkBudget budget(IcsCalendarFile::kSeriesWork);
    return IcsAdapter::instancesBefore(m.ruleTexts.constFirst(), m.start, series.data.plans.value(0), wall, &budget);
}

QStringList IcsFolderStore::Private::overridesFrom(const Series &series, qint64 occurrence) const
{
    QStringList texts;
    for (const IcsComponentData &o : series.data.overrides) {
        if (IcsTimeRules::instantOf(o.recurrenceId) >= occurrence)
            texts.append(o.recurrenceIdText);
    }
    return texts;
}

// ---------------------------------------------------------------------------
// Saves, one case each

bool IcsFolderStore::Private::saveLocked(CalendarEvent &event, EventSpan span, StoreError *error)
{
    if (event.isNull())
        return fail(error, StoreError::NoCalendar);
    if (!checkBinding(event, error))
        return false;
    const Folder *targetFolder = folder(event.calendar().calendarIdentifier());
    if (!targetFolder)
        return fail(error, StoreError::NoCalendar);
    if (!targetFolder->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    normaliseAllDay(event);
    if (!event.startDate().isValid() || !event.endDate().isValid() || event.endDate() < event.startDate())
        return fail(error, StoreError::DatesInverted);
    const QString targetId = targetFolder->calendar.calendarIdentifier();
    if (event.eventIdentifier().isEmpty())
        return saveNew(event, targetId, error);

    EventIdentifier id;
    IcsEventIdentifier::parse(event.eventIdentifier(), &id);
    SaveTarget target(event, seriesByKey.value(IcsEventIdentifier::make(id.calendarIdentifier, id.uid)));
    const Folder *origin = folder(target.series->calendarIdentifier);
    if (!origin || !origin->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    target.occurrence = event.occurrenceDate().isValid() ? event.occurrenceDate().toSecsSinceEpoch()
                                                         : target.series->startInstant;
    target.stored = event.isDetached() ? eventWithIdentifierLocked(event.eventIdentifier())
                                       : occurrenceEvent(*target.series, target.occurrence);
    target.path = target.series->path;
    const std::optional<QByteArray> text = currentText(target.path);
    if (!text)
        return fail(error, StoreError::StaleData);
    target.text = *text;
    target.resultKey = target.series->key;
    target.resultOccurrence = target.occurrence;
    if (target.series->calendarIdentifier != targetId && !moveToCalendar(target, targetId, error))
        return false;

    bool ok = false;
    if (!target.series->recurring || !target.series->data.hasMaster) {
        ok = saveSingle(target);
    } else if (span == EventSpan::ThisEvent) {
        if (movesOntoAnotherOccurrence(target))
            return fail(error, StoreError::OccurrenceCollision);
        ok = saveOccurrence(target);
    } else if (target.occurrence == target.series->startInstant) {
        ok = saveWholeSeries(target);
    } else {
        ok = splitSeries(target);
    }
    if (!ok)
        return fail(error, StoreError::IoFailure, QStringLiteral("the calendar file could not be changed"));
    finishSave(event, target);
    return true;
}

bool IcsFolderStore::Private::saveNew(CalendarEvent &event, const QString &targetId, StoreError *error)
{
    const QString uid = newUid();
    IcsChanges fields = changesFor(event, CalendarEvent(), IcsComponentData(), true);
    if (event.hasRecurrenceRules())
        fields.rules = event.recurrenceRules();
    const QString path = newFilePath(targetId);
    stage(path, targetId, IcsAdapter::createFile(uid, fields));
    const auto created = seriesByKey.constFind(IcsEventIdentifier::make(targetId, uid));
    if (created == seriesByKey.constEnd())
        return fail(error, StoreError::IoFailure, QStringLiteral("the new event could not be written"));
    event = occurrenceEvent(**created, (*created)->startInstant);
    return true;
}

bool IcsFolderStore::Private::moveToCalendar(SaveTarget &target, const QString &targetId, StoreError *error)
{
    // Moving to another calendar moves the whole file of the series. A file
    // of this series alone moves whole; a shared one gives up its part.
    const QString uid = target.series->uid;
    const bool alone = files.value(target.path).seriesKeys.size() == 1;
    const QByteArray moved = alone ? target.text : IcsAdapter::extractSeries(target.text, uid);
    const QString newPath = newFilePath(targetId);
    stage(target.path, target.series->calendarIdentifier,
          alone ? QByteArray() : IcsAdapter::removeSeries(target.text, uid));
    stage(newPath, targetId, moved);
    target.series = seriesByKey.value(IcsEventIdentifier::make(targetId, uid));
    if (!target.series)
        return fail(error, StoreError::IoFailure, QStringLiteral("the event could not be moved"));
    target.path = newPath;
    target.text = moved;
    target.resultKey = target.series->key;
    return true;
}

bool IcsFolderStore::Private::saveSingle(SaveTarget &target)
{
    // An event without a rule, or a file that holds only overrides.
    const Series &series = *target.series;
    const IcsComponentData &master = series.data.master;
    bool ok = false;
    if (target.event.isDetached()) {
        const CalendarEvent current = eventWithIdentifierLocked(target.event.eventIdentifier());
        const int index = series.overrideByOccurrence.value(series.occurrenceKey(target.occurrence), -1);
        const IcsComponentData component = index >= 0 ? series.data.overrides[index] : master;
        ok = IcsAdapter::writeOverride(&target.text, series.uid, recurrenceIdFor(series, target.occurrence),
                                       component.recurrenceIdText,
                                       changesFor(target.event, current, component, false));
        target.resultRid = component.recurrenceIdText;
    } else {
        IcsChanges changes = changesFor(target.event, target.stored, master, false);
        if (target.rulesChanged())
            changes.rules = target.event.recurrenceRules();
        ok = IcsAdapter::updateMaster(&target.text, series.uid, changes, 0);
        target.resultOccurrence = target.event.startDate().toSecsSinceEpoch();
    }
    if (ok)
        stage(target.path, series.calendarIdentifier, target.text);
    return ok;
}

bool IcsFolderStore::Private::movesOntoAnotherOccurrence(const SaveTarget &target) const
{
    const QDate newDay = target.event.startDate().toLocalTime().date();
    if (newDay == target.stored.startDate().toLocalTime().date())
        return false;
    std::vector<Occurrence> sameDay;
    Allowance file{kFileWorkBase, kFileOccurrencesBase};
    Allowance all = file;
    expandSeries(*target.series, newDay.startOfDay().toSecsSinceEpoch(),
                 QDateTime(newDay, QTime(23, 59, 59)).toSecsSinceEpoch(), &sameDay, &file, &all);
    for (const Occurrence &other : sameDay) {
        if (other.occurrence != target.occurrence && QDateTime::fromSecsSinceEpoch(other.start).date() == newDay)
            return true;
    }
    return false;
}

bool IcsFolderStore::Private::saveOccurrence(SaveTarget &target)
{
    // This occurrence only: an override, new or changed.
    const std::shared_ptr<Series> series = target.series;
    const int index = series->overrideByOccurrence.value(series->occurrenceKey(target.occurrence), -1);
    const IcsComponentData component = index >= 0 ? series->data.overrides[index] : series->data.master;
    const IcsTime rid = index >= 0 ? component.recurrenceId : recurrenceIdFor(*series, target.occurrence);
    if (!IcsAdapter::writeOverride(&target.text, series->uid, rid, index >= 0 ? component.recurrenceIdText : QString(),
                                   changesFor(target.event, target.stored, component, index < 0)))
        return false;
    stage(target.path, series->calendarIdentifier, target.text);
    const std::shared_ptr<Series> fresh = seriesByKey.value(series->key);
    const int now = fresh ? fresh->overrideByOccurrence.value(fresh->occurrenceKey(target.occurrence), -1) : -1;
    if (now >= 0)
        target.resultRid = fresh->data.overrides[now].recurrenceIdText;
    return true;
}

bool IcsFolderStore::Private::saveWholeSeries(SaveTarget &target)
{
    // This and the following occurrences, from the first: the series itself,
    // with its exceptions and overrides moved along.
    const Series &series = *target.series;
    IcsChanges changes = changesFor(target.event, target.stored, series.data.master, false);
    if (target.rulesChanged())
        changes.rules = target.event.recurrenceRules();
    const qint64 shift = target.stored.startDate().secsTo(target.event.startDate());
    if (!IcsAdapter::updateMaster(&target.text, series.uid, changes, shift))
        return false;
    target.resultOccurrence = target.event.startDate().toSecsSinceEpoch();
    stage(target.path, series.calendarIdentifier, target.text);
    return true;
}

bool IcsFolderStore::Private::splitSeries(SaveTarget &target)
{
    // This and the following occurrences from a later one: the old series
    // ends before this one, the rest becomes a series of its own.
    const Series &series = *target.series;
    const IcsComponentData &master = series.data.master;
    const bool counted = !master.ruleTexts.isEmpty() && IcsAdapter::ruleCount(master.ruleTexts.constFirst()) > 0;
    // A count too long to walk cannot be shared out between the two parts.
    const std::optional<qint64> walked = counted ? instancesBefore(series, target.occurrence) : 0;
    if (!walked)
        return false;
    const int before = int(std::min<qint64>(*walked, INT_MAX));
    const int total = counted ? IcsAdapter::ruleCount(master.ruleTexts.constFirst()) : 0;
    const IcsTime until = untilBefore(series, target.occurrence);
    const QStringList later = overridesFrom(series, target.occurrence);
    QByteArray old = target.text;
    if (!IcsAdapter::endSeries(&old, series.uid, until, counted ? std::max(1, before) : 0, later))
        return false;
    IcsChanges changes = changesFor(target.event, target.stored, master, true);
    const bool rulesChanged = target.rulesChanged();
    if (rulesChanged)
        changes.rules = target.event.recurrenceRules();
    const QString restUid = newUid();
    const QByteArray rest = IcsAdapter::splitOff(target.text, series.uid, restUid, changes,
                                                 counted && !rulesChanged ? std::max(1, total - before) : 0, later,
                                                 target.stored.startDate().secsTo(target.event.startDate()));
    if (rest.isEmpty())
        return false;
    const QString calendarId = series.calendarIdentifier;
    stage(target.path, calendarId, old);
    stage(newFilePath(calendarId), calendarId, rest);
    target.resultKey = IcsEventIdentifier::make(calendarId, restUid);
    target.resultOccurrence = -1;
    return true;
}

void IcsFolderStore::Private::finishSave(CalendarEvent &event, const SaveTarget &target) const
{
    const std::shared_ptr<Series> result = seriesByKey.value(target.resultKey);
    if (!result)
        return;
    if (!target.resultRid.isEmpty())
        event = eventWithIdentifierLocked(IcsEventIdentifier::make(result->calendarIdentifier, result->uid, target.resultRid));
    else
        event = occurrenceEvent(*result, target.resultOccurrence < 0 ? result->startInstant : target.resultOccurrence);
}

// ---------------------------------------------------------------------------
// Removals

bool IcsFolderStore::Private::removeLocked(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    if (event.isNull() || event.eventIdentifier().isEmpty())
        return fail(error, StoreError::NoCalendar);
    if (!checkBinding(event, error))
        return false;
    EventIdentifier id;
    IcsEventIdentifier::parse(event.eventIdentifier(), &id);
    const std::shared_ptr<Series> series = seriesByKey.value(IcsEventIdentifier::make(id.calendarIdentifier, id.uid));
    const Folder *owner = folder(series->calendarIdentifier);
    if (!owner || !owner->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    const qint64 occurrence = event.occurrenceDate().isValid() ? event.occurrenceDate().toSecsSinceEpoch()
                                                               : series->startInstant;
    const std::optional<QByteArray> current = currentText(series->path);
    if (!current)
        return fail(error, StoreError::StaleData);
    QByteArray text = *current;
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

// ---------------------------------------------------------------------------
// Commits

bool IcsFolderStore::Private::writeStaged(const QString &path, const Staged &staged, QString *error)
{
    if (!isInsideRoot(path, staged.calendarIdentifier)) {
        *error = QStringLiteral("%1 is outside the calendar folders").arg(path);
        return false;
    }
    if (options.failWrite && options.failWrite(path)) {
        *error = QString::fromLocal8Bit(strerror(ENOSPC));
        return false;
    }
    return staged.existed ? IcsFileIo::replace(path, staged.text, error) : IcsFileIo::create(path, staged.text, error);
}

void IcsFolderStore::Private::undoWrites(const QList<WrittenFile> &written)
{
    for (auto it = written.crbegin(); it != written.crend(); ++it) {
        QString reason;
        const bool undone = it->previous ? IcsFileIo::replace(it->path, *it->previous, &reason)
                                         : IcsFileIo::remove(it->path, &reason);
        if (!undone) {
            // What stays is a whole file with the new text: nothing is lost.
            qWarning("Cannot undo the write of calendar file %s: %s", qPrintable(it->path), qPrintable(reason));
            continue;
        }
        IcsFileIo::syncFolder(QFileInfo(it->path).path());
        // A later commit compares against what is on disk now.
        if (it->previous)
            pending[it->path].base = Stamp::of(it->path);
    }
}

void IcsFolderStore::Private::recordWritten(const QString &path)
{
    FileEntry &entry = files[path];
    lineage[path].append(entry.revision);
    entry.revision = nextRevision++;
    entry.stamp = Stamp::of(path);
    entry.onDisk = true;
    for (const QString &key : std::as_const(entry.seriesKeys)) {
        if (const std::shared_ptr<Series> series = seriesByKey.value(key)) {
            series->revision = entry.revision;
            underived.append(series);
        }
    }
}

bool IcsFolderStore::Private::commitLocked(StoreError *error)
{
    if (pending.isEmpty())
        return true;
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it) {
        const Stamp now = Stamp::of(it.key());
        const bool changedOnDisk = it->existed ? !(now == it->base) : now.size >= 0;
        if (changedOnDisk)
            return fail(error, StoreError::StaleData);
    }
    // An event that moves lives in two files: new files are written first,
    // changed ones next and removals come last, so that a failure or a crash
    // leaves it in one place or, for a moment, in both, never in none.
    QStringList created;
    QStringList changed;
    QStringList removed;
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it)
        (it->text.isEmpty() ? removed : it->existed ? changed : created).append(it.key());
    created.sort();
    changed.sort();
    removed.sort();

    QList<WrittenFile> written;
    QSet<QString> folders;
    for (const QString &path : created + changed) {
        const Staged &staged = pending[path];
        WrittenFile done{path, std::nullopt};
        QString reason;
        if (staged.existed) {
            QByteArray previous;
            if (!AtomicFile::read(path, &previous, -1, &reason)) {
                undoWrites(written);
                qWarning("Cannot read calendar file %s: %s", qPrintable(path), qPrintable(reason));
                return fail(error, StoreError::IoFailure, reason);
            }
            done.previous = std::move(previous);
        }
        if (!writeStaged(path, staged, &reason)) {
            qWarning("Cannot write calendar file %s: %s", qPrintable(path), qPrintable(reason));
            undoWrites(written);
            return fail(error, StoreError::IoFailure, reason);
        }
        written.append(std::move(done));
        folders.insert(QFileInfo(path).path());
    }
    for (const QString &folder : std::as_const(folders))
        IcsFileIo::syncFolder(folder);
    for (const WrittenFile &done : std::as_const(written)) {
        pending.remove(done.path);
        recordWritten(done.path);
    }

    QString removalFailure;
    folders.clear();
    for (const QString &path : std::as_const(removed)) {
        QString reason;
        if (!isInsideRoot(path, pending[path].calendarIdentifier)) {
            reason = QStringLiteral("%1 is outside the calendar folders").arg(path);
        } else if (IcsFileIo::remove(path, &reason)) {
            pending.remove(path);
            dropFile(path);
            lineage.remove(path);
            folders.insert(QFileInfo(path).path());
            continue;
        }
        // The file stays, with the event in it: nothing is lost.
        qWarning("Cannot remove calendar file %s: %s", qPrintable(path), qPrintable(reason));
        removalFailure = reason;
    }
    for (const QString &folder : std::as_const(folders))
        IcsFileIo::syncFolder(folder);
    folderWatcher.scheduleAnnouncement();
    if (!removalFailure.isEmpty())
        return fail(error, StoreError::IoFailure, removalFailure);
    return true;
}

void IcsFolderStore::Private::resetLocked()
{
    const QHash<QString, Staged> staged = pending;
    pending.clear();
    for (auto it = staged.constBegin(); it != staged.constEnd(); ++it) {
        dropFile(it.key());
        if (!it->existed)
            continue;
        FileRead read;
        read.path = it.key();
        read.calendarIdentifier = it->calendarIdentifier;
        reader.readChanged(read);
        loadFile(read);
    }
    invalidateBlocksLocked();
}
