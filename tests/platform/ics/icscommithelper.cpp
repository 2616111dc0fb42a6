// A "Save for future events" that cuts a daily series in two, alone in a
// process of its own, on the calendar folders under ROOT:
//   icssplithelper ROOT   retitles the series "Daily" from 10 March 2026 on
//                         ("Later"), ends 0 and prints "steps N", the
//                         number of the commit's steps on disk
// A step is a flush (fsync, fdatasync), a rename, a link or a removal of a
// file. With PLOVIK_KILL_AT_STEP=N in its environment the process kills
// itself (SIGKILL) at the commit's N-th step, before taking it.

#include "platform/ics/icsfolderstore.h"
#include "tests/support/killatstep.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 64;
    IcsFolderStore::Options options;
    options.createMissing = false;
    IcsFolderStore store(QStringList{QString::fromLocal8Bit(argv[1])}, options);
    const QDate day(2026, 3, 10);
    CalendarEvent daily;
    for (const CalendarEvent &event : store.eventsMatchingPredicate(
             store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt))) {
        if (event.title() == QLatin1String("Daily"))
            daily = event;
    }
    if (daily.isNull())
        return 65;
    daily.setTitle(QStringLiteral("Later"));
    killatstep::arm("PLOVIK_KILL_AT_STEP", killatstep::Steps::FileChanges);
    StoreError error;
    if (!store.saveEvent(daily, EventSpan::FutureEvents, true, &error)) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    killatstep::disarm();
    std::printf("steps %d\n", killatstep::steps());
    return 0;
}
