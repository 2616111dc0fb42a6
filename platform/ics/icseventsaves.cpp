#include "platform/ics/icseventsaves.h"

#include "platform/ics/icsadapter.h"
#include "platform/ics/icseventchanges.h"
#include "platform/ics/icseventidentifier.h"
#include "platform/ics/icsoccurrenceblocks.h"
#include "platform/ics/icsseriescut.h"
#include "platform/ics/icsstagedfiles.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <climits>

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
struct IcsEventSaves::SaveTarget
{
    SaveTarget(CalendarEvent &event, std::shared_ptr<IcsStoredSeries> series)
        : event(event), series(std::move(series))
    {
    }

    CalendarEvent &event;
    std::shared_ptr<IcsStoredSeries> series;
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

IcsEventSaves::IcsEventSaves(IcsSaveIndex &index, IcsStagedFiles &stagedFiles, quint64 storeInstance)
    : m_index(index), m_stagedFiles(stagedFiles), m_storeInstance(storeInstance)
{
}

bool IcsEventSaves::fail(StoreError *error, StoreError::Code code, const QString &detail)
{
    if (error)
        *error = StoreError::make(code, detail);
    return false;
}

bool IcsEventSaves::checkBinding(const CalendarEvent &event, StoreError *error) const
{
    // Events of an earlier store instance, or read before another program
    // changed their file, are stale.
    if (event.storeState().storeInstance != m_storeInstance)
        return fail(error, StoreError::StaleData);
    if (event.eventIdentifier().isEmpty())
        return true;
    EventIdentifier id;
    if (!IcsEventIdentifier::parse(event.eventIdentifier(), &id))
        return fail(error, StoreError::StaleData);
    if (!m_index.isCurrent(IcsEventIdentifier::make(id.calendarIdentifier, id.uid), event.storeState().revision))
        return fail(error, StoreError::StaleData);
    return true;
}

QString IcsEventSaves::newFilePath(const QString &calendarIdentifier) const
{
    const IcsCalendarFolder *owner = m_index.folder(calendarIdentifier);
    if (!owner)
        return {};
    // Names are ours, never taken from the event.
    for (;;) {
        const QString path = owner->path + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
            + QStringLiteral(".ics");
        if (!m_index.knowsFile(path) && !QFileInfo::exists(path))
            return path;
    }
}

void IcsEventSaves::stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text)
{
    m_stagedFiles.stage(path, calendarIdentifier, text, m_index.stampOnDisk(path));
    m_index.indexStaged(path, calendarIdentifier);
}

// ---------------------------------------------------------------------------
// Saves, one case each

bool IcsEventSaves::save(CalendarEvent &event, EventSpan span, StoreError *error)
{
    if (event.isNull())
        return fail(error, StoreError::NoCalendar);
    if (!checkBinding(event, error))
        return false;
    const IcsCalendarFolder *targetFolder = m_index.folder(event.calendar().calendarIdentifier());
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
    SaveTarget target(event, m_index.seriesFor(IcsEventIdentifier::make(id.calendarIdentifier, id.uid)));
    if (!target.series)
        return fail(error, StoreError::StaleData);
    const IcsCalendarFolder *origin = m_index.folder(target.series->calendarIdentifier);
    if (!origin || !origin->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    target.occurrence = event.occurrenceDate().isValid() ? event.occurrenceDate().toSecsSinceEpoch()
                                                         : target.series->startInstant;
    target.stored = event.isDetached() ? m_index.eventWithIdentifier(event.eventIdentifier())
                                       : m_index.occurrenceEvent(*target.series, target.occurrence);
    target.path = target.series->path;
    const std::optional<QByteArray> text = m_index.currentText(target.path);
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

bool IcsEventSaves::saveNew(CalendarEvent &event, const QString &targetId, StoreError *error)
{
    const QString uid = newUid();
    IcsChanges fields = IcsEventChanges::of(event, CalendarEvent(), IcsComponentData(), true);
    if (event.hasRecurrenceRules())
        fields.rules = event.recurrenceRules();
    const QString path = newFilePath(targetId);
    stage(path, targetId, IcsAdapter::createFile(uid, fields));
    const std::shared_ptr<IcsStoredSeries> created = m_index.seriesFor(IcsEventIdentifier::make(targetId, uid));
    if (!created)
        return fail(error, StoreError::IoFailure, QStringLiteral("the new event could not be written"));
    event = m_index.occurrenceEvent(*created, created->startInstant);
    return true;
}

bool IcsEventSaves::moveToCalendar(SaveTarget &target, const QString &targetId, StoreError *error)
{
    // Moving to another calendar moves the whole file of the series. A file
    // of this series alone moves whole; a shared one gives up its part.
    const QString uid = target.series->uid;
    const bool alone = m_index.seriesInFile(target.path) == 1;
    const QByteArray moved = alone ? target.text : IcsAdapter::extractSeries(target.text, uid);
    const QString newPath = newFilePath(targetId);
    stage(target.path, target.series->calendarIdentifier,
          alone ? QByteArray() : IcsAdapter::removeSeries(target.text, uid));
    stage(newPath, targetId, moved);
    target.series = m_index.seriesFor(IcsEventIdentifier::make(targetId, uid));
    if (!target.series)
        return fail(error, StoreError::IoFailure, QStringLiteral("the event could not be moved"));
    target.path = newPath;
    target.text = moved;
    target.resultKey = target.series->key;
    return true;
}

bool IcsEventSaves::saveSingle(SaveTarget &target)
{
    // An event without a rule, or a file that holds only overrides.
    const IcsStoredSeries &series = *target.series;
    const IcsComponentData &master = series.data.master;
    bool ok = false;
    if (target.event.isDetached()) {
        const CalendarEvent current = m_index.eventWithIdentifier(target.event.eventIdentifier());
        const int index = series.overrideByOccurrence.value(series.occurrenceKey(target.occurrence), -1);
        const IcsComponentData component = index >= 0 ? series.data.overrides[index] : master;
        ok = IcsAdapter::writeOverride(&target.text, series.uid, IcsSeriesCut(series, target.occurrence).recurrenceId(),
                                       component.recurrenceIdText,
                                       IcsEventChanges::of(target.event, current, component, false));
        target.resultRid = component.recurrenceIdText;
    } else {
        IcsChanges changes = IcsEventChanges::of(target.event, target.stored, master, false);
        if (target.rulesChanged())
            changes.rules = target.event.recurrenceRules();
        ok = IcsAdapter::updateMaster(&target.text, series.uid, changes, 0);
        target.resultOccurrence = target.event.startDate().toSecsSinceEpoch();
    }
    if (ok)
        stage(target.path, series.calendarIdentifier, target.text);
    return ok;
}

bool IcsEventSaves::movesOntoAnotherOccurrence(const SaveTarget &target) const
{
    const QDate newDay = target.event.startDate().toLocalTime().date();
    if (newDay == target.stored.startDate().toLocalTime().date())
        return false;
    std::vector<IcsOccurrence> sameDay;
    IcsOccurrenceBlocks::Allowance file{kFileWorkBase, kFileOccurrencesBase};
    IcsOccurrenceBlocks::Allowance all = file;
    IcsOccurrenceBlocks::expand(*target.series, newDay.startOfDay().toSecsSinceEpoch(),
                                QDateTime(newDay, QTime(23, 59, 59)).toSecsSinceEpoch(), &sameDay, &file, &all);
    for (const IcsOccurrence &other : sameDay) {
        if (other.occurrence != target.occurrence && QDateTime::fromSecsSinceEpoch(other.start).date() == newDay)
            return true;
    }
    return false;
}

bool IcsEventSaves::saveOccurrence(SaveTarget &target)
{
    // This occurrence only: an override, new or changed.
    const std::shared_ptr<IcsStoredSeries> series = target.series;
    const int index = series->overrideByOccurrence.value(series->occurrenceKey(target.occurrence), -1);
    const IcsComponentData component = index >= 0 ? series->data.overrides[index] : series->data.master;
    const IcsTime rid = index >= 0 ? component.recurrenceId : IcsSeriesCut(*series, target.occurrence).recurrenceId();
    if (!IcsAdapter::writeOverride(&target.text, series->uid, rid, index >= 0 ? component.recurrenceIdText : QString(),
                                   IcsEventChanges::of(target.event, target.stored, component, index < 0)))
        return false;
    stage(target.path, series->calendarIdentifier, target.text);
    const std::shared_ptr<IcsStoredSeries> fresh = m_index.seriesFor(series->key);
    const int now = fresh ? fresh->overrideByOccurrence.value(fresh->occurrenceKey(target.occurrence), -1) : -1;
    if (now >= 0)
        target.resultRid = fresh->data.overrides[now].recurrenceIdText;
    return true;
}

bool IcsEventSaves::saveWholeSeries(SaveTarget &target)
{
    // This and the following occurrences, from the first: the series itself,
    // with its exceptions and overrides moved along.
    const IcsStoredSeries &series = *target.series;
    IcsChanges changes = IcsEventChanges::of(target.event, target.stored, series.data.master, false);
    if (target.rulesChanged())
        changes.rules = target.event.recurrenceRules();
    const qint64 shift = target.stored.startDate().secsTo(target.event.startDate());
    if (!IcsAdapter::updateMaster(&target.text, series.uid, changes, shift))
        return false;
    target.resultOccurrence = target.event.startDate().toSecsSinceEpoch();
    stage(target.path, series.calendarIdentifier, target.text);
    return true;
}

bool IcsEventSaves::splitSeries(SaveTarget &target)
{
    // This and the following occurrences from a later one: the old series
    // ends before this one, the rest becomes a series of its own.
    const IcsStoredSeries &series = *target.series;
    const IcsComponentData &master = series.data.master;
    const bool counted = !master.ruleTexts.isEmpty() && IcsAdapter::ruleCount(master.ruleTexts.constFirst()) > 0;
    // A count too long to walk cannot be shared out between the two parts.
    const IcsSeriesCut cut(series, target.occurrence);
    const std::optional<qint64> walked = counted ? cut.instancesBefore() : 0;
    if (!walked)
        return false;
    const int before = int(std::min<qint64>(*walked, INT_MAX));
    const int total = counted ? IcsAdapter::ruleCount(master.ruleTexts.constFirst()) : 0;
    const IcsTime until = cut.untilBefore();
    const QStringList later = cut.overridesFrom();
    QByteArray old = target.text;
    if (!IcsAdapter::endSeries(&old, series.uid, until, counted ? std::max(1, before) : 0, later))
        return false;
    IcsChanges changes = IcsEventChanges::of(target.event, target.stored, master, true);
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

void IcsEventSaves::finishSave(CalendarEvent &event, const SaveTarget &target)
{
    const std::shared_ptr<IcsStoredSeries> result = m_index.seriesFor(target.resultKey);
    if (!result)
        return;
    if (!target.resultRid.isEmpty())
        event = m_index.eventWithIdentifier(
            IcsEventIdentifier::make(result->calendarIdentifier, result->uid, target.resultRid));
    else
        event = m_index.occurrenceEvent(*result,
                                        target.resultOccurrence < 0 ? result->startInstant : target.resultOccurrence);
}

// ---------------------------------------------------------------------------
// Removals

bool IcsEventSaves::remove(const CalendarEvent &event, EventSpan span, StoreError *error)
{
    if (event.isNull() || event.eventIdentifier().isEmpty())
        return fail(error, StoreError::NoCalendar);
    if (!checkBinding(event, error))
        return false;
    EventIdentifier id;
    IcsEventIdentifier::parse(event.eventIdentifier(), &id);
    const std::shared_ptr<IcsStoredSeries> series =
        m_index.seriesFor(IcsEventIdentifier::make(id.calendarIdentifier, id.uid));
    if (!series)
        return fail(error, StoreError::StaleData);
    const IcsCalendarFolder *owner = m_index.folder(series->calendarIdentifier);
    if (!owner || !owner->calendar.allowsContentModifications())
        return fail(error, StoreError::CalendarReadOnly);
    const qint64 occurrence = event.occurrenceDate().isValid() ? event.occurrenceDate().toSecsSinceEpoch()
                                                               : series->startInstant;
    const std::optional<QByteArray> current = m_index.currentText(series->path);
    if (!current)
        return fail(error, StoreError::StaleData);
    QByteArray text = *current;
    const IcsSeriesCut cut(*series, occurrence);
    bool ok = true;
    if (!series->recurring || !series->data.hasMaster
        || (span == EventSpan::FutureEvents && occurrence <= series->startInstant)) {
        text = IcsAdapter::removeSeries(text, series->uid);
    } else if (span == EventSpan::ThisEvent) {
        QStringList drop;
        const int index = series->overrideByOccurrence.value(series->occurrenceKey(occurrence), -1);
        if (index >= 0)
            drop.append(series->data.overrides[index].recurrenceIdText);
        ok = IcsAdapter::addExceptionDate(&text, series->uid, cut.recurrenceId(), drop);
    } else {
        ok = IcsAdapter::endSeries(&text, series->uid, cut.untilBefore(), 0, cut.overridesFrom());
    }
    if (!ok)
        return fail(error, StoreError::IoFailure, QStringLiteral("the calendar file could not be changed"));
    stage(series->path, series->calendarIdentifier, text);
    return true;
}
