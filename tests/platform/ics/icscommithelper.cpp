// One commit of several calendar files, alone in a process of its own, on
// the calendars "home" and "work" under ROOT:
//   icscommithelper ROOT split       retitles the series "Daily" of home
//                                    from 10 March 2026 on ("Later")
//   icscommithelper ROOT split-move  the same, with the rest moved to work
//   icscommithelper ROOT split-other the same, and "Other" of home retitled
//                                    ("Other later") in the same commit
//   icscommithelper ROOT move        moves the event "Single" to work
//   icscommithelper ROOT raced-save  retitles "Single" ("Single saved")
//   icscommithelper ROOT raced-removal removes "Single"
// It ends 0 and prints "steps N", the number of the commit's steps on disk.
// A step is a flush (fsync, fdatasync), a rename (or an exchange of names),
// a link or a removal of a file. With PLOVIK_KILL_AT_STEP=N in its
// environment the process kills itself (SIGKILL) at the commit's N-th step,
// before taking it. In the raced modes, another program's version of the
// file ("Single outside", OUTSIDE_TEXT) takes its name right after the
// commit's last check of it, and the steps are counted from then on.

#include "platform/ics/icsfolderstore.h"
#include "tests/support/killatstep.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

CalendarEvent titledOn(const IcsFolderStore &store, const QDate &day, const QString &title)
{
    for (const CalendarEvent &event : store.eventsMatchingPredicate(
             store.predicateForEventsWithStartDate(day.startOfDay(), QDateTime(day, QTime(23, 59, 59)), std::nullopt))) {
        if (event.title() == title)
            return event;
    }
    return {};
}

EventCalendar calendarTitled(const IcsFolderStore &store, const QString &title)
{
    for (const EventCalendar &calendar : store.calendarsForEntityType(EventStore::EntityTypeEvent)) {
        if (calendar.title() == title)
            return calendar;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 64;
    const QByteArray mode = argv[2];
    const bool raced = mode.startsWith("raced-");
    IcsFolderStore::Options options;
    options.createMissing = false;
    if (raced) {
        options.afterLastCheck = [](const QString &path) {
            if (!path.endsWith(QLatin1String("/single.ics")))
                return;
            // As a sync tool writes: whole, under the name at once.
            const QByteArray synced = QFile::encodeName(path + QStringLiteral(".sync"));
            QFile out(QFile::decodeName(synced));
            if (!out.open(QIODevice::WriteOnly) || out.write(qgetenv("OUTSIDE_TEXT")) < 0)
                std::abort();
            out.close();
            if (std::rename(synced.constData(), QFile::encodeName(path).constData()) != 0)
                std::abort();
            killatstep::arm("PLOVIK_KILL_AT_STEP", killatstep::Steps::FileChanges);
        };
    }
    IcsFolderStore store(QStringList{QString::fromLocal8Bit(argv[1])}, options);
    const QDate day(2026, 3, 10);
    const bool single = mode == "move" || raced;
    CalendarEvent event = titledOn(store, day, single ? QStringLiteral("Single") : QStringLiteral("Daily"));
    if (event.isNull())
        return 65;
    if (mode == "move" || mode == "split-move")
        event.setCalendar(calendarTitled(store, QStringLiteral("work")));
    if (!single)
        event.setTitle(QStringLiteral("Later"));
    if (mode == "raced-save")
        event.setTitle(QStringLiteral("Single saved"));
    StoreError error;
    if (mode == "split-other") {
        CalendarEvent other = titledOn(store, day, QStringLiteral("Other"));
        other.setTitle(QStringLiteral("Other later"));
        if (other.isNull() || !store.saveEvent(other, EventSpan::ThisEvent, false, &error))
            return 66;
    }
    if (!raced)
        killatstep::arm("PLOVIK_KILL_AT_STEP", killatstep::Steps::FileChanges);
    const bool done = mode == "raced-removal"
        ? store.removeEvent(event, EventSpan::ThisEvent, &error)
        : store.saveEvent(event, single ? EventSpan::ThisEvent : EventSpan::FutureEvents, true, &error);
    if (!done) {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    killatstep::disarm();
    std::printf("steps %d\n", killatstep::steps());
    return 0;
}
