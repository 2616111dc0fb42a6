/*
 * Parses the input as a calendar file, writes the same bytes into a fixed temporary folder and
 * opens a folder store on that folder, then drives the store with the parsed series as a guide.
 * The store is asked for occurrences over two-day windows, each found event is looked up by
 * identifier, and a few of them are saved shifted and reset. calendarRoot() keeps one folder for
 * the whole process, so each input overwrites input.ics there before the store is built.
 */
#include "tests/fuzz/icsfilefuzz.h"

#include "platform/ics/icscalendarfile.h"
#include "platform/ics/icsfolderstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString &calendarRoot()
{
    // Both statics live until the process ends, so the directory is made once and reused by every
    // input; the lambda creates root/cal a single time.
    static QTemporaryDir dir;
    static const QString root = [] {
        const QString path = dir.path() + QStringLiteral("/root");
        QDir().mkpath(path + QStringLiteral("/cal"));
        return path;
    }();
    return root;
}

QList<CalendarEvent> occurrences(const IcsFolderStore &store, const QDate &first, int days)
{
    // The window runs from the start of first to 23:59:59 of its last day; two days from 2 March
    // covers 2 March 00:00 to 3 March 23:59:59.
    return store.eventsMatchingPredicate(store.predicateForEventsWithStartDate(
        first.startOfDay(), QDateTime(first.addDays(days - 1), QTime(23, 59, 59)), std::nullopt));
}

void stageAndDrop(IcsFolderStore &store, CalendarEvent event, EventSpan span)
{
    event.setTitle(QStringLiteral("Fuzzed"));
    if (event.startDate().isValid()) {
        // Both ends move by an hour, so the duration is kept; events without a valid start are
        // saved with their dates unchanged.
        event.setStartDate(event.startDate().addSecs(3600));
        event.setEndDate(event.endDate().addSecs(3600));
    }
    StoreError error;
    // The store is reset only after a successful save, so each staged edit is dropped before the
    // next one.
    if (store.saveEvent(event, span, false, &error))
        store.reset();
}

} // namespace

int fuzzCalendarFile(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const IcsCalendarFile file = IcsCalendarFile::parse(text);

    const QString root = calendarRoot();
    QFile input(root + QStringLiteral("/cal/input.ics"));
    // An input that can't be written is skipped, returning 0 like every other path.
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    input.write(text);
    input.close();
    IcsFolderStore::Options options;
    options.createMissing = false;
    IcsFolderStore store(QStringList{root}, options);

    // The fixed day is always searched; the loop adds at most two more, each the day before a
    // master's start, so that start falls inside the window.
    QList<QDate> firstDays{QDate(2026, 3, 2)};
    for (const IcsSeriesData &series : file.series) {
        if (firstDays.size() >= 3)
            break;
        if (series.hasMaster && series.master.start.isValid())
            firstDays.append(series.master.start.date().addDays(-1));
    }
    QList<CalendarEvent> seen;
    for (const QDate &first : std::as_const(firstDays)) {
        if (!first.isValid())
            continue;
        const QList<CalendarEvent> found = occurrences(store, first, 2);
        // At most four events per window are kept, so seen holds at most twelve.
        for (const CalendarEvent &event : found.mid(0, 4)) {
            store.eventWithIdentifier(event.eventIdentifier());
            seen.append(event);
        }
    }
    // Only the first two events are edited, each once for this event and once for future events.
    for (const CalendarEvent &event : seen.mid(0, 2)) {
        stageAndDrop(store, event, EventSpan::ThisEvent);
        stageAndDrop(store, event, EventSpan::FutureEvents);
    }
    return 0;
}
