#pragma once

#include "core/store/calendarevent.h"
#include "core/store/eventstore.h"
#include "core/store/storeerror.h"
#include "platform/ics/icscalendarfolders.h"
#include "platform/ics/icsfilestamp.h"
#include "platform/ics/icsstoredseries.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class IcsStagedFiles;

// What the saves read of the store's index, and how they hand it a file
// they staged.
class IcsSaveIndex
{
public:
    virtual ~IcsSaveIndex() = default;
    // Null when there is no such calendar.
    virtual const IcsCalendarFolder *folder(const QString &calendarIdentifier) const = 0;
    // The series of that key, loaded; null when there is none.
    virtual std::shared_ptr<IcsStoredSeries> seriesFor(const QString &key) = 0;
    // An event read at that revision of the file holding key still stands:
    // the file is as it was read, or only our own writes changed it since.
    virtual bool isCurrent(const QString &key, quint64 revision) const = 0;
    virtual CalendarEvent eventWithIdentifier(const QString &identifier) = 0;
    virtual CalendarEvent occurrenceEvent(const IcsStoredSeries &series, qint64 occurrence) const = 0;
    // The text of a file as the store has it; none when the file changed on
    // disk since it was read.
    virtual std::optional<QByteArray> currentText(const QString &path) const = 0;
    // How many series the file holds (0: a file the index does not know).
    virtual qsizetype seriesInFile(const QString &path) const = 0;
    virtual bool knowsFile(const QString &path) const = 0;
    // The file's stamp as read, while the index has it on disk.
    virtual std::optional<IcsFileStamp> stampOnDisk(const QString &path) const = 0;
    // Indexes the file's staged text.
    virtual void indexStaged(const QString &path, const QString &calendarIdentifier) = 0;
};

// The saves and removals of events: each case changes the text of the
// series' file (an override, the series itself, a split into two series, an
// exception date, an end) and stages it until a commit, and hands back the
// event as the store now has it. New files get names of our own in their
// calendar's folder. Not locked: the store calls it under its own lock.
class IcsEventSaves
{
public:
    IcsEventSaves(IcsSaveIndex &index, IcsStagedFiles &stagedFiles, quint64 storeInstance);

    bool save(CalendarEvent &event, EventSpan span, StoreError *error);
    bool remove(const CalendarEvent &event, EventSpan span, StoreError *error);

private:
    struct SaveTarget;
    static bool fail(StoreError *error, StoreError::Code code, const QString &detail = {});
    bool checkBinding(const CalendarEvent &event, StoreError *error) const;
    bool saveNew(CalendarEvent &event, const QString &targetId, StoreError *error);
    bool moveToCalendar(SaveTarget &target, const QString &targetId, StoreError *error);
    bool saveSingle(SaveTarget &target);
    bool movesOntoAnotherOccurrence(const SaveTarget &target) const;
    bool saveOccurrence(SaveTarget &target);
    bool saveWholeSeries(SaveTarget &target);
    bool splitSeries(SaveTarget &target);
    void finishSave(CalendarEvent &event, const SaveTarget &target);
    void stage(const QString &path, const QString &calendarIdentifier, const QByteArray &text);
    QString newFilePath(const QString &calendarIdentifier) const;

    IcsSaveIndex &m_index;
    IcsStagedFiles &m_stagedFiles;
    const quint64 m_storeInstance;
};
